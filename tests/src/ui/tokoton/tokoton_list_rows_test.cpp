#include "src/ui/tokoton/tokoton_list_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/game/rules/game_kind.h"
#include "src/ui/tokoton/tokoton_item_values.h"
#include "src/ui/tokoton/ui_tokoton_list.h"

namespace app::ui::tokoton {
namespace {

uint32_t g_startValue = 0;  // the value StepCounters::Reset reads, set by each case
uint32_t StartValue(int32_t, uint32_t, uint32_t) { return g_startValue; }

TEST(TokotonListRows, NormalEndlessShowsItsRowsWithTheBonusesAsAddRows) {
    const std::span<const ListRow> rows = OnePlayerRows(Gumo::kKindNormal);
    const uint32_t items[] = {kItemLevel, kItemBlobTime, kItemErased, kItemAllClears, kItemBestChain,
                              kItemScore, kItemTotalScore, kItemBestScore, kItemAllClearBonus, kItemChainBonus};
    ASSERT_EQ(rows.size(), std::size(items));
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].item, items[i]) << i;
        EXPECT_EQ(rows[i].addRow, items[i] == kItemAllClearBonus || items[i] == kItemChainBonus) << i;
    }
    EXPECT_STREQ(GetListLayerName(Gumo::kKindLineRace), "lay_40");
    EXPECT_STREQ(GetListLayerName(Gumo::kKindSkillBattle), "DUMMY");
    EXPECT_STREQ(ItemLabelKey(kItemLines), "klot_lines");
    EXPECT_TRUE(IsSafeItem(kItemBlobTime));
    EXPECT_FALSE(IsSafeItem(kItemScore));
}

// A story stage played in an endless kind has its own header, but in the marathon and the
// kinds the list does not know.
TEST(TokotonListRows, HeadersOutsideAndInsideStoryStages) {
    struct Case {
        int32_t kind;
        const char* outside;
        const char* inside;
    };
    const Case cases[] = {
        {Gumo::kKindFever, "menu_endless_fever", "ingame_tokoton_adv_fever"},
        {Gumo::kKindSmall, "menu_endless_small", "ingame_tokoton_adv_small"},
        {Gumo::kKindNormal, "menu_endless_blob", "ingame_tokoton_adv_blob"},
        {Gumo::kKindMarathon, "menu_endless_marathon", "menu_endless_marathon"},
        {Gumo::kKindLineRace, "menu_endless_line", "ingame_tokoton_adv_line"},
        {Gumo::kKindTimeAttack, "menu_endless_ultra", "ingame_tokoton_adv_ultra"},
        {Gumo::kKindSkillBattle, "menu_endless_blob", "menu_endless_blob"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(HeaderTextKey(c.kind, false), c.outside) << c.kind;
        EXPECT_STREQ(HeaderTextKey(c.kind, true), c.inside) << c.kind;
    }
}

// A story stage played in an endless kind shows what the stage counts and its goal row, on a
// layer of its own; the marathon keeps its rows and layer, and no story row pulses.
TEST(TokotonListRows, StoryStageRowsAndLayersByKind) {
    struct Case {
        int32_t kind;
        const char* layer;
        std::vector<uint32_t> items;
    };
    const Case cases[] = {
        {Gumo::kKindFever, "lay_ADV_tokofever", {kItemLevel, kItemScore, kItemTotalScore, kItemBestScore, kItemGoalTotalScore}},
        {Gumo::kKindSmall, "lay_ADV_chibigumo", {kItemLevelShort, kItemBlobTime, kItemBestLevel, kItemGoalLevels}},
        {Gumo::kKindNormal, "lay_ADV_tokogumo", {kItemLevel, kItemScore, kItemTotalScore, kItemBestScore, kItemGoalLevels}},
        {Gumo::kKindMarathon, "lay_marathon",
         {kItemLines, kItemFourBlockLevel, kItemFourBlockTime, kItemFourBlockScoreBig, kItemHighScore}},
        {Gumo::kKindLineRace, "lay_ADV_40",
         {kItemLines, kItemFourBlockScore, kItemFourBlockTimeSmall, kItemBestTime, kItemGoalTime}},
        {Gumo::kKindTimeAttack, "lay_ADV_ultra",
         {kItemLines, kItemFourBlockTime, kItemFourBlockScoreBig, kItemHighScore, kItemGoalScore}},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(GetListLayerName(c.kind, true), c.layer) << c.kind;
        const std::span<const ListRow> rows = OnePlayerRows(c.kind, true);
        ASSERT_EQ(rows.size(), c.items.size()) << c.kind;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].item, c.items[i]) << c.kind << " row " << i;
            EXPECT_FALSE(rows[i].addRow) << c.kind;
            const bool goal = rows[i].item >= kItemGoalLevels;
            EXPECT_EQ(rows[i].number == nullptr, goal) << "only a goal row has no number: " << c.kind;
            if (goal) {
                EXPECT_STREQ(rows[i].label, "list_ADV") << c.kind;
            }
            if (c.kind != Gumo::kKindMarathon) {
                EXPECT_EQ(rows[i].step, 0u) << c.kind;
            }
        }
        EXPECT_STREQ(GetListLayerName(c.kind, false), GetListLayerName(c.kind)) << c.kind;
    }
}

