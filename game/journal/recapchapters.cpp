// The journal's twelve chapter pages: which level icons, evidence and
// newspaper texts each lists, in order, and the rules that turn a row into
// a record (what the profile unlocks, frames, pictures and tooltips).
#include <vector>

#include "core/render/texture.h"
#include "core/text/textsprite.h"
#include "game/core/curprofile.h"
#include "game/core/levelmanager.h"
#include "game/hud/hudbutton.h"
#include "game/hud/hudservices.h"
#include "game/journal/recapview.h"

namespace {

// A null field takes the default of its kind; "" is an empty value.
struct IconRow {
  // Written in the case the profile is asked with; only the names of pictures are converted to
  // lower case.
  const char* mLevel;
  // The default keeps the level's capitals: "plg_HotDogGuy" gives "recap_desc_plg_HotDogGuy". A
  // row whose string id is spelled otherwise has to name it.
  const char* mDescId = nullptr;   // default "recap_desc_" + level
  const char* mPicture = nullptr;  // default by prefix (torn photos, newspapers)
};
// The two ids treat "" differently. As a subtitle it means none, and only null asks for the
// default; as a description it asks for the default, which InitEvidence fills in.
struct EvidenceRow {
  const char* mName;
  const char* mSubtitleId = nullptr;  // default "evidence_sub_" + name
  const char* mDescId = "";           // empty: "evidence_desc_" + name
};
// The corners bound the text's box. The flags also decide how the box is anchored, as
// AddIconPopupText shows.
struct NewspaperText {
  const char* mId;
  int mX1, mY1, mX2, mY2;
  unsigned mFlags;
  unsigned mLineHeight;
};
// The pages below fill this by position, so the order of the three lists matters. Rows are handed
// to the view in list order.
struct ChapterPage {
  std::vector<EvidenceRow> mEvidence;
  std::vector<IconRow> mIcons;
  std::vector<NewspaperText> mNewspaper;
};

// Used as a subtitle id to suppress the default one, which a null would bring in.
constexpr const char* kNone = "";
// Several pieces of evidence share this subtitle, while each keeps a description of its own.
constexpr const char* kWithCompliments = "evidence_sub_withcompliments";
constexpr const char* kNewspaperFont = "fonts/georgiabold.mvec";
constexpr int kNewspaperLayer = 1000;
constexpr float kDimmed = 0.2f;

// Takes a copy, so the caller's string keeps its capitals.
str Lower(str text) {
  text.downcase();
  return text;
}

// The name after the four-character prefix, in lower case.
str LowerName(const str& level) { return level.length() > 4 ? Lower(level.substr(4)) : str(); }

// When the lookup answers "#####", the id itself is returned, so a tooltip shows which string was
// asked for.
str TextOrId(const str& id) {
  str text = hud::Text(id);
  return text == "#####" ? id : text;
}

// Turns one chapter's rows into records of the view: people first, then evidence, then icons. The
// people don't come from the page but from the profile. Default ids and pictures are worked out
// here, except the evidence description.
void BuildPage(RecapView& view, const ChapterPage& page) {
  view.InitProfiles();
  for (const EvidenceRow& row : page.mEvidence) {
    // "corbin" without a subtitle gets "evidence_sub_corbin", while a row with kNone passes on an
    // empty id.
    str subtitle = row.mSubtitleId ? str(row.mSubtitleId) : str("evidence_sub_") + row.mName;
    view.InitEvidence(row.mName, subtitle, row.mDescId);
  }
  for (const IconRow& row : page.mIcons) {
    str level = row.mLevel;
    str prefix = LevelManager::ExtractLevelPrefix(level);
    str desc = row.mDescId ? str(row.mDescId) : str("recap_desc_") + level;
    str picture, subtitle;
    // "tpg_NadiaLoveLetter" gives the picture "ui/hiddenobject/popup/nadialoveletter" and the
    // subtitle "evidence_sub_nadialoveletter". Only this prefix gets a subtitle.
    if (prefix == "tpg_") {
      picture = str("ui/hiddenobject/popup/") + LowerName(level);
      subtitle = str("evidence_sub_") + LowerName(level);
    } else if (prefix == "hlg_") {
      // "hlg_FamilyMan" gives "cutscenes/animations/newspaper/snc_familyman".
      picture = str("cutscenes/animations/newspaper/snc_") + LowerName(level);
    }
    // Comes after the defaults so that a row's own picture wins. The "pd3_" rows depend on it, as
    // their prefix has no default picture.
    if (row.mPicture) picture = row.mPicture;
    int index = view.InitIcon(level, desc, picture, subtitle);
    // A negative index means the view had no room for the icon, so there is nothing to attach
    // texts to.
    if (!(prefix == "hlg_") || index < 0) continue;
    // The texts belong to the page, not to a row, so a second "hlg_" icon on the same page would
    // get the same ones.
    for (const NewspaperText& text : page.mNewspaper)
      view.AddIconPopupText(index, TPoint(text.mX1, text.mY1), TPoint(text.mX2, text.mY2), text.mFlags, kNewspaperFont,
                            text.mLineHeight, TColor(0, 0, 0, 0.7f), kNewspaperLayer, text.mId);
  }
}

// The newspaper's headline box and by-line, shared by most front pages.
NewspaperText Headline(const char* id, int x1, int y1, int x2, int y2) { return {id, x1, y1, x2, y2, 5, 32}; }
// Flag value 4 makes AddIconPopupText anchor the text at the box's left edge; the 5 of headlines
// and stories anchors it at the centre.
NewspaperText ByLine(const char* id, int x1, int y1, int x2, int y2) { return {id, x1, y1, x2, y2, 4, 11}; }
NewspaperText Story(const char* id, int x1, int y1, int x2, int y2) { return {id, x1, y1, x2, y2, 5, 20}; }

}  // namespace

