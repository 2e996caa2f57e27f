/*
 * Turns an XML description into captions, stored links and hidden slots, and later opens a stored
 * link by its number. Construction binds the Lua globals and makes the window the bound one; Init
 * then takes the file name and the expand flag from the style. SetupXSell finds the child windows
 * by name, so they must exist before it runs, and LaunchGameLink has nothing to open until
 * SetupXSell has stored the links.
 */
#include "core/ui/xsellwindow.h"

#include <strings.h>

#include "core/base/debug.h"
#include "core/base/platformservices.h"
#include "core/files/xml.h"
#include "core/ui/textwindow.h"
#include "core/ui/windowstyle.h"

VODAD_IMPLEMENT_WINDOW(TXSellWindow)

namespace {

// Not owned. If A is built and then B, destroying A leaves B bound, while destroying B leaves null
// and does not bind A again.
TXSellWindow* sBound = nullptr;

void OpenWithPlatform(const char* url) {
  if (TPlatformServices* platform = TPlatformServices::Current()) platform->OpenBrowser(url);
}

// Never null, since SetLinkOpener puts the platform opener in place of null; LaunchGameLink calls
// it without a check.
TXSellWindow::TLinkOpener sOpener = &OpenWithPlatform;

bool IsWebAddress(const str& url) {
  return strncasecmp(url.c_str(), "http://", 7) == 0 || strncasecmp(url.c_str(), "https://", 8) == 0;
}

}  // namespace

void TXSellWindow::SetLinkOpener(TLinkOpener opener) { sOpener = opener ? opener : &OpenWithPlatform; }

TXSellWindow* TXSellWindow::GetBound() { return sBound; }

TXSellWindow::TXSellWindow() { BindLuaGlobals(); }

TXSellWindow::~TXSellWindow() {
  // The globals outlive the window; they do nothing once it is gone.
  if (sBound == this) sBound = nullptr;
}

void TXSellWindow::BindLuaGlobals() {
  sBound = this;
  BindLuaGlobal("SetupXSell", &TXSellWindow::SetupXSell);
  BindLuaGlobal("LaunchGameLink", &TXSellWindow::LaunchGameLink);
}

void TXSellWindow::Init(TWindowStyle& style) {
  mConfigFile = style.GetString("config", "xsell/xsell.xml");
  mAutoExpand = style.GetBool("autoexpand", false);
}

void TXSellWindow::HideChild(str name) {
  if (TWindow* child = GetChildWindow(name, -1)) child->SetFlags(child->GetFlags() & ~unsigned(kWindowVisible));
}

// Treats the child's present top left corner as its wanted centre: at left 300 with width 80 it
// moves to 260. A second call would shift it again, to 220.
void TXSellWindow::Recentre(str name) {
  TWindow* child = GetChildWindow(name, -1);
  if (!child) return;
  TRect rect;
  child->GetWindowRect(&rect);
  TPoint topLeft{rect.left, rect.top};
  if (mAutoExpand && child->GetParent()) child->GetParent()->ScreenToClient(&topLeft);
  child->SetWindowPos(topLeft.x - rect.Width() / 2, topLeft.y - rect.Height() / 2);
}

void TXSellWindow::SetupXSell() {
  TXmlNode document;
  document.ParseFile(mConfigFile.c_str());
  int games = 0;
  if (TXmlNode* root = document.GetChild("xsell")) {
    root->ResetChildren();
    str name;
    TXmlNode* entry = nullptr;
    while (root->GetNextChild(&name, &entry)) {
      if (!(name == "gameinfo")) continue;
      ++games;
      // Games past the seventh are still counted, which the hiding step below depends on, but they
      // get no text and no link.
      if (games > kMaxGames) continue;
      if (TText* slot = TWindow::GetCast<TText>(GetChildWindow(str::getFormatted("descrip%d", games), -1))) {
        str text = entry->GetAttribute("description");
        const str linkText = entry->GetAttribute("linktext");
        if (linkText.length())
          text += str(" <u><font color=\"003cff\"><a id='") + str::getFormatted("xsellbutton%d", games) + "'>" +
                  linkText + "</a></font></u>";
        slot->SetText(text);
      }
      mGameLinks[games - 1] = entry->GetAttribute("link");
    }
    if (TXmlNode* site = root->GetChild("sitelink"))
      mSiteLink = site->GetAttribute("link");
    else
      HideChild("gamesite");
    if (TXmlNode* centre = root->GetChild("centertext")) {
      if (TText* first = TWindow::GetCast<TText>(GetChildWindow("centertext1", -1)))
        first->SetText(centre->GetAttribute("text1"));
      if (TText* second = TWindow::GetCast<TText>(GetChildWindow("centertext2", -1)))
        second->SetText(centre->GetAttribute("text2"));
    }
  }
  if (games <= kMaxGames) {
    // With 5 games the slots 6, 7 and 8 are hidden, with 7 just slot 8, and with more than 7 none.
    // Without an xsell root the count is 0 and all eight go.
    for (int slot = games + 1; slot <= kMaxGames + 1; ++slot) {
      HideChild(str::getFormatted("descrip%d", slot));
      HideChild(str::getFormatted("xsellbutton%d", slot));
    }
  }
  for (int i = 1; i <= kMaxGames; ++i) Recentre(str::getFormatted("xsellbutton%d", i));
  Recentre("sitelogo");
  Recentre("quorlanlogo");
  Recentre("gamesite");
}

void TXSellWindow::LaunchGameLink(int n) {
  str url;
  if (n == 0)
    url = mSiteLink;
  else if (n >= 1 && n <= kMaxGames)
    url = mGameLinks[n - 1];
  else
    return;
  // The description is a file of the data folder, but only web pages open.
  if (!IsWebAddress(url)) {
    WriteDbg("ERROR: Cross-sell link '%s' is not a web address", url.c_str());
    return;
  }
  sOpener(url.c_str());
}