// Each goal row's text shows its number through the variable its key names.
TEST(TokotonListRows, GoalTextsAndRecordRows) {
    struct Case {
        uint32_t item;
        const char* key;
        const char* variable;
    };
    const Case cases[] = {
        {kItemGoalLevels, "ADV_INGAME_NORMA_LEVEL", "ingame_NORMA_LEVEL"},
        {kItemGoalTotalScore, "ADV_INGAME_NORMA_SCORE", "ingame_NORMA_SCORE"},
        {kItemGoalScore, "ADV_INGAME_NORMA_SCORE", "ingame_NORMA_SCORE"},
        {kItemGoalTime, "ADV_INGAME_NORMA_TIME", "ingame_NORMA_TIME"},
    };
    for (const Case& c : cases) {
        const GoalText goal = GetGoalText(c.item);
        EXPECT_STREQ(goal.key, c.key) << c.item;
        EXPECT_STREQ(goal.variable, c.variable) << c.item;
    }
    EXPECT_EQ(GetGoalText(kItemScore).key, nullptr);
    for (const uint32_t item : {kItemBestScore, kItemHighScore, kItemBestTime}) EXPECT_TRUE(IsRecordItem(item)) << item;
    for (const uint32_t item : {kItemBestLevel, kItemScore, kItemGoalScore}) EXPECT_FALSE(IsRecordItem(item)) << item;
}

// The four-player list shows two rows in the four-block kinds and the ranks alone in the blob
// kinds, each kind on its own layer.
TEST(TokotonListRows, FourPlayerRowsAndLayersByKind) {
    struct Case {
        int32_t kind;
        const char* layer;
        std::vector<uint32_t> items;
        std::vector<std::string> prefixes;
    };
    const Case cases[] = {
        {Gumo::kKindFever, "lay_tokofeve", {}, {}},
        {Gumo::kKindNormal, "lay_tokogumo", {}, {}},
        {Gumo::kKindSmall, "lay_tokogumo", {}, {}},
        {Gumo::kKindMarathon, "lay_marathon", {kItemLines, kItemFourBlockTimeSmall}, {"marathon_line_", "marathon_time_"}},
        {Gumo::kKindLineRace, "lay_40line", {kItemLines, kItemFourBlockTimeSmall}, {"40line_line_", "40line_time_"}},
        {Gumo::kKindTimeAttack, "lay_ultra", {kItemLines, kItemFourBlockScore}, {"ultra_line_", "ultra_score_"}},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(GetFourPlayerListLayerName(c.kind), c.layer) << c.kind;
        const std::span<const FourPlayerRow> rows = FourPlayerRows(c.kind);
        ASSERT_EQ(rows.size(), c.items.size()) << c.kind;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].item, c.items[i]) << c.kind;
            EXPECT_EQ(rows[i].prefix, c.prefixes[i]) << c.kind;
            EXPECT_NE(rows[i].labelKey, nullptr) << c.kind;
        }
    }
}