// ---- the pages -------------------------------------------------------------------

void RecapView::InitChapter00() {
  // Two descriptions are named because their ids are all lower case, unlike the level names that
  // the default would copy.
  BuildPage(*this, {{},
                    {{"plg_ChiefPruitt", "recap_desc_plg_chiefpruitt"},
                     {"hog_ginjointalley01"},
                     {"tpg_NewspaperAffair", "recap_desc_tpg_newspaperaffair"}},
                    {}});
}

// With no evidence and no "hlg_" icon, both outer lists stay empty.
void RecapView::InitChapter01() {
  BuildPage(*this, {{},
                    {{"hog_odettelivingroomclean00"},
                     {"hog_odettelivingroomclean01"},
                     {"hog_odettebathroomclean01"},
                     {"hog_subwaycar01"},
                     {"hog_editorsoffice01"},
                     {"hog_editorsoffice02"},
                     {"wsg_Wendell"},
                     {"swg_Breakfast"}},
                    {}});
}

// The first two pieces of evidence share a subtitle: the first names it and the second gets it by
// default. "envelopemoney" has to name its description because the id is spelled "envelopmoney".
void RecapView::InitChapter02() {
  BuildPage(*this, {{{"antonwritingcheque", "evidence_sub_charityfoundation"},
                     {"charityfoundation"},
                     {"corbin"},
                     {"envelopemoney", kNone, "evidence_desc_envelopmoney"}},
                    {{"hog_archiveroom01"},
                     {"plg_HotDogGuy"},
                     {"hog_hotdogstand01"},
                     {"hog_wendellsoffice01"},
                     {"hog_subwaycar02"},
                     {"hog_mayorsoffice01"},
                     {"wsg_Mayor"},
                     {"plg_MayorDorsey01"},
                     {"hog_wendellsoffice02"},
                     {"mag_Typewriter"},
                     {"swg_FamilyMan"},
                     {"hlg_FamilyMan"}},
                    {Headline("snc_familyman00", 135, 135, 681, 248), ByLine("snc_by_wendell", 154, 274, 256, 285),
                     Story("snc_familyman01", 419, 331, 672, 399), ByLine("snc_by_odette", 442, 402, 657, 416)}});
}

// The null in the "pd3_01" row keeps the default description, "recap_desc_pd3_01", and lets the
// row go on to name its picture.
void RecapView::InitChapter03() {
  BuildPage(*this, {{{"file_unitedindustries"},
                     {"file_victoranton"},
                     {"newspaperclippings01"},
                     {"newspaperclippings02"},
                     {"newspaperclippings03"},
                     {"cabaretinlockeroom"},
                     {"keytopd"}},
                    {{"hog_archiveroom02"},
                     {"hog_subwaycar03"},
                     {"hog_lockerroom01"},
                     {"wsg_Eddie"},
                     {"hog_editorsoffice03"},
                     {"pd3_01", nullptr, "ui/hiddenobject/popup/photokellernanton"},
                     {"swg_FightforPride"},
                     {"hlg_FightforPride"}},
                    {Headline("snc_fightforpride00", 127, 141, 680, 248), ByLine("snc_by_wendell", 155, 273, 265, 288),
                     Story("snc_fightforpride01", 284, 336, 533, 410), ByLine("snc_by_odette", 305, 416, 525, 431)}});
}

