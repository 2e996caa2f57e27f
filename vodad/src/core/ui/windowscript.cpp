/*
 * Gives screen scripts their Lua environment: the constructor publishes the window functions as
 * globals, registers the window types and then runs the embedded screen library. Creating a window
 * adopts it under the top of the window stack and pushes it, so windows created next become its
 * children until it is popped. Name lookups start at the top modal, along its parent chain or at
 * the current window, depending on the function. A waiting script yields in HandleGetMessage, and
 * DeliverMessage resumes it with a message and perhaps a command.
 */
#include "core/ui/windowscript.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/base/config.h"
#include "core/base/debug.h"
#include "core/base/platformservices.h"
#include "core/base/timer.h"
#include "core/files/stringtable.h"
#include "core/render/texture.h"
#include "core/script/luabind.h"
#include "core/script/luagamestate.h"
#include "core/script/luanumber.h"
#include "core/script/luaobject.h"
#include "core/script/luastack.h"
#include "core/text/textmarkup.h"
#include "core/ui/button.h"
#include "core/ui/imagewindow.h"
#include "core/ui/layeredwindow.h"
#include "core/ui/luamessage.h"
#include "core/ui/modalwindow.h"
#include "core/ui/moviehost.h"
#include "core/ui/screenwindow.h"
#include "core/ui/slider.h"
#include "core/ui/texteditwindow.h"
#include "core/ui/textwindow.h"
#include "core/ui/windowhost.h"
#include "core/ui/windowmessage.h"
#include "core/ui/windowstyle.h"
#include "lua.h"
#include "lualib.h"

// The screen-building library, embedded from screenlib/screeninit.lua.
extern const char kScreenInitLibrary[];
extern const size_t kScreenInitLibrarySize;

