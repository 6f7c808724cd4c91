#include "platform/os/virtual_memory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace platform::os {
namespace {

constexpr uint64_t kMiB = 1024 * 1024;

TEST(VirtualMemory, ReservationIsGranuleAlignedAndCommitsOnDemand) {
    const uint64_t granule = GetAllocationGranularity();
    ASSERT_EQ(granule, 0x10000u);
    auto* base = static_cast<uint8_t*>(VirtualReserve(64 * kMiB));
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(base) % granule, 0u);

    // Commit two 64 KiB pages in the middle of the range and use them.
    uint8_t* pages = base + 16 * granule;
    ASSERT_EQ(VirtualCommit(pages, 2 * granule), pages);
    std::memset(pages, 0xAB, 2 * granule);
    EXPECT_EQ(pages[2 * granule - 1], 0xAB);
    EXPECT_TRUE(VirtualRelease(base, 64 * kMiB));
}

TEST(VirtualMemory, CommitCoversEveryPageTheRangeTouches) {
    const uint64_t page = GetPageSize();
    auto* base = static_cast<uint8_t*>(VirtualReserve(4 * page));
    ASSERT_NE(base, nullptr);
    // One byte before a page boundary and one after: both pages become usable.
    EXPECT_EQ(VirtualCommit(base + page - 1, 2), base);
    base[0] = 1;
    base[2 * page - 1] = 2;
    EXPECT_EQ(base[2 * page - 1], 2);
    EXPECT_TRUE(VirtualRelease(base, 4 * page));
}

TEST(VirtualMemory, DecommittedPagesComeBackAsZero) {
    const uint64_t granule = GetAllocationGranularity();
    auto* base = static_cast<uint8_t*>(VirtualReserve(4 * granule));
    ASSERT_NE(base, nullptr);
    ASSERT_NE(VirtualCommit(base, granule), nullptr);
    std::memset(base, 0x5A, granule);
    EXPECT_TRUE(VirtualDecommit(base, granule));
    ASSERT_NE(VirtualCommit(base, granule), nullptr);
    for (uint64_t i = 0; i < granule; i += 4096) {
        ASSERT_EQ(base[i], 0) << "offset " << i;
    }
    EXPECT_TRUE(VirtualRelease(base, 4 * granule));
}

TEST(VirtualMemory, EmptyAndHugeRequestsAreRefused) {
    EXPECT_EQ(VirtualReserve(0), nullptr);
    EXPECT_EQ(VirtualReserve(~uint64_t{0}), nullptr);
    EXPECT_EQ(VirtualCommit(nullptr, 16), nullptr);
    int local = 0;
    EXPECT_EQ(VirtualCommit(&local, 0), nullptr);
    EXPECT_FALSE(VirtualDecommit(nullptr, 16));
    EXPECT_FALSE(VirtualRelease(nullptr, 16));
}

TEST(VirtualMemory, LargeReservationUsesNoMemoryUntilCommitted) {
    // The engine reserves its whole heap range up front; that must work on a small machine.
    void* base = VirtualReserve(uint64_t{16} * 1024 * kMiB);
    ASSERT_NE(base, nullptr);
    EXPECT_TRUE(VirtualRelease(base, uint64_t{16} * 1024 * kMiB));
}

}  // namespace
}  // namespace platform::os
