// What the hi-score client sends to the service and how it reads the replies.
#include <cstdlib>
#include <vector>

#include "core/base/config.h"
#include "core/base/debug.h"
#include "core/files/xml.h"
#include "core/online/hiscore.h"
#include "core/online/hiscoredata.h"

namespace {

const char kXmlHeader[] = "<?xml version=\"1.0\"?>\n";

// Puts text before the first end tag, which then ends the payload.
void InsertBeforeEndTag(str* payload, const char* endTag, str const& insertion) {
  // A negative position means the tag is absent, and the payload then stays as it was. Otherwise
  // the text is cut at the tag and rebuilt, so anything that followed the tag, such as a final
  // newline, is dropped. Successive insertions before the same tag end up in call order.
  int at = payload->find(str(endTag));
  if (at < 0) return;
  *payload = payload->substr(0, static_cast<unsigned>(at)) + insertion + str(endTag);
}

// The leading space lets calls be chained straight after an element name: name and A give a space
// followed by name="A".
str Attribute(const char* name, str const& value) {
  return str(" ") + str(name) + str("=\"") + TXmlNode::xmlSafeString(value.c_str()) + str("\"");
}

// The <hiscore> root of a reply, or null when the text holds none or is not
// whole XML (a reply cut off, or not XML at all, is never a success).
TXmlNode* ReplyRoot(TXmlNode& document, const char* reply) {
  // A null reply is parsed as empty text. The root is looked up inside the caller's document, so
  // the callers keep that document in scope for as long as they use the result.
  if (!document.ParseString(reply ? reply : "")) return nullptr;
  return document.GetChild("hiscore");
}

}  // namespace

// Values are escaped: a medal or mode name with a quote or "<" would
// otherwise break the document the service decrypts.
str TVxMedalsTable::GenerateServerString(bool withType) const {
  // No medals give an empty string, which SubmitDataToServer takes as nothing to add.
  str out;
  for (TVxMedal const& medal : mMedals) {
    out += str("<medal") + Attribute("name", medal.mName) + Attribute("per", medal.mPer);
    // The mode is written only for medals counted per type, and only on request. Medals sent
    // inside a score go without it, since the score element has a type attribute of its own.
    if (withType && medal.mPer == str("type")) out += Attribute("type", medal.mMode);
    out += str("/>");
  }
  return out;
}

void TVxHiscores::StartRequest(const char* action, bool actionBeforeGame) {
  // Init has to come first: it abandons the transfer in progress and clears the arguments of the
  // previous request. The flag changes only the order: lang, ver, action, game when true, and
  // lang, ver, game, action when false.
  TSimpleHttp& http = mData->mTransport;
  http.Init(mData->mServiceAddress.c_str(), true, nullptr);
  http.AddArg("lang", mData->mLanguage.c_str());
  http.AddArg("ver", "1.0");
  if (actionBeforeGame) http.AddArg("action", action);
  http.AddArg("game", mData->mGameHandle.c_str());
  if (!actionBeforeGame) http.AddArg("action", action);
}

str TVxHiscores::EncryptPayload(str const& payload) {
  // The first pass has no output buffer and only yields the size needed; the second pass fills a
  // buffer of that size. A size of zero or less ends in an empty string.
  int size = mData->mCipher.EncryptBinary(payload.c_str(), payload.length(), nullptr, 0, true);
  if (size <= 0) return str();
  std::vector<char> out(static_cast<size_t>(size));
  mData->mCipher.EncryptBinary(payload.c_str(), payload.length(), out.data(), static_cast<unsigned>(size), true);
  return str(out.data(), out.size());
}

void TVxHiscores::RequestCategoryInformation() {
  StartRequest("tables", true);
  mData->mTransport.DoRequest(1);
  mData->mPendingRequest = kRequestCategories;
}