namespace {

// Where the screen library leaves the error of a command that raised.
constexpr const char* kCommandError = "gCommandError";

// The type name fills all three places. For "Text" this defines a Lua function Text(table) that
// calls Creating at once, stamps the typename CreateCustomWindow later looks up, and returns a
// closure; DoWindow runs only when that closure is called.
constexpr const char* kWindowTypeSource =
    "function %s( table )\tCreating( '%s', table );\ttable.typename='%s';\n\treturn function() DoWindow( table ) end end;";

bool StringToClipboardGlobal(str text) {
  TPlatformServices* platform = TPlatformServices::Current();
  return platform ? platform->StringToClipboard(text) : false;
}

// Accepts letters, digits and underscores with no leading digit: "Text2" passes, while "2Text",
// "My Text" and an empty name fail.
bool IsLuaName(const str& name) {
  const char* text = name.c_str();
  if (name.length() == 0 || std::isdigit(static_cast<unsigned char>(text[0]))) return false;
  for (unsigned i = 0; i < name.length(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (!std::isalnum(c) && c != '_') return false;
  }
  return true;
}

// The clip rectangle holds 32-bit signed edges.
int32_t ClampToUnsigned(double value) { return LuaNumberTo<int32_t>(value, 0, INT32_MAX); }

}  // namespace

TWindowScript::TWindowScript(lua_State* state) : TScript(state) {
  // Screen scripts load each other (dofile), compute and keep game state.
  int top = lua_gettop(mState);
  luaopen_loadlib(mState);
  luaopen_math(mState);
  // Drops whatever the library openers left on the stack, so the caller's stack height is
  // unchanged.
  lua_settop(mState, top);
  RegisterGameStateGlobals(mState);
  RegisterGlobals();
  // The types can be registered before the library runs because the generated functions look up
  // Creating and DoWindow when they are called, not when they are defined.
  AddWindowType("Slider", TSlider::ClassId());
  AddWindowType("Bitmap", TImage::ClassId());
  AddWindowType("Button", TButton::ClassId());
  AddWindowType("Text", TText::ClassId());
  AddWindowType("TextEdit", TTextEdit::ClassId());
  AddWindowType("Window", TWindow::ClassId());
  // RegisterMessageFunctions (inside RegisterGlobals) keeps the message
  // metatable in the registry under "vxMessageMetatable".
  RunLibrary();
}

TWindowScript::~TWindowScript() {
  StopMovie();
  LuaForgetBindings(this);
  // A threshold of zero makes Lua collect garbage at once, while the type map and the window stack
  // still exist.
  if (mState) lua_setgcthreshold(mState, 0);
  mTypes.clear();
  mWindows.clear();
}

template <class Method>
void TWindowScript::Bind(const char* name, Method method) {
  LuaBindGlobal(mState, name, this, method);
}

void TWindowScript::RegisterGlobals() {
  lua_State* L = mState;
  Bind("PostCreate", &TWindowScript::PostChildCreate);
  Bind("GetLabel", &TWindowScript::GetLabel);
  Bind("_RegisterHotkey", &TWindowScript::RegisterHotkey);
  Bind("SetLabel", &TWindowScript::SetLabel);
  Bind("TagHotKey", &TWindowScript::TagHotKeyGlobal);
  Bind("_SetBitmap", &TWindowScript::SetBitmap);
  Bind("SetPosition", &TWindowScript::SetPosition);
  Bind("SetCommand", &TWindowScript::SetCommand);
  Bind("StripKeyFromLabel", &TWindowScript::StripKeyFromLabelGlobal);
  Bind("SetWindowName", &TWindowScript::SetWindowName);
  Bind("FillRect", &TWindowScript::FillRect);
  LuaBindGlobal(L, "GetTimer", &vodad::PlatformTimer);
  LuaBindGlobal(L, "GetConfig", &TConfig::GetConfig);
  LuaBindGlobal(L, "IsEnabled", &TConfig::IsEnabled);
  Bind("DoSelectLayer", &TWindowScript::SelectLayer);
  Bind("EnableWindow", &TWindowScript::EnableWindow);
  Bind("GetButtonToggleState", &TWindowScript::GetButtonToggleState);
  Bind("SetButtonToggleState", &TWindowScript::SetButtonToggleState);
  Bind("PopWindow", &TWindowScript::PopWindowGlobal);
  Bind("RealSetFocus", &TWindowScript::SetFocus);
  LuaBindGlobal(L, "StringToClipboard", &StringToClipboardGlobal);
  Bind("UpdateWindow", &TWindowScript::UpdateWindow);
  Bind("PushModal", &TWindowScript::PushModal);
  Bind("ClearModalChildren", &TWindowScript::ClearModalChildren);
  Bind("GetWindowDepth", &TWindowScript::GetWindowDepth);
  Bind("DoPopModal", &TWindowScript::PopModal);
  Bind("HandleGetMessage", &TWindowScript::HandleGetMessage);
  Bind("GenericCreate", &TWindowScript::CreateCustomWindow);
  RegisterMessageFunctions(L);  // CreateNamedMessage and the message metatable
  Bind("CreateCloseMessage", &TWindowScript::CreateCloseMessage);
  Bind("PostMessage", &TWindowScript::PostWindowMessage);
  Bind("PostMessageToParent", &TWindowScript::PostWindowMessageToParent);
  Bind("_GetString", &TWindowScript::LookupString);
  // A player's name as plain text in a Text window (SetLabel reads mark-up).
  LuaBindGlobal(L, "EscapeTextMarkup", &EscapeTextMarkup);
  Bind("StartMovie", &TWindowScript::StartMovie);
  Bind("IsMoviePlaying", &TWindowScript::IsMoviePlaying);
  Bind("StopMovie", &TWindowScript::StopMovie);
  Bind("ImageLoaded", &TWindowScript::ImageLoaded);
  Bind("DestroyWindow", &TWindowScript::DestroyWindow);
  Bind("DoFitToChildren", &TWindowScript::FitToChildren);
}

void TWindowScript::RunLibrary() {
  // A library that does not load is logged and construction goes on. Restoring the top removes the
  // error text in that case.
  int top = lua_gettop(mState);
  int status = LoadChunk(mState, kScreenInitLibrary, kScreenInitLibrarySize, "gScreenInit");
  if (status == 0) status = RunFunction(0, 0);
  else WriteDbg("gScreenInit: %s", lua_isstring(mState, -1) ? lua_tostring(mState, -1) : "cannot load");
  lua_settop(mState, top);
}

void TWindowScript::RegisterManagerGlobals(TWindowManager* manager) {
  LuaBindGlobal(mState, "SetTopModalOnly", manager, &TWindowManager::SetTopModalOnly);
}

// ---- Window stack and type registry ----

void TWindowScript::NewModalWindow(TModalWindow* top) {
  // The new modal becomes the bottom entry of a fresh stack. With a null modal the stack stays
  // empty, GetCurrentWindow returns null and InitWindow refuses new windows.
  mWindows.clear();
  if (top) mWindows.push_back(top);
}

void TWindowScript::PushWindow(TWindow* window) { mWindows.push_back(window); }

void TWindowScript::PopWindow() {
  // The bottom entry is never popped: a stack of modal and button shrinks to the modal, and a
  // further pop changes nothing, so new windows still have a parent.
  if (mWindows.size() > 1) mWindows.pop_back();
}

void TWindowScript::AddWindowType(str name, TClassId id) {
  // The name becomes Lua source: only a plain identifier may go there.
  if (!IsLuaName(name)) {
    WriteDbg("Window type name '%s' is not a Lua name; not registered", name.c_str());
    return;
  }
  int top = lua_gettop(mState);
  str source = str::getFormatted(kWindowTypeSource, name.c_str(), name.c_str(), name.c_str());
  TScript::DoLuaString(source, -1, 0);
  lua_settop(mState, top);
  // Registering a name a second time replaces its class id, just as the chunk above redefines its
  // Lua function.
  mTypes[name] = id;
}

TClassId TWindowScript::FindWindowType(str name) const {
  // An unknown name gives 0, which CreateCustomWindow takes as "no such type".
  auto found = mTypes.find(name);
  return found == mTypes.end() ? 0 : found->second;
}

bool TWindowScript::EnableStringTable(bool enable) {
  bool previous = mStringTableEnabled;
  mStringTableEnabled = enable;
  return previous;
}

int TWindowScript::RunScript(str fileName) { return TScript::RunScript(fileName) ? 1 : 0; }

int TWindowScript::DoLuaString(str source) {
  TScript::DoLuaString(source, -1, 0);
  return 0;
}

void TWindowScript::Resume(int count) {
  // Without a live coroutine there is nothing to continue and the call is dropped. DeliverMessage
  // makes this check itself and then calls the base version directly.
  if (CoroutineActive()) TScript::Resume(count);
}

// ---- Lookups ----

TModalWindow* TWindowScript::TopModal() const {
  TWindowManager* manager = Manager();
  return manager ? manager->GetTopModalWindow() : nullptr;
}

TWindow* TWindowScript::FindNamed(TWindow* under, str name) {
  // Accepting null lets callers pass TopModal() or GetCurrentWindow() without a check of their
  // own.
  if (!under) return nullptr;
  if (under->GetName() == name) return under;
  return under->GetChildWindow(name, -1);
}

TWindow* TWindowScript::FindUnderTopModal(str name) const { return FindNamed(TopModal(), name); }

TWindow* TWindowScript::FindOnModalChain(str name) const {
  // The search widens from the top modal to each ancestor in turn, so when a name occurs more than
  // once the match nearest to the top modal wins.
  for (TWindow* w = TopModal(); w; w = w->GetParent()) {
    if (TWindow* found = FindNamed(w, name)) return found;
  }
  return nullptr;
}

// ---- Window globals ----

void TWindowScript::PostChildCreate(TLuaTable* table, str) {
  // Works on the top of the window stack, so it has to run before the PopWindow that removes the
  // window InitWindow pushed; after that it would reach the parent instead.
  TWindow* current = GetCurrentWindow();
  if (!table || !current) return;
  TWindowStyle style(table);
  current->PostChildrenInit(style);
}

str TWindowScript::GetLabel(str name) {
  // Failures come back as text and not as a Lua error: an empty string without a modal,
  // "score_is_not_found" for a missing window "score", and a similar text for a window that has no
  // label.
  if (!TopModal()) return str();
  TWindow* window = FindUnderTopModal(name);
  if (!window) return name + "_is_not_found";
  if (TText* text = window->GetCast<TText>()) return text->GetText();
  if (TButton* button = window->GetCast<TButton>()) return button->GetLabel();
  return name + "_is_not_a_TText_window_or_TButton";
}

void TWindowScript::RegisterHotkey(str key, str button) {
  TModalWindow* top = TopModal();
  // The hotkey is attached to whichever modal is on top at the time of the call; an empty key is
  // ignored.
  if (!(key.length() == 0) && top) top->AddHotkey(key, button);
}

void TWindowScript::SetLabel(str name, str label) {
  TWindow* window = FindUnderTopModal(name);
  if (TText* text = TWindow::GetCast<TText>(window)) text->SetText(label);
  else if (TButton* button = TWindow::GetCast<TButton>(window)) button->SetLabel(label);
}

str TWindowScript::TagHotKey(str key, str label, str) {
  if ((key.length() == 0)) return label;
  // Only the last byte of the key counts, so "@x" as produced by StripKeyFromLabel works like "x".
  // The comparison ignores case but the label keeps its own: with "@x" and "Exit" the match is at
  // index 1 and the "x" gets underlined. A label without a match comes back unchanged.
  char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(key[key.length() - 1])));
  const char* text = label.c_str();
  for (size_t i = 0; i < label.length(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(wanted)) continue;
    return str(text, i) + "<u>" + str(text + i, 1) + "</u>" + str(text + i + 1, label.length() - i - 1);
  }
  return label;
}

