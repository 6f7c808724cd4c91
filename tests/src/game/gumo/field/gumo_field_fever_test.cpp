#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/blob_rules/fever_gauge.h"
#include "src/game/gumo/field/gumo_field_fever.h"
#include "src/game/blob_rules/field/gumo_field_ice.h"
#include "src/game/gumo/field/gumo_field_rush.h"
#include "src/game/gumo/obj/gumo_item.h"
#include "src/game/blob_rules/obj/ice_gumo.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/player/gumo_fever_player.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using GumoTest::Match;
using Kind = GumoTest::Match::FieldKind;

Gumo::Field::FeverField* Fever(Match& match, uint32_t seat = 0) {
    return static_cast<Gumo::Field::FeverField*>(match[seat].field);
}
Gumo::Player::FeverPlayer* FeverPlayer(Match& match, uint32_t seat = 0) {
    return static_cast<Gumo::Player::FeverPlayer*>(match[seat].player);
}

// --- Fever -------------------------------------------------------------------------------

struct LengthCase {
    int32_t length;
    uint8_t chain;
    int32_t next;
};
class FeverLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(FeverLengthTest, AFeverChainSetsTheLengthOfTheNext) {
    const LengthCase& c = GetParam();
    Match match(1, 6, 12, Kind::kFever);
    Gumo::Field::FeverField* field = Fever(match);
    FeverPlayer(match)->SetInFever(true);
    field->SetChainLengths(c.length);
    field->SetChainCount(c.chain);
    field->OnChainEnd();
    field->PhaseAllClearCheck();
    EXPECT_EQ(field->GetLength(), c.next);
    EXPECT_EQ(field->GetNextLength(), c.next);
    EXPECT_EQ(field->GetFeverChains(), 1u);
}
INSTANTIATE_TEST_SUITE_P(Table, FeverLengthTest,
                         ::testing::Values(LengthCase{5, 7, 8}, LengthCase{5, 2, 3}, LengthCase{8, 2, 6},
                                           LengthCase{15, 15, 15}, LengthCase{14, 20, 15}, LengthCase{3, 1, 3}));

TEST(FeverFieldTest, AnAllClearMakesTheNextFeverChainThreeLonger) {
    Match match(1, 6, 12, Kind::kFever);
    Gumo::Field::FeverField* field = Fever(match);
    FeverPlayer(match)->SetInFever(true);
    field->SetChainLengths(5);
    match.LoadRows(0, {"RRRR.."});
    match.RunUntilTurnEnd(0);
    EXPECT_EQ(field->GetAllClearCount(), 1u);
    EXPECT_EQ(field->GetLength(), 4);  // 1 step + 3, not shorter than 5 - 2
    ASSERT_FALSE(match.mode.delayedVoices.empty());
    EXPECT_EQ(match.mode.delayedVoices.front(), (std::pair<uint32_t, uint32_t>{19, 20}));
}

TEST(FeverFieldTest, TheFeverTableIsScaledByTheHandicap) {
    Match match(1, 6, 12, Kind::kFever, 0);
    for (int i = 0; i < 24; ++i) match.mode.feverTable[i] = static_cast<uint16_t>(10 + i);
    Gumo::Player::FeverPlayer* player = FeverPlayer(match);
    player->SetupFromMode();
    player->SetHandicap(150);
    EXPECT_EQ(player->GetFeverChainPower(0), 10u * 32u * 150u / 100u);
    player->SetInFever(true);
    EXPECT_EQ(player->GetChainPower(3), 13u * 32u * 150u / 100u);
    player->SetInFever(false);
    EXPECT_NE(player->GetChainPower(3), player->GetFeverChainPower(3));
}

TEST(FeverFieldTest, OutsideTheFeverKindTheFeverTableTakesTheGivenHandicap) {
    Match match(1, 6, 12, Kind::kFever, 1);
    for (int i = 0; i < 24; ++i) match.mode.feverTable[i] = 10;
    match.mode.feverPercent = 50;
    Gumo::Player::FeverPlayer* player = FeverPlayer(match);
    player->SetupFromMode();
    const uint32_t plain = player->GetChainPower(0);
    player->SetHandicap(150);
    EXPECT_EQ(player->GetChainPower(0), plain);  // the versus kind keeps 100 % for the base
    EXPECT_EQ(player->GetFeverChainPower(0), 480u);
}

