#include <gtest/gtest.h>

#include <algorithm>

#include "src/game/gumo/gumo_score.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/chain_seed/klotan_chain_seed.h"
#include "src/game/klotan/field/marathon_field.h"
#include "src/game/klotan/game_mode/rush_field.h"
#include "src/game/klotan/klotan_mino.h"
#include "src/game/klotan/klotan_playfield.h"
#include "src/game/klotan/player/klotan_player.h"
#include "src/game/klotan/shape_table.h"
#include "tests/src/game/klotan/support/klotan_match.h"

namespace {

using Klotan::Field::MarathonField;
using Klotan::GameMode::RushField;
using KlotanTest::Match;

constexpr uint32_t kLevelsRise = 1u << 21;

KlotanTest::MatchOptions MarathonOptions(uint8_t startLevel, uint8_t perLevel, int32_t playContext = 0) {
    KlotanTest::MatchOptions options;
    options.seats = 1;
    options.gameKind = 12;
    options.playContext = playContext;
    options.rules = KlotanTest::KlotanRules(startLevel, perLevel);
    options.rules.flags |= kLevelsRise;
    options.makeField = [](Gumo::Player::GumoPlayerBase* player) { return new MarathonField(player, 10, 20); };
    return options;
}

MarathonField& Marathon(Match& match) { return *static_cast<MarathonField*>(match[0].field); }

void Clear(Match& match, uint16_t lines) {
    match[0].score->AddExtraCount(lines);
    Marathon(match).OnAfterClear();
}

TEST(KlotanMarathonTest, TheFirstRiseNeedsLevelTimesLinesThenLinesPerLevel) {
    Match match(MarathonOptions(5, 10));
    MarathonField& field = Marathon(match);
    EXPECT_EQ(field.GetFallLevel(), 5);
    EXPECT_EQ(field.GetLinesPerLevel(), 50u);
    for (int i = 0; i < 12; ++i) Clear(match, 4);
    EXPECT_EQ(field.GetFallLevel(), 5);
    Clear(match, 4);  // 52 lines
    EXPECT_EQ(field.GetFallLevel(), 6);
    EXPECT_EQ(field.GetMarathonLines(), 2u);
    EXPECT_EQ(field.GetLinesPerLevel(), 10u);
    Clear(match, 4);
    Clear(match, 4);  // 10 lines
    EXPECT_EQ(field.GetFallLevel(), 7);
    EXPECT_EQ(std::count_if(match.mode.sounds.begin(), match.mode.sounds.end(),
                            [](const auto& s) { return s.second == 42; }),
              2);
}

TEST(KlotanMarathonTest, LevelZeroRisesAtTheFirstClearAndKeepsItsLines) {
    Match match(MarathonOptions(0, 10));
    MarathonField& field = Marathon(match);
    EXPECT_EQ(field.GetLinesPerLevel(), 0u);
    Clear(match, 3);
    EXPECT_EQ(field.GetFallLevel(), 1);
    EXPECT_EQ(field.GetMarathonLines(), 3u);
    Clear(match, 4);
    EXPECT_EQ(field.GetFallLevel(), 1);
    Clear(match, 3);
    EXPECT_EQ(field.GetFallLevel(), 2);
}

TEST(KlotanMarathonTest, NoRiseAtLevelFifteen) {
    Match match(MarathonOptions(15, 1));
    MarathonField& field = Marathon(match);
    EXPECT_FLOAT_EQ(field.GetFallTick(), 2.438f);
    for (int i = 0; i < 40; ++i) Clear(match, 4);
    EXPECT_EQ(field.GetFallLevel(), 15);
    EXPECT_EQ(field.GetSpeedLevel(), 15);
}

TEST(KlotanMarathonTest, ATimeLimitEndsTheGameAtTheFirstTurnAfterIt) {
    KlotanTest::MatchOptions options = MarathonOptions(1, 10);
    options.rules.timeLimit = 120;
    Match match(options);
    MarathonField& field = Marathon(match);
    match[0].player->SetFrameCount(7199);
    field.TurnStageStart();
    EXPECT_FALSE(field.IsGoalReachedFlag());
    match[0].player->SetFrameCount(7200);
    field.TurnStageStart();
    EXPECT_TRUE(field.IsGoalReachedFlag());
    EXPECT_FALSE(field.CanAct());
    // A goal ends with the exit animation.
    field.StartEndSequence();
    EXPECT_EQ(field.GetState(), Gumo::Field::kStateCollapse);
    for (int i = 0; i < 200 && field.GetState() != Gumo::Field::kStateFinished; ++i) field.UpdateLoseCountdown();
    EXPECT_EQ(field.GetState(), Gumo::Field::kStateFinished);
}

TEST(KlotanMarathonTest, AGoalOfLines) {
    KlotanTest::MatchOptions options = MarathonOptions(1, 10);
    options.rules.kindGoalValue = 40;
    Match match(options);
    MarathonField& field = Marathon(match);
    match[0].score->AddExtraCount(39);
    field.TurnStageStart();
    EXPECT_FALSE(field.IsGoalReachedFlag());
    match[0].score->AddExtraCount(1);
    field.TurnStageStart();
    EXPECT_TRUE(field.IsGoalReachedFlag());
}

TEST(KlotanMarathonTest, ATopOutFallsAwayOrFinishesAtOnceInALesson) {
    {
        Match match(MarathonOptions(1, 10));
        MarathonField& field = Marathon(match);
        field.StartEndSequence();
        EXPECT_EQ(field.GetState(), Gumo::Field::kStateCollapse);
        int waiting = 0;
        for (int32_t c = 1; c <= 10; ++c) waiting += field.GetCollapseSpeed(c) <= 0.0f ? 1 : 0;
        EXPECT_EQ(waiting, 10);
        for (int i = 0; i < 2000 && field.GetState() != Gumo::Field::kStateFinished; ++i) field.UpdateLoseCountdown();
        EXPECT_EQ(field.GetState(), Gumo::Field::kStateFinished);
        ASSERT_FALSE(match.manager.messages.empty());
        EXPECT_EQ(match.manager.messages.back().second.id, app::game::MsgIngameStateLoseEnd::kId);
    }
    {
        Match match(MarathonOptions(1, 10, 7));
        Marathon(match).StartEndSequence();
        EXPECT_EQ(Marathon(match).GetState(), Gumo::Field::kStateFinished);
    }
}

// --- Rush -------------------------------------------------------------------------------------

class KlotanRushTest : public ::testing::Test {
protected:
    explicit KlotanRushTest(int32_t playContext = 0) : match_(Options(playContext)) {
        seed_ = new Klotan::ChainSeed::Base(match_[0].player);
        match_[0].player->SetChainSeed(seed_);
    }
    static KlotanTest::MatchOptions Options(int32_t playContext) {
        KlotanTest::MatchOptions options;
        options.seats = 1;
        options.gameKind = 3;
        options.playContext = playContext;
        options.makeField = [](Gumo::Player::GumoPlayerBase* player) { return new RushField(player, 10, 20); };
        return options;
    }
    RushField& field() { return *static_cast<RushField*>(match_[0].field); }

