#include "src/overlay/adventure/adventure_rules_stage_registration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/replay/replay_body.h"
#include "src/game/match/replay/replay_record.h"
#include "src/game/mode/mode_context.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/state/game_state_links.h"
#include "src/game/think/think_registration.h"
#include "src/overlay/adventure/adventure_stage_start.h"
#include "src/overlay/adventure/primary_adventure_book.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"

namespace app::adventure {
namespace {

constexpr int32_t kRulesChapter = 2;
constexpr uint8_t kRulesStageNo = 3;

// The rules' story stage registered for the test's life, and a session whose loaded chapter
// holds the given stage as the current one, started through the story's stage start.
class RulesStageTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = GetGameStateLinks();
        GameState::Reset();
        ClearSession();
        RegisterAdventureRulesStage();
    }
    void TearDown() override {
        SetGameStateLinks(saved_);
        ClearSession();
        GameState::Reset();
    }
    static void ClearSession() {
        GameState::AdventureSession* session = GetAdventureSession();
        std::fill(std::begin(session->bytes), std::end(session->bytes), uint8_t{0});
    }

    static void StartStoryStage(const AdventureStage& stage, int32_t chapter = kRulesChapter) {
        PrimaryAdventureBook primary;
        AdventureBook& book = primary.Book();
        book.common = nullptr;  // the session's records stand as the test writes them
        SetCurrentStage(book, chapter, stage.stageNo, stage.stageType);
        book.session->stages[0] = stage;
        (void)SetupStageMatch(book, nullptr);
    }

    static AdventureStage Stage(uint8_t gameKind) {
        AdventureStage stage{};
        stage.stageNo = kRulesStageNo;
        stage.gameKind = gameKind;
        stage.comChara = 4;
        return stage;
    }

    GameStateLinks saved_;
};

Gumo::P2P::HeadlessMatch::Setup StoryMatchSetup(int32_t gameKind, uint8_t players, Gumo::ModeContext* modes) {
    modes->thinkMakers.makeBlob = [](Gumo::Player::GumoPlayerBase* player, const Gumo::Think::ThinkParams& params,
                                     uint32_t seed, void*) { return Gumo::Think::MakeBlobBrain(player, params, seed); };
    Gumo::P2P::HeadlessMatch::Setup setup;
    setup.gameKind = gameKind;
    setup.playContext = Gumo::kContextStory;
    setup.playerCount = players;
    setup.modeSettings = modes;
    return setup;
}

// Steps the match until its first player's field is in play; null when it never gets there.
Gumo::Manager* StepIntoPlay(Gumo::P2P::HeadlessMatch* match) {
    for (uint32_t frame = 0; frame < 3000; ++frame) {
        Gumo::Manager* manager = match->GetScene()->GetManager();
        const Gumo::Player::GumoPlayerBase* first = manager ? manager->GetPlayerRaw(0) : nullptr;
        if (first && first->GetField() && first->GetField()->GetState() == Gumo::Field::kStateInPlay) return manager;
        match->Step();
    }
    return nullptr;
}

TEST_F(RulesStageTest, AStoryVersusPlaysTheStagesFallingSpeedsOnBothFields) {
    AdventureStage stage = Stage(Gumo::kKindGumoVersusKlotan);
    stage.playerGumoSpeed = 7;
    stage.comGumoSpeed = 12;
    StartStoryStage(stage);
    Gumo::ModeContext modes = Gumo::ModeContext::Process();
    Gumo::P2P::HeadlessMatch match(StoryMatchSetup(Gumo::kKindGumoVersusKlotan, 2, &modes));
    Gumo::Manager* manager = StepIntoPlay(&match);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetPlayerRaw(0)->GetField()->GetFallLevel(), 7) << "the person's level";
    EXPECT_EQ(manager->GetPlayerRaw(1)->GetField()->GetFallLevel(), 12) << "the computer's level";
}

