#include "src/overlay/toko/gumo2p_toko.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "src/game/color_universal_manager.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/game/rules/match_context.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo8p/headless_match.h"

namespace Gumo::P2P {
namespace {

constexpr uint32_t kFrameLimit = 1200;
constexpr uint32_t kEntryFrames = TokoPlayerAppear::kSlideFrames + TokoPlayerAppear::kSettleFrames + 2;

cGumo2P* MakeUndrawnEndlessScene(int32_t /*gameKind*/, uint8_t /*playerCount*/) {
    return new cGumoToko(nullptr, nullptr, {});
}

// An endless game of people who press nothing, on the endless scene without displays.
class EndlessSceneTest : public ::testing::Test {
protected:
    cGumoToko* Start(int32_t gameKind, int32_t playContext, uint8_t players) {
        record_ = MakeMatchRecord();
        HeadlessMatch::Setup setup;
        setup.gameKind = gameKind;
        setup.playContext = playContext;
        setup.playerCount = players;
        setup.gameState = record_.get();
        setup.endless = true;
        setup.partMakers.endlessScene = &MakeUndrawnEndlessScene;
        match_ = std::make_unique<HeadlessMatch>(setup);
        auto* scene = dynamic_cast<cGumoToko*>(match_->GetScene());
        for (uint32_t i = 0; scene != nullptr && i < kFrameLimit && scene->GetState() != Main::kStatePlay; ++i) match_->Step();
        return scene;
    }

    std::vector<uint32_t> FallLevels() const {
        std::vector<uint32_t> levels;
        Manager* manager = match_->GetScene()->GetManager();
        for (uint32_t p = 0; p < manager->GetPlayerCount(); ++p) {
            levels.push_back(manager->GetPlayerRaw(p)->GetField()->GetFallLevel());
        }
        return levels;
    }

