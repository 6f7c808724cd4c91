#pragma once
#include <cstdint>

#include "src/overlay/gumo2p/effect/game_start_effect_base_task.h"

// The lesson's call at the start of every game of a mixed lesson: the "ui_lesson_call" scene,
// silent until its countdown has run out, when its one sound plays. It ends once the scene has
// played out and the sound has played. It never holds the match and brings no boost
// information, a lesson having no handicaps.
class TutorialStartEffectTask final : public Gumo::P2P::GameStartEffectBaseTask {
public:
    static constexpr float kSoundCountdown = 140.0f;
    // The sound effect played once the countdown has run out (the effects' table of the front end).
    static constexpr uint32_t kCallSound = 32;
    static constexpr const char* kProject = "ui_lesson_call";

    TutorialStartEffectTask(TaskBase* scene, rk::game::GameManager* game);

    void Update() override;
    // One frame at a time step; false once the call has ended (the task is then killed).
    bool Step(float timeStep);

    [[nodiscard]] float GetSoundCountdown() const { return soundCountdown_; }

private:
    static void PlayCallSound();

    float soundCountdown_ = kSoundCountdown;
};
