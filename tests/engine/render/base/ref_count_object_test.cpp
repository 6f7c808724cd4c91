#include "engine/render/base/ref_count_object.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/memory/allocator.h"
#include "engine/render/base/blob_object.h"
#include "engine/render/base/intrusive_list_node.h"
#include "engine/render/base/lock_stripe.h"
#include "engine/render/base/render_allocator.h"
#include "engine/render/base/render_resource.h"
#include "engine/render/base/type_tag.h"
#include "tests/support/counting_allocator.h"

namespace rk::vadrel {
namespace {

std::vector<std::string> gEvents;

// A pool that hands out slots of its own memory: the children report it as their owner.
class Pool final : public RefCountObject {
public:
    ~Pool() override { gEvents.push_back("pool destroyed"); }
    alignas(16) unsigned char slots[4][64];
};

// Holds a reference to its pool for as long as it exists.
class Pooled final : public RefCountObject {
public:
    explicit Pooled(Pool* pool) : pool_(pool) { pool_->AddRef(); }
    ~Pooled() override {
        gEvents.push_back("pooled destroyed");
        pool_->Release();
    }
    RefCountObject* GetMemoryOwner() override { return pool_; }

private:
    Pool* pool_;
};

class Texture final : public IRenderResource {
public:
    void* QueryInterface(uint64_t tag) override {
        return tag == kTagTexture ? this : nullptr;
    }
    void SetDebugName(const char* name) override { name_.Set(name); }
    DebugName name_;
};

class RefCountTest : public ::testing::Test {
protected:
    void SetUp() override {
        gEvents.clear();
        liveAtStart_ = GetLiveBlockCount();
    }
    void TearDown() override { EXPECT_EQ(GetLiveBlockCount(), liveAtStart_) << "renderer block leaked"; }
    uint64_t liveAtStart_ = 0;
};

TEST(TypeTagTest, FirstCharacterIsTheLowestByte) {
    EXPECT_EQ(kTagMaterial, 0x303030303054414Dull);
    EXPECT_EQ(kTagTexture, 0x3045525554584554ull);
}

TEST_F(RefCountTest, LastReleaseDestroysAndFreesAnObjectWithoutOwner) {
    Texture* t = new Texture();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetRefCount(), 0u);
    t->AddRef();
    t->AddRef();
    t->Release();
    EXPECT_EQ(t->GetRefCount(), 1u);
    t->Release();
    // The fixture checks that the block went back.
}

TEST_F(RefCountTest, ObjectInOwnersMemoryIsDestroyedInPlaceAndReleasesItsOwnerOnce) {
    Pool* pool = new Pool();
    pool->AddRef();
    Pooled* a = new (pool->slots[0]) Pooled(pool);
    Pooled* b = new (pool->slots[1]) Pooled(pool);
    a->AddRef();
    b->AddRef();
    pool->Release();  // the creator lets go; the children still hold it
    a->Release();
    EXPECT_EQ(gEvents, std::vector<std::string>{"pooled destroyed"});
    EXPECT_EQ(pool->GetRefCount(), 1u);
    b->Release();
    EXPECT_EQ(gEvents,
              (std::vector<std::string>{"pooled destroyed", "pooled destroyed", "pool destroyed"}));
}

TEST_F(RefCountTest, QueryInterfaceAnswersOwnTagOnlyAndTakesNoReference) {
    Texture* t = new Texture();
    t->AddRef();
    EXPECT_EQ(t->QueryInterface(kTagTexture), t);
    EXPECT_EQ(t->QueryInterface(kTagMaterial), nullptr);
    EXPECT_EQ(t->GetRefCount(), 1u);
    EXPECT_FALSE(t->CopyFrom(t));
    t->Release();
}

TEST(DebugNameTest, KeepsAtMost255CharactersAndEmptiesOnNull) {
    DebugName name;
    const std::string longName(300, 'x');
    name.Set(longName.c_str());
    EXPECT_EQ(std::string(name.text), std::string(255, 'x'));
    name.Set("mesh");
    EXPECT_STREQ(name.text, "mesh");
    name.Set(nullptr);
    EXPECT_STREQ(name.text, "");
}

struct AlignCase {
    uint64_t size;
    uint64_t alignment;
    uintptr_t expectedMultiple;
};
class AllocateAlignedTest : public ::testing::TestWithParam<AlignCase> {};

TEST_P(AllocateAlignedTest, HonoursTheAlignment) {
    const AlignCase& c = GetParam();
    void* p = AllocateAligned(c.size, c.alignment);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % c.expectedMultiple, 0u);
    Free(p);
}
INSTANTIATE_TEST_SUITE_P(Table, AllocateAlignedTest,
                         ::testing::Values(AlignCase{24, 0, 16}, AlignCase{0, 0, 16},
                                           AlignCase{100, 64, 64}, AlignCase{8, 4, 4},
                                           AlignCase{1, 4096, 4096}));

