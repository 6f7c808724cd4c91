#include "src/game/match/replay/manager_match_link.h"

#include <gtest/gtest.h>

#include "src/game/gumo/field/gumo_field_base.h"
#include "tests/src/game/match/manager/manager_fixture.h"

namespace {

// The recorder marks a replay by the seats' two end flags: they must reach it from the players.
TEST(ManagerMatchLink, TheSeatFactsCarryThePlayersTwoEndFlags) {
    MatchTest::Match match(3);
    match.StartGame();
    const uint32_t dropCounts[3] = {42, 30, 0};
    for (uint32_t seat = 0; seat < 3; ++seat) {
        Gumo::Player::GumoPlayerBase* player = match.mode.players[seat];
        ASSERT_NE(player, nullptr);
        for (uint32_t k = 0; k < dropCounts[seat]; ++k) player->GetField()->IncrementDropCount();
        player->UpdateFillMarks();
    }

    Gumo::Replay::ManagerMatchLink link(match.manager);
    struct Expected {
        bool crowded;
        bool nearlyFull;
    };
    const Expected expected[3] = {{false, true}, {true, false}, {false, false}};
    for (uint32_t seat = 0; seat < 3; ++seat) {
        const Gumo::Replay::SeatFacts facts = link.GetSeatFacts(seat);
        EXPECT_TRUE(facts.present) << seat;
        EXPECT_EQ(facts.crowded, expected[seat].crowded) << seat;
        EXPECT_EQ(facts.nearlyFull, expected[seat].nearlyFull) << seat;
    }
    EXPECT_FALSE(link.GetSeatFacts(3).present);
}

}  // namespace
