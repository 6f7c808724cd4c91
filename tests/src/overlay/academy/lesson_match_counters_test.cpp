#include "src/overlay/academy/lesson_match_counters.h"

#include <gtest/gtest.h>

#include <memory>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/game/rules/match_context.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"

namespace {

using Academy::AnswerLessonCounter;
using Academy::LessonPlayState;

constexpr uint8_t kBlobFamily = 0;
constexpr uint8_t kMixedFamily = 1;
constexpr uint8_t kFourBlockFamily = 2;
constexpr uint16_t kFourBlockSeat = 0x4000;

int32_t Answer(const char* command, const Gumo::Player::GumoPlayerBase* player, uint8_t family) {
    LessonPlayState lesson;
    lesson.family = family;
    lesson.lessonType = Academy::kLessonTypeTry;
    int32_t value = -999;
    EXPECT_TRUE(AnswerLessonCounter(command, player, lesson, &value)) << command;
    return value;
}

// A one-seat match played a while, its pieces falling where they land.
class LessonCountersTest : public ::testing::Test {
protected:
    void SetUp() override { GameState::Reset(); }
    void TearDown() override { GameState::Reset(); }

    Gumo::Player::GumoPlayerBase* PlayAWhile(Gumo::P2P::HeadlessMatch* match) {
        for (int frame = 0; frame < 1500; ++frame) match->Step();
        Gumo::Manager* manager = match->GetScene()->GetManager();
        return manager != nullptr ? manager->GetPlayerRaw(0) : nullptr;
    }
    // The match plays from a record of its own, whatever earlier matches left in the process's.
    Gumo::P2P::HeadlessMatch::Setup OneSeat(int32_t gameKind) {
        Gumo::P2P::HeadlessMatch::Setup setup;
        setup.gameState = record_.get();
        setup.gameKind = gameKind;
        setup.playContext = Gumo::kContextLesson;
        setup.playerCount = 1;
        return setup;
    }

    std::unique_ptr<GameState> record_ = Gumo::MakeMatchRecord();
};

TEST_F(LessonCountersTest, TheBlobRulesAnswerFromTheFieldTheScoreAndThePiecesDealt) {
    Gumo::P2P::HeadlessMatch match(OneSeat(Gumo::kKindNormal));
    const Gumo::Player::GumoPlayerBase* player = PlayAWhile(&match);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(Answer("GetChainCount", player, kBlobFamily), player->GetField()->GetChainCount());
    EXPECT_EQ(Answer("GetEraseNum", player, kBlobFamily), player->GetScore()->GetTotalErased());
    EXPECT_GT(Answer("GetUsedGumoSet", player, kBlobFamily), 2) << "pairs were dealt as the match went";
    EXPECT_EQ(Answer("GetChainCount", player, kMixedFamily), -1);
    EXPECT_EQ(Answer("GetEraseNum", player, kMixedFamily), -1);
}

TEST_F(LessonCountersTest, TheFourBlockRulesAnswerFromTheFourBlockField) {
    record_->playerSetups[0].klotLevel = kFourBlockSeat;
    Gumo::P2P::HeadlessMatch match(OneSeat(Gumo::kKindGumoVersusKlotan));
    const Gumo::Player::GumoPlayerBase* player = PlayAWhile(&match);
    ASSERT_NE(player, nullptr);
    const auto* field = dynamic_cast<const Klotan::Field::KlotanFieldClassic*>(player->GetField());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(Answer("GetChainCount", player, kFourBlockFamily), field->GetComboCount());
    EXPECT_EQ(Answer("GetEraseNum", player, kFourBlockFamily), field->GetTotalLines());
    EXPECT_GT(Answer("GetUsedGumoSet", player, kFourBlockFamily), 2);
}

TEST_F(LessonCountersTest, WithoutAPlayerTheCountsAreNoneAndOtherCommandsAreNotAnswered) {
    EXPECT_EQ(Answer("GetChainCount", nullptr, kBlobFamily), 0);
    EXPECT_EQ(Answer("GetEraseNum", nullptr, kFourBlockFamily), 0);
    EXPECT_EQ(Answer("GetUsedGumoSet", nullptr, kBlobFamily), 1);
    LessonPlayState lesson;
    int32_t value = 7;
    EXPECT_FALSE(AnswerLessonCounter("GetScore", nullptr, lesson, &value));
    EXPECT_EQ(value, 7);
}

}  // namespace