void TWindowScript::StripKeyFromLabel(str label, str* stripped, str* key) {
  const char* text = label.c_str();
  size_t length = label.length();
  // Only the first ampersand is removed: "E&xit" becomes "Exit" with key "@x", and "Save && Exit"
  // becomes "Save & Exit" with key "@&".
  const char* amp = static_cast<const char*>(std::memchr(text, '&', length));
  *key = str();
  if (!amp) {
    *stripped = label;
    return;
  }
  size_t at = static_cast<size_t>(amp - text);
  // A byte from 0xC0 up begins a multi-byte character in UTF-8, and one byte of it would not be a
  // usable key. In that case, or when the ampersand ends the label, the key stays empty but the
  // ampersand is still removed.
  if (at + 1 < length && static_cast<unsigned char>(text[at + 1]) < 0xC0) *key = str("@") + str(text + at + 1, 1);
  *stripped = str(text, at) + str(text + at + 1, length - at - 1);
}

int TWindowScript::StripKeyFromLabelGlobal(lua_State* L) {
  str label = luabind::TArg<str>::Get(L, 1);
  str stripped, key;
  StripKeyFromLabel(label, &stripped, &key);
  // Lua receives two results, the stripped label first and the key second; the key is an empty
  // string, not nil, when there is none.
  lua_pushlstring(L, stripped.c_str(), stripped.length());
  lua_pushlstring(L, key.c_str(), key.length());
  return 2;
}

