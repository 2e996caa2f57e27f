/*
 * A button window that turns mouse events into a state, shows the image layer for it and runs a
 * command when a press is released over it. The mouse handlers go through SetState, where
 * StateUpdate picks layer and sound; leaving the up state starts listening to the mouse, and
 * OnMouseLeave ends it. OnMouseUp calls DoPress, which lets DoCommand run the action and post the
 * press message before a toggle flips or a radio button goes on. A command may take the button off
 * the screen, so later steps check for that first.
 */
#include "core/ui/button.h"

#include "core/audio/sound.h"
#include "core/base/config.h"
#include "core/render/texture.h"
#include "core/script/luabind.h"
#include "core/script/luaobject.h"
#include "core/ui/imagewindow.h"
#include "core/ui/layervisibility.h"
#include "core/ui/screenwindow.h"
#include "core/ui/textwindow.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowmessage.h"
#include "core/ui/windowstyle.h"

VODAD_IMPLEMENT_WINDOW(TButton)

namespace {

// The window itself counts as part of its tree, and a null window is in none.
bool IsInTreeOf(const TWindow* window, const TWindow* root) {
  for (const TWindow* w = window; w; w = w->GetParent())
    if (w == root) return true;
  return false;
}

}  // namespace

// ---- commands ----

TButton::LuaAction::~LuaAction() { delete mFunction; }

void TButton::LuaAction::DoAction(TButton* button) {
  TMessage* message = CreateNamedMessage(TMessage::kCommandOnly, str("LuaAction:") + button->GetName());
  // Without a manager nobody takes the message over, so it is deleted here.
  TWindowManager* manager = TWindowManager::GetInstance();
  if (!manager) {
    delete message;
    return;
  }
  if (manager->GetScript() && mFunction)
    LuaBindGlobal(mFunction->GetState(), "GetButtonName", &luabind::ReturnValue, button->GetName().c_str());
  manager->OnScriptMessage(message, mFunction);
}

// ---- construction ----

TButton::TButton() : TLayeredWindow(4) {}

TButton::~TButton() {
  if (mState != kMouseUp) Listen(false);
  SetState(kMouseUp);
  delete mCommand;
}

bool TButton::OnNewParent() {
  // Selects the up layer again, whatever state the button had under its former parent.
  SetState(kMouseUp);
  return true;
}

void TButton::Init(TWindowStyle& style) {
  TWindow::Init(style);
  if (TLuaTable* table = style.GetLuaTable()) mScriptState = table->GetState();

  const str sound = style.GetString("sound", "");
  const str rollover = style.GetString("rolloversound", "");
  const str mask = style.GetString("mask", "");
  // Read before SetOn and the image loop, as both depend on the type.
  mType = style.GetInt("type", 0);
  const float scale = style.GetFloat("scale", 1);
  const bool sendToParent = style.GetBool("sendToParent", false);
  const bool beginGroup = style.GetBool("beginGroup", false);
  const bool close = style.GetBool("close", false);
  const bool isDefault = style.GetBool("default", false);
  const bool cancel = style.GetBool("cancel", false);
  // Applied before the group flag is stored, so a button that both begins a
  // group and starts on switches off its siblings as if it began none.
  if (style.GetBool("on", false)) SetOn(true);
  if (beginGroup) RawSetFlags(GetFlags() | kBeginGroup);
  mSendToParent = sendToParent;
  mClose = close;
  mDefault = isDefault;
  mCancel = cancel;

  if (sound.length()) SetSound(kMouseDown, sound);
  if (rollover.length()) SetSound(kMouseOver, rollover);
  if (mask.length()) SetClickMask(TTexture::Get(mask, 0));

  if (std::unique_ptr<TLuaTable> graphics = style.GetOwnedTable("graphics")) {
    const bool hflip = style.GetBool("hflip", false);
    const bool vflip = style.GetBool("vflip", false);
    const bool rotate = style.GetBool("rotate", false);
    // Push buttons have three images. The other types have four: off, on, and the mouse-over image
    // of each.
    const int count = mType != kPush ? 4 : 3;
    TImage* last = nullptr;
    for (int i = 0; i < count; ++i) {
      // Lua tables count from 1. A missing name leaves last as it is, so the previous image serves
      // this layer too: with just the first name given, image0 is adopted for every layer.
      const str name = graphics->GetString(double(i + 1), "");
      if (name.length()) {
        last = new TImage(true);
        last->SetTexture(TTexture::Get(name, 0), scale);
        last->SetName(str::getFormatted("image%d", i));
        last->SetDrawFlags((hflip ? 1u : 0u) | (vflip ? 2u : 0u));
        last->SetRotate(rotate);
      }
      SetCurrentLayer(i);
      if (last) AdoptChild(last, true);
    }
    FitToChildren();
  }
  if (TLuaFunction* command = style.GetFunction("command")) SetCommand(new LuaAction(command));
  // The loop left the last image's layer current. This ends that before further children arrive,
  // and PostChildrenInit then selects the layer to show.
  SetCurrentLayer(kAllLayers);
}

