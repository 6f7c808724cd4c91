#pragma once
#include <array>
#include <cstdint>

#include "src/overlay/internet_menu/ranking_screen.h"

namespace rk::game {
class GameObjectClass;
}

namespace app::ui {

// The rating board of the league the online menus hold: the world's top twenty and the five
// entries around the player, in five rows with the rank, name and rate; the player window
// shows the player until an entry is highlighted, then that entry. Back returns to the menu
// it was opened from.
class ObjInternetRateRanking final : public RankingScreen {
public:
    static constexpr uint32_t kMenuId = 42;
    static constexpr int32_t kRows = 5;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit ObjInternetRateRanking(qel::fnd::IAllocator* allocator);

    // The league shown: the rating mode of the online menus (the puzzle league without one).
    [[nodiscard]] int32_t GetRatingMode() const { return ratingMode_; }
    // The local player as the window first shows them, from the saved league record.
    [[nodiscard]] RankingLocalPlayer ReadLocalPlayer() const;
    [[nodiscard]] bool IsRowHighlighted(int32_t row) const { return highlighted_[static_cast<size_t>(row)] != 0; }

    // The registered count's six digit casts, hundred-thousands first: each digit, and whether
    // its cast shows (leading zeros do not; the units always do). The count stops at 999,999.
    static constexpr int32_t kCountDigits = 6;
    struct CountDigit {
        uint8_t digit = 0;
        bool shown = false;
    };
    [[nodiscard]] static std::array<CountDigit, kCountDigits> CountDigits(uint32_t count);

private:
    [[nodiscard]] int32_t BoardMode() const override { return ratingMode_; }
    void InitTexts() override;
    void PresentEmptyBoard() override;
    void PresentRowLook(int32_t row, int32_t listIndex, bool isTarget, int32_t delta, bool animate) override;
    void AfterMove() override { WriteRows(); }
    void WriteRows() override;
    void PresentEnteringRow(int32_t row, bool in) override;
    void OnSelectorFocused() override;
    void OnBoardsShown() override;
    void SetRegisteredCount(uint32_t count) override;
    void SetPanelPattern(int32_t row, int32_t pattern);

    int32_t ratingMode_ = 0;
    std::array<uint8_t, kRows> highlighted_{};
};

}  // namespace app::ui