// "hog_wendellsoffice03a" and "hog_wendellsoffice03" are separate icons with their own
// descriptions and completion, but both show the picture of "hog_wendellsoffice01".
void RecapView::InitChapter04() {
  BuildPage(*this, {{{"invoiceforsanitarium"},
                     {"birthcert"},
                     {"invoicepaynadia"},
                     {"mayorandwife", kNone},
                     {"halfdrunkbottlewhisky", kNone}},
                    {{"hog_wendellsoffice03a"},
                     {"plg_Duvazaz"},
                     {"hog_wendellsoffice03"},
                     {"mag_Camera"},
                     {"hog_subwaycar04"},
                     {"hog_vesperbedroom01"},
                     {"hog_sanitariumoffice01"},
                     {"hog_mayorsoffice02"},
                     {"pd3_02", nullptr, "ui/hiddenobject/popup/photobabybirthmark"},
                     {"swg_DuvazazAffair"},
                     {"hlg_DuvazazAffair"}},
                    {Headline("snc_vesperaffair", 128, 133, 680, 221), ByLine("snc_by_odette", 145, 223, 255, 238)}});
}

// Two rows name a subtitle that the default wouldn't give, such as "evidence_sub_note_address" for
// "addressnote".
void RecapView::InitChapter05() {
  BuildPage(*this, {{{"lovelettervesperhadley"},
                     {"psychreport"},
                     {"letterfrommayor"},
                     {"cabaretmovieposter"},
                     {"penthousepaper"},
                     {"withcompliments_lockerroom02", kWithCompliments},
                     {"odettenewspaperarticle", "evidence_sub_lockerroom_newspaper"},
                     {"addressnote", "evidence_sub_note_address"}},
                    {{"hog_subwaycar05"},
                     {"plg_Nurse"},
                     {"hog_sanitariumoffice02"},
                     {"hog_nadiasroom01"},
                     {"wsg_Brandt"},
                     {"hog_penthouse01"},
                     {"tpg_DuvazazLoveLetter"},
                     {"hog_lockerroom02"},
                     {"hog_wendellsoffice03b"}},
                    {}});
}

// The longest icon list, with 13 rows. InitIcon drops what exceeds kMaxIcons, and the newspaper is
// the last row, so a smaller limit would lose it first.
void RecapView::InitChapter06() {
  BuildPage(*this, {{{"handkerchiefjk", kNone},
                     {"feather", kNone},
                     {"autographedphoto", kNone},
                     {"guestlist", kNone},
                     {"vesperdead", kNone},
                     {"editorandchief", kNone},
                     {"policereport"},
                     {"notetojohn"}},
                    {{"hog_subwaycar06"},
                     {"hog_ginjointalley02"},
                     {"plg_Anton"},
                     {"plg_Rosie"},
                     {"hog_ginjoint01"},
                     {"hog_ginjointstoreroom01"},
                     {"hog_policechiefoffice01"},
                     {"tpg_ResignationLetter"},
                     {"wsg_PoliceChief"},
                     {"hog_jail01"},
                     {"pd3_04", nullptr, "ui/hiddenobject/popup/photojeremyleaving"},
                     {"swg_PoliceAxed"},
                     {"hlg_PoliceAxed"}},
                    {Headline("snc_policeaxed00", 136, 136, 678, 248), ByLine("snc_by_wendell", 155, 273, 265, 288),
                     Story("snc_policeaxed01", 284, 336, 536, 410), ByLine("snc_by_odette", 305, 416, 525, 431)}});
}

// "withcompliments_penthouse02" carries its scene in the name, which gives it a found flag, a
// picture and a description apart from the other cards.
void RecapView::InitChapter07() {
  BuildPage(*this, {{{"jeremysuicidenote"},
                     {"withcompliments_penthouse02", kWithCompliments},
                     {"handwriting"},
                     {"vesperjournal"},
                     {"nadialetter"},
                     {"nadiaphoto"},
                     {"invoicetounited"}},
                    {{"hog_hotdogstand02"},
                     {"hog_subwaycar07"},
                     {"hog_penthouse02"},
                     {"hog_vesperbedroom02"},
                     {"hog_jail02"},
                     {"plg_Hadley"},
                     {"hog_ginjoint02"},
                     {"hog_ginjointdressingroom01"},
                     {"hog_ginjointstoreroom02"},
                     {"swg_FinalShot"},
                     {"hlg_FinalShot"}},
                    {Headline("snc_finalshot00", 135, 135, 679, 249), ByLine("snc_by_odette", 158, 272, 268, 287)}});
}

