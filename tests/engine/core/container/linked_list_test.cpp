#include "engine/core/container/linked_list.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "engine/core/container/offset_linked_list.h"

namespace qel::ut {
namespace {

struct Listener {
    int id;
    ListNode link;
};

struct Block {
    uint64_t size;
    OffsetListLink link;
    int id;
};

class LinkedListTest : public ::testing::Test {
protected:
    LinkedListTest() : list_(offsetof(Listener, link)) {
        for (int i = 0; i < 4; ++i) {
            items_[i].id = i;
        }
    }

    std::vector<int> Ids() {
        std::vector<int> ids;
        for (Listener* item : list_) {
            ids.push_back(item->id);
        }
        return ids;
    }

    Listener items_[4];
    LinkedList<Listener> list_;
};

TEST_F(LinkedListTest, InsertLinksBeforeThePosition) {
    list_.PushBack(&items_[0]);
    list_.PushBack(&items_[2]);
    auto at = list_.begin();
    ++at;
    auto inserted = list_.Insert(at, &items_[1]);
    list_.PushFront(&items_[3]);
    EXPECT_EQ(*inserted, &items_[1]);
    EXPECT_EQ(Ids(), (std::vector<int>{3, 0, 1, 2}));
    EXPECT_EQ(list_.Count(), 4u);
    EXPECT_EQ(list_.Front(), &items_[3]);
    EXPECT_EQ(list_.Back(), &items_[2]);
}

TEST_F(LinkedListTest, EraseReturnsTheFollowingNodeAndClearsTheLinks) {
    for (Listener& item : items_) {
        list_.PushBack(&item);
    }
    auto next = list_.Erase(&items_[1]);
    EXPECT_EQ(*next, &items_[2]);
    EXPECT_FALSE(items_[1].link.IsLinked());
    EXPECT_EQ(items_[1].link.prev, nullptr);

    next = list_.EraseRange(list_.begin());
    EXPECT_EQ(*next, &items_[2]);
    next = list_.Erase(&items_[3]);
    EXPECT_EQ(next, list_.end());
    EXPECT_EQ(Ids(), (std::vector<int>{2}));
    EXPECT_EQ(list_.Count(), 1u);
}

TEST_F(LinkedListTest, ClearUnlinksEveryNode) {
    list_.Clear();
    EXPECT_EQ(list_.Count(), 0u);
    EXPECT_EQ(list_.begin(), list_.end());

    for (Listener& item : items_) {
        list_.PushBack(&item);
    }
    list_.Clear();
    EXPECT_EQ(list_.Count(), 0u);
    EXPECT_TRUE(Ids().empty());
    for (const Listener& item : items_) {
        EXPECT_FALSE(item.link.IsLinked());
    }
    list_.PushBack(&items_[2]);  // reusable after a clear
    EXPECT_EQ(Ids(), (std::vector<int>{2}));
}

class OffsetLinkedListTest : public ::testing::Test {
protected:
    OffsetLinkedListTest() {
        list_.Init(offsetof(Block, link));
        for (int i = 0; i < 4; ++i) {
            blocks_[i].id = i;
            list_.PushBack(&blocks_[i]);
        }
    }

    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (Block* b = list_.Next(nullptr); b != nullptr; b = list_.Next(b)) {
            ids.push_back(b->id);
        }
        return ids;
    }

    Block blocks_[4];
    OffsetLinkedList<Block> list_;
};

TEST_F(OffsetLinkedListTest, PushBackKeepsOrderAndNullEnds) {
    EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(list_.First(), &blocks_[0]);
    EXPECT_EQ(list_.Last(), &blocks_[3]);
    EXPECT_EQ(list_.Count(), 4u);
    EXPECT_EQ(blocks_[0].link.prev, nullptr);
    EXPECT_EQ(blocks_[3].link.next, nullptr);
}

struct RemoveCase {
    std::vector<int> removeOrder;
    std::vector<int> left;
};
class OffsetListRemoveTest : public OffsetLinkedListTest,
                             public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(OffsetListRemoveTest, RemoveFixesTheEnds) {
    for (int id : GetParam().removeOrder) {
        list_.Remove(&blocks_[id]);
        EXPECT_EQ(blocks_[id].link.next, nullptr);
        EXPECT_EQ(blocks_[id].link.prev, nullptr);
    }
    EXPECT_EQ(Ids(), GetParam().left);
    EXPECT_EQ(list_.Count(), GetParam().left.size());
    if (GetParam().left.empty()) {
        EXPECT_EQ(list_.First(), nullptr);
        EXPECT_EQ(list_.Last(), nullptr);
    } else {
        EXPECT_EQ(list_.First()->id, GetParam().left.front());
        EXPECT_EQ(list_.Last()->id, GetParam().left.back());
    }
}
INSTANTIATE_TEST_SUITE_P(Table, OffsetListRemoveTest, ::testing::Values(
    RemoveCase{{0}, {1, 2, 3}},
    RemoveCase{{3}, {0, 1, 2}},
    RemoveCase{{1, 2}, {0, 3}},
    RemoveCase{{0, 3}, {1, 2}},
    RemoveCase{{2, 0, 3, 1}, {}}));

}  // namespace
}  // namespace qel::ut
