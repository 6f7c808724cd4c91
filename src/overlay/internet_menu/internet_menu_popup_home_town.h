#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_object.h"
#include "src/overlay/internet_menu/home_town_choice.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace rk::game {
class GOCInput;
class GameObjectClass;
}  // namespace rk::game
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// Where the player says they live: a window with the area row, the region row and OK. Up and
// down move between the rows (past the region row while the area is "none", which greys it),
// left and right step the row's choice with its arrows, and OK closes once its press has
// played. Closing, by OK or by back, stores the choice as the home region in the save's region
// record and writes the network save once the sign-in object is idle. The owner sets the
// choice before it opens the window, polls it and reads that it has closed; the pop-up never
// kills itself.
class InternetMenuPopupHomeTown final : public rk::game::GameObject {
public:
    enum class Phase : uint8_t { kOpening, kOpen, kPressing, kClosing, kStoring, kClosed };
    enum Row : int32_t { kRowArea = 0, kRowRegion = 1, kRowOk = 2 };
    static constexpr const char* kProject = "ui_int_hometown_popup";
    static constexpr const char* kScene = "ui_int_hometown_popup";
    static constexpr uint8_t kDrawPriority = 60;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator, int32_t localeRegion);
    static const rk::game::GameObjectClass* GetStaticClass();

    InternetMenuPopupHomeTown(qel::fnd::IAllocator* allocator, int32_t localeRegion);

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    // One frame with the actions pressed in it (bit n for slot n, the menus' slots).
    void Step(uint32_t pressedSlots);
    void Open();

    [[nodiscard]] HomeTownChoice& EditChoice() { return choice_; }
    [[nodiscard]] const HomeTownChoice& GetChoice() const { return choice_; }
    [[nodiscard]] int32_t GetRow() const { return row_; }
    [[nodiscard]] Phase GetPhase() const { return phase_; }
    [[nodiscard]] bool IsClosed() const { return phase_ == Phase::kClosed; }
    [[nodiscard]] const MenuSoundCounts& GetSounds() const { return sounds_; }

private:
    void StepOpen(uint32_t pressedSlots);
    void MoveRow(bool up);
    void StepChoice(bool right);
    void ShowRows();
    void RefreshRowTexts();
    void Close();
    void StoreChoice() const;

    HomeTownChoice choice_;
    Phase phase_ = Phase::kOpening;
    int32_t row_ = kRowArea;
    MenuSoundCounts sounds_;
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* window_ = nullptr;
    rk::ui::LayerController* veil_ = nullptr;
    std::array<rk::ui::LayerController*, 3> rowButtons_{};
    // Right then left arrow of the area row, then of the region row.
    std::array<rk::ui::LayerController*, 4> arrows_{};
};

}  // namespace app::ui