TEST(FeverFieldTest, AFeverPlayerIsNeverInDangerWhileInFever) {
    Match match(1, 6, 12, Kind::kFever);
    match.LoadRows(0, {"RGBYRG", "GBYRGB", "BYRGBY", "YRGBYR", "RGBYRG", "GBYRGB", "BYRGBY", "YRGBYR",
                       "RGBYRG", "GBYRGB"});
    Gumo::Player::FeverPlayer* player = FeverPlayer(match);
    match[0].gauge->AddDirect(1, 40);
    EXPECT_TRUE(player->UpdateFillDanger());
    player->SetInFever(true);
    EXPECT_FALSE(player->UpdateFillDanger());
    EXPECT_EQ(player->GetDanger(), 0u);
    EXPECT_EQ(player->GetOjamaState(), 1u);
}

TEST(FeverFieldTest, TheEndOfFeverRestoresTheFieldBelowTheTopRow) {
    Match match(1, 6, 12, Kind::kFever, 0);
    Gumo::Field::FeverField* field = Fever(match);
    match.LoadRows(0, {"OO..RG", "OO..GB"});
    field->MergeOjamaBlocks();
    const int32_t bottom = static_cast<int32_t>(field->GetRowCount()) - 2;
    ASSERT_EQ(field->GetCell(1, bottom)->kind, Gumo::kKindBigBlock);
    field->ReplaceCellObject(3, 0, 1, Gumo::kObjIdle);  // the highest hidden row
    field->ReplaceCellObject(4, 1, 2, Gumo::kObjIdle);
    field->StartRush();
    EXPECT_TRUE(FeverPlayer(match)->IsInFever());
    EXPECT_TRUE(field->IsRushActive());
    EXPECT_TRUE(field->IsFieldEmpty());
    EXPECT_EQ(field->GetSavedKind(1, bottom), Gumo::kKindOjama);
    EXPECT_EQ(match[0].player->GetCurrentGaugeIndex(), 1u);
    field->EndRush();
    EXPECT_FALSE(FeverPlayer(match)->IsInFever());
    EXPECT_EQ(match[0].player->GetCurrentGaugeIndex(), 0u);
    EXPECT_EQ(field->GetCell(5, bottom)->kind, 1u);
    EXPECT_EQ(field->GetCell(6, bottom - 1)->kind, 3u);
    EXPECT_EQ(field->GetCell(4, 1)->kind, 2u);
    EXPECT_EQ(field->GetCell(3, 0)->kind, 0u);
    // The garbage square merges into a big block again.
    EXPECT_EQ(field->GetCell(1, bottom)->kind, Gumo::kKindBigBlock);
    EXPECT_EQ(field->GetCell(2, bottom - 1)->kind, Gumo::kKindBigBlock);
}

TEST(FeverFieldTest, AFullGaugeTurnsTheFieldIntoFeverAtTheTurnEndAndTimeTurnsItBack) {
    Match match(1, 6, 12, Kind::kFever, 0);
    Gumo::Field::FeverField* field = Fever(match);
    Gumo::Player::FeverPlayer* player = FeverPlayer(match);
    match[0].fever->SetLevels(7);  // the seat's settings start it full
    match.LoadRows(0, {"RG...."});
    match.RunUntilTurnEnd(0);
    EXPECT_TRUE(player->IsInFever());
    EXPECT_TRUE(match[0].fever->IsRunning());
    EXPECT_EQ(field->GetUserValue(), 2u);
    EXPECT_FLOAT_EQ(field->GetNormalSpeed(), 1.31f);
    EXPECT_EQ(field->GetNextLength(), 0);  // the first fever chain was asked for
    // With the time spent the next turn end turns the field back.
    match[0].fever->SpendTime(100000);
    field->EndTurn(false);
    field->SetPhase(10);
    match.RunUntilTurnEnd(0);
    bool hidden = false;
    for (const auto& m : match.manager.messages) hidden = hidden || m.second.id == Gumo::kMsgIngameSetVisibleScore;
    EXPECT_TRUE(hidden);
    // The content came back; the endless kind starts full again, so fever began anew and
    // put the content aside once more.
    const int32_t bottom = static_cast<int32_t>(field->GetRowCount()) - 2;
    EXPECT_EQ(field->GetSavedKind(1, bottom), 1u);
    EXPECT_EQ(field->GetSavedKind(2, bottom), 2u);
    EXPECT_TRUE(player->IsInFever());
}

