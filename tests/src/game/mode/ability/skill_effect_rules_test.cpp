#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/game/mode/ability/skill_effect_rules.h"

namespace {

using namespace Ability;

// A blob field of 8 x 14 cells (walls and floor included) written as rows of kind digits for
// the playable columns, bottom row last; '.' empty, a lower-case letter a moving blob.
class SkillTestGrid : public SkillCellReader {
public:
    explicit SkillTestGrid(const std::vector<std::string>& bottomRows) : kinds_(kRows * kColumns, 0) {
        int32_t row = kRows - 2 - static_cast<int32_t>(bottomRows.size()) + 1;
        for (const std::string& text : bottomRows) {
            for (size_t i = 0; i < text.size(); ++i) {
                const char c = text[i];
                if (c >= '1' && c <= '9') kinds_[static_cast<size_t>(row * kColumns) + 1 + i] = static_cast<uint32_t>(c - '0');
            }
            ++row;
        }
    }
    int32_t Columns() const override { return kColumns; }
    int32_t Rows() const override { return kRows; }
    uint32_t SettledKind(int32_t column, int32_t row) const override {
        return kinds_[static_cast<size_t>(row * kColumns + column)];
    }

private:
    static constexpr int32_t kColumns = 8;
    static constexpr int32_t kRows = 14;
    std::vector<uint32_t> kinds_;
};

// Answers draws from a script and records the ranges asked for.
struct SkillTestRandom {
    std::vector<uint32_t> answers;
    std::vector<uint32_t> ranges;
    SkillRandom Fn() {
        return [this](uint32_t n) {
            ranges.push_back(n);
            const uint32_t value = answers.empty() ? 0 : answers.front();
            if (!answers.empty()) answers.erase(answers.begin());
            return value % n;
        };
    }
};

TEST(SkillEffectRulesTest, StyleAndIdDecideBeforeTheField) {
    struct Case {
        uint8_t id;
        bool fourBlock;
        SkillEffectCheck expect;
    };
    const Case cases[] = {
        {kNoSkill, false, SkillEffectCheck::kNever}, {38, true, SkillEffectCheck::kAlways},
        {0, true, SkillEffectCheck::kNever},         {7, false, SkillEffectCheck::kAskField},
        {8, false, SkillEffectCheck::kNever},        {19, true, SkillEffectCheck::kAskField},
        {21, false, SkillEffectCheck::kAskField},    {22, true, SkillEffectCheck::kAlways},
        {36, false, SkillEffectCheck::kAlways},
    };
    for (const Case& c : cases) EXPECT_EQ(ClassifySkillEffect(c.id, c.fourBlock), c.expect) << int{c.id};
}

TEST(SkillEffectRulesTest, BlobSkillsNeedSomethingToChange) {
    const SkillTestGrid ownColourBelow({"1.....", "11...."});
    const SkillTestGrid otherColourHigh({"2.....", "......", "11...."});
    const SkillTestGrid garbage({"6....."});
    EXPECT_FALSE(GumoSkillTakesEffect(ownColourBelow, 0, 2, 1));
    EXPECT_TRUE(GumoSkillTakesEffect(ownColourBelow, 0, 2, 3));
    EXPECT_FALSE(GumoSkillTakesEffect(otherColourHigh, 1, 2, 1)) << "the other colour is three rows up";
    EXPECT_TRUE(GumoSkillTakesEffect(otherColourHigh, 1, 3, 1));
    EXPECT_TRUE(GumoSkillTakesEffect(otherColourHigh, 4, 1, 1));
    EXPECT_FALSE(GumoSkillTakesEffect(ownColourBelow, 3, 0, 1));
    EXPECT_TRUE(GumoSkillTakesEffect(garbage, 3, 0, 1));
    EXPECT_FALSE(RowHasKinds(garbage, 99, kGarbageKindMask)) << "rows outside the field hold nothing";
}

TEST(SkillEffectRulesTest, GarbageChangeDrawsOnlyWhenSomeStayGarbage) {
    SkillTestRandom few;
    EXPECT_EQ(PickKeptGarbage(4, 5, 20.0f, few.Fn()), (std::vector<uint32_t>{0, 1, 2, 3}));
    EXPECT_TRUE(few.ranges.empty());

    SkillTestRandom many{{0, 3, 100, 1}, {}};
    const std::vector<uint32_t> kept = PickKeptGarbage(10, 5, 20.0f, many.Fn());
    EXPECT_EQ(many.ranges, (std::vector<uint32_t>{10, 9, 8, 7}));
    // Drops index 0 (0), then 3 of {1..9} (4), 100 % 8 = 4 of {1,2,3,5..9} (6), 1 of the rest (2).
    EXPECT_EQ(kept, (std::vector<uint32_t>{1, 3, 5, 7, 8, 9}));
}

TEST(SkillEffectRulesTest, ColourPicksDrawOncePerPickAndHonourTheScript) {
    SkillTestRandom one;
    EXPECT_EQ(PickSkillColours(1u << 3, 2, one.Fn(), {0, 0}), (std::vector<uint32_t>{3}));
    EXPECT_EQ(one.ranges, (std::vector<uint32_t>{1}));

    SkillTestRandom two{{1, 0}, {}};
    const uint32_t present = 1u << 2 | 1u << 4 | 1u << 5;
    EXPECT_EQ(PickSkillColours(present, 2, two.Fn(), {0, 0}), (std::vector<uint32_t>{4, 2}));

    SkillTestRandom scripted{{1, 0}, {}};
    EXPECT_EQ(PickSkillColours(present, 2, scripted.Fn(), {5, 1}), (std::vector<uint32_t>{5, 2}))
        << "a scripted colour that is absent leaves the draw";
    EXPECT_EQ(scripted.ranges, (std::vector<uint32_t>{3, 2}));
}

TEST(SkillEffectRulesTest, PairSkillsWalkTheirPairsAndRestartOnAChangeOfSkill) {
    const std::array<uint32_t, 4> palette{1, 2, 3, 4};
    SkillPairState state;
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    for (int i = 0; i < 11; ++i) {
        const SkillPairColours c = GetSkillPairColours(7, state.Advance(7), palette);
        pairs.emplace_back(c.first, c.second);
    }
    EXPECT_EQ(pairs[0], std::make_pair(1u, 1u));
    EXPECT_EQ(pairs[1], std::make_pair(2u, 1u));
    EXPECT_EQ(pairs[4], std::make_pair(2u, 2u));
    EXPECT_EQ(pairs[9], std::make_pair(4u, 4u));
    EXPECT_EQ(pairs[10], pairs[0]) << "the eleventh use starts again";

    EXPECT_EQ(state.Advance(6), 0);
    EXPECT_EQ(GetSkillPairColours(6, state.Advance(6), palette).second, 2u);
    for (int i = 0; i < 3; ++i) state.Advance(6);
    EXPECT_EQ(state.index, 0);
}

TEST(SkillEffectRulesTest, PieceCycleAndReductions) {
    EXPECT_EQ(NextSkillPieceKind(6), 4);
    EXPECT_EQ(NextSkillPieceKind(5), 6);
    EXPECT_EQ(NextSkillPieceKind(-1), 6);
    EXPECT_EQ(NextSkillPieceKind(42), 6);

    EXPECT_EQ(SkillLineReduction(10, 0.0f), 3u);
    EXPECT_EQ(SkillLineReduction(2, 0.0f), 0u);
    EXPECT_EQ(SkillLineReduction(5, 20.0f), 2u) << "the bonus lifts 5 to 6 units";
    EXPECT_EQ(SkillGarbageReduction(10, 25.0f), 12u);
}

TEST(SkillEffectRulesTest, StatusSkillsChangeTheRightSides) {
    const StatusSkillPlan mixed = PlanStatusSkill(34, 10, 20, 0.0f);
    ASSERT_EQ(mixed.changes.size(), 2u);
    EXPECT_EQ(mixed.changes[0].stat, SkillStat::kAttackUp);
    EXPECT_FALSE(mixed.changes[0].onOthers);
    EXPECT_EQ(mixed.changes[0].amount, 10);
    EXPECT_EQ(mixed.changes[1].stat, SkillStat::kDefenceDown);
    EXPECT_TRUE(mixed.changes[1].onOthers);
    EXPECT_EQ(mixed.changes[1].amount, 20);

    EXPECT_EQ(PlanStatusSkill(22, 100, 0, 0.0f).heal, 100);
    EXPECT_EQ(PlanStatusSkill(23, 100, 0, 20.0f).heal, 120);
    EXPECT_TRUE(PlanStatusSkill(31, 5, 0, 0.0f).clearLowered);
    EXPECT_EQ(PlanStatusSkill(36, 5, 0, 0.0f).changes.size(), 3u);
    EXPECT_TRUE(PlanStatusSkill(21, 5, 5, 0.0f).changes.empty());
}

}  // namespace
