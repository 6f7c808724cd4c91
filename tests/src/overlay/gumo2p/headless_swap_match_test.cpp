#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/replay/replay_image_check.h"
#include "src/game/match/replay/replay_record.h"
#include "src/game/mode/mode_context.h"
#include "src/game/mode/swap_field.h"
#include "src/game/mode/swap_mode.h"
#include "src/game/mode/swap_player.h"
#include "src/game/mode/swap_rules.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/think/think_registration.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"

namespace {

using Gumo::GameMode::HeadlessSwapMode;
using Gumo::GameMode::SwapMode;
using Gumo::GameMode::Swap::SwapPlayers;
using Gumo::P2P::HeadlessMatch;

constexpr uint32_t kSwapSeed = 5;
constexpr uint32_t kSwapFrameLimit = 60000;
constexpr uint32_t kSwapSeats = 2;

// One swap as the mode began it: the interval it ended and the frame the fields froze on.
struct SwapEvent {
    uint32_t intervalStart = 0;
    uint32_t interval = 0;
    uint32_t freezeFrame = 0;
    bool operator==(const SwapEvent&) const = default;
};

struct SwapOutcome {
    bool ended = false;
    int32_t winner = -1;
    uint32_t endTick = 0;
    uint8_t startSide = 0;
    uint32_t swapCount = 0;
    uint32_t turnsCompleted = 0;
    uint32_t score[kSwapSeats] = {};
    bool fieldOver[kSwapSeats] = {};
    std::vector<SwapEvent> swaps;
    // New pieces started by a back field, and by a front field inside the last frames before
    // a swap.
    uint32_t backPieces = 0;
    uint32_t latePieces = 0;
    // Ticks on which a slot's pending garbage was not the sum of its two sides'.
    uint32_t gaugeMismatches = 0;

    bool operator==(const SwapOutcome&) const = default;
};

constexpr uint32_t kSwapPieceStartStage = 0;  // the turn stage a new piece comes in on
constexpr uint32_t kSwapNoPieceWindowFrames = 20;

// The turn stage of each side of each seat on the previous tick.
struct SwapStageMemory {
    uint32_t stage[kSwapSeats][2] = {};
};

void WatchSwapTick(SwapMode& mode, Gumo::Manager* manager, SwapOutcome* out, uint32_t swapsBefore,
                   SwapStageMemory* memory) {
    if (mode.GetSwapCount() != swapsBefore) {
        const uint32_t frontSide = mode.IsFirstSideActive(0) ? 0 : 1;
        out->swaps.push_back({mode.GetIntervalStart(), mode.GetSwapInterval(), mode.GetSwapFrame(frontSide)});
    }
    for (uint32_t p = 0; p < kSwapSeats; ++p) {
        auto* pair = dynamic_cast<SwapPlayers*>(manager->GetPlayerRaw(p));
        if (pair == nullptr) continue;
        const uint32_t expected = pair->GetBlobSide()->GetOjamaTotal() + pair->GetKlotanSide()->GetOjamaTotal();
        if (mode.GetSlotOjamaTotal(p) != expected) ++out->gaugeMismatches;
        for (uint32_t side = 0; side < 2; ++side) {
            const Gumo::Player::GumoPlayerBase* player = pair->GetSide(side);
            const uint32_t stage = player->GetField()->GetTurnStage();
            const bool started = stage == kSwapPieceStartStage && memory->stage[p][side] != kSwapPieceStartStage;
            memory->stage[p][side] = stage;
            if (!started || pair->IsFieldOver() || !manager->IsPlaying()) continue;
            const bool front = side == 0 ? mode.IsFirstSideActive(p) : mode.IsSecondSideActive(p);
            if (!front) ++out->backPieces;
            const uint32_t window = mode.GetIntervalStart() + mode.GetSwapInterval() - kSwapNoPieceWindowFrames;
            if (front && mode.GetPhase() == SwapMode::kPhaseCountdown && player->GetFrameCount() > window) {
                ++out->latePieces;
            }
        }
    }
}

SwapOutcome RunSwapGame(HeadlessMatch* match) {
    SwapOutcome out;
    SwapStageMemory memory;
    Gumo::P2P::cGumo2P* scene = match->GetScene();
    while (!match->HasLeft() && match->GetFrames() < kSwapFrameLimit) {
        const uint32_t before = scene->GetState();
        const SwapMode* mode = SwapMode::GetCurrent();
        const uint32_t swapsBefore = mode ? mode->GetSwapCount() : 0;
        match->Step();
        Gumo::Manager* manager = scene->GetManager();
        if (manager == nullptr) continue;
        SwapMode* current = SwapMode::GetCurrent();
        if (current && !out.ended) WatchSwapTick(*current, manager, &out, swapsBefore, &memory);
        mode = current;
        const uint32_t now = scene->GetState();
        if ((now == Gumo::Main::kStatePlay || now == Gumo::Main::kStateEndOfPlay) && manager->IsFinished()) {
            manager->SetEndRequest();
        }
        if (before != Gumo::Main::kStateEndOfPlay || now == before || out.ended) continue;
        out.ended = true;
        out.winner = manager->GetWinner();
        out.endTick = manager->GetTickCount();
        const auto* headless = dynamic_cast<const HeadlessSwapMode*>(mode);
        out.startSide = mode ? mode->GetStartSide() : 0;
        out.swapCount = mode ? mode->GetSwapCount() : 0;
        out.turnsCompleted = headless ? headless->GetTurnsCompleted() : 0;
        for (uint32_t p = 0; p < kSwapSeats; ++p) {
            const Gumo::Player::GumoPlayerBase* pair = manager->GetPlayerRaw(p);
            if (pair == nullptr) continue;
            out.score[p] = pair->GetScore() ? pair->GetScore()->GetScore() : 0;
            out.fieldOver[p] = pair->IsFieldOver();
        }
    }
    return out;
}

class HeadlessSwapMatchTest : public ::testing::Test {
protected:
    HeadlessSwapMatchTest() {
        modes.thinkMakers.makeBlob = [](Gumo::Player::GumoPlayerBase* player, const Gumo::Think::ThinkParams& params,
                                        uint32_t seed, void*) { return Gumo::Think::MakeBlobBrain(player, params, seed); };
        modes.thinkMakers.makeKlotan = [](Gumo::Player::GumoPlayerBase* player,
                                          const Gumo::Think::KlotanThinkParams& params, uint32_t seed, void*) {
            return Gumo::Think::MakeKlotanBrain(player, params, seed);
        };
    }