void TWindowScript::SetBitmap(str name, str image, float scale) {
  // The texture is requested only after the image window has been found, so a wrong name loads
  // nothing.
  if (TImage* picture = TWindow::GetCast<TImage>(FindUnderTopModal(name)))
    picture->SetTexture(TTexture::Get(image, 0), scale);
}

void TWindowScript::SetPosition(str name, int x, int y) {
  TWindow* window = FindUnderTopModal(name);
  if (!window) return;
  // Width and height are local copies that FixSize needs beside each coordinate. Only x and y go
  // on to SetWindowPos, so a change to the copies does not resize the window.
  int w = int(window->GetWindowWidth());
  int h = int(window->GetWindowHeight());
  window->FixSize(&x, &w, &TWindow::GetWindowWidth, false, false, false);
  window->FixSize(&y, &h, &TWindow::GetWindowHeight, false, false, false);
  window->SetWindowPos(x, y);
}

int TWindowScript::SetCommand(lua_State* L) {
  str name = luabind::TArg<str>::Get(L, 1);
  // Cuts or pads the arguments to two, so that the command is on top of the stack, where
  // TLuaFunction picks it up.
  lua_settop(L, 2);
  TLuaFunction* function = new TLuaFunction(L);
  if (TButton* button = TWindow::GetCast<TButton>(FindUnderTopModal(name))) {
    // The action takes the function wrapper over. When no button of that name exists the wrapper
    // has no owner and is deleted below.
    button->SetCommand(new TButton::LuaAction(function));
  } else {
    delete function;
  }
  return 0;
}

