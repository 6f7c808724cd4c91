// Whole games of computers played on from their first frame of play by the rules alone (no
// displays, whose effects are made per event): once play has begun, the fields' reserved
// pools hold everything the rules make and drop (cells, pieces, chain steps, attacks and the
// attack lists a held attack gathers), however long the game lasts. Each match runs on a
// thread of its own, whose recycled lists start empty, so that no earlier match's blocks
// hide a reservation that is too small. (The mixed game is left out: in a build with
// assertions its computers' boards make the board they check themselves against at first use.)
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "src/game/match/main/gumo_main.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/think/think_registration.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/system/task_manager.h"
#include "tests/support/allocation_counter.h"

namespace long_match_allocation {

using Gumo::P2P::HeadlessMatch;

constexpr uint32_t kSeed = 20261215;
constexpr uint16_t kComputerIdShift = 3;
constexpr uint16_t kLevelShift = 2;
constexpr uint16_t kLevel = 11;  // the strongest computer: it chains and sends garbage
constexpr uint16_t kFourBlockSeat = 0x4000;
constexpr uint16_t kFourBlockLevel = 9;
constexpr uint32_t kSetUpLimit = 600;
// Three minutes of play at most: long enough for held attacks, garbage and full fields.
constexpr uint32_t kPlayFrameLimit = 60 * 60 * 3;

struct LongMatchCase {
    const char* name;
    int32_t gameKind;
    uint8_t players;
    uint32_t fourBlockSeats;
};

void PrintTo(const LongMatchCase& c, std::ostream* out) { *out << c.name; }

struct PlayCount {
    bool reachedPlay = false;
    uint32_t frames = 0;
    uint64_t allocations = 0;
};

void SeatComputers(const LongMatchCase& c) {
    for (uint32_t p = 0; p < c.players; ++p) {
        GameState::PlayerSetup& seat = GameState::Get().playerSetups[p];
        seat.control = static_cast<uint16_t>((p + 1) << kComputerIdShift);
        seat.gumoLevel = static_cast<uint16_t>(kLevel << kLevelShift);
        seat.klotLevel = (c.fourBlockSeats >> p & 1u) != 0 ? static_cast<uint16_t>(kFourBlockSeat | kFourBlockLevel) : 0;
        seat.characterId = static_cast<uint8_t>(p);
    }
}

// The allocations of the match's frames from its first frame of play to its game's end.
PlayCount PlayOnFreshThread(const LongMatchCase& c) {
    PlayCount count;
    std::thread thread([&] {
        HeadlessMatch::Setup setup;
        setup.gameKind = c.gameKind;
        setup.playContext = 0;
        setup.playerCount = c.players;
        setup.seed = kSeed;
        auto match = std::make_unique<HeadlessMatch>(setup);
        if (match->GetScene() == nullptr) return;
        for (uint32_t i = 0; i < kSetUpLimit && match->GetScene()->GetState() != Gumo::Main::kStatePlay; ++i) {
            match->Step();
        }
        count.reachedPlay = match->GetScene()->GetState() == Gumo::Main::kStatePlay;
        test_support::SetAllocationStackReport(std::getenv("MATCH_ALLOCATION_STACKS") != nullptr);
        const uint64_t before = test_support::GlobalNewCount();
        while (count.frames < kPlayFrameLimit && match->GetScene()->GetState() == Gumo::Main::kStatePlay) {
            match->Step();
            ++count.frames;
        }
        count.allocations = test_support::GlobalNewCount() - before;
        test_support::SetAllocationStackReport(false);
    });
    thread.join();
    return count;
}

class LongMatchPlay : public ::testing::TestWithParam<LongMatchCase> {
protected:
    void SetUp() override {
        GameState::Reset();
        TaskManager::Init();
        Gumo::Think::RegisterBrains();
    }
    void TearDown() override {
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }
};

TEST_P(LongMatchPlay, AllocatesNothingOnceItsPlayHasBegun) {
    const LongMatchCase& c = GetParam();
    SeatComputers(c);
    const PlayCount count = PlayOnFreshThread(c);
    ASSERT_TRUE(count.reachedPlay);
    RecordProperty("frames", std::to_string(count.frames));
    EXPECT_EQ(count.allocations, 0u) << "over " << count.frames << " frames of play";
}

INSTANTIATE_TEST_SUITE_P(
    Games, LongMatchPlay,
    ::testing::Values(LongMatchCase{"TwoPlayerBlob", Gumo::kKindGumoVersusKlotan, 2, 0},
                      LongMatchCase{"TwoPlayerFourBlock", Gumo::kKindGumoVersusKlotan, 2, 0b11},
                      LongMatchCase{"BlobAgainstFourBlock", Gumo::kKindGumoVersusKlotan, 2, 0b10},
                      LongMatchCase{"FourPlayerBlobAndFourBlock", Gumo::kKindGumoVersusKlotan, 4, 0b0101}),
    [](const ::testing::TestParamInfo<LongMatchCase>& info) { return std::string(info.param.name); });

}  // namespace long_match_allocation
