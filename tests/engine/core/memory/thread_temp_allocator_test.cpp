#include "engine/core/memory/thread_temp_allocator.h"

#include <gtest/gtest.h>

#include "tests/support/counting_allocator.h"

#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/core/memory/global_allocator.h"

namespace rk::fnd {
namespace {

// Hands out aligned blocks from the C heap and counts what is still out.
using test_support::CountingAllocator;

class TempAllocator : public ::testing::Test {
protected:
    ThreadTempAllocator* Make(uint64_t size) {
        allocator_ = ThreadTempAllocator::Create(&parent_, size);
        return allocator_;
    }
    void TearDown() override {
        ThreadTempAllocator::Destroy(allocator_);
        EXPECT_EQ(parent_.LiveBlocks(), 0u);
    }
    CountingAllocator parent_;
    ThreadTempAllocator* allocator_ = nullptr;
};

TEST_F(TempAllocator, AreaIsOneSixteenByteAlignedAllocationWithTheObject) {
    ThreadTempAllocator* temp = Make(1000);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(parent_.Requests(), 1u);
    EXPECT_EQ(temp->GetCapacity(), 1000u);  // as asked, not rounded
    EXPECT_EQ(temp->GetTop(), 0u);
    EXPECT_EQ(temp->GetParent(), &parent_);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(temp->GetBuffer()) % 16, 0u);
    EXPECT_GE(temp->GetBuffer(), reinterpret_cast<uint8_t*>(temp) + sizeof(ThreadTempAllocator));
}

TEST_F(TempAllocator, BlocksAreFramedAndSixteenByteAligned) {
    ThreadTempAllocator* temp = Make(4096);
    auto* block = static_cast<uint8_t*>(temp->Alloc(20, 16));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block, temp->GetBuffer() + 16);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    EXPECT_EQ(temp->GetTop(), 32u + 32u);  // 20 rounded to 32, plus header and footer
    uint32_t words[4];
    std::memcpy(&words[0], block - 16, 8);
    std::memcpy(&words[2], block + 32, 8);
    EXPECT_EQ(words[0], 64u);
    EXPECT_EQ(words[1], ThreadTempAllocator::kHeaderMagic);
    EXPECT_EQ(words[2], 64u);
    EXPECT_EQ(words[3], ThreadTempAllocator::kFooterInUse);
    std::memset(block, 0xCD, 20);
}

TEST_F(TempAllocator, ZeroSizeRequestTakesAFrameAndAnswersAPointer) {
    ThreadTempAllocator* temp = Make(64);
    void* block = temp->Alloc(0, 16);
    EXPECT_NE(block, nullptr);
    EXPECT_EQ(temp->GetTop(), 32u);
    temp->Free(block);
    EXPECT_EQ(temp->GetTop(), 0u);
}

TEST_F(TempAllocator, ExactFillSucceedsAndOneByteMoreFails) {
    ThreadTempAllocator* temp = Make(256);
    void* first = temp->Alloc(64, 16);  // 96 bytes
    ASSERT_NE(first, nullptr);
    // 160 bytes remain: a 128-byte request fills them exactly.
    EXPECT_EQ(temp->Alloc(129, 16), nullptr);
    EXPECT_EQ(temp->GetTop(), 96u);
    void* last = temp->Alloc(128, 16);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(temp->GetTop(), 256u);
    EXPECT_EQ(temp->Alloc(0, 16), nullptr);
}

TEST_F(TempAllocator, FreeingBThenCLeavesTopAtTheEndOfA) {
    ThreadTempAllocator* temp = Make(1024);
    void* a = temp->Alloc(16, 16);
    const uint64_t endOfA = temp->GetTop();
    void* b = temp->Alloc(40, 16);
    void* c = temp->Alloc(100, 16);
    temp->Free(b);
    EXPECT_EQ(temp->GetTop(), endOfA + 80 + 144);  // b is below c: only marked
    temp->Free(c);
    EXPECT_EQ(temp->GetTop(), endOfA);  // c pops, and b with it
    temp->Free(a);
    EXPECT_EQ(temp->GetTop(), 0u);
}