    // Both seats are computer players: seat 0 strong, seat 1 weak, on both rule sets.
    void MakeComputerSeats() {
        record = Gumo::MakeMatchRecord();
        static constexpr uint16_t kLevels[kSwapSeats] = {9, 2};
        for (uint32_t p = 0; p < kSwapSeats; ++p) {
            GameState::PlayerSetup* setup = &record->playerSetups[p];
            setup->control = static_cast<uint16_t>((setup->control & ~0x78u) | ((p + 1) << 3));
            setup->gumoLevel = static_cast<uint16_t>((setup->gumoLevel & 3u) | (kLevels[p] << 2));
            setup->klotLevel = static_cast<uint16_t>((setup->klotLevel & ~0x3FFFu) | kLevels[p]);
        }
    }

    HeadlessMatch::Setup SwapSetup() {
        HeadlessMatch::Setup setup;
        setup.gameKind = Gumo::kKindSwap;
        setup.seed = kSwapSeed;
        setup.gameState = record.get();
        setup.modeSettings = &modes;
        return setup;
    }

    void PlayAndReplay(SwapOutcome* recorded, SwapOutcome* played) {
        std::vector<uint8_t> image;
        {
            HeadlessMatch match(SwapSetup());
            ASSERT_NE(match.GetScene()->GetReplayRecord(), nullptr);
            *recorded = RunSwapGame(&match);
            Gumo::Replay::Record* recorder = match.GetScene()->GetReplayRecord();
            ASSERT_TRUE(recorder->HasImage());
            const auto* bytes = reinterpret_cast<const uint8_t*>(recorder->GetImage());
            image.assign(bytes, bytes + sizeof(Gumo::Replay::Image));
        }
        ASSERT_TRUE(Gumo::Replay::CheckImage(image).IsValid());
        record = Gumo::MakeMatchRecord();
        HeadlessMatch::Setup viewing = SwapSetup();
        viewing.replay = image;
        HeadlessMatch match(viewing);
        ASSERT_TRUE(match.GetReplayError().empty()) << match.GetReplayError();
        *played = RunSwapGame(&match);
    }

    std::unique_ptr<GameState> record;
    Gumo::ModeContext modes;
};

// The shortest swap time: swaps come every 1,200 frames, so a game sees several of them.
TEST_F(HeadlessSwapMatchTest, ComputerPlayersSwapSidesUntilOneLosesAndTheReplayEndsTheSame) {
    modes.swapRules.swapTimeIndex = 0;
    MakeComputerSeats();
    SwapOutcome recorded;
    SwapOutcome played;
    PlayAndReplay(&recorded, &played);
    ASSERT_TRUE(recorded.ended);
    ASSERT_GE(recorded.swapCount, 2u);
    ASSERT_EQ(recorded.swaps.size(), recorded.swapCount);
    // Every live slot's turn of its fields completed (the start side's turn included).
    EXPECT_GE(recorded.turnsCompleted, (recorded.swapCount - 1) * kSwapSeats);
    for (size_t s = 0; s < recorded.swaps.size(); ++s) {
        const SwapEvent& swap = recorded.swaps[s];
        // The base interval of the swaps so far less the 300 frames of the shortest setting;
        // each swap freezes the fields on the frame after the interval ran out.
        EXPECT_EQ(swap.interval, Gumo::GameMode::Swap::GetBaseInterval(static_cast<uint32_t>(s)) - 300) << "swap " << s;
        EXPECT_EQ(swap.freezeFrame, swap.intervalStart + swap.interval + 1) << "swap " << s;
        if (s > 0) {
            EXPECT_GT(swap.intervalStart, recorded.swaps[s - 1].freezeFrame) << "swap " << s;
        }
    }
    // No back field started a piece, nor a front field in the last frames before a swap.
    EXPECT_EQ(recorded.backPieces, 0u);
    EXPECT_EQ(recorded.latePieces, 0u);
    EXPECT_EQ(recorded.gaugeMismatches, 0u);
    // The strong seat outlasted the weak one.
    EXPECT_TRUE(recorded.fieldOver[1]);
    EXPECT_FALSE(recorded.fieldOver[0]);
    EXPECT_EQ(recorded.winner, 0);
    EXPECT_GT(recorded.score[0], 0u);
    EXPECT_TRUE(played == recorded) << "recorded end " << recorded.endTick << ", played end " << played.endTick;
}

}  // namespace