    std::unique_ptr<GameState> record_;
    std::unique_ptr<HeadlessMatch> match_;
};

TEST_F(EndlessSceneTest, EveryFifthWinOfAStreakRaisesEveryFieldsFallLevel) {
    cGumoToko* scene = Start(kKindNormal, kContextTeamBattle, 2);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->GetState(), static_cast<uint32_t>(Main::kStatePlay));
    // The first opponent slides into its seat and starts once settled.
    for (uint32_t i = 0; i < kEntryFrames; ++i) match_->Step();
    EXPECT_EQ(FallLevels(), (std::vector<uint32_t>{0, 0})) << "a streak starts at the slowest band";
    scene->OnWinsChanged(4);
    EXPECT_EQ(FallLevels(), (std::vector<uint32_t>{0, 0}));
    scene->OnWinsChanged(5);
    EXPECT_EQ(FallLevels(), (std::vector<uint32_t>{1, 1}));
    scene->OnWinsChanged(15);
    EXPECT_EQ(FallLevels(), (std::vector<uint32_t>{3, 3}));
    scene->OnWinsChanged(1500);
    EXPECT_EQ(FallLevels(), (std::vector<uint32_t>{83, 83}));
    EXPECT_EQ(scene->GetWins(), 999);
    EXPECT_EQ(scene->GetRawWins(), 1500);
}

// The seat the streak's opponents took goes back to a computer facing one user when the game
// ends; the handicap and the other bits stay. Outside a streak the seat is left as it is.
TEST_F(EndlessSceneTest, AStreaksEndReturnsTheOpponentSeatToAComputer) {
    struct Case {
        const char* name;
        int32_t playContext;
        uint16_t before;
        uint16_t after;
    };
    const Case cases[] = {
        {"streak: identity bits cleared, computer and one-user bits set", kContextTeamBattle, 0x0073, 0x020B},
        {"streak: team and winner bits kept", kContextTeamBattle, 0x4C00, 0x4E08},
        {"two players' endless game", kContextSpecialRules, 0x0073, 0x0073},
    };
    for (const Case& c : cases) {
        cGumoToko* scene = Start(kKindNormal, c.playContext, 2);
        ASSERT_NE(scene, nullptr) << c.name;
        const Main::Base* base = scene;
        GameState::PlayerSetup seat = *base->GetPlayerSetup(1);
        seat.control = c.before;
        scene->SetPlayerSetup(1, seat);
        scene->EndGame();
        EXPECT_EQ(base->GetPlayerSetup(1)->control, c.after) << c.name;
        match_.reset();
    }
}

// The game's tasks going (its end, or leaving) end the game for the win displays and clear
// the streak's wins; wins reported after that are not taken.
TEST_F(EndlessSceneTest, KillingTheMatchTasksEndsTheGameAndClearsItsWins) {
    cGumoToko* scene = Start(kKindNormal, kContextTeamBattle, 2);
    ASSERT_NE(scene, nullptr);
    scene->OnWinsChanged(7);
    ASSERT_EQ(scene->GetWins(), 7);
    ASSERT_FALSE(scene->HasEnded());
    scene->KillMatchTaskGroups();
    EXPECT_TRUE(scene->HasEnded());
    EXPECT_EQ(scene->GetWins(), 0);
    scene->OnWinsChanged(8);
    EXPECT_EQ(scene->GetWins(), 0) << "an ended game takes no more wins";
}

// Leaving a streak for the menus leaves one player and the opponent's seat a computer again;
// the retry and the other exits keep both.
TEST_F(EndlessSceneTest, LeavingAStreakForTheMenusLeavesOnePlayer) {
    struct Case {
        uint32_t code;
        int32_t playContext;
        uint8_t players;
        uint16_t seatControl;
    };
    const Case cases[] = {
        {1, kContextTeamBattle, 1, 0x020B}, {2, kContextTeamBattle, 1, 0x020B}, {6, kContextTeamBattle, 1, 0x020B},
        {0, kContextTeamBattle, 2, 0x0073}, {3, kContextTeamBattle, 2, 0x0073}, {1, kContextSpecialRules, 2, 0x0073},
    };
    for (const Case& c : cases) {
        cGumoToko* scene = Start(kKindNormal, c.playContext, 2);
        ASSERT_NE(scene, nullptr) << c.code;
        const Main::Base* base = scene;
        GameState::PlayerSetup seat = *base->GetPlayerSetup(1);
        seat.control = 0x0073;
        scene->SetPlayerSetup(1, seat);
        scene->RequestExit(c.code);
        EXPECT_EQ(record_->matchSettings.playerCount, c.players) << c.code << " in context " << c.playContext;
        EXPECT_EQ(base->GetPlayerSetup(1)->control, c.seatControl) << c.code << " in context " << c.playContext;
        match_.reset();
    }
}

// When the local player's field is over, the streak's result is ready: the game counts as
// ended and its wins reach the play statistics once.
TEST_F(EndlessSceneTest, AStreaksResultGivesItsWinsToThePlayStatistics) {
    cGumoToko* scene = Start(kKindGumoVersusKlotan, kContextTeamBattle, 2);
    ASSERT_NE(scene, nullptr);
    TokoPlayerLoadAsync* loader = scene->GetOpponentLoader();
    ASSERT_NE(loader, nullptr);
    Manager* manager = scene->GetManager();
    const auto stepUntil = [&](TokoPlayerLoadAsync::State state) {
        for (uint32_t i = 0; i < kFrameLimit && loader->GetState() != state; ++i) match_->Step();
        return loader->GetState() == state;
    };
    for (int win = 0; win < 2; ++win) {
        ASSERT_TRUE(stepUntil(TokoPlayerLoadAsync::State::kBattle));
        manager->GetPlayerRaw(1)->LoseField();
        ASSERT_TRUE(stepUntil(TokoPlayerLoadAsync::State::kChoose));
    }
    ASSERT_TRUE(stepUntil(TokoPlayerLoadAsync::State::kBattle));
    for (uint32_t i = 0; i < kEntryFrames; ++i) match_->Step();
    EXPECT_EQ(scene->GetCountedStreak(), -1) << "nothing is counted while the streak goes on";
    manager->GetPlayerRaw(0)->LoseField();
    // The lost field's fall comes first.
    constexpr uint32_t kEndFrames = 3000;
    for (uint32_t i = 0; i < kEndFrames && scene->GetCountedStreak() < 0; ++i) match_->Step();
    EXPECT_EQ(scene->GetCountedStreak(), 2) << "scene state " << scene->GetState() << " ended " << scene->HasEnded()
                                            << " play ended " << manager->IsPlayEnded();
    EXPECT_TRUE(scene->HasEnded());
}

// However the streak's rules are played, the local player's loss ends the game: its lost
// field falls and the result comes, within a bounded number of frames.
TEST_F(EndlessSceneTest, TheLocalPlayersLossEndsAStreakOfEveryBlobRule) {
    constexpr uint32_t kEndFrames = 3000;
    for (const int32_t kind : {kKindGumoVersusKlotan, kKindNormal}) {
        cGumoToko* scene = Start(kind, kContextTeamBattle, 2);
        ASSERT_NE(scene, nullptr) << "kind " << kind;
        TokoPlayerLoadAsync* loader = scene->GetOpponentLoader();
        ASSERT_NE(loader, nullptr) << "kind " << kind;
        for (uint32_t i = 0; i < kFrameLimit && loader->GetState() != TokoPlayerLoadAsync::State::kBattle; ++i) match_->Step();
        ASSERT_EQ(loader->GetState(), TokoPlayerLoadAsync::State::kBattle) << "kind " << kind;
        for (uint32_t i = 0; i < kEntryFrames; ++i) match_->Step();
        Manager* manager = scene->GetManager();
        manager->GetPlayerRaw(0)->LoseField();
        for (uint32_t i = 0; i < kEndFrames && scene->GetCountedStreak() < 0; ++i) match_->Step();
        EXPECT_EQ(scene->GetCountedStreak(), 0) << "kind " << kind << ": scene state " << scene->GetState()
                                                << ", field state " << manager->GetPlayerRaw(0)->GetField()->GetState()
                                                << ", play ended " << manager->IsPlayEnded();
        EXPECT_TRUE(scene->HasEnded()) << "kind " << kind;
        match_.reset();
    }
}

// The endless games are played without the colour filter the menus had on.
TEST(EndlessScene, SwitchesTheColourFilterOff) {
    ColorUniversalManager* filter = ColorUniversalManager::Create();
    ASSERT_NE(filter, nullptr);
    filter->SetContext(3, 1, 0);
    ASSERT_EQ(filter->GetContextMode(), 3);
    auto scene = std::make_unique<cGumoToko>(nullptr, nullptr, Toko::EndlessHud{});
    EXPECT_EQ(filter->GetContextMode(), 0);
    scene.reset();
    ColorUniversalManager::Destroy();
}

TEST_F(EndlessSceneTest, TheEndlessSceneTakesTheMenusEndlessGames) {
    cGumoToko* scene = Start(kKindMarathon, kContextSpecialScene, 1);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetState(), static_cast<uint32_t>(Main::kStatePlay));
    EXPECT_TRUE(scene->IsEndDisplayDone()) << "no list without displays: the ending is done at once";
    EXPECT_TRUE(scene->StartEndDisplay());
    EXPECT_FALSE(scene->HasEnded());
}

// Writes down what the scene asks of its list.
class RecordingList final : public Toko::EndlessList {
public:
    explicit RecordingList(std::vector<int>* hidden) : hidden_(hidden) {}
    void StartList() override {}
    void RequestListEnd() override {}
    [[nodiscard]] bool IsListFinished() const override { return true; }
    void HideScore(uint8_t player) override { hidden_->push_back(player); }

private:
    std::vector<int>* hidden_;
};

TEST(TokoMultiFeverLoseListener, HidesTheScoreOfThePlayerWhoLost) {
    std::vector<int> hidden;
    std::unique_ptr<Toko::EndlessList> list;
    Toko::cTokoMultiFeverLoseListener listener(&list);
    listener.OnLose(1);
    EXPECT_TRUE(hidden.empty()) << "no list, nothing to hide";
    list = std::make_unique<RecordingList>(&hidden);
    listener.OnLose(1);
    listener.OnLose(3);
    EXPECT_EQ(hidden, (std::vector<int>{1, 3}));
}

}  // namespace
}  // namespace Gumo::P2P
