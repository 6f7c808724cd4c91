// A drawn match in the middle of play, stepped and drawn frame after frame as the program runs
// it: the scene's tasks, the game's objects and their messages, the UI's evaluation and the
// drawing. What its warm frames allocate through the global operator new (the fixture's engine
// heap takes from it too, so effect tasks and draw objects made per event count) is held at
// or under each screen's known figure, so that no new allocation per frame creeps in. The
// counting operators replace every allocation of this program, so it is a program of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/message/message_manager.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "src/app/match_parts.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/think/think_registration.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/system/task_manager.h"
#include "tests/src/app/layout_screen_picture.h"
#include "tests/support/allocation_counter.h"

namespace match_frame_allocation {

using Gumo::P2P::HeadlessMatch;

constexpr uint32_t kSeed = 20261215;
constexpr uint16_t kComputerIdShift = 3;
constexpr uint16_t kLevelShift = 2;
constexpr uint16_t kLevel = 11;  // the strongest computer: it chains, so effects and garbage show
constexpr uint16_t kFourBlockSeat = 0x4000;
constexpr uint16_t kFourBlockLevel = 9;
constexpr uint32_t kSetUpLimit = 600;
constexpr int kFramesIntoPlay = 900;
// Frames that grow what later ones reuse (glyphs, batches, effect pools), then the counted ones.
constexpr int kWarmFrames = 60;
constexpr int kCountedFrames = 240;

// The program's match scene at the program's size, its frames run as the game step runs them.
class MatchFrameAllocation : public app_picture::LayoutScreenPicture {
protected:
    void SetUp() override {
        width_ = kScreenWidth;
        height_ = kScreenHeight;
        GameState::Reset();
        TaskManager::Init();
        LayoutScreenPicture::SetUp();
        Gumo::Think::RegisterBrains();
    }

    // The match's tasks go before the fixture's world.
    void TearDown() override {
        match_.reset();
        LayoutScreenPicture::TearDown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }

    // A match of computers, seats whose bit is set in `fourBlockSeats` on the four-block
    // rules, played to the middle of its first game.
    void StartMatch(int32_t gameKind, uint8_t players, uint32_t fourBlockSeats) {
        for (uint32_t p = 0; p < players; ++p) {
            GameState::PlayerSetup& seat = GameState::Get().playerSetups[p];
            seat.control = static_cast<uint16_t>((p + 1) << kComputerIdShift);
            seat.gumoLevel = static_cast<uint16_t>(kLevel << kLevelShift);
            if ((fourBlockSeats >> p & 1u) != 0) seat.klotLevel = static_cast<uint16_t>(kFourBlockSeat | kFourBlockLevel);
            seat.characterId = static_cast<uint8_t>(p);
        }
        HeadlessMatch::Setup setup;
        setup.gameKind = gameKind;
        setup.playContext = 0;
        setup.playerCount = players;
        setup.seed = kSeed;
        setup.displays = true;
        setup.partMakers = app::MatchPartMakers();
        setup.partMakers.uiGame = world_.Game();
        match_ = std::make_unique<HeadlessMatch>(setup);
        ASSERT_NE(match_->GetScene(), nullptr);
        for (uint32_t i = 0; i < kSetUpLimit && match_->GetScene()->GetState() != Gumo::Main::kStatePlay; ++i) {
            Frame(false);
        }
        for (int i = 0; i < kFramesIntoPlay; ++i) Frame(false);
        ASSERT_FALSE(match_->HasLeft()) << "the match ended before the middle of play";
        for (int i = 0; i < kWarmFrames; ++i) Frame(true);
    }

    // The allocations of `count` whole frames. With MATCH_ALLOCATION_STACKS set in the
    // environment, each one prints its call stack.
    uint64_t CountFrames(int count) {
        test_support::SetAllocationStackReport(std::getenv("MATCH_ALLOCATION_STACKS") != nullptr);
        const uint64_t before = test_support::GlobalNewCount();
        for (int i = 0; i < count; ++i) Frame(true);
        const uint64_t allocations = test_support::GlobalNewCount() - before;
        test_support::SetAllocationStackReport(false);
        return allocations;
    }