// The subtitle id for "governancefile" is spelled differently from the name, so the default would
// not produce it.
void RecapView::InitChapter08() {
  BuildPage(*this, {{{"oldfilmreel", kNone},
                     {"psychevaluation"},
                     {"projectoranim", kNone},
                     {"envolopemoney2", kNone},
                     {"vesperphotomayor"},
                     {"governancefile", "evidence_sub_govenrancefile"},
                     {"corbin_industriesmainoffice01", "evidence_sub_corbin"}},
                    {{"hog_subwaycar08"},
                     {"hog_nadiasroom02"},
                     {"hog_sanitariumoffice03"},
                     {"mag_Projector"},
                     {"hog_sanitariumoffice03a"},
                     {"hog_mayorsoffice03"},
                     {"tpg_NadiaLoveLetter"},
                     {"hog_mayorssafe01"},
                     {"hog_industriesmainoffice01"},
                     {"pd3_05", nullptr, "ui/hiddenobject/popup/rosiebaton"},
                     {"hog_odettelivingroomclean02"}},
                    {}});
}

// The same by-line id is used twice, with a box for each story, since a text's id need not be
// unique on a page.
void RecapView::InitChapter09() {
  BuildPage(*this, {{{"bloodybaton", kNone},
                     {"notefrommayor"},
                     {"envolopemoney2_policechiefoffice02", kNone},
                     {"withcompliments_jail03", kWithCompliments}},
                    {{"hog_subwaycar09"},
                     {"hog_ginjointdressingroom02"},
                     {"hog_policechiefoffice02"},
                     {"hog_jail03"},
                     {"hog_wendellsoffice04"},
                     {"hog_wendellsoffice04a"},
                     {"swg_BrandtHadley"},
                     {"hlg_BrandtHadley"}},
                    {Headline("snc_brandthadley00", 135, 135, 681, 249), ByLine("snc_by_odette", 157, 272, 267, 287),
                     Story("snc_brandthadley01", 284, 336, 533, 410), ByLine("snc_by_odette", 305, 416, 525, 431)}});
}

// The text ids don't follow the level name here: the picture is derived from "hlg_DuvazazsKiller",
// the headline is "snc_vesperskiller00".
void RecapView::InitChapter10() {
  BuildPage(*this,
            {{{"editorplaceletter"},
              {"chiefcard"},
              {"file_tonycorbin"},
              {"stackofphotos", kNone},
              {"tornnewspaper", kNone},
              {"withcompliments_odettelivingroommess01", kWithCompliments}},
             {{"hog_editorsoffice04"},
              {"hog_archiveroom03"},
              {"hog_subwaycar10"},
              {"hog_odettelivingroommess01"},
              {"plg_RosieShot"},
              {"swg_DuvazazsKiller"},
              {"hlg_DuvazazsKiller"}},
             {Headline("snc_vesperskiller00", 135, 135, 681, 247), ByLine("snc_by_odette", 159, 260, 269, 274)}});
}

// The evidence rows give only names, so subtitle and description both take their defaults.
void RecapView::InitChapter11() {
  BuildPage(*this,
            {{{"banktransactionrecord"}, {"boatpurchaseagree"}, {"foundationcheque"}},
             {{"hog_subwaycar11"},
              {"hog_industriesmainoffice02"},
              {"hog_industriesship01"},
              {"plg_Mayor"},
              {"hog_industriesship02"},
              {"swg_CrimeConnection"},
              {"hlg_CrimeConnection"}},
             {Headline("snc_crimeconnection00", 135, 135, 681, 248), ByLine("snc_by_odette", 160, 271, 270, 285)}});
}

// ---- the records -----------------------------------------------------------------

str RecapView::MakeHogIconName(str code) {
  unsigned length = code.length();
  // An empty name has no last character to read; it yields just "01".
  char last = length > 0 ? code[length - 1] : '\0';
  // "...02" and "...03a" both name the scene's first variant, "...01".
  unsigned drop = last >= '0' && last <= '9' ? 2 : 3;
  // A name no longer than the part to drop is replaced by "01" instead of letting the unsigned
  // subtraction wrap. "hog_wendellsoffice03a" loses three characters and becomes
  // "hog_wendellsoffice01".
  return (length > drop ? code.substr(0, int(length - drop)) : str()) + "01";
}

