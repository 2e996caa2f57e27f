#pragma once
// The tutorial prompts of the nine story mini-games: one Feedback class per
// game, so that each game has a prompt type of its own. They behave as the
// shared prompt layer does; only the equipment game's prompt adds a second
// frame time to its level clock each frame (without the day's cap, and also
// under a tutorial popup), so that its timed thoughts come twice as soon.
// The views create their prompt in Load, on the layer their game uses, and
// drive it as Feedback says. Main thread only.
#include <memory>

#include "game/hud/feedback.h"

#define ODETTE_MINIGAME_FEEDBACK(Class)                                                           \
  class Class : public Feedback {                                                                 \
   public:                                                                                        \
    static int ClassId();                                                                         \
    str GetTypeName() const override { return #Class; }                                           \
    bool IsKindOf(int classId) const override { return classId == ClassId() || Feedback::IsKindOf(classId); } \
    explicit Class(int layer) : Feedback(layer) {}                                                \
    static std::shared_ptr<Class> Create(int layer) { return std::make_shared<Class>(layer); }    \
    void Evolve() override { Feedback::Evolve(); }                                                \
    void EvolveGeneral() override;                                                                \
  };

ODETTE_MINIGAME_FEEDBACK(EquipmentFeedback)
ODETTE_MINIGAME_FEEDBACK(PhotoExposeFeedback)
ODETTE_MINIGAME_FEEDBACK(PhotoPourFeedback)
ODETTE_MINIGAME_FEEDBACK(PhotoShakeFeedback)
ODETTE_MINIGAME_FEEDBACK(TornPictureFeedback)
ODETTE_MINIGAME_FEEDBACK(HeadlineFeedback)
ODETTE_MINIGAME_FEEDBACK(LineFeedback)
ODETTE_MINIGAME_FEEDBACK(WordSearchFeedback)
ODETTE_MINIGAME_FEEDBACK(WriteFeedback)

#undef ODETTE_MINIGAME_FEEDBACK
