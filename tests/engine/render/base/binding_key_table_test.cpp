#include "engine/render/base/binding_key_table.h"

#include <gtest/gtest.h>

#include "engine/render/base/scratch_allocator.h"

namespace rk::vadrel {
namespace {

TEST(BindingKeyTableTest, HandlesNameTheValueSlotAndTheKey) {
    BindingKeyTable table;
    EXPECT_EQ(table.Add(100, 7), 0u);
    EXPECT_EQ(table.Add(200, 9), 1u);
    EXPECT_EQ(table.Add(100, 7), 0u);
    EXPECT_EQ(table.Add(300, 7), 65536u);
    EXPECT_EQ(table.Add(400, 9), 65537u);
    EXPECT_EQ(table.Find(300, 7), 65536u);
    EXPECT_EQ(table.Find(300, 8), 0u);  // absent key
    EXPECT_EQ(table.Find(999, 9), 0u);  // absent value
    EXPECT_EQ(table.GetCount(), 2u);
    // A key holds at most 32 values; the 33rd is refused.
    for (uint64_t v = 0; v < 30; ++v) ASSERT_NE(table.Add(1000 + v, 7), BindingKeyTable::kNoHandle);
    EXPECT_EQ(table.Add(5000, 7), BindingKeyTable::kNoHandle);
    EXPECT_EQ(table.GetRecords()[0].valueCount, 32u);
}

TEST(BindingKeyTableTest, GrowsFromAPooledPageToTheHeap) {
    (void)ScratchPagePool::FreeSmallPages(1000);
    ASSERT_EQ(ScratchPagePool::ReserveSmallPages(1), 1u);
    {
        BindingKeyTable table;
        for (uint64_t key = 0; key < 120; ++key) ASSERT_EQ(table.Add(key * 3, key), key);
        EXPECT_TRUE(table.IsOnPooledPage());
        EXPECT_EQ(table.GetCapacity(), 120u);
        EXPECT_EQ(ScratchPagePool::PopSmallPage(), nullptr);  // the table holds the only page
        EXPECT_EQ(table.Add(1, 120), 120u);
        EXPECT_FALSE(table.IsOnPooledPage());
        EXPECT_EQ(table.GetCapacity(), 240u);
        void* page = ScratchPagePool::PopSmallPage();  // the page went back
        EXPECT_NE(page, nullptr);
        ScratchPagePool::PushSmallPage(page);
        EXPECT_EQ(table.Find(119 * 3, 119), 119u);
    }
    {
        // Without a pooled page the first records come from the heap.
        (void)ScratchPagePool::FreeSmallPages(1000);
        BindingKeyTable table;
        (void)table.Add(1, 1);
        EXPECT_FALSE(table.IsOnPooledPage());
    }
    EXPECT_EQ(ScratchPagePool::GetSmallPageCount(), 0u);
}

class Factory final : public IBindingFactory {
public:
    RefCountObject* CreateBindingFromKeyTable(const BindingKeyTable& table, uint64_t extra, uint32_t) override {
        seenCount = table.GetCount();
        seenExtra = extra;
        return refuse ? nullptr : new Binding();
    }
    class Binding final : public RefCountObject {};
    bool refuse = false;
    uint64_t seenCount = 0;
    uint64_t seenExtra = 0;
};

TEST(BindingKeyTableTest, KeepsTheBindingItCreated) {
    Factory factory;
    RefCountObject* binding = nullptr;
    {
        BindingKeyTable table;
        (void)table.Add(1, 2);
        ASSERT_TRUE(table.CreateBinding(&factory, 77, &binding));
        EXPECT_EQ(factory.seenCount, 1u);
        EXPECT_EQ(factory.seenExtra, 77u);
        binding->AddRef();  // the caller keeps it past the table
        EXPECT_EQ(binding->GetRefCount(), 2u);
        factory.refuse = true;
        RefCountObject* none = nullptr;
        EXPECT_FALSE(table.CreateBinding(&factory, 0, &none));
        EXPECT_EQ(none, nullptr);
        EXPECT_EQ(binding->GetRefCount(), 1u);  // the table let go of its result
    }
    binding->Release();
}

}  // namespace
}  // namespace rk::vadrel