TEST(TokotonStepCounters, CountUpRowsPulseAtEachNewStep) {
    StepCounters counters;
    g_startValue = 0;
    const std::span<const ListRow> rows = OnePlayerRows(Gumo::kKindNormal);
    counters.Reset(Gumo::kKindNormal, rows, &StartValue, 0);
    EXPECT_FALSE(counters.UpdateStep(Gumo::kKindNormal, rows, kItemLevel, 4));
    EXPECT_TRUE(counters.UpdateStep(Gumo::kKindNormal, rows, kItemLevel, 5));
    EXPECT_FALSE(counters.UpdateStep(Gumo::kKindNormal, rows, kItemLevel, 9));
    EXPECT_TRUE(counters.UpdateStep(Gumo::kKindNormal, rows, kItemScore, 2500));
    EXPECT_FALSE(counters.UpdateStep(Gumo::kKindNormal, rows, kItemBestScore, 99999)) << "step 0: no pulse";
    EXPECT_FALSE(counters.UpdateStep(Gumo::kKindNormal, rows, 27, 99)) << "items above 26";
}

TEST(TokotonStepCounters, FortyLinesPulseAtThirtyTwentyTenAndZeroMissing) {
    StepCounters counters;
    const std::span<const ListRow> rows = OnePlayerRows(Gumo::kKindLineRace);
    counters.Reset(Gumo::kKindLineRace, rows, &StartValue, 0);
    EXPECT_EQ(counters.Get(kItemLines), 4u);
    uint32_t pulses = 0;
    std::string at;
    for (int32_t missing = 40; missing >= 0; --missing) {
        if (counters.UpdateStep(Gumo::kKindLineRace, rows, kItemLines, static_cast<uint32_t>(missing))) {
            ++pulses;
            at += std::to_string(missing) + " ";
        }
    }
    EXPECT_EQ(pulses, 4u);
    EXPECT_EQ(at, "30 20 10 0 ");
}

TEST(TokotonStepCounters, UltraTimeStartsWithoutAPulse) {
    StepCounters counters;
    const std::span<const ListRow> rows = OnePlayerRows(Gumo::kKindTimeAttack);
    g_startValue = 180 * 60;
    counters.Reset(Gumo::kKindTimeAttack, rows, &StartValue, 0);
    EXPECT_FALSE(counters.UpdateStep(Gumo::kKindTimeAttack, rows, kItemFourBlockTime, 180 * 60));
    EXPECT_FALSE(counters.UpdateStep(Gumo::kKindTimeAttack, rows, kItemFourBlockTime, 180 * 60 - 1));
    EXPECT_TRUE(counters.UpdateStep(Gumo::kKindTimeAttack, rows, kItemFourBlockTime, 160 * 60));
}

TEST(TokotonItemValues, CountDownsAndGains) {
    EXPECT_EQ(CountDownFrames(180, 0), 10800u);
    EXPECT_EQ(CountDownFrames(180, 20000), 0u);
    EXPECT_EQ(LinesMissing(40, 40), 0u);
    EXPECT_EQ(LinesMissing(40, 41), 0u);
    EXPECT_EQ(LinesMissing(40, 12), 28u);
    EXPECT_EQ(FormatAddedTime(AddedFeverSeconds(180)), "+3.0");
    EXPECT_EQ(FormatAddedTime(AddedFeverSeconds(130)), "+2.1");
    EXPECT_EQ(DangerThresholdFrames(), 600u);
    EXPECT_TRUE(HasTimerSound(Gumo::kKindTimeAttack));
    EXPECT_FALSE(HasTimerSound(Gumo::kKindFever));
}

TEST(TokotonItemValues, NoMatchGivesNoValue) {
    std::string text = "kept";
    EXPECT_EQ(GetItemValue(Gumo::kKindNormal, kItemScore, 0, nullptr), kNoValue);
    EXPECT_FALSE(FormatItemValue(&text, Gumo::kKindNormal, kItemScore, 0));
    EXPECT_FALSE(FormatItemValue(nullptr, Gumo::kKindNormal, kItemScore, 0));
    EXPECT_TRUE(AreAllPlayersDone(2)) << "no match";
    EXPECT_FALSE(IsDangerTime(Gumo::kKindSmall));
}

TEST(TokotonBonusCount, ShowsTwoThirdsAfterASecondAndTheWholeAfterOneAndAHalf) {
    EXPECT_EQ(UITokotonList1P::ShownBonus(30000, 0.0f), 0u);
    EXPECT_NEAR(static_cast<double>(UITokotonList1P::ShownBonus(30000, 1.0f)), 20000.0, 1.0);
    EXPECT_EQ(UITokotonList1P::ShownBonus(30000, 1.5f), 30000u);
    EXPECT_EQ(UITokotonList1P::ShownBonus(30000, 4.0f), 30000u);
}

}  // namespace
}  // namespace app::ui::tokoton
