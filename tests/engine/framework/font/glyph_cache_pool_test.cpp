#include "engine/framework/font/glyph_cache_pool.h"

#include <gtest/gtest.h>

#include "engine/framework/font/free_rect_node.h"
#include "engine/framework/font/glyph_entry_pool.h"
#include "engine/framework/font/scalable_font_engine_app_module.h"
#include "engine/framework/font/glyph_cache_entry.h"
#include "tests/support/counting_allocator.h"

namespace {

using LimitedHeap = test_support::CountingAllocator;

TEST(GlyphEntryPoolTest, FirstAcquireMakesABlockOf128AndHandsOutTheLast) {
    LimitedHeap heap;
    auto* pool = new (&heap) rk::font::GlyphEntryPool(&heap);
    pool->AddRef();
    rk::font::GlyphCacheEntry* first = pool->Acquire();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pool->GetEntriesMade(), 128u);
    EXPECT_EQ(pool->GetFreeCount(), 127u);
    EXPECT_EQ(pool->GetOutCount(), 1u);
    rk::font::GlyphCacheEntry* second = pool->Acquire();
    EXPECT_NE(second, first);
    EXPECT_EQ(pool->GetFreeCount(), 126u);
    EXPECT_EQ(pool->GetOutCount(), 2u);
    // The pool's reference stays on handed-out entries.
    EXPECT_EQ(first->GetReferenceCount(), 1u);
    pool->Release();
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

// Free and handed-out entries alike are released exactly once: every block goes back.
TEST(GlyphEntryPoolTest, DestroyingThePoolReleasesEveryEntryOnce) {
    LimitedHeap heap;
    auto* cache = new (&heap) rk::font::GlyphCachePool(&heap);
    cache->AddRef();
    for (int i = 0; i < 300; ++i) {
        ASSERT_NE(cache->GetEntryPool()->Acquire(), nullptr);
    }
    EXPECT_EQ(cache->GetEntryPool()->GetEntriesMade(), 384u);
    EXPECT_EQ(cache->GetEntryPool()->GetOutCount(), 300u);
    cache->Release();
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

TEST(GlyphEntryPoolTest, RefillWithoutMemoryHandsOutNothing) {
    LimitedHeap heap;
    auto* pool = new (&heap) rk::font::GlyphEntryPool(&heap);
    pool->AddRef();
    heap.RefuseFrom(heap.Requests() + 2);  // room for the free array only
    EXPECT_EQ(pool->Acquire(), nullptr);
    EXPECT_EQ(pool->GetOutCount(), 0u);
    heap.RefuseFrom(0);
    pool->Release();
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

TEST(ScalableFontEngineAppModuleTest, CreateGivesTheInitialStateOrNull) {
    LimitedHeap heap;
    heap.SetRefuseAll(true);
    EXPECT_EQ(rk::font::ScalableFontEngineAppModule::Create(&heap), nullptr);
    heap.SetRefuseAll(false);
    EXPECT_STREQ(rk::font::ScalableFontEngineAppModule::GetClass()->name, "ScalableFontEngineAppModule");
    auto* module = static_cast<rk::font::ScalableFontEngineAppModule*>(rk::font::ScalableFontEngineAppModule::Create(&heap));
    ASSERT_NE(module, nullptr);
    module->AddRef();
    EXPECT_EQ(module->GetGlyphCachePool(), nullptr);
    EXPECT_EQ(module->GetApplication(), nullptr);
    EXPECT_EQ(module->GetFonts().Count(), 0u);
    EXPECT_GE(module->GetFonts().Capacity(), 16u);
    // The adaptor forwards to the inner allocator once the set-up names one.
    EXPECT_EQ(module->GetAllocatorAdaptor()->Alloc(32, 16), nullptr);
    module->SetInnerAllocator(&heap);
    void* block = module->GetAllocatorAdaptor()->Alloc(32, 16);
    EXPECT_NE(block, nullptr);
    module->GetAllocatorAdaptor()->Free(block);
    module->Release();
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

TEST(FreeRectNodeTest, CreatedCountedAndZero) {
    LimitedHeap heap;
    rk::font::FreeRectNode* rect = rk::font::FreeRectNode::Create(&heap);
    ASSERT_NE(rect, nullptr);
    EXPECT_TRUE(rect->IsCounted());
    EXPECT_EQ(rect->rect.width, 0);
    EXPECT_EQ(rect->links.next, nullptr);
    rect->AddRef();
    rect->Release();
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

}  // namespace