void TWindowScript::SetWindowName(str name) {
  if (TWindow* current = GetCurrentWindow()) current->SetName(name);
}

void TWindowScript::FillRect(TLuaTable* rect, TLuaTable* colour) {
  TWindowManager* manager = Manager();
  TWindowPainter* painter = TWindowPainter::Current();
  if (!rect || !painter || !manager || !manager->GetScreen()) return;
  // Negative edges become 0 before the conversion to integers, so {-5, 10, 200, 50} starts at 0.
  // The intersection below then limits the area to the screen window.
  TRect area(ClampToUnsigned(rect->GetNumber(1, 0)), ClampToUnsigned(rect->GetNumber(2, 0)),
             ClampToUnsigned(rect->GetNumber(3, 0)), ClampToUnsigned(rect->GetNumber(4, 0)));
  TRect screen;
  manager->GetScreen()->GetWindowRect(&screen);
  area.Intersect(area, screen);
  TColor fill;
  if (colour) {
    // Absent components fall back to 0, the fourth included: {1, 0, 0} gives a fourth component of
    // 0, not 1. Without a colour table the default TColor is used.
    fill = TColor(float(colour->GetNumber(1, 0)), float(colour->GetNumber(2, 0)), float(colour->GetNumber(3, 0)),
                  float(colour->GetNumber(4, 0)));
  }
  // The clip must be popped again after the fill, or later drawing would stay confined to this
  // area.
  painter->PushClippingRectangle(TURect(area));
  painter->FillRect(TURect(area), fill);
  painter->PopClippingRectangle();
}

void TWindowScript::SelectLayer(int layer) {
  if (TLayeredWindow* layered = TWindow::GetCast<TLayeredWindow>(GetCurrentWindow())) layered->SetCurrentLayer(layer);
}

bool TWindowScript::EnableWindow(str name, bool show) {
  // Looks along the whole modal chain, so a script can also show or hide windows that lie beneath
  // the top modal. False means the name was not found.
  TWindow* window = FindOnModalChain(name);
  if (!window) return false;
  unsigned flags = window->GetFlags();
  if (show) {
    window->SetFlags(flags | TWindow::kWindowVisible);
  } else {
    // Clears just the visible bit; the window's other flags survive both branches.
    window->SetFlags(flags & ~unsigned(TWindow::kWindowVisible));
    // A hidden button lets go of its hover state and the mouse.
    if (TButton* button = window->GetCast<TButton>()) button->OnMouseLeave();
  }
  if (TWindowManager* manager = Manager()) manager->InvalidateScreen();
  return true;
}

bool TWindowScript::GetButtonToggleState(str name) {
  TButton* button = TWindow::GetCast<TButton>(FindOnModalChain(name));
  // A missing window, a window that is not a button and a button that is off all give false.
  return button && button->IsOn();
}

void TWindowScript::SetButtonToggleState(str name, bool on) {
  // Unlike the getter, which stops at the nearest match, this sets a button at each level of the
  // chain. An ancestor's search also covers its descendants, so the same button may be set
  // repeatedly, to the same value.
  for (TWindow* w = TopModal(); w; w = w->GetParent()) {
    if (TButton* button = TWindow::GetCast<TButton>(FindNamed(w, name))) button->SetOn(on);
  }
}

