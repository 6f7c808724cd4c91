#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_object.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/topmenu/auto_difficulty_question.h"

namespace rk::game {
class GameObjectClass;
class GOCInput;
}  // namespace rk::game
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class GOCUICollider;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// The YES/NO window that asks whether the story's computers are to follow the player's
// results. The main menu requests it, polls its closed flag and then reads cancelled and
// the selection; after a cancel it rearms the window before asking again.
class UIAutoDifficultySetting final : public rk::game::GameObject, public AutoDifficultyQuestion {
public:
    static constexpr int32_t kLayer = 3;
    static constexpr uint8_t kDrawPriority = 106;
    // Slots of the UI system's default actions the window reads.
    static constexpr uint32_t kSlotLeft = 2;
    static constexpr uint32_t kSlotRight = 3;
    static constexpr uint32_t kSlotDecide = 4;
    static constexpr uint32_t kSlotCancel = 5;
    // Hit shapes by the id the collision world reports.
    static constexpr uint32_t kShapeWindow = 0;
    static constexpr uint32_t kShapeYes = 1;
    static constexpr uint32_t kShapeNo = 2;
    static constexpr uint32_t kShapeOutside = 3;
    // Layers: the window, then the YES and the NO button.
    static constexpr uint32_t kWindow = 0;
    static constexpr uint32_t kYesButton = 1;
    static constexpr uint32_t kNoButton = 2;
    static constexpr uint32_t kLayerCount = 3;

    enum class State : uint8_t { kLoad, kWait, kOpening, kActive, kPressed, kClosing, kClosed };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static const rk::game::GameObjectClass* GetStaticClass();

    explicit UIAutoDifficultySetting(qel::fnd::IAllocator* allocator);
    ~UIAutoDifficultySetting() override;

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    bool DispatchMessage(rk::fnd::Message& message) override;

    void RequestOpen() override;
    void Rearm() override;
    [[nodiscard]] bool IsClosed() const override { return closed_ != 0; }
    [[nodiscard]] bool IsCancelled() const override { return cancelled_ != 0; }
    [[nodiscard]] uint8_t GetSelection() const override { return selection_; }

    // One frame's newly pressed actions, bit n for slot n; taken only while the window
    // listens (from the request until it closes).
    void HandleInput(uint32_t pressedSlots);
    // A pointer message of the collision world on a hit shape; taken only while active.
    void HandlePointer(uint32_t messageId, uint32_t shape);
    // One step of the window's states, as each update runs it after the input.
    void Step();

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] bool IsDecided() const { return decided_ != 0; }
    [[nodiscard]] bool IsOpenRequested() const { return openRequest_ != 0; }
    [[nodiscard]] bool IsListening() const { return listening_; }
    [[nodiscard]] const MenuSoundCounts& GetSounds() const { return sounds_; }
    [[nodiscard]] rk::ui::LayerController* GetLayer(uint32_t index) const {
        return index < kLayerCount ? layers_[index] : nullptr;
    }

private:
    void Enter(State state);
    void Exit(State state);
    void BuildLayout();
    void WriteTexts();
    void RefreshButtons();
    void SetListening(bool on);
    void Select(uint8_t selection);
    [[nodiscard]] bool EveryLayerAt(const char* animation) const;
    [[nodiscard]] uint32_t ChosenLayer() const { return selection_ == kSelectionYes ? kYesButton : kNoButton; }

    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::GOCUICollider* collider_ = nullptr;
    std::array<rk::ui::LayerController*, kLayerCount> layers_{};
    MenuSoundCounts sounds_;
    State state_ = State::kLoad;
    bool listening_ = false;
    uint8_t openRequest_ = 0;
    uint8_t decided_ = 0;
    uint8_t cancelled_ = 0;
    uint8_t closed_ = 1;
    uint8_t selection_ = kSelectionNo;
};

}  // namespace app::ui
