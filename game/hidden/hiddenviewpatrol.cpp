// The patrol, its door and the light switches: a stand-in until they are
// built. The view answers as a scene without them: there is no patrol (so
// nobody is caught), no door and no light switch, and a saved scene holds
// no patrol state.
#include "game/hidden/hiddenview.h"

void HiddenView::InitPatrol(TLuaTable&) {}

void HiddenView::EvolvePatrol() {}

void HiddenView::SavePatrolProgress(const str&) {}

void HiddenView::LoadPatrolProgress(const str&) {}

void HiddenView::SetPatrolDarkness(bool) {}

void HiddenView::InitFade() {}

void HiddenView::HideFade() {}

void HiddenView::EvolveDoorOpen() {}

bool HiddenView::OnDoorOpenMouseMove(const TPoint&) { return false; }

void HiddenView::PresetLightSwitches(TLuaTable&) {}

void HiddenView::InitLightSources(TLuaTable&) {}

bool HiddenView::PressLightSwitch(int) { return false; }
