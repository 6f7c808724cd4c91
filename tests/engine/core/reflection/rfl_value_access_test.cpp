#include "engine/core/reflection/rfl_value_access.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/reflection/rfl_type_code.h"
#include "tests/engine/core/reflection/rfl_test_support.h"

namespace rk::fnd::test {
namespace {

constexpr uint64_t kFill = 0xAAAAAAAAAAAAAAAAull;

struct ReadCase {
    uint8_t type;
    uint8_t subtype;
    uint64_t stored;
    int64_t asSigned;
    uint64_t asUnsigned;
};
class RflReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RflReadTest, ReadsByTheKindsWidthAndSignedness) {
    const ReadCase& c = GetParam();
    uint64_t word = c.stored;
    EXPECT_EQ(RflReadSigned(c.type, c.subtype, &word), c.asSigned);
    EXPECT_EQ(RflReadUnsigned(c.type, c.subtype, &word), c.asUnsigned);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RflReadTest,
    ::testing::Values(
        ReadCase{RflType::kSint8, 0, 0xAAAAAAAAAAAAAAFFull, -1, 0},
        ReadCase{RflType::kBool, 0, 0x0101, 1, 0},
        ReadCase{RflType::kUint8, 0, 0x1FF, 255, 255},
        ReadCase{RflType::kSint16, 0, 0x18000, -32768, 0},
        ReadCase{RflType::kUint16, 0, 0x1FFFF, 65535, 65535},
        ReadCase{RflType::kSint32, 0, 0x1FFFFFFFFull, -1, 0},
        ReadCase{RflType::kUint32, 0, 0x1FFFFFFFFull, 0xFFFFFFFFll, 0xFFFFFFFFull},
        ReadCase{RflType::kCSetObjectId, 0, 0x80000001ull, 0x80000001ll, 0x80000001ull},
        ReadCase{RflType::kColor8, 0, 0xFF804020ull, 0xFF804020ll, 0xFF804020ull},
        ReadCase{RflType::kSint64, 0, ~uint64_t{4}, -5, 0},
        ReadCase{RflType::kUint64, 0, ~uint64_t{0}, -1, ~uint64_t{0}},
        ReadCase{RflType::kFloat, 0, 0x3F800000, 0, 0},
        // Wrappers read as their subtype.
        ReadCase{RflType::kEnum, RflType::kSint8, 0xFE, -2, 0},
        ReadCase{RflType::kFlags, RflType::kUint16, 0xFFFF, 65535, 65535},
        ReadCase{RflType::kArray, RflType::kUint8, 0x80, 128, 128},
        ReadCase{RflType::kStruct, RflType::kUint8, 0x80, 0, 0}));

struct WriteCase {
    bool asSigned;
    uint8_t type;
    uint8_t subtype;
    int64_t value;
    uint64_t expected;  // the 8-byte word afterwards, which started as kFill
};
class RflWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(RflWriteTest, StoresTheLowBitsOfTheKindsWidthOnly) {
    const WriteCase& c = GetParam();
    uint64_t word = kFill;
    if (c.asSigned) {
        RflWriteSigned(c.type, c.subtype, &word, c.value);
    } else {
        RflWriteUnsigned(c.type, c.subtype, &word, static_cast<uint64_t>(c.value));
    }
    EXPECT_EQ(word, c.expected) << std::hex << word;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RflWriteTest,
    ::testing::Values(WriteCase{true, RflType::kBool, 0, 5, 0xAAAAAAAAAAAAAA01ull},
                      WriteCase{true, RflType::kSint8, 0, 0x1FF, 0xAAAAAAAAAAAAAAFFull},
                      WriteCase{true, RflType::kUint16, 0, -1, 0xAAAAAAAAAAAAFFFFull},
                      WriteCase{true, RflType::kCSetObjectId, 0, 0x123456789, 0xAAAAAAAA23456789ull},
                      WriteCase{true, RflType::kSint64, 0, -2, 0xFFFFFFFFFFFFFFFEull},
                      WriteCase{true, RflType::kFloat, 0, 3, kFill},
                      WriteCase{true, RflType::kColor8, 0, 3, kFill},
                      WriteCase{true, RflType::kEnum, RflType::kUint8, 3, 0xAAAAAAAAAAAAAA03ull},
                      WriteCase{false, RflType::kUint32, 0, 0x1FFFFFFFF, 0xAAAAAAAAFFFFFFFFull},
                      WriteCase{false, RflType::kUint8, 0, 0x102, 0xAAAAAAAAAAAAAA02ull},
                      WriteCase{false, RflType::kSint32, 0, 1, kFill},
                      WriteCase{false, RflType::kBool, 0, 1, kFill},
                      WriteCase{false, RflType::kArray, RflType::kUint64, 9, 9}));

TEST(RflValueAccessTest, FloatsAreReadAndWrittenOnlyAsFloatsOrArraysOfFloats) {
    float value = 2.5f;
    EXPECT_EQ(RflReadFloat(RflType::kFloat, 0, &value), 2.5f);
    EXPECT_EQ(RflReadFloat(RflType::kArray, RflType::kFloat, &value), 2.5f);
    EXPECT_EQ(RflReadFloat(RflType::kVector3, 0, &value), 0.0f);
    EXPECT_EQ(RflReadFloat(RflType::kEnum, RflType::kFloat, &value), 0.0f);
    RflWriteFloat(RflType::kSint32, 0, &value, 9.0f);
    EXPECT_EQ(value, 2.5f);
    RflWriteFloat(RflType::kArray, RflType::kFloat, &value, 9.0f);
    EXPECT_EQ(value, 9.0f);
}

TEST(RflValueAccessTest, WriteFloatsNeverWritesPastTheKindsComponents) {
    const float source[5] = {1, 2, 3, 4, 5};
    float target[5] = {-1, -1, -1, -1, -1};
    RflWriteFloats(RflType::kPosition, 0, 1, source, target, -1);
    EXPECT_EQ(target[2], 3.0f);
    EXPECT_EQ(target[3], -1.0f) << "a position holds three floats";

    float untouched[5] = {-1, -1, -1, -1, -1};
    RflWriteFloats(RflType::kPosition, 0, 1, source, untouched, 4);
    EXPECT_EQ(untouched[0], -1.0f) << "more floats than the kind holds writes nothing";
    RflWriteFloats(RflType::kVector2, 0, 1, source, untouched, 1);
    EXPECT_EQ(untouched[0], 1.0f);
    EXPECT_EQ(untouched[1], -1.0f);
    RflWriteFloats(RflType::kColor8, 0, 1, source, untouched, -1);
    EXPECT_EQ(untouched[1], -1.0f);
}

TEST(RflValueAccessTest, WriteColor8CopiesAtMostFourBytesPerValue) {
    const uint8_t source[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint8_t target[8] = {};
    RflWriteColor8(RflType::kColor8, 0, 1, source, target, -1);
    EXPECT_EQ(target[3], 4);
    EXPECT_EQ(target[4], 0);
    RflWriteColor8(RflType::kColor8, 0, 1, source + 4, target, 5);
    EXPECT_EQ(target[0], 1) << "five bytes do not fit one colour";
    RflWriteColor8(RflType::kUint32, 0, 1, source + 4, target, -1);
    EXPECT_EQ(target[0], 1);
}

struct ComponentCase {
    uint8_t type;
    int32_t count;
    int32_t components;
};
class RflComponentCountTest : public ::testing::TestWithParam<ComponentCase> {};

TEST_P(RflComponentCountTest, CountsFloatsOfTheValues) {
    const ComponentCase& c = GetParam();
    EXPECT_EQ(RflGetFloatComponentCount(c.type, c.count), c.components);
    uint8_t value[4] = {};
    EXPECT_EQ(RflGetFloatData(c.type, 0, c.count, value) != nullptr, c.components > 0);
}

INSTANTIATE_TEST_SUITE_P(Table, RflComponentCountTest,
                         ::testing::Values(ComponentCase{RflType::kFloat, 0, 1},
                                           ComponentCase{RflType::kVector2, 3, 6},
                                           ComponentCase{RflType::kVector3, 1, 4},
                                           ComponentCase{RflType::kPosition, 2, 6},
                                           ComponentCase{RflType::kMatrix34, 1, 16},
                                           ComponentCase{RflType::kColorF, -4, 4},
                                           ComponentCase{RflType::kColor8, 1, 0},
                                           ComponentCase{RflType::kSint32, 1, 0}));

TEST(RflValueAccessTest, TextsReadAndWriteByKind) {
    ExactAllocator heap;
    const char* pointer = nullptr;
    const char* text = "kept by the caller";
    RflWriteText(RflType::kCString, 0, &pointer, text);
    EXPECT_EQ(pointer, text);
    EXPECT_EQ(RflReadText(RflType::kCString, 0, &pointer), text);

    qel::ut::DynamicString owned(nullptr, &heap);
    char local[] = "copied";
    RflWriteText(RflType::kArray, RflType::kString, &owned, local);
    local[0] = 'X';
    EXPECT_STREQ(RflReadText(RflType::kString, 0, &owned), "copied");
    EXPECT_EQ(RflReadText(RflType::kSint32, 0, &owned), nullptr);
}

using RflValueRegistryTest = RflRegistryTest;

TEST_F(RflValueRegistryTest, ConstructValuesWritesEachKindsDefault) {
    alignas(16) float vectors[2][4];
    RflConstructValues(RflType::kVector3, nullptr, vectors, 2, 16, &heap);
    EXPECT_EQ(vectors[1][0], 1.0f);
    EXPECT_EQ(vectors[1][3], 0.0f);
    RflConstructValues(RflType::kQuaternion, nullptr, vectors, 1, 16, &heap);
    EXPECT_EQ(vectors[0][2], 0.0f);
    EXPECT_EQ(vectors[0][3], 1.0f);

    alignas(16) float matrix[16];
    RflConstructValues(RflType::kMatrix44, nullptr, matrix, 1, 64, &heap);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(matrix[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    }

    uint32_t ints[3] = {5, 5, 5};
    RflConstructValues(RflType::kUint32, nullptr, ints, 2, 4, &heap);
    EXPECT_EQ(ints[1], 0u);
    EXPECT_EQ(ints[2], 5u);

    TestPoint points[2];
    std::memset(static_cast<void*>(points), 0, sizeof(points));
    RflConstructValues(RflType::kStruct, &TestPointRecord(), points, 2, sizeof(TestPoint), &heap);
    EXPECT_EQ(points[1].x, 1.5f);
    EXPECT_EQ(points[1].label.GetAllocator(), &heap);
    EXPECT_EQ(Counters().pointsConstructed, 2);
}

TEST_F(RflValueRegistryTest, GrowingAColourArrayYieldsWhiteColours) {
    qel::ut::Array<RflColor8> colours(&heap);
    auto* header = reinterpret_cast<RflArrayHeader*>(&colours);
    ASSERT_TRUE(RflResizeArray(RflTypeInfoRegistry::GetInstance(), header, RflType::kColor8,
                               nullptr, 2));
    ASSERT_EQ(colours.Count(), 2u);
    for (const RflColor8& c : colours) {
        EXPECT_EQ(std::memcmp(c.bytes, "\xFF\xFF\xFF\xFF", 4), 0);
    }
}

TEST_F(RflValueRegistryTest, ResizingStructArraysConstructsFinishesAndDestroys) {
    {
        qel::ut::Array<TestPoint> points(&heap);
        auto* header = reinterpret_cast<RflArrayHeader*>(&points);
        const RflTypeInfoRegistry* registry = RflTypeInfoRegistry::GetInstance();
        ASSERT_TRUE(RflResizeArray(registry, header, RflType::kStruct, &TestPointRecord(), 3));
        EXPECT_EQ(Counters().pointsConstructed, 3);
        EXPECT_EQ(Counters().pointsFinished, 3);
        points[2].label.Assign("third");
        points[0].label.Assign("first");

        // Growth moves the elements; their texts come along.
        ASSERT_TRUE(RflResizeArray(registry, header, RflType::kStruct, &TestPointRecord(), 9));
        EXPECT_STREQ(points[2].label.GetCString(), "third");

        ASSERT_TRUE(RflResizeArray(registry, header, RflType::kStruct, &TestPointRecord(), 1));
        EXPECT_EQ(Counters().pointsDestroyed, 8);
        EXPECT_EQ(points.Count(), 1u);
        EXPECT_STREQ(points[0].label.GetCString(), "first");
    }
    // The fixture checks that every text and block went back to the heap.
}

TEST_F(RflValueRegistryTest, ShrinkingAStringArrayGivesTheTextsBack) {
    qel::ut::Array<qel::ut::DynamicString> names(&heap);
    auto* header = reinterpret_cast<RflArrayHeader*>(&names);
    const RflTypeInfoRegistry* registry = RflTypeInfoRegistry::GetInstance();
    ASSERT_TRUE(RflResizeArray(registry, header, RflType::kString, nullptr, 2));
    names[1].Assign("second");
    ASSERT_TRUE(RflResizeArray(registry, header, RflType::kString, nullptr, 1));
    EXPECT_EQ(names.Count(), 1u);
}

TEST_F(RflValueRegistryTest, AFailedResizeLeavesTheArrayAsItWas) {
    qel::ut::Array<uint32_t> numbers(&heap);
    ASSERT_TRUE(numbers.PushBack(42));
    auto* header = reinterpret_cast<RflArrayHeader*>(&numbers);
    const RflTypeInfoRegistry* registry = RflTypeInfoRegistry::GetInstance();

    heap.SetRefuseAll(true);
    EXPECT_FALSE(RflResizeArray(registry, header, RflType::kUint32, nullptr, 5));
    heap.SetRefuseAll(false);
    EXPECT_FALSE(RflResizeArray(registry, header, RflType::kUint32, nullptr,
                                uint64_t{RflArrayHeader::kCapacityMask} + 1));
    EXPECT_FALSE(RflResizeArray(registry, header, RflType::kEnum, nullptr, 5))
        << "a kind without a size cannot be stored";
    ASSERT_EQ(numbers.Count(), 1u);
    EXPECT_EQ(numbers[0], 42u);

    qel::ut::Array<uint32_t> orphan;  // no allocator to grow through
    EXPECT_FALSE(RflResizeArray(registry, reinterpret_cast<RflArrayHeader*>(&orphan),
                                RflType::kUint32, nullptr, 1));
}

TEST_F(RflValueRegistryTest, GrowingOutOfALentBufferTakesOwnershipOfTheNewBlock) {
    uint32_t lent[2] = {7, 8};
    const uint64_t before = heap.LiveBlocks();
    {
        qel::ut::Array<uint32_t> numbers(lent, 2, 2, &heap);
        auto* header = reinterpret_cast<RflArrayHeader*>(&numbers);
        ASSERT_TRUE(RflResizeArray(RflTypeInfoRegistry::GetInstance(), header, RflType::kUint32,
                                   nullptr, 4));
        EXPECT_TRUE(numbers.IsOwned());
        EXPECT_EQ(numbers[1], 8u);
        EXPECT_EQ(numbers[3], 0u);
        EXPECT_EQ(heap.LiveBlocks(), before + 1) << "the array's new block";
    }
    // The array gave its own block back when it went out of scope (checked by the fixture).
}

TEST_F(RflValueRegistryTest, CreateObjectFillsDefaultsOrAnswersNull) {
    auto* item = static_cast<TestItem*>(RflCreateObject(&TestItemRecord(), &heap));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->base.id, 7);
    EXPECT_STREQ(item->title.GetCString(), "untitled");
    RflTypeInfoRegistry::GetInstance()->DestroyObject(item, "TestItem");
    heap.Free(item);

    const RflTypeRecord unknown{"Unknown", nullptr, 8, nullptr, 0, nullptr, 0, nullptr, nullptr};
    EXPECT_EQ(RflCreateObject(&unknown, &heap), nullptr);
    heap.SetRefuseAll(true);
    EXPECT_EQ(RflCreateObject(&TestItemRecord(), &heap), nullptr);
}

}  // namespace
}  // namespace rk::fnd::test
