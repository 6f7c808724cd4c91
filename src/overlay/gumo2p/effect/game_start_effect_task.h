#pragma once
#include <cstdint>

#include "src/overlay/gumo2p/effect/game_start_effect_base_task.h"

namespace Gumo::P2P {

// The call at the start of every game, with the call's two sounds. It ends itself when the
// scene's animations have ended; it never holds the match, which starts on the same frame with
// or without it.
class GameStartEffectTask final : public GameStartEffectBaseTask {
public:
    static constexpr float kSoundDelay = 100.0f;
    static constexpr uint32_t kCallSound = 22;
    static constexpr uint32_t kGoSound = 23;
    static constexpr int32_t kLessonContextWord = 7;

    // The lesson's own call when the play-context word is the lesson's.
    [[nodiscard]] static const char* ProjectName(int32_t playContextWord);

    GameStartEffectTask(TaskBase* scene, rk::game::GameManager* game, int32_t playContextWord);

    void Update() override;
    // One frame at a speed factor; false once the call has ended (the task is then killed).
    bool Step(float speed);

    [[nodiscard]] float GetSoundDelay() const { return soundDelay_; }

private:
    float soundDelay_ = kSoundDelay;
};

}  // namespace Gumo::P2P
