#include "core/venturn.h"

#include "core/event.h"
#include "core/platform.h"
#include "core/str.h"

// The key of the preferences and hi-score ciphers is a build setting, the
// same for every installation of one build; it is never shown or logged.
#ifndef ODETTE_ENCRYPTION_KEY
#define ODETTE_ENCRYPTION_KEY "KwelmRoshtav"
#endif

namespace {

constexpr const char* kGameHandle = "odette-hollis";
constexpr const char* kGameModeNames[] = {"odette-hollis_story"};
constexpr const char* kGameMedalNames[] = {
    "odette-hollis_chapter01", "odette-hollis_chapter02", "odette-hollis_chapter03",
    "odette-hollis_chapter04", "odette-hollis_chapter05", "odette-hollis_chapter06",
    "odette-hollis_chapter07", "odette-hollis_chapter08", "odette-hollis_chapter09",
    "odette-hollis_chapter10", "odette-hollis_chapter11", "odette-hollis_halfbells",
    "odette-hollis_allbells",  "odette-hollis_complete",  "odette-hollis_odettehollis",
};
constexpr unsigned kDisplayWidth = 800;
constexpr unsigned kDisplayHeight = 600;

template <size_t N>
void SetNumberedNames(const char* key, const char* const (&names)[N]) {
  for (size_t i = 0; i < N; ++i)
    TPlatform::SetConfig(str::getFormatted("%s%d", key, static_cast<int>(i + 1)), names[i]);
}

}  // namespace

void VenturnInit() {
  TPlatform::SetConfig(TPlatform::kGameName, kGameHandle);
  TPlatform::SetConfig(TPlatform::kFixButtonMaskScaling, "1");
  TPlatform::SetConfig(TPlatform::kUTF8Mode, "1");
  TPlatform::SetConfig(TPlatform::kAutoMergeMask, "1");
  TPlatform::SetConfig(TPlatform::kVerboseDebug, "1");
  TPlatform::SetConfig(TPlatform::kSpriteAlwaysTestChildren, "1");
  TPlatform::SetConfig(TPlatform::kEncryptionKey, ODETTE_ENCRYPTION_KEY);
  TPlatform::SetConfig(TPlatform::kVXGameHandle, kGameHandle);
  SetNumberedNames(TPlatform::kVXGameModeName, kGameModeNames);
  SetNumberedNames(TPlatform::kVXGameMedalName, kGameMedalNames);
}

void Main(TPlatform* platform, const char* commandLine) {
  // Renderer options, session metrics, services, cursors, window types and
  // the first screen script join here as those parts of the game arrive.
  platform->SetDisplay(kDisplayWidth, kDisplayHeight, false);
  TEvent event;
  for (;;) {
    platform->GetEvent(&event);
    if (event.type == TEvent::kQuit) break;
    // Until the quit confirmation screen exists a close request leaves.
    if (event.type == TEvent::kCloseRequest) platform->Exit(0);
  }
}