void TVxHiscores::RequestScores(int category) {
  StartRequest("get", true);
  TSimpleHttp& http = mData->mTransport;
  http.AddArg("type", mData->mGameMode.c_str());
  // An index outside the category list sends no table argument. With three categories, 0 to 2 name
  // a table while -1 and 3 do not; while the list is empty, no index does.
  if (category >= 0 && category < GetCategoryCount())
    http.AddArg("table", mData->mCategories[static_cast<size_t>(category)].first.c_str());
  http.AddArg("numScores", "500");
  // The name is present only after a submission that stored one; a score sent without a password
  // clears it again.
  if (mData->mLastSubmittedUserName.length()) http.AddArg("username", mData->mLastSubmittedUserName.c_str());
  http.DoRequest(1);
  mData->mPendingRequest = kRequestScores;
}

bool TVxHiscores::SubmitDataToServer(const char* userName, const char* password, bool remember, bool withMedals) {
  // Both flags are reset before the early returns, so a call that sends nothing leaves no
  // submission marked.
  mData->mSubmittedMedals = false;
  mData->mSubmittedScore = false;
  TVxHiscoreTable* table = CurrentTable();
  TVxHiscoreRow const* row = nullptr;
  if (table)
    for (TVxHiscoreRow const& candidate : table->mRows)
      if (candidate.mName == mData->mCurrentPlayer) {
        // The first row with the player's name wins; later rows of the same player are not sent.
        row = &candidate;
        break;
      }
  TVxMedalsTable* medals = MedalsOf(mData->mCurrentPlayer);
  if (!row) {
    // Without a score row the medals can still go out alone. They carry their type here, because
    // no score element surrounds them.
    if (withMedals && GetNumMedalsEarned() > 0 && medals)
      return SubmitMedalsToServer(medals->GenerateServerString(true).c_str(), userName, password, remember);
    return false;
  }

  // A null and an empty password both count as none. The user name is still sent in that case, but
  // medals are left out.
  bool named = password && *password;
  TXmlNode score("score");
  score.SetAttribute("guid", row->mGuid.c_str());
  if (userName) score.SetAttribute("name", userName);
  if (named) score.SetAttribute("password", password);
  score.SetAttribute("type", mData->mGameMode.c_str());
  if (mData->mGameHandle.length()) score.SetAttribute("game", mData->mGameHandle.c_str());
  score.SetAttribute("score", row->mScore);
  if (row->mGameData.length()) score.SetAttribute("data", row->mGameData.c_str());
  if (row->mVersion.length()) score.SetAttribute("ver", row->mVersion.c_str());
  str payload = str(kXmlHeader) + score.AsString();
  // Server data goes in before the medals, so the medals follow it inside the score element.
  if (row->mServerData.length()) InsertBeforeEndTag(&payload, "</score>", row->mServerData);
  if (named) {
    mData->mLastSubmittedUserName = userName ? userName : "";
    str elements = medals ? medals->GenerateServerString(false) : str();
    if (withMedals && elements.length()) {
      InsertBeforeEndTag(&payload, "</score>", elements);
      mData->mSubmittedMedals = true;
    }
  } else {
    mData->mLastSubmittedUserName = str();
  }

  StartRequest("submit", false);
  mData->mTransport.AddArg("score", EncryptPayload(payload).c_str());
  mData->mTransport.DoRequest(1);
  // From here on true means only that the request was started. Whether the service took it is
  // known once ParseReturnForErrors has read the reply.
  mData->mSubmittedScore = true;
  mData->mSubmittedMode = mData->mGameMode;
  mData->mSubmittedPlayer = mData->mCurrentPlayer;
  mData->mPendingRequest = kRequestSubmission;
  RememberLogin(userName, password, remember);
  return true;
}

bool TVxHiscores::SubmitMedalsToServer(const char* medalElements, const char* userName, const char* password,
                                       bool remember) {
  // The checks come before StartRequest, so a refused call does not disturb a transfer that is
  // still running.
  if (userName && !SafeString(userName)) {
    WriteDbg("ERROR -------- ERROR -------- Invalid User name %s", LogSafe(userName).c_str());
    return false;
  }
  if (!medalElements || !userName || !password) return false;
  StartRequest("medals", false);
  TXmlNode medals("medals");
  medals.SetAttribute("name", userName);
  medals.SetAttribute("password", password);
  if (mData->mGameHandle.length()) medals.SetAttribute("game", mData->mGameHandle.c_str());
  str payload = str(kXmlHeader) + medals.AsString();
  InsertBeforeEndTag(&payload, "</medals>", medalElements);
  mData->mLastSubmittedUserName = userName;
  mData->mTransport.AddArg("medals", EncryptPayload(payload).c_str());
  mData->mTransport.DoRequest(1);
  mData->mSubmittedScore = false;
  mData->mSubmittedMedals = true;
  mData->mSubmittedPlayer = mData->mCurrentPlayer;
  mData->mPendingRequest = kRequestSubmission;
  RememberLogin(userName, password, remember);
  return true;
}

