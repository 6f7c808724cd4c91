#include "engine/framework/game/game_update_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "tests/engine/framework/game/game_test_support.h"

namespace rk::game::test {
namespace {

std::vector<uint64_t> gRun;

void RecordTarget(const GameUpdateCommand& command, uint32_t phase, const StepTiming* timing) {
    gRun.push_back(reinterpret_cast<uintptr_t>(command.target));
    EXPECT_EQ(phase, 2u);
    EXPECT_NE(timing, nullptr);
}

GameUpdateCommand CommandWithKey(uint64_t key, uintptr_t target) {
    GameUpdateCommand command;
    command.sortKey = key;
    command.target = reinterpret_cast<void*>(target);
    return command;
}

TEST(GameUpdateQueueTest, PushesPastTheCapacityAreRefused) {
    CountingHeap heap;
    GameUpdateQueue queue(&heap);
    ASSERT_TRUE(queue.Reserve(8192));
    queue.SetHandler(GameUpdateCommand::kKindObject, &RecordTarget);
    const StepTiming timing;
    for (uint32_t i = 0; i < 8192; ++i) {
        ASSERT_TRUE(queue.Push(CommandWithKey(i, i + 1), 2, &timing));
    }
    EXPECT_FALSE(queue.Push(CommandWithKey(0, 99999), 2, &timing));
    EXPECT_EQ(queue.Count(), 8192u);
    gRun.clear();
    queue.Execute();
    EXPECT_EQ(gRun.size(), 8192u);
    EXPECT_EQ(gRun.back(), 8192u);
}

TEST(GameUpdateQueueTest, SideEntriesPastTheCapacityAreRefused) {
    CountingHeap heap;
    GameUpdateQueue queue(&heap);
    ASSERT_TRUE(queue.Reserve(4));
    const StepTiming timing;
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(queue.PushSide(nullptr, 1, &timing, i));
    }
    EXPECT_FALSE(queue.PushSide(nullptr, 1, &timing, 4));
    EXPECT_EQ(queue.SideCount(), 4u);
}

TEST(GameUpdateQueueTest, ConcurrentPushesFillEverySlotOnceAndNoMore) {
    CountingHeap heap;
    GameUpdateQueue queue(&heap);
    ASSERT_TRUE(queue.Reserve(1000));
    const StepTiming timing;
    std::atomic<uint32_t> accepted{0};
    std::vector<std::thread> threads;
    for (uint32_t t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (uint32_t i = 0; i < 400; ++i) {
                if (queue.Push(CommandWithKey(0, t * 1000 + i + 1), 2, &timing)) accepted.fetch_add(1);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(accepted.load(), 1000u);
    std::set<uintptr_t> targets;
    for (uint32_t i = 0; i < queue.Count(); ++i) {
        targets.insert(reinterpret_cast<uintptr_t>(queue.At(i).target));
    }
    EXPECT_EQ(targets.size(), 1000u) << "no slot written twice";
}

TEST(GameUpdateQueueTest, SortOrdersByKeyAndPushStampsPhaseAndTiming) {
    CountingHeap heap;
    GameUpdateQueue queue(&heap);
    queue.SetHandler(GameUpdateCommand::kKindObject, &RecordTarget);
    const StepTiming timing;
    for (uint64_t key : {30u, 10u, 20u}) {
        ASSERT_TRUE(queue.Push(CommandWithKey(key, key), 2, &timing));
    }
    queue.Sort();
    EXPECT_EQ(queue.At(0).phase, 2);
    EXPECT_EQ(queue.At(0).timing, &timing);
    gRun.clear();
    queue.Execute();
    EXPECT_EQ(gRun, (std::vector<uint64_t>{10, 20, 30}));
    queue.Reset();
    gRun.clear();
    queue.Execute();
    EXPECT_TRUE(gRun.empty());
}

struct KeyCase {
    uint64_t key;
    uint64_t expected;
};
class SortKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SortKeyTest, PacksLayerOrdinalKindPriorityAndStamp) { EXPECT_EQ(GetParam().key, GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Table, SortKeyTest,
    ::testing::Values(KeyCase{MakeObjectSortKey(0, 0), 0},
                      KeyCase{MakeObjectSortKey(31, 0), 31ull << 59},
                      KeyCase{MakeObjectSortKey(1, 0xFFFF), (1ull << 59) | (0xFFFFull << 43)},
                      KeyCase{MakeComponentSortKey(0, 0, -128, 0), 1ull << 40},
                      KeyCase{MakeComponentSortKey(0, 0, 127, 0xFFFF), (1ull << 40) | (255ull << 16) | 0xFFFF},
                      KeyCase{MakeComponentSortKey(2, 3, 0, 5), (2ull << 59) | (3ull << 43) | (1ull << 40) | (128ull << 16) | 5}));

TEST(SortKeyOrderTest, ObjectRunsBeforeItsComponentsAndBeforeTheNextObject) {
    EXPECT_LT(MakeObjectSortKey(0, 4), MakeComponentSortKey(0, 4, -128, 0));
    EXPECT_LT(MakeComponentSortKey(0, 4, 127, 0xFFFF), MakeObjectSortKey(0, 5));
    EXPECT_LT(MakeComponentSortKey(0, 4, -128, 9), MakeComponentSortKey(0, 4, 127, 0));
    EXPECT_LT(MakeComponentSortKey(31, 0xFFFF, 127, 0xFFFF), ~0ull);
    EXPECT_LT(MakeComponentSortKey(1, 0xFFFF, 127, 0xFFFF), MakeObjectSortKey(2, 0));
}

}  // namespace
}  // namespace rk::game::test
