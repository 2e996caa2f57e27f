/*
 * Gives each prompt class its type id and its general frame step, which is empty except in the
 * equipment prompt.
 */
#include "game/minigames/minigamefeedback.h"

#include <cstdint>

#include "game/core/intrange.h"
#include "game/hud/hudservices.h"

// The address of the class's own ClassId serves as its id, cut to 31 bits so that the int is not
// negative.
#define ODETTE_MINIGAME_FEEDBACK_ID(Class) \
  int Class::ClassId() { return int(reinterpret_cast<intptr_t>(&Class::ClassId) & 0x7fffffff); }

ODETTE_MINIGAME_FEEDBACK_ID(EquipmentFeedback)
ODETTE_MINIGAME_FEEDBACK_ID(PhotoExposeFeedback)
ODETTE_MINIGAME_FEEDBACK_ID(PhotoPourFeedback)
ODETTE_MINIGAME_FEEDBACK_ID(PhotoShakeFeedback)
ODETTE_MINIGAME_FEEDBACK_ID(TornPictureFeedback)
ODETTE_MINIGAME_FEEDBACK_ID(HeadlineFeedback)
ODETTE_MINIGAME_FEEDBACK_ID(LineFeedback)
ODETTE_MINIGAME_FEEDBACK_ID(WordSearchFeedback)
ODETTE_MINIGAME_FEEDBACK_ID(WriteFeedback)

#undef ODETTE_MINIGAME_FEEDBACK_ID

void EquipmentFeedback::EvolveGeneral() { mLevelTime = AddClamped(mLevelTime, hud::FrameTime()); }
// These empty bodies are needed because the header's macro declares the override in each class.
void PhotoExposeFeedback::EvolveGeneral() {}
void PhotoPourFeedback::EvolveGeneral() {}
void PhotoShakeFeedback::EvolveGeneral() {}
void TornPictureFeedback::EvolveGeneral() {}
void HeadlineFeedback::EvolveGeneral() {}
void LineFeedback::EvolveGeneral() {}
void WordSearchFeedback::EvolveGeneral() {}
void WriteFeedback::EvolveGeneral() {}
