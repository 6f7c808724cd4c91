#include "src/overlay/toko/gumo2p_toko.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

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

TEST_F(EndlessSceneTest, TheEndlessSceneTakesTheMenusEndlessGames) {
    cGumoToko* scene = Start(kKindMarathon, kContextSpecialScene, 1);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetState(), static_cast<uint32_t>(Main::kStatePlay));
    EXPECT_TRUE(scene->IsRecordResultsDone()) << "no list without displays: the ending is done at once";
    EXPECT_TRUE(scene->ShowRecordResults());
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
    Toko::MultiFeverLoseListener listener(&list);
    listener.OnLose(1);
    EXPECT_TRUE(hidden.empty()) << "no list, nothing to hide";
    list = std::make_unique<RecordingList>(&hidden);
    listener.OnLose(1);
    listener.OnLose(3);
    EXPECT_EQ(hidden, (std::vector<int>{1, 3}));
}

}  // namespace
}  // namespace Gumo::P2P
