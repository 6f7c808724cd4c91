#include "engine/core/object/referenced_object.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "engine/core/memory/allocator.h"
#include "tests/support/counting_allocator.h"

namespace rk::fnd {
namespace {

std::vector<int>* gDestroyed = nullptr;

class Probe : public ReferencedObject {
public:
    Probe() = default;
    explicit Probe(qel::fnd::IAllocator* allocator, int id = 0)
        : ReferencedObject(allocator), id_(id) {}
    explicit Probe(int id) : id_(id) {}
    ~Probe() override {
        if (gDestroyed) gDestroyed->push_back(id_);
    }
    int id_ = 0;
    char payload_[40] = {};
};

// Holds a counted child built while the parent's own storage is still pending: the
// child's new-expression runs between the parent's allocation and its constructor.
class Parent : public ReferencedObject {
public:
    explicit Parent(Probe* child) : child_(child) {}
    ~Parent() override { child_->Release(); }
    Probe* child_;
};

// An engine object that is not the first base of its class. GCC takes the adjusted
// pointer handed to the destroying delete for the start of a heap block and warns; the
// block freed is the whole object's.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"
#endif
class Interface {
public:
    virtual ~Interface() = default;
    virtual int Value() const = 0;
};
class SecondBase : public Interface, public ReferencedObject {
public:
    int Value() const override { return 7; }
};

class ObjectBasesTest : public ::testing::Test {
protected:
    void SetUp() override { gDestroyed = &destroyed; }
    void TearDown() override {
        gDestroyed = nullptr;
        EXPECT_EQ(heap.ForeignFrees(), 0u) << "freed a block this allocator never gave";
    }
    // Blocks on 32 bytes, as the objects ask.
    test_support::CountingAllocator heap{32};
    std::vector<int> destroyed;
};

TEST_F(ObjectBasesTest, PlacedObjectIsNeverCountedNorReleased) {
    alignas(32) unsigned char storage[sizeof(Probe)];
    Probe* p = new (static_cast<void*>(storage)) Probe(1);
    EXPECT_FALSE(p->IsCounted());
    EXPECT_EQ(p->GetAllocator(), nullptr);
    for (int i = 0; i < 5; ++i) {
        p->AddRef();
        p->Release();
        p->Release();
    }
    EXPECT_EQ(p->GetReferenceCount(), 0u);
    EXPECT_TRUE(destroyed.empty());
    p->DeleteObject(0);
    EXPECT_EQ(destroyed, std::vector<int>{1});
}

TEST_F(ObjectBasesTest, StackObjectIsUncounted) {
    Probe p(2);
    p.AddRef();
    p.Release();
    EXPECT_EQ(p.GetAllocationSize(), 0u);
    EXPECT_EQ(p.GetReferenceCount(), 0u);
}

TEST_F(ObjectBasesTest, ConstructorAllocatorMakesCountedObjectFreedByLastRelease) {
    void* storage = heap.Alloc(sizeof(Probe), 16);
    Probe* p = new (storage) Probe(&heap, 3);
    EXPECT_EQ(p->GetAllocationSize(), ReferencedObject::kSizeFromConstructor);
    EXPECT_EQ(p->GetAllocator(), &heap);
    p->AddRef();
    p->AddRef();
    p->Release();
    EXPECT_TRUE(destroyed.empty());
    p->Release();
    EXPECT_EQ(destroyed, std::vector<int>{3});
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

TEST_F(ObjectBasesTest, NullAllocatorArgumentLeavesObjectUncounted) {
    Probe p(nullptr, 4);
    EXPECT_FALSE(p.IsCounted());
    EXPECT_EQ(p.GetAllocator(), nullptr);
}

TEST_F(ObjectBasesTest, NewWithAllocatorRecordsSizeWithoutConstructorArgument) {
    Probe* p = new (&heap) Probe(5);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(heap.LastAlignment(), 32);
    EXPECT_EQ(p->GetAllocationSize(), sizeof(Probe));
    EXPECT_EQ(p->GetAllocator(), &heap);
    p->AddRef();
    p->Release();
    EXPECT_EQ(destroyed, std::vector<int>{5});
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

TEST_F(ObjectBasesTest, NewWithFailingAllocatorYieldsNullAndRunsNoConstructor) {
    heap.SetRefuseAll(true);
    Probe* p = new (&heap) Probe(6);
    EXPECT_EQ(p, nullptr);
    // Nothing left pending: the next object on the stack is plain.
    Probe q(7);
    EXPECT_FALSE(q.IsCounted());
}

TEST_F(ObjectBasesTest, NestedNewExpressionsEachKeepTheirOwnStorage) {
    Parent* parent = new (&heap) Parent(new (&heap) Probe(8));
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->GetAllocationSize(), sizeof(Parent));
    EXPECT_EQ(parent->child_->GetAllocationSize(), sizeof(Probe));
    parent->child_->AddRef();
    parent->AddRef();
    parent->Release();
    EXPECT_EQ(destroyed, std::vector<int>{8});
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

TEST_F(ObjectBasesTest, PlacementWithAllocatorRecordsGivenSizeWord) {
    void* storage = heap.Alloc(sizeof(Probe), 16);
    Probe* p = new (storage, &heap, uint32_t{sizeof(Probe)}) Probe(9);
    EXPECT_EQ(p->GetAllocationSize(), sizeof(Probe));
    EXPECT_EQ(p->GetAllocator(), &heap);
    p->AddRef();
    p->Release();
    EXPECT_EQ(heap.LiveBlocks(), 0u);
    EXPECT_EQ(BaseObject::NewInPlaceWithAllocator(8, nullptr, &heap, 8), nullptr);
    EXPECT_EQ(BaseObject::NewInPlace(8, nullptr), nullptr);
}

TEST_F(ObjectBasesTest, DeleteFlagsDecideWhetherStorageGoesBack) {
    struct Case {
        uint32_t flags;
        bool freed;
    };
    for (Case c : {Case{0, false}, Case{kDeleteFree, true}, Case{kDeleteKeepStorage, false},
                   Case{kDeleteFree | kDeleteKeepStorage, false}}) {
        Probe* p = new (&heap) Probe(10);
        void* storage = p;
        p->DeleteObject(c.flags);
        EXPECT_EQ(!heap.Owns(storage), c.freed) << "flags " << c.flags;
        if (!c.freed) heap.Free(storage);
    }
    EXPECT_EQ(destroyed.size(), 4u);
}

TEST_F(ObjectBasesTest, DeleteExpressionGivesStorageBackToItsAllocator) {
    Probe* p = new (&heap) Probe(11);
    delete p;
    EXPECT_EQ(destroyed, std::vector<int>{11});
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

TEST_F(ObjectBasesTest, ObjectBehindAnotherBaseFreesTheWholeStorage) {
    SecondBase* o = new (&heap) SecondBase();
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->IsCounted());
    EXPECT_EQ(o->Value(), 7);
    o->AddRef();
    o->Release();
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

TEST_F(ObjectBasesTest, ReleaseObjectArrayGoesFromLastToFirst) {
    ReferencedObject* objects[3];
    for (int i = 0; i < 3; ++i) {
        objects[i] = new (&heap) Probe(20 + i);
        objects[i]->AddRef();
    }
    ReleaseObjectArray(objects, 0);
    EXPECT_TRUE(destroyed.empty());
    ReleaseObjectArray(objects, 3);
    EXPECT_EQ(destroyed, (std::vector<int>{22, 21, 20}));
}

}  // namespace
}  // namespace rk::fnd
