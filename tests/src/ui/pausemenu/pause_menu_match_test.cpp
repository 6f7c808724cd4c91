// The match's own pause and result menu and its result dialogue in a match with its displays
// on: the dialogue acknowledges itself, the end menu is chosen in the menu as a player would
// choose it, and the match plays, ends and records exactly as the same match answered
// without them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/replay/replay_record.h"
#include "src/game/mode/mode_context.h"
#include "src/game/rules/match_context.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/headless_match.h"
#include "src/overlay/gumo2p/gumo2p_result_manager.h"
#include "src/ui/gumo2pwindialogue/win_dialogue.h"
#include "src/ui/pausemenu/pause_menu.h"
#include "tests/src/overlay/gumo2p/support/scripted_brains.h"

namespace {

using Gumo::P2P::HeadlessMatch;

constexpr uint32_t kFrameLimit = 12000;
const char* const kScripts[2] = {"stream\n0x01*3 0x20 0x0C*40 0x02*2 0x10 0x0C*40\n0x08*4000", "stream\n0x04*4000"};

struct Played {
    bool left = false;
    uint32_t scene = 0;
    int32_t winner = -2;
    uint32_t endTick = 0;
    std::vector<uint8_t> replay;
    std::vector<uint32_t> menus;
    uint32_t menuResult = 0;
};

class PauseMenuMatchTest : public ::testing::Test {
protected:
    PauseMenuMatchTest() {
        modes_.thinkMakers.makeBlob = &gumo2p_test::ScriptedBrains::MakeScripted;
        modes_.thinkMakers.context = &brains_;
        Gumo::PauseMenu::AddTo(makers_);
        app::ui::WinDialogue::AddTo(makers_);
    }

    Played Play(bool displays) {
        std::unique_ptr<GameState> record = Gumo::MakeMatchRecord();
        for (uint32_t p = 0; p < 2; ++p) {
            GameState::PlayerSetup* setup = &record->playerSetups[p];
            setup->control = static_cast<uint16_t>((setup->control & ~0x78u) | ((p + 1) << 3));
        }
        HeadlessMatch::Setup setup;
        setup.gameState = record.get();
        setup.modeSettings = &modes_;
        setup.seed = 4242;
        setup.displays = displays;
        setup.partMakers = makers_;
        HeadlessMatch match(setup);
        EXPECT_EQ(match.GetMenu() != nullptr, displays);
        if (Gumo::Replay::Record* recorder = match.GetScene()->GetReplayRecord()) {
            Gumo::Replay::ReplayStamp stamp;
            stamp.millisecondClock = 1;
            stamp.year = 2026;
            recorder->SetFixedStamp(stamp);
        }
        Played out;
        while (!match.HasLeft() && match.GetFrames() < kFrameLimit) {
            match.Step();
            Gumo::Manager* manager = match.GetScene()->GetManager();
            if (manager == nullptr || !manager->IsFinished()) continue;
            manager->SetEndRequest();
            if (out.winner == -2) {
                out.winner = manager->GetWinner();
                out.endTick = manager->GetTickCount();
            }
        }
        out.left = match.HasLeft();
        if (match.GetMenu() != nullptr) out.menuResult = match.GetMenu()->GetResult();
        out.scene = match.GetChosenScene();
        out.menus = match.GetMenuLayouts();
        const Gumo::Replay::Record* recorder = match.GetScene()->GetReplayRecord();
        if (recorder != nullptr && recorder->HasImage()) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(recorder->GetImage());
            out.replay.assign(bytes, bytes + sizeof(Gumo::Replay::Image));
        }
        return out;
    }

    gumo2p_test::ScriptedBrains brains_{[](uint32_t seat) { return std::string(kScripts[seat % 2]); }};
    Gumo::ModeContext modes_;
    Gumo::P2P::MatchPartMakers makers_;
};

TEST_F(PauseMenuMatchTest, TheMenuEndsTheMatchAsTheHeadlessAnswerDoesAndTheReplayIsTheSame) {
    GameState::Reset();
    const Played blind = Play(false);
    const Played drawn = Play(true);
    ASSERT_TRUE(blind.left);
    ASSERT_TRUE(drawn.left);
    EXPECT_EQ(drawn.scene, blind.scene);
    EXPECT_EQ(drawn.winner, blind.winner);
    EXPECT_EQ(drawn.endTick, blind.endTick);
    EXPECT_EQ(drawn.menus, blind.menus);
    ASSERT_FALSE(drawn.menus.empty());
    EXPECT_EQ(drawn.menuResult, Gumo::kPauseEntryQuit);
    ASSERT_FALSE(blind.replay.empty());
    EXPECT_EQ(drawn.replay, blind.replay);
}

}  // namespace