TEST_F(RulesStageTest, AStoryChallengeTakesTheStagesGoalAndLimit) {
    AdventureStage stage = Stage(Gumo::kKindNormal);
    stage.playerGumoSpeed = 5;
    stage.clearLimitValue = 90;
    stage.clearNorma[0] = 4321;
    StartStoryStage(stage);
    Gumo::ModeContext modes = Gumo::ModeContext::Process();
    Gumo::P2P::HeadlessMatch match(StoryMatchSetup(Gumo::kKindNormal, 1, &modes));
    Gumo::Manager* manager = StepIntoPlay(&match);
    ASSERT_NE(manager, nullptr);
    const auto* rules = reinterpret_cast<const uint8_t*>(manager->GetRuleBlock());
    EXPECT_EQ(manager->GetRuleBlock()->goalTarget, 4321u);
    EXPECT_EQ(rules[64] | (rules[65] << 8), 90) << "the challenge's limit";
    EXPECT_EQ(manager->GetPlayerRaw(0)->GetField()->GetFallLevel(), 5);
}

// Plays the match's first game to its end (the seat without a pad tops out) and leaves.
void PlayOneGameAndLeave(Gumo::P2P::HeadlessMatch* match) {
    for (uint32_t frame = 0; frame < 20000 && !match->HasLeft(); ++frame) {
        match->Step();
        Gumo::Manager* manager = match->GetScene()->GetManager();
        if (manager && manager->IsFinished()) manager->SetEndRequest();
    }
}

TEST_F(RulesStageTest, AStoryReplayKeepsTheFallLevelsItWasPlayedWith) {
    AdventureStage stage = Stage(Gumo::kKindGumoVersusKlotan);
    stage.playerGumoSpeed = 7;
    stage.playerKlotSpeed = 2;
    stage.comGumoSpeed = 12;
    stage.comKlotSpeed = 4;
    StartStoryStage(stage);
    Gumo::ModeContext modes = Gumo::ModeContext::Process();
    std::vector<uint8_t> image;
    {
        Gumo::P2P::HeadlessMatch match(StoryMatchSetup(Gumo::kKindGumoVersusKlotan, 2, &modes));
        PlayOneGameAndLeave(&match);
        ASSERT_TRUE(match.HasLeft());
        const Gumo::Replay::Record* record = match.GetScene()->GetReplayRecord();
        ASSERT_TRUE(record != nullptr && record->HasImage());
        const auto* bytes = reinterpret_cast<const uint8_t*>(record->GetImage());
        image.assign(bytes, bytes + sizeof(Gumo::Replay::Image));
    }
    const auto& kept = reinterpret_cast<const Gumo::Replay::Image*>(image.data())->body;
    EXPECT_EQ(kept.sides[0].fallLevels[0], 7);
    EXPECT_EQ(kept.sides[0].fallLevels[1], 2);
    EXPECT_EQ(kept.sides[1].fallLevels[0], 12);
    EXPECT_EQ(kept.sides[1].fallLevels[1], 4);

    // The stage has changed since: the replay still plays the levels it kept.
    stage.playerGumoSpeed = 1;
    stage.comGumoSpeed = 2;
    ClearSession();
    StartStoryStage(stage);
    Gumo::P2P::HeadlessMatch::Setup viewing = StoryMatchSetup(Gumo::kKindGumoVersusKlotan, 2, &modes);
    viewing.replay = image;
    Gumo::P2P::HeadlessMatch match(viewing);
    ASSERT_TRUE(match.GetReplayError().empty()) << match.GetReplayError();
    Gumo::Manager* manager = StepIntoPlay(&match);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetPlayerRaw(0)->GetField()->GetFallLevel(), 7);
    EXPECT_EQ(manager->GetPlayerRaw(1)->GetField()->GetFallLevel(), 12);
}

TEST_F(RulesStageTest, NoRecordWhileTheSessionHoldsNoStageBeingPlayed) {
    EXPECT_EQ(FindRulesStageRecord(), nullptr) << "nothing chosen yet";
    StartStoryStage(Stage(Gumo::kKindGumoVersusKlotan));
    const uint8_t* record = FindRulesStageRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record[0], kRulesStageNo);
    EXPECT_EQ(GetCurrentAdventureStage(), record) << "the game state's look-up answers it";
    {
        PrimaryAdventureBook primary;
        primary.Book().session->loadedChapter = kRulesChapter + 1;
    }
    EXPECT_EQ(FindRulesStageRecord(), nullptr) << "another chapter's records are loaded";
    {
        PrimaryAdventureBook primary;
        primary.Book().session->loadedChapter = kRulesChapter;
        primary.Book().session->stageType = 4;
    }
    EXPECT_EQ(FindRulesStageRecord(), nullptr) << "no record of the stage's type";
}

}  // namespace
}  // namespace app::adventure
