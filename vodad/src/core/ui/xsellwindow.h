#pragma once
// A window that advertises the publisher's other games from an XML
// description: it fills the description texts that the screen script laid
// out, hides the slots without a game, recentres the buttons and logos, and
// opens the games' and the publisher's web pages. The screen script reaches
// the newest cross-sell window through the Lua globals SetupXSell and
// LaunchGameLink(n), bound to it (LuaBindGlobal).
#include "core/ui/window.h"

class TXSellWindow : public TWindow {
  VODAD_WINDOW_CLASS(TXSellWindow, TWindow)
 public:
  static constexpr int kMaxGames = 7;

  TXSellWindow();
  ~TXSellWindow() override;

  void Init(TWindowStyle& style) override;
  void SetupXSell();
  // 1 to 7: that game's page; 0: the publisher's site; anything else: nothing.
  void LaunchGameLink(int n);

  str GetGameLink(int n) const { return n >= 1 && n <= kMaxGames ? mGameLinks[n - 1] : str(); }
  str GetSiteLink() const { return mSiteLink; }
  void SetConfigFile(str name) { mConfigFile = name; }
  void SetAutoExpand(bool on) { mAutoExpand = on; }

  // Where links go; the platform's browser unless replaced.
  using TLinkOpener = void (*)(const char* url);
  static void SetLinkOpener(TLinkOpener opener);
  // The window the Lua globals act on, null once it is gone.
  static TXSellWindow* GetBound();

 private:
  void BindLuaGlobals();
  void HideChild(str name);
  void Recentre(str name);

  str mGameLinks[kMaxGames];
  str mSiteLink;
  str mConfigFile = "xsell/xsell.xml";
  bool mAutoExpand = false;
};

TWindow* TXSellWindowDynamicCreate();
