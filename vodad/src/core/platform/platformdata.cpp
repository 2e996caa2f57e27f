#include "core/platform/platformdata.h"

#include "core/audio/soundmanager.h"
#include "core/files/asset.h"
#include "core/files/file.h"
#include "core/files/stringtable.h"
#include "core/platform/systemcursor.h"
#include "core/ui/windowmanager.h"

TPlatformData::TPlatformData() = default;

// The layer empties its task list itself, at its point of the teardown.
TPlatformData::~TPlatformData() = default;

void TPlatformData::RegisterFiles() {
  const char* kCursorFile = "__systemcursor__.png";
  if (!TFile::Exists(kCursorFile))
    TFile::AddMemoryFile(kCursorFile, const_cast<unsigned char*>(gCursor), gCursorSize);
}
