#include "platform/os/slist.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/os/interlocked.h"

namespace platform::os {
namespace {

struct Item {
    SListEntry link;
    uint32_t value;
};

TEST(InterlockedList, PopsInReverseOrderOfPushing) {
    SListHeader head;
    InitializeSListHead(&head);
    Item items[3] = {{{}, 1}, {{}, 2}, {{}, 3}};
    EXPECT_EQ(InterlockedPopEntrySList(&head), nullptr);
    EXPECT_EQ(InterlockedPushEntrySList(&head, &items[0].link), nullptr);
    EXPECT_EQ(InterlockedPushEntrySList(&head, &items[1].link), &items[0].link);
    InterlockedPushEntrySList(&head, &items[2].link);
    EXPECT_EQ(FirstEntrySList(&head), &items[2].link);
    EXPECT_EQ(InterlockedPopEntrySList(&head), &items[2].link);
    EXPECT_EQ(InterlockedPopEntrySList(&head), &items[1].link);
    EXPECT_EQ(InterlockedPopEntrySList(&head), &items[0].link);
    EXPECT_EQ(InterlockedPopEntrySList(&head), nullptr);
}

TEST(InterlockedList, TakesEntriesThatAreOnlyEightByteAligned) {
    // Small heap blocks may start 8 bytes into a 16-byte paragraph.
    alignas(16) uint64_t memory[8] = {};
    auto* odd = reinterpret_cast<SListEntry*>(&memory[1]);
    auto* even = reinterpret_cast<SListEntry*>(&memory[4]);
    SListHeader head;
    InitializeSListHead(&head);
    InterlockedPushEntrySList(&head, odd);
    InterlockedPushEntrySList(&head, even);
    EXPECT_EQ(InterlockedPopEntrySList(&head), even);
    EXPECT_EQ(InterlockedPopEntrySList(&head), odd);
    EXPECT_EQ(InterlockedPopEntrySList(&head), nullptr);
}

TEST(InterlockedList, FlushTakesTheWholeChainAtOnce) {
    SListHeader head;
    InitializeSListHead(&head);
    Item items[3] = {};
    for (Item& item : items) InterlockedPushEntrySList(&head, &item.link);
    SListEntry* chain = InterlockedFlushSList(&head);
    EXPECT_EQ(FirstEntrySList(&head), nullptr);
    EXPECT_EQ(InterlockedFlushSList(&head), nullptr);
    ASSERT_EQ(chain, &items[2].link);
    EXPECT_EQ(chain->next, &items[1].link);
    EXPECT_EQ(chain->next->next, &items[0].link);
    EXPECT_EQ(chain->next->next->next, nullptr);
}

// A chain is installed whole into an empty list and never over entries already there,
// whose loss would go unnoticed; an emptied list takes one again.
TEST(InterlockedList, InstallTakesAChainOnlyIntoAnEmptyList) {
    SListHeader head;
    InitializeSListHead(&head);
    Item items[4] = {};
    items[0].link.next = &items[1].link;
    items[1].link.next = nullptr;
    ASSERT_TRUE(InterlockedInstallSList(&head, &items[0].link));
    items[2].link.next = nullptr;
    EXPECT_FALSE(InterlockedInstallSList(&head, &items[2].link));
    EXPECT_EQ(InterlockedPopEntrySList(&head), &items[0].link);
    EXPECT_FALSE(InterlockedInstallSList(&head, &items[2].link)) << "one entry is still there";
    EXPECT_EQ(InterlockedPopEntrySList(&head), &items[1].link);
    items[3].link.next = &items[2].link;
    ASSERT_TRUE(InterlockedInstallSList(&head, &items[3].link));
    EXPECT_EQ(InterlockedPopEntrySList(&head), &items[3].link);
    EXPECT_EQ(InterlockedPopEntrySList(&head), &items[2].link);
    EXPECT_EQ(InterlockedPopEntrySList(&head), nullptr);
}

TEST(InterlockedList, PushedChainComesFirstAndLinksToTheOldFirst) {
    SListHeader head;
    InitializeSListHead(&head);
    Item items[4] = {};
    InterlockedPushEntrySList(&head, &items[0].link);
    items[1].link.next = &items[2].link;
    items[2].link.next = &items[3].link;
    items[3].link.next = &items[1].link;  // a stale link at the end must be overwritten
    EXPECT_EQ(InterlockedPushListSList(&head, &items[1].link, &items[3].link), &items[0].link);
    for (Item* expected : {&items[1], &items[2], &items[3], &items[0]}) {
        EXPECT_EQ(InterlockedPopEntrySList(&head), &expected->link);
    }
    EXPECT_EQ(InterlockedPopEntrySList(&head), nullptr);
    // Onto an empty list the chain ends the list.
    items[1].link.next = &items[2].link;
    EXPECT_EQ(InterlockedPushListSList(&head, &items[1].link, &items[2].link), nullptr);
    EXPECT_EQ(items[2].link.next, nullptr);
}

// Threads move entries between the shared list and their own hands as fast as they can; a
// lost or duplicated entry (the classic failure of a lock-free stack) shows in the final
// count and in the per-entry ownership flags.
class InterlockedListStress : public ::testing::Test {
protected:
    static constexpr int kThreads = 4;
    static constexpr int kItems = 256;
    static constexpr int kRounds = 4000;