TEST_F(TempAllocator, FreeingTheLowerBlockFirstPopsBothWithTheUpper) {
    ThreadTempAllocator* temp = Make(1024);
    void* a = temp->Alloc(16, 16);
    void* b = temp->Alloc(16, 16);
    const uint64_t top = temp->GetTop();
    temp->Free(a);
    EXPECT_EQ(temp->GetTop(), top);
    temp->Free(b);
    EXPECT_EQ(temp->GetTop(), 0u);
}

TEST_F(TempAllocator, PopStopsAtTheFirstBlockStillInUse) {
    ThreadTempAllocator* temp = Make(1024);
    void* a = temp->Alloc(16, 16);
    void* b = temp->Alloc(16, 16);
    const uint64_t endOfB = temp->GetTop();
    void* c = temp->Alloc(16, 16);
    void* d = temp->Alloc(16, 16);
    temp->Free(c);
    temp->Free(d);
    EXPECT_EQ(temp->GetTop(), endOfB);
    // The space is usable again and the freed blocks left no trace.
    void* again = temp->Alloc(16, 16);
    EXPECT_EQ(again, c);
    temp->Free(again);
    temp->Free(b);
    temp->Free(a);
    EXPECT_EQ(temp->GetTop(), 0u);
}

TEST_F(TempAllocator, FreeOfNullDoesNothing) {
    ThreadTempAllocator* temp = Make(128);
    void* block = temp->Alloc(8, 16);
    temp->Free(nullptr);
    EXPECT_EQ(temp->GetTop(), 48u);
    temp->Free(block);
}

TEST_F(TempAllocator, EmptyAreaRefusesEveryRequest) {
    ThreadTempAllocator* temp = Make(0);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->Alloc(0, 16), nullptr);
    EXPECT_EQ(temp->Alloc(1, 16), nullptr);
}

// Sizes whose rounding or framing would wrap in 32 bits must fail, not become small blocks.
class TempAllocatorHugeRequest : public TempAllocator,
                                 public ::testing::WithParamInterface<uint64_t> {};

TEST_P(TempAllocatorHugeRequest, FailsWithoutTouchingTheStack) {
    ThreadTempAllocator* temp = Make(4096);
    EXPECT_EQ(temp->Alloc(GetParam(), 16), nullptr);
    EXPECT_EQ(temp->GetTop(), 0u);
}
INSTANTIATE_TEST_SUITE_P(Table, TempAllocatorHugeRequest,
                         ::testing::Values(0xFFFFFFE1ull, 0xFFFFFFF0ull, 0xFFFFFFFFull,
                                           0x100000000ull, 0x100000010ull, ~uint64_t{0}));

TEST_F(TempAllocator, AreaLargerThanItsCapacityWordIsRefused) {
    EXPECT_EQ(Make(0x100000000ull), nullptr);
    EXPECT_EQ(parent_.Requests(), 0u);
}

TEST_F(TempAllocator, ParentWithoutMemoryGivesNoAllocator) {
    test_support::CountingAllocator empty;
    empty.SetRefuseAll(true);
    EXPECT_EQ(ThreadTempAllocator::Create(&empty, 1024), nullptr);
    EXPECT_EQ(ThreadTempAllocator::Create(nullptr, 1024), nullptr);
}

// The per-thread binding, over a published default allocator.
class ThreadBinding : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = GetGlobalAllocatorHolder();
        holder_ = &parent_;
        SetGlobalAllocatorHolder(&holder_);
    }
    void TearDown() override {
        DestroyThreadTempAllocator();
        SetGlobalAllocatorHolder(previous_);
        EXPECT_EQ(parent_.LiveBlocks(), 0u);
    }
    CountingAllocator parent_;
    AllocatorHolder holder_ = nullptr;
    AllocatorHolder* previous_ = nullptr;
};

