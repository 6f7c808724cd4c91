// The match's own pause and result menu and its result dialogue in a match with its displays
// on: the dialogue acknowledges itself, the end menu is chosen in the menu as a player would
// choose it, and the match plays, ends and records exactly as the same match answered
// without them; a person who pauses, resumes and answers the end menu by keys changes
// nothing of the match either.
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
#include "src/overlay/gumo8p/headless_match.h"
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
    uint32_t menuReturnByte = 0;
    int32_t winner = -2;
    uint32_t endTick = 0;
    std::vector<uint8_t> replay;
    std::vector<uint32_t> menus;
    uint32_t menuResult = 0;
    uint32_t pausedFrames = 0;
    uint32_t ticksWhilePaused = 0;
};

// A person at the screen who pauses once mid-game, waits, resumes with start and answers the
// end menu by its keys: down to the entry, then decide. Every press is held one frame.
class ScriptedPerson final : public Gumo::P2P::ScreenInput {
public:
    static constexpr uint32_t kPauseAt = 300;
    static constexpr uint32_t kPausedFrames = 240;
    static constexpr uint32_t kMenuSettleFrames = 20;

    explicit ScriptedPerson(uint32_t endMenuDowns) : endMenuDowns_(endMenuDowns) {}

    // Chooses this frame's press from what the match shows.
    void Frame(const HeadlessMatch& match) {
        const Gumo::PauseMenu* menu = static_cast<const Gumo::PauseMenu*>(match.GetMenu());
        held_ = 0;
        ++frame_;
        if (menu == nullptr) return;
        if (!menu->IsOpen()) {
            menuFrames_ = 0;
            if (frame_ == kPauseAt) held_ = Gumo::PauseMenuInput::kStart;
            return;
        }
        ++menuFrames_;
        if (menu->IsPauseOpen()) {
            if (menuFrames_ == kPausedFrames) held_ = Gumo::PauseMenuInput::kStart;
            return;
        }
        // The end menu: one press every other frame once the list has settled.
        if (menuFrames_ < kMenuSettleFrames || (menuFrames_ & 1u) != 0 || menu->GetChosenEntry() != 0) return;
        held_ = downsMade_ < endMenuDowns_ ? Gumo::PauseMenuInput::kDown : Gumo::PauseMenuInput::kDecide;
        if (downsMade_ < endMenuDowns_) ++downsMade_;
    }

    uint32_t GetPadHold(uint32_t pad) const override { return pad == 0 ? held_ : 0; }
    bool IsPadRepeat(uint32_t pad, uint32_t mask) const override { return pad == 0 && (held_ & mask) != 0; }
    bool IsKeyPressed(uint32_t) const override { return false; }
    void SetInputMode(uint32_t mode) override { modes.push_back(mode); }

    std::vector<uint32_t> modes;

private:
    uint32_t endMenuDowns_;
    uint32_t frame_ = 0;
    uint32_t menuFrames_ = 0;
    uint32_t downsMade_ = 0;
    uint32_t held_ = 0;
};

class PauseMenuMatchTest : public ::testing::Test {
protected:
    PauseMenuMatchTest() {
        modes_.thinkMakers.makeBlob = &gumo2p_test::ScriptedBrains::MakeScripted;
        modes_.thinkMakers.context = &brains_;
        Gumo::PauseMenu::AddTo(makers_);
        app::ui::WinDialogue::AddTo(makers_);
    }

    Played Play(bool displays, ScriptedPerson* person = nullptr) {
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
        setup.people = person;
        HeadlessMatch match(setup);
        EXPECT_EQ(match.GetMenu() != nullptr, displays);
        if (Gumo::Replay::Record* recorder = match.GetScene()->GetReplayRecord()) {
            Gumo::Replay::ReplayStamp stamp;
            stamp.millisecondClock = 1;
            stamp.year = 2026;
            recorder->SetFixedStamp(stamp);
        }
        Played out;
        uint32_t pausedAtTick = 0;
        while (!match.HasLeft() && match.GetFrames() < kFrameLimit) {
            if (person != nullptr) person->Frame(match);
            match.Step();
            Gumo::Manager* manager = match.GetScene()->GetManager();
            if (match.GetMenu() != nullptr && match.GetMenu()->IsOpen() && manager != nullptr && !manager->IsFinished()) {
                if (out.pausedFrames++ == 0) pausedAtTick = manager->GetPlayedTickCount();
                out.ticksWhilePaused = manager->GetPlayedTickCount() - pausedAtTick;
            }
            if (manager == nullptr || !manager->IsFinished()) continue;
            manager->SetEndRequest();
            if (out.winner == -2) {
                out.winner = manager->GetWinner();
                out.endTick = manager->GetPlayedTickCount();
            }
        }
        out.left = match.HasLeft();
        if (match.GetMenu() != nullptr) out.menuResult = match.GetMenu()->GetResult();
        out.scene = match.GetChosenScene();
        out.menuReturnByte = match.GetMenuReturnByte();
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

TEST_F(PauseMenuMatchTest, APersonsPauseAndEndMenuAnswerChangeNothingOfTheMatch) {
    GameState::Reset();
    const Played blind = Play(false);
    // Kind 28 after a versus match: play again, retry, rules, quit, save the replay.
    ScriptedPerson person(3);
    const Played drawn = Play(true, &person);
    ASSERT_TRUE(blind.left);
    ASSERT_TRUE(drawn.left) << "the person's quit did not leave the match";
    EXPECT_GE(drawn.pausedFrames, ScriptedPerson::kPausedFrames) << "the pause press opened no menu";
    EXPECT_EQ(drawn.ticksWhilePaused, 0u) << "the game ran on under the pause menu";
    EXPECT_EQ(drawn.menuResult, Gumo::kPauseEntryQuit);
    EXPECT_EQ(drawn.scene, blind.scene);
    EXPECT_EQ(drawn.winner, blind.winner);
    EXPECT_EQ(drawn.endTick, blind.endTick);
    ASSERT_FALSE(blind.replay.empty());
    EXPECT_EQ(drawn.replay, blind.replay) << "pausing changed the recorded match";
    // The menus take the keys while open and the game gets them back on resuming.
    ASSERT_GE(person.modes.size(), 2u);
    EXPECT_EQ(person.modes[0], 1u) << "play did not take the keys";
}

// Retry leaves for the main menu with the menus' return byte at 1, which sends the players
// back into the match; quit leaves for where the match came from and leaves the byte alone.
TEST_F(PauseMenuMatchTest, RetryLeavesTheMenusTheByteThatTakesThePlayersBackIntoTheMatch) {
    struct Case {
        const char* entry;
        uint32_t downs;  // from the first entry of kind 28: play again, retry, rules, quit
        bool retry;
    };
    GameState::Reset();
    const Played blind = Play(false);
    for (const Case& c : {Case{"retry", 1, true}, Case{"quit", 3, false}}) {
        SCOPED_TRACE(c.entry);
        ScriptedPerson person(c.downs);
        const Played drawn = Play(true, &person);
        ASSERT_TRUE(drawn.left);
        EXPECT_EQ(drawn.scene, c.retry ? 5u : blind.scene);
        EXPECT_EQ(drawn.menuReturnByte, c.retry ? 1u : 0u);
    }
}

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