    InterlockedListStress() : items_(kItems), held_(kItems) {
        InitializeSListHead(&head_);
        for (int i = 0; i < kItems; ++i) {
            items_[i].value = static_cast<uint32_t>(i);
            InterlockedPushEntrySList(&head_, &items_[i].link);
        }
    }

    // Pops one entry and marks it held; null when the list is empty.
    SListEntry* Take() {
        SListEntry* entry = InterlockedPopEntrySList(&head_);
        if (entry != nullptr && held_[AsItem(entry)->value].exchange(1) != 0) ++duplicates_;
        return entry;
    }

    void Release(SListEntry* entry) { held_[AsItem(entry)->value].store(0); }

    // Runs `round(thread)` kRounds times on each of kThreads threads, then checks that every
    // entry is back on the list exactly once.
    template <typename Round>
    void RunAndCheck(Round round) {
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                for (int i = 0; i < kRounds; ++i) round(t);
            });
        }
        for (auto& thread : threads) thread.join();
        EXPECT_EQ(duplicates_.load(), 0);
        std::vector<bool> seen(kItems, false);
        int count = 0;
        while (SListEntry* entry = InterlockedPopEntrySList(&head_)) {
            EXPECT_FALSE(seen[AsItem(entry)->value]);
            seen[AsItem(entry)->value] = true;
            ++count;
        }
        EXPECT_EQ(count, kItems);
    }

    static Item* AsItem(SListEntry* entry) { return reinterpret_cast<Item*>(entry); }

    SListHeader head_;

private:
    std::vector<Item> items_;
    std::vector<std::atomic<uint32_t>> held_;
    std::atomic<int> duplicates_{0};
};

TEST_F(InterlockedListStress, ConcurrentPushAndPopNeitherLoseNorDuplicate) {
    RunAndCheck([this](int) {
        SListEntry* entry = Take();
        if (entry == nullptr) return;
        Release(entry);
        InterlockedPushEntrySList(&head_, entry);
    });
}

// As above, but entries go back in chains of up to three, racing single pops and pushes.
TEST_F(InterlockedListStress, ConcurrentChainPushesNeitherLoseNorDuplicate) {
    constexpr int kChainLength = 3;
    RunAndCheck([this](int thread) {
        SListEntry* chain[kChainLength] = {};
        int taken = 0;
        while (taken < kChainLength) {
            SListEntry* entry = Take();
            if (entry == nullptr) break;
            chain[taken++] = entry;
        }
        for (int i = 0; i < taken; ++i) Release(chain[i]);
        if (taken == 0) return;
        if (thread % 2 == 0) {
            for (int i = 0; i + 1 < taken; ++i) chain[i]->next = chain[i + 1];
            InterlockedPushListSList(&head_, chain[0], chain[taken - 1]);
        } else {
            for (int i = 0; i < taken; ++i) InterlockedPushEntrySList(&head_, chain[i]);
        }
    });
}

TEST(Interlocked, OperationsAnswerTheDocumentedValue) {
    uint32_t value = 5;
    EXPECT_EQ(InterlockedIncrement32(&value), 6u);
    EXPECT_EQ(InterlockedDecrement32(&value), 5u);
    EXPECT_EQ(InterlockedExchange32(&value, 9), 5u);
    EXPECT_EQ(InterlockedOr32(&value, 0x10), 9u);
    EXPECT_EQ(value, 0x19u);
    EXPECT_EQ(InterlockedCompareExchange32(&value, 1, 7), 0x19u);  // no match: unchanged
    EXPECT_EQ(value, 0x19u);
    EXPECT_EQ(InterlockedCompareExchange32(&value, 1, 0x19), 0x19u);
    EXPECT_EQ(value, 1u);
    uint32_t zero = 0;
    EXPECT_EQ(InterlockedDecrement32(&zero), 0xFFFFFFFFu);

    int target = 0;
    int* pointer = nullptr;
    EXPECT_EQ(InterlockedCompareExchangePointer(&pointer, &target, static_cast<int*>(nullptr)),
              nullptr);
    EXPECT_EQ(pointer, &target);
    EXPECT_EQ(InterlockedExchangePointer(&pointer, static_cast<int*>(nullptr)), &target);
}

TEST(Interlocked, IncrementsFromManyThreadsAllCount) {
    uint32_t counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) InterlockedIncrement32(&counter);
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(InterlockedLoad32(&counter), 40000u);
}

}  // namespace
}  // namespace platform::os