// In a versus match offsets fill the gauge's points during a turn while its second count
// stays behind; the turn end waits for it once and then turns the field into fever. It once
// waited for good, and the seat never played or lost again.
TEST(FeverFieldTest, AGaugeFilledByOffsetsTurnsTheFieldIntoFeverAtTheTurnEnd) {
    Match match(1, 6, 12, Kind::kFever, Gumo::kKindFever);
    GetGameState()->playContext = Gumo::kContextLocalVersus;
    Gumo::FeverGauge* gauge = match[0].fever;
    gauge->SetLevels(0);
    for (int i = 0; i < 7; ++i) gauge->AddPoints();
    ASSERT_EQ(gauge->GetPoints(), gauge->GetMaxPoints());
    ASSERT_LT(gauge->GetSavedPoints(), gauge->GetMaxPoints());
    match.LoadRows(0, {"RG...."});
    match.RunUntilTurnEnd(0);
    EXPECT_TRUE(FeverPlayer(match)->IsInFever());
    EXPECT_TRUE(gauge->IsRunning());
}

TEST(FeverFieldTest, BeingOffsetAddsBonusTimeWhenTheOffsetHasLanded) {
    Match match(2, 6, 12, Kind::kFever, 0);
    Gumo::Player::FeverPlayer* player = FeverPlayer(match, 1);
    match[0].fever->SetFeverActive(false);
    match[1].fever->SpendTime(600);
    const uint32_t before = match[1].fever->GetFeverTime();
    match[0].player->SetFrameCount(100);
    match[1].player->SetFrameCount(50);
    player->OnOffsetBy(match[0].player);
    EXPECT_EQ(match[1].fever->GetFeverTime(), before);
    ASSERT_EQ(match.mode.bonusTimeShown.size(), 1u);
    EXPECT_EQ(match.mode.bonusTimeShown[0], (std::pair<uint32_t, uint32_t>{0, 1}));
    match[1].player->SetFrameCount(131);
    match[1].field->RunWorkTask(0);
    EXPECT_EQ(match[1].fever->GetFeverTime(), before);
    match[1].player->SetFrameCount(132);
    match[1].field->RunWorkTask(0);
    EXPECT_EQ(match[1].fever->GetFeverTime(), before + 60);
    // Not from itself, and not while in fever.
    player->OnOffsetBy(player);
    player->SetInFever(true);
    player->OnOffsetBy(match[0].player);
    EXPECT_EQ(match.mode.bonusTimeShown.size(), 1u);
}

TEST(FeverFieldTest, FeverChainsReportTheirOwnTutorialEvents) {
    Match match(1, 6, 12, Kind::kFever);
    Gumo::Field::FeverField* field = Fever(match);
    match.manager.tutorialEvents.clear();
    field->NotifyChainStartTutorial();
    FeverPlayer(match)->SetInFever(true);
    field->NotifyChainStartTutorial();
    field->NotifyChainEndTutorial();
    EXPECT_EQ(match.manager.tutorialEvents, (std::vector<uint32_t>{5, 9, 10}));
}

TEST(FeverFieldTest, ColumnFourLosesToo) {
    Match match(1, 6, 12, Kind::kFever);
    EXPECT_TRUE(match[0].field->IsDeathColumn(3));
    EXPECT_TRUE(match[0].field->IsDeathColumn(4));
    Match plain;  // the normal rules have no second losing column
    EXPECT_FALSE(plain[0].field->IsDeathColumn(4));
}

// --- Rush --------------------------------------------------------------------------------

