#include <gtest/gtest.h>

#include <vector>

#include "src/game/klogumo/player/chara_tables.h"

namespace {

std::vector<int32_t> Record(const int32_t* values) { return {values, values + KloGumo::kCharaRuleRecordSize}; }

TEST(MixedCharaTablesTest, EveryCharacterRingHasTheFormTheQueueReads) {
    EXPECT_EQ(Record(KloGumo::GetCharaRuleRecord(0)),
              (std::vector<int32_t>{0, 0, 5, 3, 0, 0, 1, 1, 13, 0, 0, 5, 3, 0, 0, 1, 1, 8, 0, 0, 5, 3, 0, 0, 1, 1, 7}));
    EXPECT_EQ(Record(KloGumo::GetCharaRuleRecord(-1)), Record(KloGumo::GetCharaRuleRecord(0)));
    EXPECT_EQ(Record(KloGumo::GetCharaRuleRecord(40)), Record(KloGumo::GetCharaRuleRecord(0)));
    for (int32_t c = 0; c < static_cast<int32_t>(KloGumo::kCharaCount); ++c) {
        const int32_t* ring = KloGumo::GetCharaRuleRecord(c);
        EXPECT_GE(ring[8], 9) << c;
        EXPECT_LE(ring[8], 15) << c;
        EXPECT_EQ(ring[17], 8) << c;
        EXPECT_EQ(ring[26], 7) << c;
    }
    EXPECT_EQ(KloGumo::GetCharaComType(22), 25);
    EXPECT_EQ(KloGumo::GetCharaComType(-1), 9);
}

TEST(MixedOjamaRateTest, TheMarginLowersTheRateButNeverBelowOne) {
    EXPECT_EQ(KloGumo::MarginOjamaRate(120, -1), 120);
    EXPECT_EQ(KloGumo::MarginOjamaRate(120, 0), 90);  // 120 x 192 / 256
    EXPECT_EQ(KloGumo::MarginOjamaRate(120, 26), 1);  // 120 x 2 / 256 is 0
    EXPECT_EQ(KloGumo::MarginOjamaRate(1000, 40), 1000 * 2 / 256);
    EXPECT_EQ(KloGumo::MarginOjamaRate(1, 26), 1);
}

TEST(MixedOjamaRateTest, FourPlayerMatchesFollowThePlayersLeft) {
    EXPECT_EQ(KloGumo::PlayerCountOjamaRate(120, 2, 2), 120);
    EXPECT_EQ(KloGumo::PlayerCountOjamaRate(120, 4, 2), 70);   // 120 x 7 / 6 / 2
    EXPECT_EQ(KloGumo::PlayerCountOjamaRate(120, 4, 4), 140);
    EXPECT_EQ(KloGumo::PlayerCountOjamaRate(120, 4, 3), 120);
    EXPECT_EQ(KloGumo::PlayerCountOjamaRate(1, 4, 2), 1);
}

}  // namespace
