#pragma once
#include <cstdint>

#include "engine/framework/game/game_object.h"

namespace rk::game {
class GameObjectClass;
}
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui
namespace app::rfl {
struct UIAbilityDuelParam;
}

namespace app::ui {

// What the boss battle's chance time last told its task window: how many tasks it has shown,
// the last task's kind and amount, the amount left and how many chance times have begun.
struct ChanceMissionSource {
    uint32_t shown = 0;
    uint8_t kind = 0;
    int32_t count = 0;
    uint32_t remainder = 0;
    uint32_t chanceTimes = 0;
    bool hasRemainder = false;
};
// The running boss battle's, or nothing outside one.
[[nodiscard]] ChanceMissionSource ReadChanceMissionSource();

// The window over the player's field with the task that opens the boss battle's next chance
// time (deal so much damage in all, in one hit, or hold out so long) and the amount left. It
// comes in large, shrinks to the field's top after a while, and goes when chance time starts;
// after its first showing in a game it comes in small at once.
class UIAbilityDuelMissionChance final : public rk::game::GameObject {
public:
    static constexpr const char* kProject = "ui_minnade_boss";
    static constexpr uint8_t kDrawPriority = 78;
    static constexpr int32_t kObjectLayer = 3;
    static constexpr uint32_t kShowSound = 129;
    // The flag byte's bits.
    static constexpr uint8_t kSmallForm = 0x01;
    static constexpr uint8_t kShowRequested = 0x02;
    static constexpr uint8_t kChanceRunning = 0x04;
    static constexpr uint8_t kInShownState = 0x08;
    static constexpr uint8_t kHideAtOnce = 0x10;

    enum class State : uint8_t { kIdle, kShow, kShown, kHide };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit UIAbilityDuelMissionChance(qel::fnd::IAllocator* allocator);

    // Before the object is added: the task and the HUD parameters (the large form's time).
    void SetSetup(uint8_t kind, int32_t count) { SetMissionValues(kind, count); }
    void SetParam(const app::rfl::UIAbilityDuelParam* param) { param_ = param; }
    void SetMissionValues(uint8_t kind, int32_t count) {
        kind_ = kind;
        count_ = count;
    }
    void SetFlagBit1() { flags_ |= kShowRequested; }
    void ClearFlagBit1() { flags_ &= static_cast<uint8_t>(~kShowRequested); }
    // A new game: the large form again and no request.
    void OnGameInitialized() { flags_ &= static_cast<uint8_t>(~(kSmallForm | kShowRequested)); }
    void OnChanceTimeStarted() { flags_ |= kChanceRunning; }
    // The amount left, never below 0.
    void SetRemainder(int32_t count);

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    // Before the object is added: the battle's task as it stands, taken without showing it
    // (a new game shows its task once its chance manager asks).
    void TakeSource(const ChanceMissionSource& source) {
        SetMissionValues(source.kind, source.count);
        followed_ = source;
    }
    // What the battle told since the last frame, then one frame of the state machine.
    void Follow(const ChanceMissionSource& source);
    void StepState(float seconds);

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] uint8_t GetFlags() const { return flags_; }
    [[nodiscard]] uint8_t GetKind() const { return kind_; }
    [[nodiscard]] rk::ui::LayerController* GetWindow() const { return window_; }
    // The task's text key and variable of a kind (empty for none).
    [[nodiscard]] static const char* MessageKey(uint8_t kind);
    [[nodiscard]] static const char* MessageVariable(uint8_t kind);
    // Whether the amount left is shown with the task (the damage totals and the survival).
    [[nodiscard]] static bool ShowsRemainder(uint8_t kind) { return kind == 1 || kind == 3; }

private:
    void Enter(State state);
    void Leave(State state);
    void ChangeState(State state);
    void WriteTexts();
    [[nodiscard]] float LargeFormSeconds() const;

    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* window_ = nullptr;
    const app::rfl::UIAbilityDuelParam* param_ = nullptr;
    ChanceMissionSource followed_;
    State state_ = State::kIdle;
    uint8_t flags_ = 0;
    uint8_t kind_ = 0;
    int32_t count_ = 0;
    float timer_ = 0.0f;
};

}  // namespace app::ui