TEST(RushFieldTest, TheFivePatternsComeInADrawnOrderAndRepeat) {
    Match match(1, 6, 12, Kind::kRush);
    auto* field = static_cast<Gumo::Field::RushField*>(match[0].field);
    std::vector<uint8_t> order;
    for (uint32_t i = 0; i < 5; ++i) order.push_back(field->GetPatternOrder(i));
    std::vector<uint8_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<uint8_t>{0, 1, 2, 3, 4}));
    std::vector<uint8_t> seen;
    for (int i = 0; i < 10; ++i) {
        seen.push_back(field->GetCurrentPattern());
        field->NextRushPattern();
    }
    EXPECT_EQ(std::vector<uint8_t>(seen.begin(), seen.begin() + 5), order);
    EXPECT_EQ(std::vector<uint8_t>(seen.begin() + 5, seen.end()), order);
    // The same random state draws the same order.
    Match again(1, 6, 12, Kind::kRush);
    auto* other = static_cast<Gumo::Field::RushField*>(again[0].field);
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(other->GetPatternOrder(i), order[i]);
}

TEST(RushFieldTest, TheFieldTurnsOverInTwoHalvesOfFifteenFrames) {
    Match match(1, 6, 12, Kind::kRush);
    auto* field = static_cast<Gumo::Field::RushField*>(match[0].field);
    Gumo::Player::GumoPlayerBase* player = match[0].player;
    auto angle = [&] { return field->GetAnimationWords()[1]; };
    player->SetFrameCount(100);
    field->UpdateRush();
    EXPECT_EQ(field->GetRushStage(), 1u);
    player->SetFrameCount(114);
    field->UpdateRush();
    EXPECT_EQ(angle(), 14u * 1092u);
    EXPECT_FALSE(field->IsRushWaitDone());
    player->SetFrameCount(115);
    field->SetPhase(12);
    EXPECT_TRUE(field->IsRushWaitDone());
    field->UpdateRush();
    EXPECT_EQ(field->GetRushStage(), 2u);
    EXPECT_TRUE(field->IsRushActive());
    EXPECT_EQ(angle(), 49152u);
    EXPECT_EQ(player->GetCurrentGaugeIndex(), 1u);
    player->SetFrameCount(129);
    field->UpdateRush();
    EXPECT_EQ(angle(), 14u * 1092u + 49152u);
    EXPECT_TRUE(field->IsVisible());
    player->SetFrameCount(130);
    field->UpdateRush();
    EXPECT_EQ(angle(), 0u);
    EXPECT_EQ(field->GetRushStage(), 3u);
    EXPECT_FLOAT_EQ(field->GetPhaseTimer(), 12.0f);
    ASSERT_FALSE(match.mode.voices.empty());
    EXPECT_EQ(match.mode.voices.front().second, 13u);
}

TEST(RushFieldTest, TheOpeningVoiceIsHeardOnce) {
    Match match(1, 6, 12, Kind::kRush);
    auto* field = static_cast<Gumo::Field::RushField*>(match[0].field);
    field->RushStageOpen();
    field->RushStageOpen();
    EXPECT_EQ(std::count_if(match.mode.voices.begin(), match.mode.voices.end(),
                            [](const auto& v) { return v.second == 13; }),
              1);
}

TEST(RushFieldTest, TurningBackMergesTheBonusGauge) {
    Match match(1, 6, 12, Kind::kRush);
    auto* field = static_cast<Gumo::Field::RushField*>(match[0].field);
    field->StartRush();
    match[0].gauge2->AddDirect(1, 9);
    field->EndRush();
    EXPECT_FALSE(field->IsRushActive());
    EXPECT_EQ(match[0].player->GetCurrentGaugeIndex(), 0u);
    EXPECT_EQ(match[0].gauge->GetSourceDue(1), 9u);
    EXPECT_EQ(match[0].gauge2->GetTotal(), 0u);
}

TEST(RushFieldTest, TheBoostOfAPatternLastsHalfAsLongAtDoubleSpeed) {
    Match match(1, 6, 12, Kind::kRush);
    match.manager.speed = 2.0f;
    auto* field = static_cast<Gumo::Field::RushField*>(match[0].field);
    field->NextRushPattern();
    for (int frame = 0; frame < 3; ++frame) field->UpdateRushTimer();
    EXPECT_GT(field->GetBoostTime(), 0.0f);
    field->UpdateRushTimer();
    EXPECT_LE(field->GetBoostTime(), 0.0f);
    EXPECT_GE(field->GetScrollSpeed(), 4.0f);
    EXPECT_LE(field->GetScrollSpeed(), 56.0f);
    EXPECT_LT(field->GetScrollPos1(), 0x80000u);
}