void TWindowScript::SetFocus(str name) {
  TWindowManager* manager = Manager();
  if (!manager) return;
  // A name that is not found leaves no focus window; the manager tells a new
  // focus window its predecessor.
  manager->SetFocus(FindNamed(GetCurrentWindow(), name));
}

void TWindowScript::UpdateWindow() {
  if (TWindowManager* manager = Manager()) manager->InvalidateScreen();
}

str TWindowScript::PushModal(str name) {
  TWindowManager* manager = Manager();
  if (!manager) return str();
  TModalWindow* modal = new TModalWindow();
  modal->SetName(name);
  // The id is read before the modal is handed to the manager. The script can later give it to
  // DoPopModal, which accepts a name or an id.
  str id = modal->GetIdText();
  manager->PushModal(modal);
  return id;
}

void TWindowScript::ClearModalChildren() {
  TModalWindow* top = TopModal();
  if (!top) return;
  // Tasks go before the children, so none of the modal's tasks is left once its windows are
  // destroyed. The modal itself stays on the stack, empty and with zero size and position.
  top->DestroyTasks();
  top->DestroyAllChildren();
  top->SetWindowSize(0, 0);
  top->SetWindowPos(0, 0);
}

int TWindowScript::GetWindowDepth() {
  int depth = 0;
  // Counts the top modal and all its ancestors: a modal on a modal on a parentless root gives 3,
  // and no modal gives 0.
  for (TWindow* w = TopModal(); w; w = w->GetParent()) ++depth;
  return depth;
}

void TWindowScript::PopModal(str nameOrId) {
  if (TWindowManager* manager = Manager()) manager->PopModal(nameOrId);
}

void TWindowScript::FitToChildren() {
  if (TWindow* current = GetCurrentWindow()) current->FitToChildren();
}

bool TWindowScript::ImageLoaded(str name) {
  TImage* picture = TWindow::GetCast<TImage>(FindUnderTopModal(name));
  return picture && picture->GetTexture();
}

void TWindowScript::DestroyWindow(str name) {
  TWindow* window = FindNamed(GetCurrentWindow(), name);
  TWindowManager* manager = Manager();
  // A window without a parent, such as the root, cannot be destroyed from a script.
  if (!window || !window->GetParent() || !manager) return;
  // Detached first, so the parent no longer refers to the window whenever the manager frees it.
  window->GetParent()->OrphanChild(window);
  manager->SafeDestroyWindow(window);
}

str TWindowScript::LookupString(str id, str p1, str p2, str p3, str p4, str p5) {
  // A leading "#" marks literal text: "#Play" returns "Play" without a table lookup, and the
  // parameters are ignored.
  if (!(id.length() == 0) && id[0] == '#') return str(id.c_str() + 1, id.length() - 1);
  TPlatformServices* platform = TPlatformServices::Current();
  // Without a platform or a string table the id itself is returned, so the caller still has a text
  // to show.
  TStringTable* table = platform ? platform->GetStringTable() : nullptr;
  // Scripts hand in what players typed: arguments are values, not formats.
  return table ? table->GetStringOfValues(id, p1, p2, p3, p4, p5) : id;
}

// ---- Window creation ----

int TWindowScript::CreateCustomWindow(lua_State* L) {
  // Returns no Lua results on any path, so the script is not told when nothing was created.
  if (!lua_istable(L, 1)) return 0;
  // The copy puts the table on top of the stack for TLuaTable, even when the script passed further
  // arguments.
  lua_pushvalue(L, 1);
  TLuaTable table(L);
  TWindowStyle style(&table);
  // The typename was stamped by the function AddWindowType generated; a missing or unregistered
  // one leads to id 0 and no window.
  TClassId id = FindWindowType(style.GetString("typename", ""));
  if (!id) return 0;
  TWindow* window = TWindow::CreateFromId(id);
  // InitWindow fails only before adoption, so the window still belongs to this method and must be
  // deleted. After success it belongs to its parent.
  if (window && !InitWindow(window, table)) delete window;
  return 0;
}