TEST(AllocateTest, RefusesBadAlignmentsAndOverflowingSizes) {
    EXPECT_EQ(AllocateAligned(16, 24), nullptr);
    EXPECT_EQ(AllocateAligned(UINT64_MAX - 8, 16), nullptr);
    Free(nullptr);
}

TEST_F(RefCountTest, InstalledHeapServesEveryBlockAndCannotChangeUnderLiveBlocks) {
    test_support::CountingAllocator heap;
    ASSERT_EQ(GetLiveBlockCount(), 0u) << "a previous test leaked a renderer block";
    ASSERT_TRUE(SetHeapAllocator(&heap));
    BlobObject* blob = BlobObject::Create(40);
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(heap.Requests(), 1u);
    EXPECT_EQ(heap.LastAlignment(), 16);
    test_support::CountingAllocator other;
    EXPECT_FALSE(SetHeapAllocator(&other));
    EXPECT_FALSE(SetHeapAllocator(nullptr));
    blob->AddRef();
    blob->Release();
    EXPECT_EQ(heap.Frees(), 1u);
    heap.SetRefuseAll(true);
    EXPECT_EQ(BlobObject::Create(8), nullptr);
    EXPECT_EQ(new Texture(), nullptr);
    EXPECT_TRUE(SetHeapAllocator(nullptr));
}

TEST_F(RefCountTest, BlobIsReachedFromItsDataAndMayBeEmpty) {
    BlobObject* empty = BlobObject::Create(0);
    ASSERT_NE(empty, nullptr);
    empty->AddRef();
    EXPECT_EQ(empty->Size(), 0u);
    empty->Release();

    BlobObject* blob = BlobObject::Create(100);
    ASSERT_NE(blob, nullptr);
    blob->AddRef();
    void* data = blob->Data();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % 16, 0u);
    std::memset(data, 0xAB, 100);  // the whole area is writable
    EXPECT_EQ(BlobObject::FromData(data), blob);
    EXPECT_EQ(BlobObject::FromData(data)->Size(), 100u);
    blob->Release();
}

TEST(RefPtrTest, TakesTheNewReferenceBeforeReleasingTheOld) {
    Texture* t = new Texture();
    RefPtr<Texture> a(t);
    a = a;  // a sole reference assigned to itself must survive
    EXPECT_EQ(t->GetRefCount(), 1u);
    RefPtr<Texture> b = a;
    EXPECT_EQ(t->GetRefCount(), 2u);
    a.Reset();
    b.Reset(t);
    EXPECT_EQ(t->GetRefCount(), 1u);
}

TEST(IntrusiveListTest, ElementsUnlinkThemselvesWithoutKnowingTheirList) {
    IntrusiveListNode head, a, b, c;
    IntrusiveListNode::InsertAfter(head, a);
    IntrusiveListNode::InsertAfter(head, b);
    IntrusiveListNode::InsertAfter(head, c);
    // Newest first: c, b, a.
    EXPECT_EQ(head.next, &c);
    EXPECT_EQ(c.previous, &head);
    IntrusiveListNode::Unlink(b);
    EXPECT_EQ(c.next, &a);
    EXPECT_EQ(a.previous, &c);
    EXPECT_FALSE(b.IsLinked());
    EXPECT_EQ(b.next, nullptr);
    IntrusiveListNode::Unlink(b);  // an unlinked node stays as it is
    IntrusiveListNode::Unlink(c, a);
    EXPECT_EQ(head.next, nullptr);
}

TEST(LockStripeTest, StripesAreReadyWhileMainRunsAndIndicesWrapAt32) {
    EXPECT_TRUE(AreLockStripesReady());
    LockStripe(3);
    LockStripe(35);  // the same stripe as 3: the lock is reentrant for its holder
    UnlockStripe(35);
    UnlockStripe(3);
}

}  // namespace
}  // namespace rk::vadrel
