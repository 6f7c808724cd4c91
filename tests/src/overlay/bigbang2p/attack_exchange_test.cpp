#include "src/overlay/bigbang2p/attack_exchange.h"

#include <gtest/gtest.h>

namespace BigBang::P2P {
namespace {

// Hits every attacker's attacks land on each player, as the attacks of one sequence would.
std::array<std::array<uint32_t, kAttackSeats>, kAttackSeats> CountHits(const AttackSeat (&seats)[kAttackSeats]) {
    std::array<std::array<uint32_t, kAttackSeats>, kAttackSeats> hits{};
    for (uint32_t p = 0; p < kAttackSeats; ++p) {
        for (uint32_t i = 0; i < seats[p].attacksTotal; ++i) {
            const uint32_t targets = AttackTargets(seats, p, i);
            for (uint32_t q = 0; q < kAttackSeats; ++q) hits[p][q] += (targets >> q) & 1u;
        }
    }
    return hits;
}

TEST(AttackExchangeTest, AttacksCancelOneByOne) {
    struct Case {
        const char* name;
        AttackSeat seats[kAttackSeats];
        std::array<std::array<uint32_t, kAttackSeats>, kAttackSeats> hits;
    };
    const Case cases[] = {
        {"ten against four", {{true, false, 0, 10}, {true, false, 1, 4}}, {{{0, 6, 0, 0}, {0, 0, 0, 0}}}},
        {"equal units", {{true, false, 0, 7}, {true, false, 1, 7}}, {}},
        {"three teams",
         {{true, false, 0, 10}, {true, false, 1, 6}, {true, false, 2, 2}},
         {{{0, 4, 8, 0}, {0, 0, 4, 0}, {0, 0, 0, 0}}}},
        {"one team never hits itself",
         {{true, false, 0, 10}, {true, false, 0, 0}, {true, false, 1, 3}},
         {{{0, 0, 7, 0}, {0, 0, 0, 0}, {0, 3, 0, 0}}}},
        {"a field that is over takes no hits",
         {{true, false, 0, 5}, {true, true, 1, 0}, {true, false, 2, 0}},
         {{{0, 0, 5, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}},
        {"an empty seat is no target", {{true, false, 0, 5}, {false, false, 1, 0}}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(CountHits(c.seats), c.hits) << c.name;
}

TEST(AttackExchangeTest, OutOfRangeAttackerHitsNobody) {
    const AttackSeat seats[kAttackSeats] = {{true, false, 0, 3}, {true, false, 1, 0}};
    EXPECT_EQ(AttackTargets(seats, 4, 0), 0u);
    EXPECT_EQ(AttackTargets(seats, 0, 0), 0b10u);
}

}  // namespace
}  // namespace BigBang::P2P
