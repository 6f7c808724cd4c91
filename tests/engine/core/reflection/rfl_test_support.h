#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/math/vector.h"
#include "engine/core/memory/allocator.h"
#include "engine/core/memory/global_allocator.h"
#include "engine/core/reflection/rfl_class_registry.h"
#include "engine/core/reflection/rfl_registry_filler.h"
#include "engine/core/reflection/rfl_type_code.h"
#include "engine/core/reflection/rfl_type_info_registry.h"
#include "engine/core/reflection/rfl_type_record.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/core/string/dynamic_string.h"
#include "tests/support/counting_allocator.h"

namespace rk::fnd::test {

// Gives blocks of exactly the asked size (so the sanitizer sees every overrun), remembers
// which are live, and can be told to refuse.
using ExactAllocator = test_support::CountingAllocator;

// The test classes (records in rfl_test_types.cpp, registered statically).
enum TestKind : uint8_t { kKindNone = 0, kKindFast = 1, kKindSlow = 7 };

struct TestPoint {
    float x;
    float y;
    qel::ut::DynamicString label;
};

struct TestBase {
    int32_t id;
    uint8_t kind;  // TestKind
};

// The record of TestItem names TestBase as its parent: the parent's members come first.
struct TestItem {
    TestBase base;
    int8_t small;
    uint16_t word;
    uint32_t big;
    int32_t counts[3];
    float ratio;
    bool enabled;
    qel::math::Vector4 offset;      // vector3
    float position[3];              // position
    RflColor8 tint;
    const char* label;              // cstring
    const char* labels[2];          // cstring x 2
    qel::ut::DynamicString title;   // string
    TestPoint corner;               // struct
    TestPoint corners[2];           // struct x 2
    qel::ut::Array<TestPoint> points;
    qel::ut::Array<uint32_t> numbers;
    qel::ut::Array<const char*> names;
    RflOldArray ids;
    int64_t wide;
    uint64_t uwide;
    uint8_t modes[2];               // enum (uint8) x 2
    uint32_t objectId;              // csetobjectid
    qel::math::Vector4 color;       // colorF
};

struct TestNode {
    const char* name;
    TestNode* next;
    int32_t value;
    TestBase* other;  // pointer declared for TestBase
};

// Counts how often the test classes' type-info functions ran.
struct TestCounters {
    int pointsConstructed = 0;
    int pointsFinished = 0;
    int pointsDestroyed = 0;
    int itemsDestroyed = 0;
    int nodesDestroyed = 0;
};
TestCounters& Counters();

const RflTypeRecord& TestPointRecord();
const RflTypeRecord& TestBaseRecord();
const RflTypeRecord& TestItemRecord();
const RflTypeRecord& TestNodeRecord();

// Makes the two process-wide registries over a checking allocator, fills them from the
// static registrations and takes everything down again, checking that nothing stayed
// allocated.
class RflRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousHolder_ = GetGlobalAllocatorHolder();
        holder_ = &heap;
        SetGlobalAllocatorHolder(&holder_);
        ASSERT_EQ(RflClassRegistry::GetInstance(), nullptr);
        ASSERT_EQ(RflTypeInfoRegistry::GetInstance(), nullptr);
        RflClassRegistry::GetSingletonNode().instance = RflClassRegistry::Create();
        RflTypeInfoRegistry::GetSingletonNode().instance = RflTypeInfoRegistry::Create();
        ASSERT_TRUE(RflRegistryFiller::Fill(*RflClassRegistry::GetInstance(),
                                            *RflTypeInfoRegistry::GetInstance()));
        Counters() = {};
    }
    void TearDown() override {
        for (qel::fnd::SingletonNode* node : {&RflClassRegistry::GetSingletonNode(),
                                              &RflTypeInfoRegistry::GetSingletonNode()}) {
            node->destroy(node->instance);
            node->instance = nullptr;
        }
        EXPECT_EQ(heap.LiveBlocks(), 0u) << "a block allocated during the test was not given back";
        EXPECT_EQ(heap.ForeignFrees(), 0u) << "freed a block this allocator never gave";
        SetGlobalAllocatorHolder(previousHolder_);
    }

    ExactAllocator heap;

private:
    AllocatorHolder holder_ = nullptr;
    AllocatorHolder* previousHolder_ = nullptr;
};

}  // namespace rk::fnd::test
