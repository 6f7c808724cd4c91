#pragma once
#include <array>
#include <cstdint>

#include "src/ui/topmenu/top_menu_screen.h"

namespace rk::game {
class GOCInput;
class GameObjectClass;
}  // namespace rk::game
namespace rk::ui {
class GOCSprite;
class GOCUICollider;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// The choice of the endless mode whose online board the score ranking shows: six panels in
// two rows of three that wrap round within their row, and a message with today's date. Decide
// keeps the panel's mode word in the online menu state and opens the score ranking; back
// returns to the previous menu.
class ObjInternetScoreRankingMenu final : public TopMenuScreen {
public:
    static constexpr uint32_t kMenuId = 38;
    static constexpr uint32_t kScoreRankingId = 39;
    static constexpr int32_t kPanelCount = 6;

    enum class State : uint8_t { kIntro, kSelect, kDecided, kIdle };
    // The entry record the main-menu sequence hands over: the returning flag and the first panel.
    struct EntryRecord {
        uint8_t returning = 0;
        uint8_t selection = 0;
    };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit ObjInternetScoreRankingMenu(qel::fnd::IAllocator* allocator);
    ~ObjInternetScoreRankingMenu() override;

    void SetEntryRecord(const EntryRecord& record) { entry_ = record; }
    // Before the menu is added: the day its message names instead of today's (pictures).
    void SetToday(uint32_t month, uint32_t day) {
        todayMonth_ = month;
        todayDay_ = day;
    }
    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    // One frame with the actions pressed in it (bit n for slot n, the menus' slots).
    void Step(uint32_t pressedSlots);
    void HandlePointer(uint32_t messageId, uint32_t shape) override;

    // The mode word a panel stores (5, the normal mode, for any other index).
    [[nodiscard]] static int32_t GetPanelMode(int32_t panel);
    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] int32_t GetSelection() const { return selection_; }

private:
    void StepSelect(uint32_t pressedSlots);
    void MoveTo(int32_t panel);
    void Decide();
    void Back();
    void FinishBack();

    State state_ = State::kIntro;
    EntryRecord entry_;
    int32_t selection_ = 0;
    uint32_t todayMonth_ = 0;
    uint32_t todayDay_ = 0;
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::GOCUICollider* collider_ = nullptr;
    rk::ui::LayerController* tokoton_ = nullptr;
    rk::ui::LayerController* messageLayer_ = nullptr;
    rk::ui::LayerController* messagePanel_ = nullptr;
    std::array<rk::ui::LayerController*, kPanelCount> panels_{};
};

}  // namespace app::ui