// --- Ice ---------------------------------------------------------------------------------

TEST(IceFieldTest, IceOfStrengthFiveCracksInStagesAndBreaksOnTheFifthHit) {
    Match match(1, 6, 12, Kind::kIce);
    auto* field = static_cast<Gumo::Field::Ice*>(match[0].field);
    const int32_t bottom = static_cast<int32_t>(field->GetRowCount()) - 2;
    auto* ice = dynamic_cast<Gumo::Obj::IceGumo*>(field->ReplaceCellObject(2, bottom, 14, Gumo::kObjIdle));
    ASSERT_NE(ice, nullptr);
    std::vector<int32_t> stages{ice->GetCrackStage()};
    for (int hit = 0; hit < 4; ++hit) {
        field->CrackIce();
        stages.push_back(ice->GetCrackStage());
        EXPECT_FALSE(ice->IsErasing());
    }
    EXPECT_EQ(stages, (std::vector<int32_t>{3, 2, 1, 0, 0}));
    field->CrackIce();
    EXPECT_TRUE(ice->IsErasing());
    EXPECT_EQ(field->GetPhase(), Gumo::Field::Ice::kPhaseIce);
}

TEST(IceFieldTest, BrokenIceFreesItsColourWhichCompletesAGroup) {
    Match match(1, 6, 12, Kind::kIce);
    auto* field = static_cast<Gumo::Field::Ice*>(match[0].field);
    match.LoadRows(0, {"GGGg.."});
    match.RunUntilTurnEnd(0);
    ASSERT_EQ(field->CountCellsOfKind(15), 1u);
    for (int hit = 0; hit < 5; ++hit) {
        field->EndTurn(false);
        field->CrackIce();
        match.RunUntilTurnEnd(0);
    }
    EXPECT_EQ(field->CountCellsOfKind(15), 0u);
    EXPECT_EQ(field->CountCellsOfKind(2), 0u);
    EXPECT_EQ(match[0].score->GetTotalErased(), 4u);
}

TEST(IceFieldTest, EveryLandingLeadsToAnIcePhase) {
    Match match(1, 6, 12, Kind::kIce);
    auto* field = static_cast<Gumo::Field::Ice*>(match[0].field);
    field->BeginResolve();
    EXPECT_TRUE(field->IsIceTurn());
    field->SetPhase(4);
    field->PhaseAllClearCheck();
    EXPECT_FALSE(field->IsIceTurn());
    EXPECT_EQ(field->GetPhase(), Gumo::Field::Ice::kPhaseIce);
}

TEST(IceFieldTest, AToppedOutFieldCracksTheIceAndEndsTheTurnWithoutAChain) {
    Match match(1, 6, 12, Kind::kIce);
    auto* field = static_cast<Gumo::Field::Ice*>(match[0].field);
    field->ReplaceCellObject(3, 3, Gumo::kKindOjama, Gumo::kObjIdle);
    ASSERT_TRUE(field->IsToppedOut());
    field->BeginResolve();
    field->TurnStageStart();
    EXPECT_TRUE(field->IsIceHold());
    EXPECT_EQ(field->GetPhase(), Gumo::Field::Ice::kPhaseIce);
    for (int tick = 0; tick < 6; ++tick) field->RunPhases();
    EXPECT_NE(field->GetPhase(), Gumo::Field::Ice::kPhaseIce);
    EXPECT_NE(field->GetPhase(), 2u);
}

TEST(IceFieldTest, OtherKindsAreMadeByTheBaseField) {
    Match match(1, 6, 12, Kind::kIce);
    auto* field = static_cast<Gumo::Field::Ice*>(match[0].field);
    Gumo::Obj::GumoObjBase* item = field->ReplaceCellObject(1, 10, 24, Gumo::kObjIdle);
    EXPECT_NE(dynamic_cast<Gumo::Obj::GumoItem*>(item), nullptr);
    EXPECT_EQ(field->ReplaceCellObject(2, 10, 44, Gumo::kObjIdle), nullptr);
    EXPECT_EQ(dynamic_cast<Gumo::Obj::IceGumo*>(field->ReplaceCellObject(3, 10, 18, Gumo::kObjIdle))->GetIceHp(), 4);
}

}  // namespace
