#include "game/hidden/darkness.h"

#include "game/hidden/hiddenscreens.h"

int Darkness::ClassId() { return int(reinterpret_cast<intptr_t>(&Darkness::ClassId) & 0x7fffffff); }

Darkness::Darkness(int layer) : TSprite(layer) {}

std::shared_ptr<Darkness> Darkness::Create(int layer) {
  auto darkness = std::make_shared<Darkness>(layer);
  darkness->SetVisible(false);
  hidden::SetStateInt("light_on", 1);
  return darkness;
}

bool Darkness::ToggleDarkness() { return false; }

int Lightning::ClassId() { return int(reinterpret_cast<intptr_t>(&Lightning::ClassId) & 0x7fffffff); }
