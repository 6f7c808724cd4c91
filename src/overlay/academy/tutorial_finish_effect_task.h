#pragma once
#include <cstdint>
#include <string_view>

#include "src/graphic/layout/orvanite_layer_ref.h"
#include "src/system/task_base.h"
#include "src/ui/outgameobject/legacy_layout.h"

namespace rk::game {
class GameManager;
}

namespace Gumo::P2P {

// The verdict shown when a try problem ends: "OK" when it was cleared, "NG" when it failed
// (the script's own failure or a top-out alike). The verdict's layer comes in, loops once and
// goes out, then the task ends itself; the match waits for it before it leaves.
class TutorialFinishEffectTask final : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 5;
    static constexpr uint8_t kDrawPriority = 91;
    // Sound effects of the front end's table.
    static constexpr uint32_t kClearedSound = 30;
    static constexpr uint32_t kFailedSound = 28;
    static constexpr const char* kProject = "ui_lesson_finish";
    static constexpr const char* kClearedLayer = "lesson_finish_ok";
    static constexpr const char* kFailedLayer = "lesson_finish_ng";
    enum class State : uint32_t { kIn, kLoop, kOut, kDone };

    TutorialFinishEffectTask(TaskBase* scene, bool cleared);
    ~TutorialFinishEffectTask() override;

    // Builds the display on the project and starts it with its sound; the family (0 blob, else
    // the block families) picks the verdict's look.
    void Setup(rk::game::GameManager* game, uint8_t family);

    void Update() override;
    // One frame at a time step; false once the verdict has gone out (the task is then killed).
    bool Step(float timeStep);
    // A one-frame change of pace, reset after the next frame.
    void SetSpeedFactor(float factor) { speedFactor_ = factor; }

    [[nodiscard]] static std::string_view LayerFor(bool cleared) { return cleared ? kClearedLayer : kFailedLayer; }
    [[nodiscard]] static std::string_view FamilyPattern(uint8_t family) { return family != 0 ? "PRM_klot" : "PRM_gumo"; }
    [[nodiscard]] static uint32_t SoundFor(bool cleared) { return cleared ? kClearedSound : kFailedSound; }

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] bool IsCleared() const { return cleared_; }
    [[nodiscard]] OrvaniteScenePlayer* GetPlayer() const { return layout_.GetPlayer(); }
    [[nodiscard]] const OrvaniteLayerRef& GetChosenLayer() const { return chosen_; }

private:
    void AdvanceScene(float timeStep);
    void PlayChosen(std::string_view animation);

    app::ui::LegacyLayout layout_;
    OrvaniteLayerRef chosen_;
    float speedFactor_ = 1.0f;
    State state_ = State::kIn;
    bool cleared_ = false;
    float owedFrames_ = 0.0f;
};

}  // namespace Gumo::P2P
