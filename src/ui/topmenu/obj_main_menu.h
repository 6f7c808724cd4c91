#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_object_handle.h"
#include "src/system/task_ref.h"
#include "src/ui/topmenu/auto_difficulty_question.h"
#include "src/ui/topmenu/top_menu_screen.h"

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

class MenuSketch;
class ObjConnectInternetPopup;

// The first screen after the title: six panels in two rows of three (story, solo, together,
// player data, online, lessons). It asks the main-menu sequence for the next screen by id.
class ObjMainMenu final : public TopMenuScreen {
public:
    static constexpr uint8_t kItemCount = 6;
    static constexpr uint8_t kItemStory = 0;
    static constexpr uint8_t kItemSolo = 1;
    static constexpr uint8_t kItemTogether = 2;
    static constexpr uint8_t kItemPlayerData = 3;
    static constexpr uint8_t kItemOnline = 4;
    static constexpr uint8_t kItemLessons = 5;

    enum class State : uint8_t {
        kOpening,
        kSelection,
        kAutoDifficulty,
        kAdventureStart,
        kConnect,
        kNotice,
        kLeaveToTitle,
        kIdle
    };
    enum class Direction : uint8_t { kUp, kDown, kLeft, kRight };

    struct Item {
        const char* panel;
        const char* balloon;
        const char* shadowCast;
        const char* noteKey;
        uint32_t entryId;
        uint32_t menuId;
    };
    static const std::array<Item, kItemCount> kItems;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    // The item a direction leads to from `item`: up and down switch the row, left and right
    // step within it and wrap.
    [[nodiscard]] static uint8_t MoveCursor(uint8_t item, Direction direction);

    explicit ObjMainMenu(qel::fnd::IAllocator* allocator);
    ~ObjMainMenu() override;

    // Byte 0: coming back from another screen; byte 1: the item to start on.
    void SetSetup(uint16_t setup) { setup_ = setup; }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;

    // One frame with the actions pressed in it (bit n for slot n).
    void Step(uint32_t pressedSlots);
    // A pointer message on the panel of `item`.
    void HandlePointer(uint32_t messageId, uint32_t item) override;
    // The active-user display took the input (or gave it back).
    void SetInputBlocked(bool blocked) { inputBlocked_ = blocked; }

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] uint8_t GetCurrentItem() const { return current_; }
    [[nodiscard]] bool IsItemAvailable(uint8_t item) const;
    // The note bar's text key for `item`: its own note, or why it is out of reach.
    [[nodiscard]] const char* NoteKey(uint8_t item) const;
    // The key the note bar shows now.
    [[nodiscard]] const char* GetShownNote() const { return shownNote_; }
    [[nodiscard]] ObjConnectInternetPopup* GetConnectPopup() const;
    // The automatic-difficulty question window once the menu has made it; null before.
    [[nodiscard]] AutoDifficultyQuestion* GetAutoDifficulty() const;

private:
    void Enter(State state);
    void Exit(State state);
    void StepOpening();
    void StepSelection(uint32_t pressedSlots);
    void StepConnect();
    void StepNotice();
    void StepAutoDifficulty();
    void AskAutoDifficulty();
    void StepAdventureStart();
    void StepLeaveToTitle();
    void Choose();
    void MoveTo(uint8_t item);
    void Leave(bool animate);
    void FinishLeave();
    void OpenConnectPopup();
    void ShowLaterNotice();
    [[nodiscard]] bool LeadsToLaterScreen(uint8_t item) const;
    void ApplyAvailability(uint8_t item);
    void ShowNote();
    void BuildSketch();
    void ShowSketch();

    uint16_t setup_ = 0;
    uint8_t current_ = 0;
    uint8_t localPlayers_ = 1;
    bool inputBlocked_ = false;
    State state_ = State::kOpening;
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::GOCUICollider* collider_ = nullptr;
    rk::ui::LayerController* top_ = nullptr;
    rk::ui::LayerController* notePanel_ = nullptr;
    std::array<rk::ui::LayerController*, kItemCount> panels_{};
    std::array<rk::ui::LayerController*, kItemCount> balloons_{};
    rk::game::GameObjectHandle connectPopup_;
    rk::game::GameObjectHandle autoDifficulty_;
    bool leaving_ = false;
    const char* shownNote_ = nullptr;
    // Drawn in place of the layout when its project is not in the image.
    // The sketch task dies with the task tree, which may go before this screen.
    TaskRef sketch_;
    std::array<int32_t, kItemCount> sketchPanels_{};
    int32_t sketchCursor_ = -1;
};

}  // namespace app::ui
