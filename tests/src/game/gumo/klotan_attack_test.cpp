#include "src/game/gumo/klotan_attack.h"

#include <gtest/gtest.h>

namespace {

// Four-block attack levels become blob garbage through the garbage level thresholds.
TEST(ConvertKlotanAttackTest, FollowsTheLevelThresholdsAndCapsAtLevel99) {
    const struct {
        uint32_t level;
        uint16_t garbage;
    } cases[] = {{0, 0}, {1, 4}, {13, 90}, {14, 102}, {32, 403}, {55, 1000}, {98, 2616}, {99, 2660}, {150, 2660}};
    for (const auto& c : cases) EXPECT_EQ(Gumo::ConvertKlotanAttack(c.level), c.garbage) << c.level;
}

}  // namespace
