#include "src/ui/gumo2pwindialogue/win_tournament_result.h"

#include <gtest/gtest.h>

namespace app::ui {
namespace {

// Without a match of several games the window opens, takes a decide at once and closes.
TEST(WinTournamentResultTest, ASingleGameResultOpensWaitsAndCloses) {
    WinTournamentResult window(WinTournamentResult::Record{});
    EXPECT_FALSE(window.IsSetMatch());
    EXPECT_TRUE(window.IsAdded());
    EXPECT_FALSE(window.IsWaitingInState2());
    window.EnterState1();
    window.Update();
    EXPECT_EQ(window.GetState(), 2u);
    EXPECT_TRUE(window.IsWaitingInState2());
    EXPECT_EQ(window.GetLastTurnedDigit(), -1) << "no count-up in a single game";
    window.EnterState3();
    EXPECT_FALSE(window.IsWaitingInState2());
    window.Update();
    EXPECT_EQ(window.GetState(), Gumo::P2P::ResultTournamentWindow::kStateClosed);
}

TEST(WinTournamentResultTest, OnlyTheDigitsThatDifferTurnOver) {
    struct Case {
        uint32_t saved;
        uint32_t now;
        uint32_t changed;
    };
    const Case cases[] = {{9, 10, 0b011}, {3, 3, 0}, {99, 100, 0b111}, {0, 1, 0b001}, {19, 20, 0b011}, {100, 101, 0b001}};
    for (const Case& c : cases) {
        EXPECT_EQ(WinTournamentResult::ChangedDigits(c.saved, c.now), c.changed) << c.saved << " -> " << c.now;
    }
}

}  // namespace
}  // namespace app::ui
