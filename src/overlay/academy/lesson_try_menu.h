#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_object.h"
#include "src/overlay/academy/try_menu_rules.h"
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

// The try problems of one family (blob or four-block) on three tabs of numbered panels, each
// marked with its result, and an info panel with the chosen problem's title, conditions and
// difficulty. The cursor starts on the tab row: left and right change the tab, down enters
// the grid; up from the grid's top row (and down from its bottom) goes back to the tabs.
// Decide on a panel starts the problem; back in the grid returns to the tabs, back on the
// tabs leaves for the lesson screen. Coming back from a try the cursor is on its problem and
// the panel plays its new result mark.
class LessonTryMenu final : public rk::game::GameObject {
public:
    static constexpr uint32_t kMenuId = 15;
    static constexpr uint32_t kLessonMatchScreen = 16;
    static constexpr int32_t kLayer = 3;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit LessonTryMenu(qel::fnd::IAllocator* allocator);
    ~LessonTryMenu() override;

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    // One frame with the actions pressed in it: decide, back, up, down, left, right.
    void Step(uint32_t pressedSlots);

    [[nodiscard]] bool IsTabMode() const { return tabMode_; }
    [[nodiscard]] int32_t GetTab() const { return tab_; }
    [[nodiscard]] int32_t GetProblem() const { return Academy::try_menu::TabStart(tab_) + position_; }
    [[nodiscard]] bool IsLeaving() const { return leaving_; }
    [[nodiscard]] const MenuSoundCounts& GetSounds() const { return sounds_; }

private:
    void ShowTab(int32_t tab);
    void MoveInGrid(int32_t link);
    void ChangeTab(bool right);
    void EnterGrid(int32_t position);
    void BackToTabs();
    void Choose();
    void ShowResultMarks();
    void WriteInfo();
    void PlaceCursor();
    [[nodiscard]] uint8_t RankOf(int32_t problem) const;

    bool blob_ = true;
    bool tabMode_ = true;
    bool leaving_ = false;
    bool chosen_ = false;
    bool returning_ = false;
    int32_t tab_ = 0;
    int32_t position_ = 0;
    MenuSoundCounts sounds_;
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* panelLayer_ = nullptr;
    rk::ui::LayerController* infoLayer_ = nullptr;
    std::array<rk::ui::LayerController*, Academy::try_menu::kTabCount> tabs_{};
    std::array<rk::ui::LayerController*, Academy::try_menu::kPageSize> items_{};
};

// Registers the try problems' menu with the main-menu sequence (menu id 15).
void RegisterLessonTryMenu();

}  // namespace app::ui
