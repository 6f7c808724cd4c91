#pragma once
#include <cstdint>

#include "src/system/task_base.h"
#include "src/ui/legacy_layout.h"

namespace rk::game {
class GameManager;
}

namespace Gumo::P2P {

// The call at the start of every game: one scene of a layout project, advanced by the task at
// the match's speed, with the call's two sounds. It ends itself when the scene's animations
// have ended; it never holds the match, which starts on the same frame with or without it.
class GameStartEffectTask : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 6;
    static constexpr uint8_t kDrawPriority = 78;
    static constexpr float kSoundDelay = 100.0f;
    static constexpr uint32_t kCallSound = 22;
    static constexpr uint32_t kGoSound = 23;
    static constexpr int32_t kLessonContextWord = 7;

    // The lesson's own call when the play-context word is the lesson's.
    [[nodiscard]] static const char* ProjectName(int32_t playContextWord);

    GameStartEffectTask(TaskBase* scene, rk::game::GameManager* game, int32_t playContextWord);
    ~GameStartEffectTask() override;

    void Update() override;
    // One frame at a speed factor; false once the call has ended (the task is then killed).
    bool Step(float speed);

    [[nodiscard]] OrvaniteScenePlayer* GetPlayer() const { return layout_.GetPlayer(); }
    [[nodiscard]] float GetSoundDelay() const { return soundDelay_; }

private:
    app::ui::LegacyLayout layout_;
    float accumulator_ = 0.0f;
    float soundDelay_ = kSoundDelay;
};

}  // namespace Gumo::P2P