void TButton::PostChildrenInit(TWindowStyle& style) {
  TWindow::PostChildrenInit(style);
  SetState(kMouseUp);
}

void TButton::SetCommand(Action* action) {
  // The button owns its command. Without this test, setting the same one again would delete it and
  // keep the dead pointer.
  if (action == mCommand) return;
  delete mCommand;
  mCommand = action;
}

void TButton::SetSound(EMouseState state, str name) {
  // The state is used as an index into mSounds, so others are turned away.
  if (state < kMouseUp || state > kMouseOver) return;
  mSounds[state] = TSound::Get(name, true, 0);
}

void TButton::SetClickMask(std::shared_ptr<TTexture> texture) {
  if (!texture) return;
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  // The pixels are copied row by row, stepping by the pitch, so the texture is not needed
  // afterwards. A null texture or a failed lock keeps the former mask; an empty one leaves mMask
  // empty, which ReleaseCapture takes as no mask.
  if (!texture->Lock(&pixels, &pitch)) return;
  const int width = texture->GetWidth();
  const int height = texture->GetHeight();
  mMask.clear();
  if (width > 0 && height > 0) {
    mMask.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) mMask[size_t(y) * width + x] = pixels[size_t(y) * pitch + x];
  }
  mMaskWidth = width;
  mMaskHeight = height;
  texture->Unlock();
}

str TButton::GetLabel() {
  // The label is a child named "label" that must be a TText; without one the result is an empty
  // string.
  TText* label = TWindow::GetCast<TText>(GetChildWindow("label", -1));
  return label ? label->GetText() : str();
}

void TButton::SetLabel(str text) {
  if (TText* label = TWindow::GetCast<TText>(GetChildWindow("label", -1))) label->SetText(text);
}

// ---- state ----

void TButton::Listen(bool on) {
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->SetMouseListener(this, on);
}

void TButton::PlaySound(int state) {
  if (mSounds[state]) mSounds[state]->Play(false);
}

void TButton::StateUpdate(EMouseState newState, EMouseState oldState) {
  // Sounds go with a real change of state on a visible button. The down sound is left out here
  // because DoPress plays it on release.
  if (newState != oldState && newState != kMouseDown && oldState != kMouseClicked && newState <= kMouseOver &&
      HasFlag(kWindowVisible))
    PlaySound(newState);
  const int on = mOn ? 1 : 0;
  if (mType == kPush) {
    if (newState <= kMouseOver) SetCurrentLayer(newState);
  } else if (mType == kToggle || mType == kRadio) {
    // Pressing previews the other setting. A button that is on shows layer 1 when up, 0 while
    // pressed and 3 under the mouse; one that is off shows 0, 1 and 2.
    if (newState == kMouseUp)
      SetCurrentLayer(on);
    else if (newState == kMouseDown)
      SetCurrentLayer(1 - on);
    else if (newState == kMouseOver)
      SetCurrentLayer(2 + on);
  }
}

// Calling this with the current state is useful: it plays no sound but picks the layer again after
// mOn has changed.
void TButton::SetState(EMouseState state) {
  const EMouseState previous = mState;
  mState = state;
  StateUpdate(state, previous);
}

bool TButton::IsStillShown() const { return IsVisibleInLayer(this); }

// True when the point misses the button, and then the button is already back in the up state and
// no longer listening. Callers must not rely on the state they had before the call.
bool TButton::ReleaseCapture(const TPoint& point) {
  TRect client;
  GetClientRect(&client);
  bool outside = !client.Contains(point);
  if (!outside && !mMask.empty() && mMaskWidth > 0 && mMaskHeight > 0) {
    const float sx = float(client.Width()) / float(mMaskWidth);
    const float sy = float(client.Height()) / float(mMaskHeight);
    int mx, my;
    if (TConfig::GetConfig(TConfig::kFixButtonMaskScaling, "").to_int() != 0) {
      // From window to mask coordinates: with a client 200 wide and a mask 100 wide, sx is 2 and
      // an offset of 50 reads mask column 25.
      mx = int(float(point.x - client.left) / sx);
      my = int(float(point.y - client.top) / sy);
    } else {
      mx = int(float(point.x - client.left) * sx);
      my = int(float(point.y - client.top) * sy);
    }
    if (mx < 0 || my < 0 || mx >= mMaskWidth || my >= mMaskHeight) {
      outside = true;
    } else {
      const uint32_t pixel = mMask[size_t(my) * mMaskWidth + mx];
      const unsigned r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
      // Nearly black mask pixels are holes. 0x131313 has 19 in each channel and is outside;
      // 0x141313 is inside.
      outside = r <= 19 && g <= 19 && b <= 19;
    }
  }
  if (outside) OnMouseLeave();
  return outside;
}

// ---- mouse ----

