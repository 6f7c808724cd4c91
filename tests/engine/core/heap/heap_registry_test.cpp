#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/heap/freelist_heap.h"
#include "engine/core/heap/heap_base.h"
#include "engine/core/heap/tlsf_heap.h"
#include "tests/engine/core/heap/heap_test_support.h"

namespace {

using heap_test::HeapMemory;
using qel::fnd::FreelistHeapBase;
using qel::fnd::HeapBase;
using qel::fnd::TlsfHeapBase;

bool IsChildOf(const HeapBase& child, const HeapBase& parent) {
    const auto& children = parent.GetChildren();
    for (HeapBase* heap = children.First(); heap != nullptr; heap = children.Next(heap)) {
        if (heap == &child) return true;
    }
    return false;
}

TEST(HeapRegistry, HeapInsideAnotherHeapIsFiledAsItsChild) {
    HeapMemory memory(64 * 1024);
    FreelistHeapBase outer("outer");
    outer.Initialize(memory.Data(), memory.Size());
    EXPECT_EQ(outer.GetParent(), nullptr);

    void* innerMemory = outer.AllocFront(16 * 1024, 16);
    TlsfHeapBase inner("inner");
    inner.Initialize(innerMemory, 16 * 1024);
    EXPECT_EQ(inner.GetParent(), &outer);
    EXPECT_TRUE(IsChildOf(inner, outer));

    void* innermostMemory = inner.Alloc(1024, 16);
    FreelistHeapBase innermost("innermost");
    innermost.Initialize(innermostMemory, 1024);
    EXPECT_EQ(innermost.GetParent(), &inner);

    // The deepest heap that contains an address wins.
    EXPECT_EQ(HeapBase::FindHeap(HeapBase::GetRootHeaps(), innermostMemory), &innermost);
    EXPECT_EQ(HeapBase::FindHeap(HeapBase::GetRootHeaps(), innerMemory), &inner);
    EXPECT_EQ(HeapBase::FindHeap(HeapBase::GetRootHeaps(), memory.Data()), &outer);
    EXPECT_EQ(HeapBase::FindHeap(HeapBase::GetRootHeaps(), memory.Data() + memory.Size()),
              nullptr);
}

TEST(HeapRegistry, ChildrenOfAGoneHeapMoveUpALevel) {
    HeapMemory memory(64 * 1024);
    FreelistHeapBase outer("outer");
    outer.Initialize(memory.Data(), memory.Size());
    void* middleMemory = outer.AllocFront(32 * 1024, 16);
    auto* middle = new TlsfHeapBase("middle");
    middle->Initialize(middleMemory, 32 * 1024);
    {
        FreelistHeapBase child("child");
        child.Initialize(middle->Alloc(1024, 16), 1024);
        EXPECT_EQ(child.GetParent(), middle);
        delete middle;
        EXPECT_EQ(child.GetParent(), &outer);
        EXPECT_TRUE(IsChildOf(child, outer));
    }
    EXPECT_EQ(outer.GetChildren().Count(), 0u);
    outer.Free(middleMemory);
}

TEST(HeapRegistry, DestroyedHeapLeavesTheRegistry) {
    HeapMemory memory(4096);
    {
        FreelistHeapBase heap("gone");
        heap.Initialize(memory.Data(), memory.Size());
        EXPECT_TRUE(heap.IsRegistered());
        EXPECT_EQ(HeapBase::FindHeap(HeapBase::GetRootHeaps(), memory.Data()), &heap);
    }
    EXPECT_EQ(HeapBase::FindHeap(HeapBase::GetRootHeaps(), memory.Data()), nullptr);
}

class RecordingListener final : public qel::fnd::HeapListener {
public:
    void OnHeap(HeapBase* heap) override { heaps.push_back(heap); }
    std::vector<HeapBase*> heaps;
};

TEST(HeapListeners, AreToldOfInitialisationAndDestruction) {
    RecordingListener initialised;
    RecordingListener destroyed;
    ASSERT_TRUE(qel::fnd::GetHeapInitializedListeners().Add(&initialised));
    ASSERT_TRUE(qel::fnd::GetHeapDestroyedListeners().Add(&destroyed));
    HeapMemory memory(16 * 1024);
    HeapBase* seen = nullptr;
    {
        TlsfHeapBase heap("told");
        seen = &heap;
        TlsfHeapBase neverInitialised("quiet");
        heap.Initialize(memory.Data(), memory.Size());
        EXPECT_EQ(initialised.heaps, std::vector<HeapBase*>{seen});
        EXPECT_TRUE(destroyed.heaps.empty());
    }
    EXPECT_EQ(destroyed.heaps, std::vector<HeapBase*>{seen});
    qel::fnd::GetHeapInitializedListeners().Remove(&initialised);
    qel::fnd::GetHeapDestroyedListeners().Remove(&destroyed);
}

TEST(HeapListeners, HoldAtMostEight) {
    RecordingListener listeners[9];
    auto& dispatcher = qel::fnd::GetHeapInitializedListeners();
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(dispatcher.Add(&listeners[i]));
    EXPECT_FALSE(dispatcher.Add(&listeners[8]));
    for (auto& listener : listeners) dispatcher.Remove(&listener);
}

struct NameCase {
    const char* given;
    const char* kept;
};

class HeapNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(HeapNameTest, KeepsAtMostFifteenCharacters) {
    FreelistHeapBase constructed(GetParam().given);
    EXPECT_STREQ(constructed.GetName(), GetParam().kept);
    FreelistHeapBase formatted("x");
    formatted.SetName("%s", GetParam().given);
    EXPECT_STREQ(formatted.GetName(), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Table, HeapNameTest,
                         ::testing::Values(NameCase{"module", "module"},
                                           NameCase{"", ""},
                                           NameCase{"123456789012345", "123456789012345"},
                                           NameCase{"1234567890123456789", "123456789012345"}));

TEST(HeapBaseDefaults, OptionBytesAndUserValue) {
    FreelistHeapBase heap("options");
    EXPECT_EQ(heap.GetUserValue(), ~uint64_t{0});
    heap.SetUserValue(0x1234);
    EXPECT_EQ(heap.GetUserValue(), 0x1234u);
    heap.SetOption0(1);
    heap.SetOption1(2);
    heap.SetOption2(3);
    heap.SetOption3(4);
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(heap.GetOption(i), i + 1);
    heap.SetName("%s-%d", "module", 7);
    EXPECT_STREQ(heap.GetName(), "module-7");
    EXPECT_TRUE(heap.AcceptsChildHeaps());
    EXPECT_FALSE(heap.ReportAllocationCheck(nullptr, 0));
}

}  // namespace