    Match match_;
    Klotan::ChainSeed::Base* seed_;
};

TEST_F(KlotanRushTest, ThePatternRisesEverySecondCallAndLoadsThePieces) {
    int calls = 0;
    while (!field().RisePattern()) ++calls;
    EXPECT_EQ(calls + 1, 40);
    // Level 0, variant 0: six rows, the lowest with its hole in column 4.
    EXPECT_EQ(match_.Row(0, 0), "0000.00000");
    EXPECT_EQ(match_.Row(0, 5), "000..00000");
    EXPECT_EQ(match_.Row(0, 6), "..........");
    const int32_t* sequence = seed_->GetPieceSequence(0);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(field().GetBag(1)[i], sequence[7 + i]);
    EXPECT_EQ(field().GetDeadlineFrame(), 360u + match_[0].player->GetFrameCount());
}

TEST_F(KlotanRushTest, ClearingTheRequiredLinesRaisesTheLevel) {
    field().SetRushLevel(0);
    match_.RunUntilControl(0);
    match_.LoadRows(0, {"XXXXXXXXX.", "XXXXXXXXX.", "XXXXXXXXX.", "XXXXXXXXX.", "XXXXXXXXX.", "XXXXXXXXX.",
                        "X........."});
    for (int i = 0; i < 2; ++i) {
        match_.Place(0, [](Klotan::Field::KlotanFieldClassic& f) {
            f.SpawnPiece({Klotan::kPieceOneBlock, -1}, true);
            f.GetCurrentPiece()->SetPosition(9, 0);
            f.LockInPlace();
        });
    }
    EXPECT_EQ(field().GetLinesTowardPattern(), 2);
    EXPECT_EQ(field().GetClearsWithinPattern(), 2);
    EXPECT_EQ(field().GetRushLevel(), 0);
    // The rush scores the level's points per line, not the classic table.
    EXPECT_EQ(match_[0].score->GetScore(), 2u * 120u);
    match_.Place(0, [](Klotan::Field::KlotanFieldClassic& f) {
        f.SpawnPiece({Klotan::kPieceI, -1}, true);
        f.GetCurrentPiece()->SetRotation(1);
        f.GetCurrentPiece()->SetPosition(9, 2);
        f.LockInPlace();
    });
    EXPECT_EQ(field().GetRushLevel(), 1);
    EXPECT_TRUE(field().IsPatternCleared());
}

TEST_F(KlotanRushTest, TheTopLevelStaysTwelve) {
    field().SetRushLevel(12);
    match_.RunUntilControl(0);
    std::vector<std::string> rows(15, "XXXXXXXXX.");
    rows.push_back("X.........");
    match_.LoadRows(0, rows);
    for (int i = 0; i < 4; ++i) {
        match_.Place(0, [](Klotan::Field::KlotanFieldClassic& f) {
            f.SpawnPiece({Klotan::kPieceI, -1}, true);
            f.GetCurrentPiece()->SetRotation(1);
            f.GetCurrentPiece()->SetPosition(9, 2);
            f.LockInPlace();
        });
    }
    EXPECT_TRUE(field().IsPatternCleared());
    EXPECT_EQ(field().GetRushLevel(), 12);
}

TEST_F(KlotanRushTest, TheStartStagesOpenTheRush) {
    for (int i = 0; i < 200 && !field().IsRushActive(); ++i) match_.Tick();
    EXPECT_TRUE(field().IsRushActive());
    EXPECT_EQ(match_[0].player->GetCurrentGaugeIndex(), 1);
    EXPECT_TRUE(std::any_of(match_.mode.sounds.begin(), match_.mode.sounds.end(),
                            [](const auto& s) { return s.second == 19; }));
    EXPECT_EQ(field().GetEffectValue(), RushField::kEffectHalf);
}

class KlotanRushSpecialSceneTest : public KlotanRushTest {
protected:
    KlotanRushSpecialSceneTest() : KlotanRushTest(5) {}
};

TEST_F(KlotanRushSpecialSceneTest, TheEndOfARushEndsTheGame) {
    // The surrounding rules end the rush while the field resolves.
    match_[0].player->SetCurrentGaugeIndex(1);
    field().SetPhase(RushField::kPhaseRushEnd);
    for (int i = 0; i < 300 && !field().IsOver(); ++i) match_.Tick();
    EXPECT_TRUE(field().IsOver());
    EXPECT_FALSE(field().IsRushActive());
    EXPECT_EQ(match_[0].player->GetCurrentGaugeIndex(), 0);
}

TEST_F(KlotanRushTest, TheScrollSpeedsUpAfterAPatternAndSettles) {
    EXPECT_FLOAT_EQ(field().GetScrollSpeed(), 4.0f);
    field().NextRushPattern();
    float fastest = 0.0f;
    for (int i = 0; i < 8; ++i) {
        field().UpdateRushTimer();
        fastest = std::max(fastest, field().GetScrollSpeed());
    }
    EXPECT_GT(fastest, 4.0f);
    EXPECT_LE(fastest, 56.0f);
    EXPECT_FLOAT_EQ(field().GetRushTimer(), 8.0f);
    for (int i = 0; i < 2000; ++i) field().UpdateRushTimer();
    EXPECT_FLOAT_EQ(field().GetScrollSpeed(), 4.0f);
    EXPECT_LE(field().GetScroll(0), 0x7FFFFu);
}

}  // namespace
