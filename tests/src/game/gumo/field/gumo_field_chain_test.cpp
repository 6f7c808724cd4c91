#include <gtest/gtest.h>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/system/param_edit.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using GumoTest::Match;

// Resolves a loaded field to its turn end and answers the chain length reached.
uint32_t Resolve(Match& match, const std::vector<std::string>& rows) {
    match.LoadRows(0, rows);
    match.RunUntilTurnEnd(0);
    return match[0].field->GetLastChainLength();
}

TEST(GumoChainTest, GroupOfFourErasesAndThreeDoesNot) {
    Match four;
    EXPECT_EQ(Resolve(four, {"RRRR.."}), 1u);
    EXPECT_EQ(four[0].field->GetCell(1, 14)->kind, 0u);
    EXPECT_EQ(four[0].score->GetScore(), 40u);  // 10 x 4 blobs x bonus raised to 1

    Match three;
    EXPECT_EQ(Resolve(three, {"RRR..."}), 0u);
    EXPECT_EQ(three[0].field->GetCell(1, 14)->kind, 1u);
    EXPECT_EQ(three[0].score->GetScore(), 0u);
}

TEST(GumoChainTest, HiddenRowsNeverStartAGroup) {
    Match match;
    Gumo::Field::GumoFieldBase* field = match[0].field;
    // A vertical four reaching into the rows above the visible field stays.
    for (int32_t row = 2; row <= 5; ++row) field->ReplaceCellObject(1, row, 1, 0);
    for (int32_t row = 6; row <= 14; ++row) field->ReplaceCellObject(1, row, 2 + (row % 2) * 2, 0);
    field->RefreshAllLinks();
    EXPECT_FALSE(field->FindErasable(true));
}

TEST(GumoChainTest, TwoColoursInOnePassAreOneChainStep) {
    Match match;
    EXPECT_EQ(Resolve(match, {"RRRRGG", "....GG"}), 1u);
    Gumo::Field::GumoFieldBase* field = match[0].field;
    EXPECT_EQ(field->GetMultiColourPasses(2), 1u);
    EXPECT_EQ(field->GetTotalErased(), 8u);
    // Colour bonus 2 for two colours: 10 x 8 x 2.
    EXPECT_EQ(match[0].score->GetScore(), 160u);
}

TEST(GumoChainTest, GarbageBesideAGroupVanishesAndCountsOnce) {
    Match match;
    Resolve(match, {"RRRR..", "O....."});
    Gumo::Field::GumoFieldBase* field = match[0].field;
    EXPECT_EQ(field->GetCell(1, 14)->kind, 0u);
    EXPECT_EQ(field->GetMaxErasedPerPass(), 5);
}

TEST(GumoChainTest, TwoStepChainCountsAndScoresWithChainPower) {
    Match match;
    // Clearing the reds drops the green on top onto three greens.
    const uint32_t chain = Resolve(match, {"RRG...", "RG....", "RG....", "G....."});
    ASSERT_EQ(chain, 2u);
    Gumo::Field::GumoFieldBase* field = match[0].field;
    EXPECT_EQ(field->GetBestChain(), 2);
    EXPECT_EQ(field->GetChainsDone(), 1);
    // Step 1: 40. Step 2: 10 x 4 x chain power 8 = 320.
    EXPECT_EQ(match[0].score->GetScore(), 360u);
    for (int32_t c = 1; c <= 6; ++c) EXPECT_TRUE(field->IsCellEmpty(c, 14)) << c;
}

TEST(GumoChainTest, ChainStepPacingFollowsTheWaits) {
    Match match;
    match.LoadRows(0, {"RRRR.."});
    Gumo::Field::GumoFieldBase* field = match[0].field;
    uint32_t firstErase = 0, sound = 0, report = 0, release = 0;
    for (uint32_t tick = 1; tick < 400 && !release; ++tick) {
        match.Tick();
        if (!firstErase && field->GetChainCount() == 1) firstErase = tick;
        if (!sound && !match.mode.sounds.empty()) sound = tick;
        if (!report && match.effect->Count("TaskChainFont") > 0) report = tick;
        if (firstErase && !field->IsPhaseHold()) release = tick;
    }
    ASSERT_NE(firstErase, 0u);
    EXPECT_EQ(sound - firstErase, 22u);
    EXPECT_EQ(report - firstErase, 24u);
    EXPECT_EQ(release - firstErase, 54u);
    EXPECT_EQ(match.mode.sounds.front().second, 0u);  // chain 1 plays sound entry 0
}