bool TVxHiscores::ParseReturnForErrors(const char* reply) {
  TXmlNode document;
  TXmlNode* root = ReplyRoot(document, reply);
  // Cleared before the root is tested, so an unreadable reply does not leave the message of an
  // earlier one on show.
  mData->mUserMessage = str();
  if (!root) {
    WriteDbg("HiScore XML parsing error!\n");
    return false;
  }
  bool ok = true;
  str protocolError;
  if (TXmlNode* message = root->GetChild("message")) {
    mData->mUserMessage = message->GetContent();
    WriteDbg("HiScore User Message: %s\n", LogSafe(mData->mUserMessage.c_str()).c_str());
    ok = false;
  }
  if (TXmlNode* error = root->GetChild("protocolError")) {
    protocolError = error->GetContent();
    WriteDbg("HiScore Protocol Error: %s\n", LogSafe(protocolError.c_str()).c_str());
    ok = false;
  }
  // With hiscoreverbose set to 1, the protocol error replaces the service's user message.
  if (TConfig::GetConfig("hiscoreverbose", "") == str("1") && protocolError.length())
    mData->mUserMessage = protocolError;
  // The service's message still shows, but an HTTP error never says that
  // the request was taken.
  return ok && mData->mReplyHttpStatus == kHttpOk;
}

bool TVxHiscores::ParseCategoryData(const char* reply) {
  // Emptied before the reply is judged, so a failed request leaves no categories rather than old
  // ones.
  mData->mCategories.clear();
  if (!ParseReturnForErrors(reply)) return false;
  TXmlNode document;
  // ReplyRoot can be used without a null test: ParseReturnForErrors has just returned true for the
  // same text, which requires a root.
  TXmlNode* tables = ReplyRoot(document, reply)->GetChild("tables");
  if (!tables) return false;
  tables->ResetChildren();
  str tag;
  TXmlNode* child = nullptr;
  while (tables->GetNextChild(&tag, &child)) {
    if (!(tag == str("table"))) continue;
    mData->mCategories.emplace_back(child->GetAttribute("table"), child->GetAttribute("name"));
  }
  return true;
}

bool TVxHiscores::ParseScoreData(const char* reply) {
  mData->mGlobalTable.mRows.clear();
  // -1 stands for no account row. Rows and index are reset together, so the index cannot point
  // into an earlier table.
  mData->mAccountRow = -1;
  if (!ParseReturnForErrors(reply)) return false;
  TXmlNode document;
  TXmlNode* scores = ReplyRoot(document, reply)->GetChild("scores");
  if (!scores) {
    WriteDbg("HiScores parsed incorrectly\n");
    return false;
  }
  scores->ResetChildren();
  str tag;
  TXmlNode* child = nullptr;
  while (scores->GetNextChild(&tag, &child)) {
    if (!(tag == str("score"))) continue;
    TVxHiscoreRow row;
    row.mName = child->GetAttribute("name");
    row.mGameData = child->GetAttribute("data");
    row.mServerData = child->GetAttribute("serverData");
    row.mVersion = child->GetAttribute("ver");
    row.mGuid = child->GetAttribute("guid");
    row.mAnonymous = child->GetAttribute("anonymous") == str("true");
    // atoi turns empty or non-numeric text into 0, for the score as for the rank.
    row.mScore = std::atoi(child->GetAttribute("score").c_str());
    row.mRank = std::atoi(child->GetAttribute("rank").c_str());
    // Only the first row marked as the account's counts. The index is taken before push_back, so
    // for the third row it is 2.
    if (mData->mAccountRow < 0 && child->GetAttribute("account") == str("true"))
      mData->mAccountRow = mData->mGlobalTable.GetRowCount();
    mData->mGlobalTable.mRows.push_back(row);
  }
  return true;
}