bool TWindowScript::InitWindow(TWindow* window, TLuaTable& table) {
  TWindow* parent = GetCurrentWindow();
  // Adoption comes before Init, so the window already has its parent while it reads its style.
  if (!parent || !parent->AdoptChild(window, true)) return false;
  TWindowStyle style(&table);
  window->Init(style);
  // From here on the new window is the current one and becomes the parent of windows created
  // before the matching PopWindow.
  mWindows.push_back(window);
  // The size DistributeX and DistributeY spread positions over.
  LuaSetGlobalValue(mState, "gDialogWidth", window->GetWindowWidth());
  LuaSetGlobalValue(mState, "gDialogHeight", window->GetWindowHeight());
  return true;
}

// ---- Messages ----

int TWindowScript::CreateCloseMessage(lua_State* L) {
  TWindow* current = GetCurrentWindow();
  // The message is named after the window that is current now; a later change of the window stack
  // does not affect it.
  PushMessage(L, new TMessage(TMessage::kCloseWindow, current ? current->GetIdText() : str()));
  return 1;
}

void TWindowScript::Post(lua_State* L, bool toParent) {
  // Leaves only the first argument, so that FromStackTop reads the message and not an extra
  // argument.
  lua_settop(L, 1);
  TLuaMessageWrapper* wrapper = TLuaMessageWrapper::FromStackTop(L);
  TWindowManager* manager = Manager();
  if (!wrapper) return;
  if (!manager) {
    // The wrapper is owned here once it has been taken from the stack: it is either deleted or
    // passed to the manager's queue.
    DeleteMessage(wrapper);
    return;
  }
  if (toParent) {
    TModalWindow* top = TopModal();
    // The target is the parent of the top modal at posting time, and null when there is no modal
    // or it has no parent.
    wrapper->SetTarget(top ? top->GetParent() : nullptr);
  }
  manager->PostWindowMessage(wrapper);
}

int TWindowScript::PostWindowMessage(lua_State* L) {
  Post(L, false);
  return 0;
}

int TWindowScript::PostWindowMessageToParent(lua_State* L) {
  Post(L, true);
  return 0;
}

void TWindowScript::PushMessageValue(TMessage* message) {
  if (!message) {
    // A null message is replaced by a kCommandOnly one, so the resumed script finds a message in
    // first place and a command, if any, in second.
    PushMessage(mState, CreateNamedMessage(TMessage::kCommandOnly, ""));
    return;
  }
  if (message->IsKindOf(TLuaMessageWrapper::ClassId())) {
    // The script's own message value, kept alive by the wrapper until now.
    static_cast<TLuaMessageWrapper*>(message)->TLuaMessage::Push();
    // Safe only after the push: the value is now held by the Lua stack and no longer needs the
    // wrapper.
    DeleteMessage(message);
    return;
  }
  PushMessage(mState, message);
}

int TWindowScript::HandleGetMessage(lua_State* L) {
  // One argument means a wait with a time limit, anything else an open-ended pause. A non-number
  // counts as 0, and the range keeps 1500 as it is while -20 becomes 0.
  if (lua_gettop(L) == 1) {
    double delay = lua_type(L, 1) == LUA_TNUMBER ? lua_tonumber(L, 1) : 0;
    uint32_t ms = LuaNumberTo<uint32_t>(delay, 0, 0xFFFFFFFEu);
    SetDelay(ms, true, true, false);
  } else {
    Pause();
  }
  // Must be set before the yield, since DeliverMessage resumes the script only in this state. A
  // successful resume does not reset it; only a failed one does.
  mWaitState = kWaiting;
  lua_settop(L, 0);
  LuaGetGlobal(L, "gYieldResult");
  // Hands gYieldResult to whoever resumed the script. The values DeliverMessage pushes for the
  // next resume become the results of this call in Lua.
  return lua_yield(L, 1);
}

void TWindowScript::OnMessage(TMessage* message, TLuaFunction* command) { DeliverMessage(message, command); }