bool TButton::OnMouseDown(const TPoint& point) {
  // Tested before SetState changes mState, so listening starts just once, on the way out of the up
  // state.
  if (mState == kMouseUp) Listen(true);
  SetState(kMouseDown);
  // A press on a masked-out spot is undone at once by this call.
  ReleaseCapture(point);
  return true;
}

bool TButton::OnMouseMove(const TPoint& point) {
  if (ReleaseCapture(point)) return false;
  // A pressed button stays pressed while the mouse moves inside it; the change to mouse-over is
  // made from the up state alone.
  if (mState == kMouseUp) {
    SetState(kMouseOver);
    Listen(true);
  }
  return true;
}

bool TButton::OnMouseLeave() {
  if (mState != kMouseUp) Listen(false);
  SetState(kMouseUp);
  return true;
}

bool TButton::OnMouseUp(const TPoint& point) {
  // Dragging off the button before letting go cancels the press, and a release in the up state is
  // ignored.
  if (mState == kMouseUp || ReleaseCapture(point)) return true;
  // False from DoPress means it has already gone through OnMouseLeave, so no state may be set
  // here.
  if (mState == kMouseDown && !DoPress()) return true;
  // The command may have hidden the button, and a hidden one must not keep listening.
  if (IsStillShown())
    SetState(kMouseOver);
  else
    OnMouseLeave();
  return true;
}

// ---- pressing ----

bool TButton::DoPress() {
  StateUpdate(kMouseClicked, kMouseDown);
  // Played before the command runs, since that may remove the button.
  if (mSounds[kMouseDown] && IsStillShown()) PlaySound(kMouseDown);
  // The command runs before mOn changes, so it still sees the old setting. True means the button
  // has left the screen, and its setting is then left alone.
  if (!DoCommand()) {
    if (mType == kRadio) {
      SetOn(true);
    } else if (mType == kToggle) {
      mOn = !mOn;
      SetState(mState);
    }
    TWindowManager* manager = TWindowManager::GetInstance();
    // If the press put another modal window on top, or took this one away, the button drops its
    // mouse-over state instead of keeping it.
    if (manager && FindParentModal() == manager->GetTopModalWindow()) return true;
  }
  OnMouseLeave();
  return false;
}

bool TButton::DoCommand() {
  TWindowManager* manager = TWindowManager::GetInstance();
  if (!manager) return false;
  if (mClose) {
    if (TModalWindow* modal = FindParentModal()) {
      manager->PostWindowMessage(CreateNamedMessage(TMessage::kCloseWindow, modal->GetIdText()));
      if (mScriptState) LuaSetGlobalValue(mScriptState, "gReturnValue", GetName().c_str());
    }
  }
  TMessage* message = CreateNamedMessage(TMessage::kButtonPress, GetName());
  TModalWindow* top = manager->GetTopModalWindow();
  // The target is fixed before the command runs, because the command may open or close modal
  // windows and so change which one is on top.
  message->SetTarget(mSendToParent ? (top ? top->GetParent() : nullptr) : GetParent());
  if (!mCommand) {
    manager->PostWindowMessage(message);
    return false;
  }
  mCommand->DoAction(this);
  TWindow* screen = manager->GetScreen();
  // The button is still used after its action, so a command may detach it but must not delete it.
  if (screen && IsInTreeOf(this, screen)) {
    manager->PostWindowMessage(message);
    return false;
  }
  // Once the button is off the screen, its own parent is no longer a fitting target and the
  // message is dropped. A target below the modal window still gets it.
  if (mSendToParent)
    manager->PostWindowMessage(message);
  else
    delete message;
  return true;
}

// ---- radio groups ----

void TButton::SetOn(bool on) {
  if (mType == kRadio && on && GetParent()) {
    // The first pass looks for the start of the button's group, the second switches off its other
    // members. Without a group start no sibling is changed. The nested SetOn(false) calls skip
    // this block, so they do not recurse.
    TRadioButtonSpider spider(this);
    GetParent()->ForEachChild(&spider, true);
    if (spider.mGroupStart) {
      spider.mPass = 1;
      GetParent()->ForEachChild(&spider, true);
    }
  }
  mOn = on;
  SetState(mState);
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
}

bool TRadioButtonSpider::Process(TWindow* window) {
  // Each group start met replaces the one before until the button is reached. For A (start), B, C
  // (start), D with D switched on, C is kept; the second pass then skips A and B, switches C off
  // and leaves D.
  if (mPass == 0) {
    if (window->HasFlag(TButton::kBeginGroup)) mGroupStart = window;
    return window != mButton;
  }
  if (!mInside) {
    if (window != mGroupStart) return true;
    // The start window falls through to the code below, as it is a member as well. The next window
    // with the group flag ends the group.
    mInside = true;
  } else if (window->HasFlag(TButton::kBeginGroup)) {
    return false;
  }
  TButton* button = TWindow::GetCast<TButton>(window);
  if (button && button != mButton) button->SetOn(false);
  return true;
}
