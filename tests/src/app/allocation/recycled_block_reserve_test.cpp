// What the rules' recycled blocks ask of the system heap once a field has reserved them: each
// test runs on a thread of its own, whose lists start empty.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "src/game/gumo/obj/recycled_block_pool.h"
#include "tests/support/allocation_counter.h"

namespace recycled_block_reserve {

using Gumo::Obj::RecycledBlockPool;

// 200 and 208 bytes share a size class, 96 has its own.
constexpr std::array<std::size_t, 3> kSizes{200, 208, 96};
constexpr std::size_t kCells = 12;

template <typename Body>
void OnFreshThread(Body&& body) {
    std::thread thread(body);
    thread.join();
}

// The heap allocations of taking `count` blocks of a size (the blocks are left taken).
uint64_t TakeCounting(std::vector<void*>& taken, std::size_t size, std::size_t count) {
    const uint64_t before = test_support::GlobalNewCount();
    for (std::size_t i = 0; i < count; ++i) taken.push_back(RecycledBlockPool::Take(size));
    return test_support::GlobalNewCount() - before;
}

void GiveAll(std::vector<void*>& taken, std::size_t size) {
    for (void* block : taken) RecycledBlockPool::Give(block, size);
    taken.clear();
}

TEST(RecycledBlockReserve, AReservedFieldFillsWithoutTheHeapAndOnlyPastItsReservation) {
    OnFreshThread([] {
        RecycledBlockPool::Reserve(kSizes, kCells);
        std::vector<void*> large;
        std::vector<void*> small;
        large.reserve(kCells + 1);
        small.reserve(kCells);
        // The two sizes of one class share the class's reservation.
        EXPECT_EQ(TakeCounting(large, 200, kCells), 0u);
        EXPECT_EQ(TakeCounting(small, 96, kCells), 0u);
        EXPECT_EQ(TakeCounting(large, 208, 1), 1u);
        GiveAll(large, 208);
        GiveAll(small, 96);
        RecycledBlockPool::Release(kSizes, kCells);
    });
}

TEST(RecycledBlockReserve, ReservationsAddUpAndAReleasedOneIsReusedByTheNext) {
    OnFreshThread([] {
        std::vector<void*> taken;
        taken.reserve(2 * kCells);
        RecycledBlockPool::Reserve(kSizes, kCells);
        RecycledBlockPool::Reserve(kSizes, kCells);
        EXPECT_EQ(TakeCounting(taken, 96, 2 * kCells), 0u);
        GiveAll(taken, 96);
        RecycledBlockPool::Release(kSizes, kCells);
        RecycledBlockPool::Release(kSizes, kCells);
        // The next match's fields find their blocks waiting.
        const uint64_t before = test_support::GlobalNewCount();
        RecycledBlockPool::Reserve(kSizes, 2 * kCells);
        EXPECT_EQ(test_support::GlobalNewCount() - before, 0u);
        RecycledBlockPool::Release(kSizes, 2 * kCells);
    });
}

TEST(RecycledBlockReserve, AReleaseOnAnotherThreadLeavesBothThreadsReservationsWhole) {
    OnFreshThread([] {
        std::vector<void*> taken;
        taken.reserve(kCells);
        RecycledBlockPool::Reserve(kSizes, kCells);
        OnFreshThread([] {
            // A field released where nothing was reserved: a reservation after it makes one block
            // per size class.
            RecycledBlockPool::Release(kSizes, kCells);
            const uint64_t before = test_support::GlobalNewCount();
            RecycledBlockPool::Reserve(kSizes, 1);
            EXPECT_EQ(test_support::GlobalNewCount() - before, 2u);
            RecycledBlockPool::Release(kSizes, 1);
        });
        EXPECT_EQ(TakeCounting(taken, 96, kCells), 0u);
        GiveAll(taken, 96);
        RecycledBlockPool::Release(kSizes, kCells);
    });
}

// The heap gets a reservation back once the last of its blocks is retired, whichever
// thread's lists it ended on: nothing is kept for threads that are gone.
TEST(RecycledBlockReserve, BlocksSpreadOverEndedThreadsLeaveNothingHeld) {
    std::vector<void*> taken;
    taken.reserve(kCells);
    const uint64_t before = test_support::GlobalNewLiveBytes();
    OnFreshThread([&] {
        RecycledBlockPool::Reserve(kSizes, kCells);
        for (std::size_t i = 0; i < kCells / 2; ++i) taken.push_back(RecycledBlockPool::Take(96));
        RecycledBlockPool::Release(kSizes, kCells);
    });
    EXPECT_GT(test_support::GlobalNewLiveBytes(), before);
    OnFreshThread([&] { GiveAll(taken, 96); });
    EXPECT_EQ(test_support::GlobalNewLiveBytes(), before);
}

}  // namespace recycled_block_reserve