bool TWindowScript::DeliverMessage(TMessage* message, TLuaFunction* command) {
  lua_State* L = mState;
  // With no coroutine to resume, message and command are appended to separate Lua queues. Each
  // passes through a temporary global because the chunk takes no arguments, and the global is
  // cleared afterwards.
  if (!CoroutineActive()) {
    int top = lua_gettop(L);
    if (message) {
      PushMessageValue(message);
      LuaSetGlobal(L, "gMessageToQueue");
      TScript::DoLuaString("table.insert(gMessageQueue,gMessageToQueue); gMessageToQueue=nil;", -1, 0);
    }
    if (command) {
      command->Push();
      LuaSetGlobal(L, "gMessageCommand");
      TScript::DoLuaString("table.insert(gCommandQueue,gMessageCommand); gMessageCommand=nil;", -1, 0);
    }
    lua_settop(L, top);
    return true;
  }
  // A coroutine is alive but has not waited yet, or its last resume failed. The message is
  // dropped, yet its command still runs at once; false tells the caller about the loss.
  if (mWaitState != kWaiting) {
    DeleteMessage(message);
    if (command) CallNow(command);
    return false;
  }
  PushMessageValue(message);
  int count = 1;
  if (command) {
    command->Push();
    ++count;
  }
  // After an error the state is kFailed, so later messages take the drop path above. The result is
  // still true, because this message was handed over.
  if (TScript::Resume(count) != 0) mWaitState = kFailed;
  return true;
}

void TWindowScript::CallNow(TLuaFunction* command) {
  lua_State* L = mState;
  int top = lua_gettop(L);
  LuaGetGlobal(L, "_ALERT");
  // The handler's stack index, or 0, which tells lua_pcall that there is none. It stays valid
  // because the command is pushed above it.
  int handler = lua_isfunction(L, -1) ? lua_gettop(L) : 0;
  command->Push();
  if (lua_isfunction(L, -1)) lua_pcall(L, 0, 0, handler);
  // Removes the handler and any error value, so the suspended script's stack is as it was.
  lua_settop(L, top);
}

bool TWindowScript::InjectFunction() {
  // The screen library runs each command under protection and keeps the
  // error of one that raised in gCommandError.
  LuaSetGlobalValue(mState, kCommandError, static_cast<const char*>(nullptr));
  // Expects the function on top of the stack. Putting nil beneath it yields the order
  // DeliverMessage uses, message first and command second, here with no message.
  lua_pushnil(mState);
  lua_insert(mState, -2);
  bool resumed = TScript::Resume(2) == 0;
  if (!resumed) mWaitState = kFailed;
  LuaGetGlobal(mState, kCommandError);
  // Separates two failures: the return value tells whether the resume worked, this flag whether
  // the command raised an error although the script itself went on.
  mInjectedFailed = resumed && !lua_isnil(mState, -1);
  lua_pop(mState, 1);
  return resumed;
}

// ---- Movies ----

bool TWindowScript::StartMovie(str name, bool translate, bool allowInput) {
  if ((name.length() == 0)) return false;
  mMovie = std::make_unique<TFlashHost>(name.c_str());
  if (!mMovie->Start(false, translate, allowInput)) {
    // A host that did not start is dropped, so IsMoviePlaying does not ask it and StopMovie does
    // not stop it.
    mMovie.reset();
    return false;
  }
  return true;
}

bool TWindowScript::IsMoviePlaying() { return mMovie && mMovie->IsPlaying(); }

void TWindowScript::StopMovie() {
  // May be called with no movie, which lets the destructor and CloseRequested call it
  // unconditionally.
  if (!mMovie) return;
  mMovie->Stop();
  mMovie.reset();
}

void TWindowScript::CloseRequested() {
  // The saved top removes anything that stopping the movie leaves on the Lua stack; without a
  // state only the movie is stopped.
  int top = mState ? lua_gettop(mState) : 0;
  StopMovie();
  if (mState) lua_settop(mState, top);
}