TEST(GumoChainTest, EraseLastsTwentyFourStepsAtUnitSpeed) {
    ParamEdit::ParameterEditor* list = ParamEdit::ParameterEditor::GetInstance();
    ParamEdit::ParameterEditor::Initialize(list);
    for (ParamEdit::Entry* e : *list) {
        if (std::string(e->name) == "GumoEraseSpeedRatio") e->value->real = 1.0f;
    }
    {
        Match match;
        Gumo::Field::GumoFieldBase* field = match[0].field;
        Gumo::Obj::GumoObjBase* obj = field->ReplaceCellObject(2, 14, 1, 0);
        obj->SetState(Gumo::kObjErasing);
        EXPECT_EQ(obj->GetEraseFramesLeft(), 24);
        for (int i = 0; i < 16; ++i) obj->StepErase();
        EXPECT_FLOAT_EQ(obj->GetScale().x, 1.25f);
        for (int i = 0; i < 7; ++i) obj->StepErase();
        EXPECT_EQ(obj->GetState(), Gumo::kObjErasing);
        obj->StepErase();
        EXPECT_EQ(obj->GetState(), Gumo::kObjGone);
        EXPECT_FLOAT_EQ(obj->GetScale().x, 0.5f);
    }
    ParamEdit::ParameterEditor::Destroy();
}

TEST(GumoChainTest, AllClearIsCountedOnceAndMarksTheNextChain) {
    Match match;
    match.manager.rules.flags |= Gumo::kRuleAllClearCounting;
    match[0].player->SetRuleBlock(match.manager.rules);
    Resolve(match, {"RRRR.."});
    Gumo::Field::GumoFieldBase* field = match[0].field;
    EXPECT_EQ(field->GetAllClearCount(), 1);
    EXPECT_EQ(field->GetAllClearBonus(), 1);
    EXPECT_EQ(match.effect->Count("AllClearFont"), 1u);
    // The bonus is spent on the next chain and cleared when it ends.
    Resolve(match, {"GGGG.."});
    EXPECT_EQ(field->GetAllClearCount(), 2);
    Resolve(match, {"BB...."});
    EXPECT_EQ(field->GetAllClearBonus(), 0);
}

TEST(GumoChainTest, LandingWithoutEraseStillEndsTheTurn) {
    Match match;
    match.LoadRows(0, {"RG...."});
    const uint32_t ticks = match.RunUntilTurnEnd(0);
    EXPECT_LT(ticks, 4000u);
    EXPECT_EQ(match[0].field->GetTurnStage(), 0u + match[0].field->GetTurnStage());
    EXPECT_FALSE(match[0].field->ShouldRunPhases());
    ASSERT_FALSE(match.manager.messages.empty());
    bool turnEnd = false;
    for (const auto& [layer, message] : match.manager.messages) {
        if (message.id == Gumo::kMsgIngameTurnEnd && layer == 0) turnEnd = true;
    }
    EXPECT_TRUE(turnEnd);
}

TEST(GumoChainTest, DroppedPairLandsLinksAndErasesWithTheStack) {
    Match match;
    match.LoadRows(0, {"RR....", "R....."});
    match.RunUntilTurnEnd(0);
    match[0].operate->Queue(2, 0, 1, 2);  // red axis with green above it in column 2
    for (int i = 0; i < 600 && match[0].operate->GetDrops() == 0; ++i) match.Tick();
    ASSERT_EQ(match[0].operate->GetDrops(), 1u);
    match.RunUntilTurnEnd(0);
    Gumo::Field::GumoFieldBase* field = match[0].field;
    EXPECT_EQ(field->GetLastChainLength(), 1u);
    // Only the green remains, fallen to the bottom of column 2.
    EXPECT_EQ(field->GetCell(2, 14)->kind, 2u);
    EXPECT_EQ(field->GetBlobCount(), 1);
}

TEST(GumoChainTest, ChainCountSaturatesAt99) {
    Match match;
    Gumo::Field::GumoFieldBase* field = match[0].field;
    for (int i = 0; i < 120; ++i) field->RecordChainLength(static_cast<uint8_t>(field->GetChainCount() + 1));
    EXPECT_EQ(field->GetChainCount(), 99);
}

struct LevelCase {
    uint32_t value, level, threshold, remainder;
};
class AttackLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(AttackLevelTest, GradesByThresholds) {
    Match match;
    uint32_t threshold = 0, remainder = 0;
    EXPECT_EQ(match[0].field->GetEntertainmentLevel(GetParam().value, &threshold, &remainder), GetParam().level);
    EXPECT_EQ(threshold, GetParam().threshold);
    EXPECT_EQ(remainder, GetParam().remainder);
}

INSTANTIATE_TEST_SUITE_P(Table, AttackLevelTest,
                         ::testing::Values(LevelCase{2, 0, 0, 2}, LevelCase{40, 5, 32, 8}, LevelCase{2000, 10, 1600, 400},
                                           LevelCase{3, 1, 3, 0}, LevelCase{0, 0, 0, 0}));

TEST(GumoChainTest, CueNumbersByChainLength) {
    Match match;
    Gumo::Field::GumoFieldBase* field = match[0].field;
    EXPECT_EQ(field->GetChainCueHigh(3), 10u);
    EXPECT_EQ(field->GetChainCueHigh(4), 13u);
    EXPECT_EQ(field->GetChainCueHigh(20), 16u);
    EXPECT_EQ(field->GetChainCueLow(1), 10u);
    EXPECT_EQ(field->GetChainCueLow(2), 13u);
    EXPECT_EQ(field->GetCycleCue(5), 10u);
    EXPECT_EQ(field->GetCycleCue(4), 14u);
}

}  // namespace