// Adds the new button to the view's root, so a record that is thrown away must also take its
// button out of the tree. The picture is a child of the button and moves and hides with it. Pass
// null for `image` when the picture needs no later change.
std::shared_ptr<HudButton> RecapView::MakeFrameButton(const char* up, const char* over, const str& picture,
                                                      std::shared_ptr<TSprite>* image) {
  auto button = HudButton::Create(0, HudButton::kButton);
  mRoot->AddChild(button);
  auto upTexture = hud::LoadTexture(up);
  auto overTexture = hud::LoadTexture(over);
  button->Init(upTexture, overTexture, overTexture, upTexture);
  auto sprite = TSprite::Create(0, hud::LoadTexture(picture));
  button->AddChild(sprite);
  if (image) *image = sprite;
  return button;
}

// Returns the new icon's index, which AddIconPopupText needs, or -1 when the table is full. Unlike
// evidence, an icon is recorded even when the player hasn't earned it.
int RecapView::InitIcon(str level, str descId, str picture, str subtitleId) {
  if (mNumIcons >= kMaxIcons) return -1;
  int index = mNumIcons++;
  Icon& icon = mIcons[size_t(index)];
  icon.mLevel = level;
  str prefix = LevelManager::ExtractLevelPrefix(level);
  // These starting values serve the prefixes not tested below, such as "tpg_" and "pd3_". The
  // minigame prefixes change the frames but keep this picture folder.
  const char* up = "ui/recapscreen/minigames/frame_pd_up";
  const char* over = "ui/recapscreen/minigames/frame_pd_over";
  str image = str("ui/recapscreen/minigames/") + Lower(level);
  if (prefix == "hog_") {
    // The prefix tested is exactly 13 characters long; both numbers must change together.
    bool subway = level.substr(0, 13) == "hog_subwaycar";
    up = subway ? "ui/recapscreen/hog/subway_frame_up" : "ui/recapscreen/hog/frame_up";
    over = subway ? "ui/recapscreen/hog/subway_frame_over" : "ui/recapscreen/hog/frame_over";
    // All rides share one picture: "hog_subwaycar07" leads to "hog_subwaycar01".
    image = str("ui/recapscreen/hog/") + MakeHogIconName(Lower(level));
  } else if (prefix == "mag_" || prefix == "plg_" || prefix == "swg_" || prefix == "wsg_") {
    up = "ui/recapscreen/minigames/frame_minigame_up";
    over = "ui/recapscreen/minigames/frame_minigame_over";
  } else if (prefix == "hlg_") {
    up = "ui/recapscreen/newspaper/frame_snc_up";
    over = "ui/recapscreen/newspaper/frame_snc_over";
    image = str("ui/recapscreen/newspaper/") + Lower(level);
  }
  icon.mButton = MakeFrameButton(up, over, image, &icon.mImage);
  // Without a profile no level counts as completed, so every icon ends up hidden.
  icon.mCompleted = CurProfile::mInstance__ && CurProfile::mInstance__->IsLevelCompleted(level);
  icon.mImage->mSpec.mColor = TColor(1, 1, 1, 1);
  icon.mImage->mSpec.mAlpha = 1;
  if (!icon.mCompleted) {
    // Not shown and not clickable, yet it keeps its place in the grid.
    icon.mImage->mSpec.mColor = TColor(kDimmed, kDimmed, kDimmed, kDimmed);
    icon.mImage->mSpec.mAlpha = kDimmed;
    icon.mButton->SetVisible(false);
  }
  // Only the path is stored here; the button shows the small picture chosen above.
  icon.mPicture = picture;
  icon.mSubtitle = subtitleId;
  icon.mTooltip = TextOrId(descId);
  return index;
}

// Evidence the player hasn't found gets no record, so later pieces move up. "corbin" is listed
// only when the profile's "found_corbin" is 1.
void RecapView::InitEvidence(str name, str subtitleId, str descId) {
  if (mNumEvidences >= kMaxEvidences) return;
  if (!CurProfile::mInstance__ || CurProfile::mInstance__->GetInt(str("found_") + name) != 1) return;
  // The slot is taken only after both checks, so the first mNumEvidences entries are all filled.
  Evidence& evidence = mEvidences[size_t(mNumEvidences++)];
  evidence.mPicture = str("ui/hiddenobject/popup/") + name;
  evidence.mTooltip = TextOrId(descId.length() > 0 ? descId : str("evidence_desc_") + name);
  evidence.mSubtitle = subtitleId;
  evidence.mButton = MakeFrameButton("ui/recapscreen/evidence/frame_up", "ui/recapscreen/evidence/frame_over",
                                     str("ui/recapscreen/evidence/") + name, nullptr);
}

