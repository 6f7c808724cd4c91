#pragma once
#include <cstdint>
#include <string>

#include "engine/framework/game/game_object.h"
#include "src/game/mode/ability/ability_manager.h"

namespace app::rfl {
struct MissionParam;
struct UIAbilityDuelParam;
}  // namespace app::rfl
namespace rk::game {
class GameObjectClass;
}
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// The story skill battle's mission: the stage's order (a chain to make, blobs to erase, a time
// to last, ...) and its reward, first large as the game starts, then shrunk to a corner where
// it counts down and at last marks the mission cleared.
class UIAbilityDuelMission final : public rk::game::GameObject {
public:
    static constexpr const char* kProject = "ui_adv_mission";
    static constexpr uint8_t kDrawPriority = 60;
    static constexpr int32_t kObjectLayer = 3;
    // The order and reward kinds the text data describes.
    static constexpr uint32_t kOrderKinds = 7;
    static constexpr uint32_t kRewardKinds = 3;
    // The text variable our texts use where the text data names none.
    static constexpr const char* kDefaultCountVariable = "mission_count";
    static constexpr const char* kDefaultRewardVariable = "mission_reward";

    enum Phase : uint32_t { kIdle = 0, kOrderShown = 1, kOrderWaiting = 2 };

    struct Setup {
        uint32_t orderKind = 0;
        uint32_t target = 0;
        uint32_t rewardKind = 0;
        uint32_t rewardValue = 0;
        const app::rfl::UIAbilityDuelParam* param = nullptr;
        // The order and reward texts' parameters (null: none, the default variables).
        const app::rfl::MissionParam* missions = nullptr;
    };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit UIAbilityDuelMission(qel::fnd::IAllocator* allocator);

    // Only before the object is added.
    void SetSetup(const Setup& setup) {
        setup_ = setup;
        count_ = setup.target;
    }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    // One frame of t seconds (the update without the engine's timing).
    void StepFrame(float seconds);

    // The game starts: the order comes in large.
    void PlayIn();
    // Play may begin: the order has shrunk, or there is nothing to show.
    [[nodiscard]] bool IsAnimationFinished() const;
    // The mission's count-down and clear announcements.
    void OnNotice(const Ability::GameMode::AbilityNotice& notice);

    // The short form's text key: the count-down wording when the order counts down.
    [[nodiscard]] std::string ShortTextKey() const;
    // Whether an order counts down; false for a kind the text data does not describe.
    [[nodiscard]] bool IsCountDown() const;
    // The names of the variables the counts go into: the text data's, else our default; an
    // order or reward kind past the text data's entries reads none of them.
    [[nodiscard]] std::string CountVariable() const;
    [[nodiscard]] std::string RewardVariable() const;

    [[nodiscard]] uint32_t GetCount() const { return count_; }
    [[nodiscard]] uint32_t GetPhase() const { return phase_; }
    [[nodiscard]] rk::ui::LayerController* GetLayer() const { return layer_; }

private:
    void WriteTexts();
    void RefreshShortText();
    [[nodiscard]] float OrderSeconds() const;

    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* layer_ = nullptr;
    Setup setup_;
    uint32_t count_ = 0;
    uint32_t phase_ = kIdle;
    float timer_ = 0.0f;
};

}  // namespace app::ui
