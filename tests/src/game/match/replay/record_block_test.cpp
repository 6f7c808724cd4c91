#include "src/game/match/replay/record_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace Gumo::Replay {
namespace {

// The recorder does not clear its block when it makes it: whatever the memory held before
// must not reach the serialised streams, logs or game records.
struct DirtyCase {
    const char* name;
    uint32_t players;
    bool raw;
    uint32_t games;
    uint32_t framesPerGame;  // enough frames fill the block and stop the last game
};

class RecordBlockMemoryTest : public ::testing::TestWithParam<DirtyCase> {};

// A block made without clearing in storage that holds `fill` everywhere.
struct PlacedBlock {
    explicit PlacedBlock(uint8_t fill)
        : storage(new (std::align_val_t{alignof(RecordBlock)}) uint8_t[sizeof(RecordBlock)]) {
        std::memset(storage.get(), fill, sizeof(RecordBlock));
        block = new (storage.get()) RecordBlock;
    }
    ~PlacedBlock() { block->~RecordBlock(); }

    struct AlignedDelete {
        void operator()(uint8_t* bytes) const {
            ::operator delete[](bytes, std::align_val_t{alignof(RecordBlock)});
        }
    };
    std::unique_ptr<uint8_t[], AlignedDelete> storage;
    RecordBlock* block = nullptr;
};

// Plays the same games into the block: runs, changes and log entries on every seat.
void PlayGames(RecordBlock& block, const DirtyCase& c) {
    block.Reset(c.players, c.raw);
    for (uint32_t g = 0; g < c.games; ++g) {
        if (!block.BeginGame()) return;
        block.GetCurrentRecord()->seed.Set(1000 + g);
        for (uint32_t f = 0; f < c.framesPerGame; ++f) {
            for (uint32_t p = 0; p < c.players; ++p) {
                const auto operation = static_cast<uint8_t>(((f / (p + 2)) + g) % 7);
                if (!block.AddOperation(p, operation)) return;
            }
            if (f % 97 == 0) {
                const uint8_t entry[kLogEntrySize] = {static_cast<uint8_t>(g), static_cast<uint8_t>(f), 3, 4,
                                                      5, 6, 7, 8};
                (void)block.AddLogEntry(entry);
            }
        }
    }
}

TEST_P(RecordBlockMemoryTest, SerialisesTheSameWhateverTheMemoryHeld) {
    const DirtyCase& c = GetParam();
    PlacedBlock clean(0x00);
    PlacedBlock dirty(0xA5);
    PlayGames(*clean.block, c);
    PlayGames(*dirty.block, c);
    ASSERT_EQ(clean.block->GetGameCount(), dirty.block->GetGameCount());
    ASSERT_GT(clean.block->GetGameCount(), 0u);
    EXPECT_EQ(clean.block->IsFull(), dirty.block->IsFull());
    for (uint32_t g = 0; g < clean.block->GetGameCount(); ++g) {
        for (uint32_t p = 0; p < kMaxPlayers; ++p) {
            EXPECT_EQ(clean.block->GetStreamLength(g, p), dirty.block->GetStreamLength(g, p)) << g << " " << p;
        }
    }
    // The image's data area is cleared before the block is written into it.
    std::vector<uint8_t> fromClean(kDataAreaSize, 0);
    std::vector<uint8_t> fromDirty(kDataAreaSize, 0);
    using DataArea = uint8_t[kDataAreaSize];
    clean.block->Serialise(clean.block->GetGameCount(), *reinterpret_cast<DataArea*>(fromClean.data()));
    dirty.block->Serialise(dirty.block->GetGameCount(), *reinterpret_cast<DataArea*>(fromDirty.data()));
    EXPECT_EQ(fromClean, fromDirty);
}

INSTANTIATE_TEST_SUITE_P(Table, RecordBlockMemoryTest,
                         ::testing::Values(DirtyCase{"TwoSeatsOneGame", 2, false, 1, 600},
                                           DirtyCase{"FourSeatsThreeGames", 4, false, 3, 900},
                                           DirtyCase{"RawStreams", 4, true, 2, 400},
                                           DirtyCase{"FilledToTheTop", 4, false, 8, 30000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Gumo::Replay