// Works out the last finished chapter and lists the people known by then. With chapter 4 current
// but not done, c is 3, which lists six people up to "keller" and leaves out "duvazaz", whose
// limit is 3.
void RecapView::InitProfiles() {
  CurProfile* profile = CurProfile::mInstance__;
  int c = profile ? profile->GetCurChapter() : -1;
  // The current chapter counts once its score tally has marked it done.
  if (!profile || profile->GetInt(str::getFormatted("chapter_done_%d", c)) != 1) --c;
  struct Person {
    // The person is listed once c exceeds this, so it is one less than mFirstChapter in the
    // dossier's roster. Change both together, or the journal will offer people the dossier doesn't
    // list.
    int mAbove;
    const char* mKey;
  };
  static const Person kPeople[] = {{0, "editor"},   {0, "wendell"}, {1, "mayor"},   {1, "united"},
                                   {2, "anton"},    {2, "keller"},  {3, "duvazaz"}, {3, "nadia"},
                                   {4, "director"}, {5, "rosie"},   {5, "chief"}};
  for (const Person& person : kPeople) {
    if (c <= person.mAbove) continue;
    str key = person.mKey;
    str portrait = str("ui/recapscreen/profile/") + key + "_up";
    // Nadia's face is known from the eighth chapter on.
    if (key == "nadia" && c <= 7) portrait = "ui/recapscreen/profile/unknown_up";
    // The first argument only selects the tooltip, here "profile_desc_met_nadia" for "nadia"; the
    // bare key identifies the record.
    InitProfile(str("met_") + key, portrait, key);
  }
}

// Keeps at most one record per key, so a repeated call replaces the person's record instead of
// adding another.
void RecapView::InitProfile(str descSuffix, str portrait, str key) {
  if (mNumProfiles >= kMaxProfiles) return;
  for (int i = 0; i < mNumProfiles; ++i) {
    if (!(mProfiles[size_t(i)].mKey == key)) continue;
    // Listed again: the person moves to the end, the others keep their order.
    mRoot->RemoveChild(mProfiles[size_t(i)].mButton);
    // With a, b, c listed and b coming again, c moves into b's slot, the count drops to 2, and b
    // is then appended as the third.
    for (int j = i; j + 1 < mNumProfiles; ++j) mProfiles[size_t(j)] = mProfiles[size_t(j + 1)];
    --mNumProfiles;
    break;
  }
  Profile& profile = mProfiles[size_t(mNumProfiles++)];
  profile.mPortrait = portrait;
  profile.mKey = key;
  profile.mTooltip = TextOrId(str("profile_desc_") + descSuffix);
  profile.mButton =
      MakeFrameButton("ui/recapscreen/profile/frame_up", "ui/recapscreen/profile/frame_over", portrait, nullptr);
}

void RecapView::AddIconPopupText(int index, TPoint topLeft, TPoint bottomRight, unsigned flags, const char* font,
                                 unsigned lineHeight, const TColor& colour, int layer, str textId) {
  // Also rejects the -1 that InitIcon returns for a full table.
  if (index < 0 || index >= mNumIcons) return;
  Icon& icon = mIcons[size_t(index)];
  if (icon.mNumTexts >= kMaxIconTexts) return;
  // The size is the difference of the corners: 135 to 681 by 135 to 248 makes 546 by 113. The
  // bottom right corner must not lie above or left of the other, as a negative difference would
  // turn into a huge unsigned size.
  auto text = TTextSprite::Create(unsigned(bottomRight.x - topLeft.x), unsigned(bottomRight.y - topLeft.y), flags, font,
                                  lineHeight, colour, layer);
  text->SetText(hud::Text(textId));
  // A by-line from x 154 to 256 is placed at 154, a headline from 135 to 681 at its middle, 408.
  // Vertically both use the middle, with halves dropped: 135 and 248 give 191.
  int x = flags == 4 ? topLeft.x : (topLeft.x + bottomRight.x) / 2;
  text->mSpec.mMatrix[2] = TVec3(float(x), float((topLeft.y + bottomRight.y) / 2), 1);
  // The text is kept with its icon and isn't added to the root here.
  icon.mTexts[size_t(icon.mNumTexts++)] = text;
}
