#include "src/overlay/toko/toko_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace Gumo::Toko {
namespace {

TEST(TokoSpeedBands, WinsRaiseTheFallLevelOnlyWhenTheBandChanges) {
    const struct {
        int32_t oldWins;
        int32_t reported;
        bool changed;
        uint8_t level;
        bool flashes;
    } cases[] = {
        {4, 5, true, 1, true},     // the fifth win: band 1
        {9, 10, true, 1, true},    // band 2 keeps band 1's level
        {14, 15, true, 3, true},
        {78, 79, false, 83, false},
        {79, 80, true, 83, true},  // from 80 wins the band stays at 16
        {0, 1, false, 0, false},
    };
    for (const auto& c : cases) {
        const WinsChange change = ApplyReportedWins(c.oldWins, c.reported);
        EXPECT_EQ(change.fallLevel, c.level) << c.reported;
        EXPECT_EQ(change.flashes, c.flashes) << c.reported;
        EXPECT_EQ(change.bandChanged, c.changed) << c.reported;
    }
    EXPECT_EQ(GetFallLevelForBand(2), GetFallLevelForBand(1));
}

TEST(TokoSpeedBands, ShownWinsStopAt999WhileTheCountRunsOn) {
    const WinsChange change = ApplyReportedWins(999, 1234);
    EXPECT_EQ(change.rawWins, 1234);
    EXPECT_EQ(change.shownWins, 999);
    EXPECT_EQ(change.band, kLastBand);
    EXPECT_EQ(change.fallLevel, 83);
    EXPECT_FALSE(change.bandChanged);
    EXPECT_FALSE(ApplyReportedWins(0, 0).showsWins) << "no wins display for 0 wins";
    EXPECT_TRUE(ApplyReportedWins(0, 1).showsWins);
}

// A count written with three digits into the displays' eight characters never overflows.
TEST(TokoWinCount, IsThreeDigitsAndCapped) {
    EXPECT_EQ(FormatWinCount(0), "000");
    EXPECT_EQ(FormatWinCount(7), "007");
    EXPECT_EQ(FormatWinCount(999), "999");
    EXPECT_EQ(FormatWinCount(123456789), "999");
    EXPECT_EQ(FormatWinCount(-5), "000");
}

TEST(TokoStages, CycleOfEachKind) {
    EXPECT_EQ(StageCycleOfKind(0), (std::array<int32_t, 3>{9, 10, 11}));
    EXPECT_EQ(StageCycleOfKind(11), (std::array<int32_t, 3>{9, 10, 11}));
    EXPECT_EQ(StageCycleOfKind(13), (std::array<int32_t, 3>{38, 13, 12}));
    EXPECT_EQ(StageCycleOfKind(5), (std::array<int32_t, 3>{-1, -1, -1}));
}

TEST(TokoOpponents, WeightRowsAndLevelBonus) {
    EXPECT_EQ(WeightRowOfWins(0), 0u);
    EXPECT_EQ(WeightRowOfWins(1), 0u);
    EXPECT_EQ(WeightRowOfWins(6), 1u);
    EXPECT_EQ(WeightRowOfWins(50), 6u);
    EXPECT_EQ(WeightRowOfWins(51), 6u);
    EXPECT_EQ(GroupOfRoll(0, 99), 0u) << "row 0 is all group 0";
    EXPECT_EQ(GroupOfRoll(1, 59), 0u);
    EXPECT_EQ(GroupOfRoll(1, 60), 1u);
    EXPECT_EQ(LevelBonusOfWins(99), 0u);
    EXPECT_EQ(LevelBonusOfWins(100), 1u);
    EXPECT_EQ(LevelBonusOfWins(500), 1u);
    EXPECT_EQ(LevelBonusOfWins(501), 2u);
    EXPECT_EQ(CharacterCode(42), 0);
    EXPECT_EQ(CharacterCode(43), 5);
    EXPECT_EQ(CharacterCode(44), kNoCharacter);
}

// A pool whose generator answers from a script, then cycles through it.
class ScriptedPool final : public OpponentPool {
public:
    ScriptedPool(std::vector<uint32_t> rolls, std::set<uint8_t> locked) : rolls_(std::move(rolls)), locked_(std::move(locked)) {}
    bool IsUnlocked(uint8_t character) const override { return locked_.count(character) == 0; }
    uint32_t Random(uint32_t n) override {
        ++calls;
        const uint32_t value = rolls_.empty() ? 0 : rolls_[next_++ % rolls_.size()];
        return value % n;
    }
    uint32_t calls = 0;

private:
    std::vector<uint32_t> rolls_;
    size_t next_ = 0;
    std::set<uint8_t> locked_;
};

TEST(TokoOpponents, NeverThePlayerNorTheRecentOnes) {
    const std::array<uint8_t, kRecentCount> recent = {1, 2, 3};
    for (uint32_t pick = 0; pick < 8; ++pick) {
        ScriptedPool pool({0, pick}, {});
        const OpponentDraw draw = DrawOpponent(pool, 0, 42, recent);  // 42 counts as character 0
        ASSERT_NE(draw.character, kNoCharacter);
        EXPECT_NE(draw.character, 0);
        EXPECT_EQ(std::count(recent.begin(), recent.end(), draw.character), 0);
        EXPECT_NE(std::set<uint8_t>({4, 29, 32, 36}).count(draw.character), 0u) << "the first opponent is of group 0";
    }
}

// Group 0 has no candidate left and row 0 draws nothing else: the draw still ends, with a
// character of another group, after a bounded number of draws.
TEST(TokoOpponents, DrawEndsWhenTheGroupOffersNoCandidate) {
    ScriptedPool pool({0}, {4, 29, 32, 36});
    const OpponentDraw draw = DrawOpponent(pool, 0, 0, {1, 2, 3});
    EXPECT_EQ(draw.draws, kMostDraws);
    EXPECT_EQ(draw.character, 5) << "the first candidate of the next group";
    EXPECT_LE(pool.calls, kMostDraws + 1);

    std::set<uint8_t> everyone;
    for (uint32_t c = 0; c < 44; ++c) everyone.insert(static_cast<uint8_t>(c));
    ScriptedPool none({0}, everyone);
    EXPECT_EQ(DrawOpponent(none, 30, 0, {kNoCharacter, kNoCharacter, kNoCharacter}).character, kNoCharacter);
}

TEST(TokoOpponents, RedrawsAGroupWithoutCandidate) {
    // Row 1: rolls below 60 are group 0 (all locked here), 60 and above group 1.
    ScriptedPool pool({10, 70, 0}, {0, 1, 2, 3, 4, 29, 32, 36});
    const OpponentDraw draw = DrawOpponent(pool, 6, 0xFF, {kNoCharacter, kNoCharacter, kNoCharacter});
    EXPECT_EQ(draw.draws, 2u);
    EXPECT_EQ(draw.character, 5);
}

}  // namespace
}  // namespace Gumo::Toko