TEST_F(ThreadBinding, ThreadWithoutTempAllocatorGetsNull) {
    qel::fnd::IAllocator* seen = &parent_;
    std::thread([&] { seen = GetTempAllocator(); }).join();
    EXPECT_EQ(seen, nullptr);
}

TEST_F(ThreadBinding, CreateOnceThenRefuseUntilDestroyed) {
    ASSERT_TRUE(CreateThreadTempAllocator(ThreadTempAllocator::kDefaultSize));
    qel::fnd::IAllocator* temp = GetTempAllocator();
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(static_cast<ThreadTempAllocator*>(temp)->GetCapacity(), 0x40000u);
    EXPECT_EQ(parent_.LiveBlocks(), 1u);

    EXPECT_FALSE(CreateThreadTempAllocator(64));
    EXPECT_EQ(GetTempAllocator(), temp);
    EXPECT_EQ(parent_.LiveBlocks(), 1u);

    DestroyThreadTempAllocator();
    EXPECT_EQ(GetTempAllocator(), nullptr);
    EXPECT_EQ(parent_.LiveBlocks(), 0u);
    DestroyThreadTempAllocator();  // nothing to destroy

    EXPECT_TRUE(CreateThreadTempAllocator(64));
    EXPECT_NE(GetTempAllocator(), nullptr);
}

TEST_F(ThreadBinding, EveryThreadHasItsOwn) {
    ASSERT_TRUE(CreateThreadTempAllocator(1024));
    qel::fnd::IAllocator* mine = GetTempAllocator();
    qel::fnd::IAllocator* theirs = nullptr;
    std::thread([&] {
        if (CreateThreadTempAllocator(1024)) {
            theirs = GetTempAllocator();
            void* block = theirs->Alloc(100, 16);
            theirs->Free(block);
        }
        DestroyThreadTempAllocator();
    }).join();
    EXPECT_NE(theirs, nullptr);
    EXPECT_NE(theirs, mine);
    EXPECT_EQ(GetTempAllocator(), mine);
}

TEST_F(ThreadBinding, CreateFromTakesTheHoldersAllocator) {
    CountingAllocator other;
    AllocatorHolder otherHolder = &other;
    ASSERT_TRUE(CreateThreadTempAllocatorFrom(&otherHolder, 512));
    EXPECT_EQ(other.LiveBlocks(), 1u);
    EXPECT_EQ(parent_.LiveBlocks(), 0u);
    DestroyThreadTempAllocator();
    EXPECT_EQ(other.LiveBlocks(), 0u);
}

TEST_F(ThreadBinding, NoDefaultAllocatorMeansNoTempAllocator) {
    SetGlobalAllocatorHolder(nullptr);
    EXPECT_FALSE(CreateThreadTempAllocator(64));
    AllocatorHolder empty = nullptr;
    SetGlobalAllocatorHolder(&empty);
    EXPECT_FALSE(CreateThreadTempAllocator(64));
    EXPECT_EQ(GetTempAllocator(), nullptr);
}

TEST(GlobalAllocator, IsReadFromTheHolderOnEveryUse) {
    AllocatorHolder* previous = GetGlobalAllocatorHolder();
    CountingAllocator first;
    CountingAllocator second;
    AllocatorHolder table[3] = {&first, &second, nullptr};
    SetGlobalAllocatorHolder(table);
    EXPECT_EQ(GetGlobalAllocatorHolder(), table);
    EXPECT_EQ(GetGlobalAllocator(), &first);
    table[0] = &second;  // replacing the content redirects later allocations
    EXPECT_EQ(GetGlobalAllocator(), &second);
    SetGlobalAllocatorHolder(nullptr);
    EXPECT_EQ(GetGlobalAllocator(), nullptr);
    SetGlobalAllocatorHolder(previous);
}

}  // namespace
}  // namespace rk::fnd
