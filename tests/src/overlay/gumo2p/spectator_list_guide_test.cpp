#include "src/overlay/gumo2p/spectator_list_guide.h"

#include <gtest/gtest.h>

#include "engine/framework/game/game_update_queue.h"
#include "engine/framework/game/step_timing.h"
#include "src/overlay/gumo2p/watched_match_banner.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace Gumo::P2P {
namespace spectator_list_guide_test {

using State = SpectatorBtnInfo::State;

class FakeGuidePort final : public SpectatorBtnInfoPort {
public:
    bool IsSpectator() const override { return spectator; }
    bool IsPlaying() const override { return playing; }
    bool IsKeyboardInUse() const override { return keyboard; }

    bool spectator = false;
    bool playing = false;
    bool keyboard = false;
};

class SpectatorBtnInfoTest : public rk::ui::test::UiGameWorld {
protected:
    SpectatorBtnInfo* MakeGuide() {
        auto* guide = static_cast<SpectatorBtnInfo*>(SpectatorBtnInfo::Create(&heap_));
        guide->SetPort(&port_);
        game_->AddGameObject(guide);
        return guide;
    }
    SpectatorDisp2P* MakeBanner(int32_t players) {
        auto* banner = static_cast<SpectatorDisp2P*>(SpectatorDisp2P::Create(&heap_));
        banner->SetPlayerCount(players);
        game_->AddGameObject(banner);
        return banner;
    }
    template <typename Object>
    static void Frames(Object* object, int count) {
        for (int i = 0; i < count; ++i) object->Update(rk::game::StepTiming{1.0f / 60.0f}, 1);
    }

    // One frame as the game steps its objects, every phase of the overlays' layer.
    void GameFrame() {
        rk::game::GameUpdateQueue queue(&heap_);
        queue.SetHandler(rk::game::GameUpdateCommand::kKindObject,
                         [](const rk::game::GameUpdateCommand& command, uint32_t phase,
                            const rk::game::StepTiming* timing) {
                             static_cast<rk::game::GameObject*>(command.target)->Update(*timing, phase);
                         });
        const rk::game::StepTiming timing{1.0f / 60.0f};
        for (uint32_t phase = 0; phase < rk::game::GameManager::kPhaseCount; ++phase) {
            game_->UpdateLayer(SpectatorBtnInfo::kLayer, phase, timing, queue);
        }
    }

    FakeGuidePort port_;
};

// The program never calls the overlays by hand: the game's own step has to reach them, or the
// guide never comes in over a watched match.
TEST_F(SpectatorBtnInfoTest, TheGamesOwnStepDrivesTheGuide) {
    SpectatorBtnInfo* guide = MakeGuide();
    ASSERT_EQ(guide->GetState(), State::kComingIn);
    GameFrame();
    EXPECT_EQ(guide->GetState(), State::kShown);
}

// The guide comes in, stays while play has not started and leaves after 31 frames of play.
TEST_F(SpectatorBtnInfoTest, TheGuideLeavesAfter31FramesOfRunningPlay) {
    for (bool spectator : {false, true}) {
        SCOPED_TRACE(spectator ? "spectator" : "player");
        port_.spectator = spectator;
        port_.playing = false;
        SpectatorBtnInfo* guide = MakeGuide();
        EXPECT_EQ(guide->IsSpectator(), spectator);
        EXPECT_EQ(guide->GetState(), State::kComingIn);
        Frames(guide, 1);
        EXPECT_EQ(guide->GetState(), State::kShown);
        Frames(guide, 100);
        EXPECT_EQ(guide->GetState(), State::kShown) << "no play yet";
        port_.playing = true;
        Frames(guide, SpectatorBtnInfo::kShownFrames - 1);
        EXPECT_EQ(guide->GetState(), State::kShown);
        Frames(guide, 1);
        EXPECT_NE(guide->GetState(), State::kShown);
        Frames(guide, 1);
        EXPECT_EQ(guide->GetState(), State::kHidden);
        guide->Kill();
    }
}

TEST_F(SpectatorBtnInfoTest, TheGuideWordsFollowTheDeviceOnlyWhileShown) {
    SpectatorBtnInfo* guide = MakeGuide();
    Frames(guide, 1);
    EXPECT_EQ(guide->GetGuideMode(), 0);
    port_.keyboard = true;
    Frames(guide, 1);
    EXPECT_EQ(guide->GetGuideMode(), 1);
    guide->Hide();
    port_.keyboard = false;
    Frames(guide, 1);
    EXPECT_EQ(guide->GetGuideMode(), 1) << "a hidden guide keeps its words";
}

TEST_F(SpectatorBtnInfoTest, OnlyAMatchOfTwoPlayersOrFewerBuildsTheBanner) {
    for (int32_t players : {1, 2, 3, 4}) {
        SpectatorDisp2P* banner = MakeBanner(players);
        EXPECT_EQ(banner->IsBuilt(), players <= SpectatorDisp2P::kMaxPlayers) << players;
        EXPECT_EQ(banner->IsShown(), players <= SpectatorDisp2P::kMaxPlayers) << players;
        banner->Kill();
    }
}

}  // namespace spectator_list_guide_test
}  // namespace Gumo::P2P