    // The scene's task frame, the game's objects and their messages, the UI's evaluation and,
    // when asked, the drawing.
    void Frame(bool draw) {
        match_->Step();
        const rk::game::StepTiming timing{kFrame};
        rk::game::GameManager* game = world_.Game();
        for (uint64_t i = 0; i < game->GetObjects().Count(); ++i) {
            if (!game->GetObjects()[i]->IsKilled()) game->GetObjects()[i]->Update(timing, kObjectPhase);
        }
        rk::fnd::MessageManager::GetInstance()->DispatchMessages();
        game->RemoveKilledObjects();
        modules_.GetFonts()->Update();
        for (uint64_t i = 0; i < game->GetObjects().Count(); ++i) {
            for (rk::game::GOComponent* component : game->GetObjects()[i]->GetComponentList()) {
                if (auto* sprite = dynamic_cast<rk::ui::GOCSprite*>(component)) sprite->Step(kFrame);
                if (auto* composition = dynamic_cast<rk::ui::GOCUIComposition*>(component)) {
                    composition->Update(rk::ui::GOCUIComposition::kUpdatePhase, timing);
                }
            }
        }
        if (draw) graphics_->Draw();
    }

    std::unique_ptr<HeadlessMatch> match_;

private:
    static constexpr uint32_t kScreenWidth = 1280;
    static constexpr uint32_t kScreenHeight = 720;
    static constexpr uint32_t kObjectPhase = 1;
};

// A screen and the most its counted frames may allocate. What still allocates: the few effect
// tasks and draw objects still made per event (the all-clear words' stars; a draw object's
// renderable only while more of them live at once than ever before), and the command lists as
// a frame clearly larger than any before grows them. The software GL driver's program variants,
// which the counting would see through the same operator, are built before the counted frames
// (the layouts' and effects' warm-ups), so the figures hold whether the driver finds them in
// its on-disk cache or compiles them (CTest counts the four-player four-block screen once more
// with that cache off).
struct MatchCase {
    const char* name;
    int32_t gameKind;
    uint8_t players;
    uint32_t fourBlockSeats;
    uint64_t ceiling;
};

void PrintTo(const MatchCase& c, std::ostream* out) { *out << c.name; }

class SteadyMatchFrames : public MatchFrameAllocation, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(SteadyMatchFrames, AllocateNoMoreThanTheirKnownFigure) {
    const MatchCase& c = GetParam();
    StartMatch(c.gameKind, c.players, c.fourBlockSeats);
    if (HasFatalFailure()) return;
    const uint64_t allocations = CountFrames(kCountedFrames);
    RecordProperty("allocations", std::to_string(allocations));
    EXPECT_LE(allocations, c.ceiling);
    EXPECT_FALSE(match_->HasLeft()) << "the counted frames left play";
}

INSTANTIATE_TEST_SUITE_P(DrawnMatches, SteadyMatchFrames,
                         ::testing::Values(MatchCase{"TwoPlayerBlob", Gumo::kKindGumoVersusKlotan, 2, 0, 0},
                                           MatchCase{"TwoPlayerFourBlock", Gumo::kKindGumoVersusKlotan, 2, 0b11, 0},
                                           MatchCase{"TwoPlayerMixed", Gumo::kKindMixedActive, 2, 0, 0},
                                           MatchCase{"FourPlayerBlob", Gumo::kKindGumoVersusKlotan, 4, 0, 0},
                                           MatchCase{"FourPlayerFourBlock", Gumo::kKindGumoVersusKlotan, 4, 0b1111, 0},
                                           MatchCase{"FourPlayerMixed", Gumo::kKindMixedActive, 4, 0, 0}),
                         [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

}  // namespace match_frame_allocation
