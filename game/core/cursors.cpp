#include "game/core/cursors.h"

#include "core/platform/platform.h"
#include "core/render/texture.h"

void SetGameCursors(TPlatform* platform) {
  if (!platform) return;
  // A cursor picture the data lacks keeps the one set before.
  if (auto software = TTexture::GetSimple("ui/common/cursors/genericcursorsoftware"))
    platform->SetCursor(software, 0, 0, false);
  if (auto hardware = TTexture::Get("ui/common/cursors/genericcursorhardware", 0))
    platform->SetCursor(hardware, 0, 0, true);
}
