#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_object.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace rk::game {
class GOCInput;
}
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class GOCUICollider;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// A two-button question in front of a screen. The owner sets it up (the open request), polls
// its flags each frame and reads the selection once it has closed; the pop-up never kills
// itself. It opens, waits for the pad, the keyboard or a click, and closes.
class TwoButtonPopup : public rk::game::GameObject {
public:
    static constexpr int32_t kLayer = 3;
    static constexpr uint8_t kFlagOpenRequest = 0x1;
    static constexpr uint8_t kFlagAnswered = 0x2;
    static constexpr uint8_t kFlagCloseRequest = 0x4;
    static constexpr uint8_t kFlagClosed = 0x8;
    static constexpr uint32_t kButtonCount = 2;

    // Slots of the UI system's default actions the pop-up reads.
    static constexpr uint32_t kSlotLeft = 2;
    static constexpr uint32_t kSlotRight = 3;
    static constexpr uint32_t kSlotDecide = 4;
    static constexpr uint32_t kSlotCancel = 5;

    // Hit shapes by the id the collision world reports.
    static constexpr uint32_t kShapeBackdrop = 0;
    static constexpr uint32_t kShapeWindow = 1;
    static constexpr uint32_t kShapeFirstButton = 2;
    static constexpr uint32_t kShapeSecondButton = 3;

    enum class Phase : uint8_t { kClosed, kOpening, kOpen, kClosing };

    // What differs between the pop-ups of this family: the layout and its names.
    struct Look {
        const char* project;
        const char* scene;
        uint8_t drawPriority;
        const char* windowLayer;
        std::array<const char*, kButtonCount> buttonLayers;
        // True: the second button is a copy of the first, named as above.
        bool duplicateSecond;
        // Casts of the window the buttons are placed on; null: the layout places them.
        std::array<const char*, kButtonCount> followCasts;
        const char* backdropCast;
        const char* buttonShadowCast;
    };

    TwoButtonPopup(qel::fnd::IAllocator* allocator, const Look& look);

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void OnRemovedFromGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    bool DispatchMessage(rk::fnd::Message& message) override;

    // One frame's newly pressed actions, bit n for slot n: moves, decide and cancel are all
    // taken in this order, so a frame can both move and decide.
    void HandleInput(uint32_t pressedSlots);
    // A pointer message of the collision world (entered or tapped) on a hit shape; only
    // taken while the pop-up is open.
    void HandlePointer(uint32_t messageId, uint32_t shapeId);
    // Selects a button and shows it selected.
    virtual void SetSelection(uint32_t index);
    // Sets the pop-up up again: the open request with the answer cleared, its texts and the
    // first selection.
    void Reopen();

    [[nodiscard]] uint8_t GetFlags() const { return flags_; }
    [[nodiscard]] bool IsClosed() const { return (flags_ & kFlagClosed) != 0; }
    [[nodiscard]] bool IsAnswered() const { return (flags_ & kFlagAnswered) != 0; }
    [[nodiscard]] uint32_t GetSelection() const { return selection_; }
    [[nodiscard]] Phase GetPhase() const { return phase_; }
    [[nodiscard]] const MenuSoundCounts& GetSounds() const { return sounds_; }

protected:
    // The texts and the first selection of a fresh set-up.
    virtual void ApplySetup() = 0;
    // The cancel action; the family's default closes without an answer.
    virtual void Cancel();
    // A click on a button's shape; the default selects that button, then decides.
    virtual void ClickButton(uint32_t index);
    void Decide();
    void MoveSelection(int32_t step);
    void SetButtonTexts(const char* first, const char* second);
    void SetHelpText(const char* key);
    void SetFlags(uint8_t flags) { flags_ = flags; }
    MenuSoundCounts sounds_;

private:
    void BuildLayout();
    void PlaceButtons();
    void Enter(Phase phase);
    void Exit(Phase phase);
    void PlayButtons(const char* selected, const char* other);

    const Look look_;
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::GOCUICollider* collider_ = nullptr;
    rk::ui::LayerController* window_ = nullptr;
    std::array<rk::ui::LayerController*, kButtonCount> buttons_{};
    Phase phase_ = Phase::kClosed;
    uint32_t selection_ = 0;
    uint8_t flags_ = 0;
};

}  // namespace app::ui
