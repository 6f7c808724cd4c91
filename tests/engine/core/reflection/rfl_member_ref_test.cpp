#include "engine/core/reflection/rfl_member_ref.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/reflection/rfl_object_ref.h"
#include "engine/core/reflection/rfl_value_access.h"
#include "tests/engine/core/reflection/rfl_test_support.h"

namespace rk::fnd::test {
namespace {

class RflMemberRefTest : public RflRegistryTest {
protected:
    void SetUp() override {
        RflRegistryTest::SetUp();
        item = static_cast<TestItem*>(RflCreateObject(&TestItemRecord(), &heap));
        ASSERT_NE(item, nullptr);
        object = RflObjectRef(item, &TestItemRecord());
    }
    void TearDown() override {
        RflTypeInfoRegistry::GetInstance()->DestroyObject(item, "TestItem");
        heap.Free(item);
        RflRegistryTest::TearDown();
    }
    RflMemberRef Member(const char* name) { return object.FindMember(name); }

    TestItem* item = nullptr;
    RflObjectRef object;
};

TEST_F(RflMemberRefTest, ParentMembersAreReachedThroughTheChild) {
    EXPECT_EQ(object.GetMemberCount(), static_cast<int32_t>(TestItemRecord().GetMemberCount()));
    const RflMemberRef id = object.GetMember(0);
    EXPECT_EQ(id.GetAddress(), &item->base.id);
    EXPECT_EQ(id.GetInt32(), 7);
    Member("kind").SetSigned(kKindSlow);
    EXPECT_EQ(item->base.kind, kKindSlow);
    EXPECT_TRUE(object.GetMember(1000).IsNull());
}

TEST_F(RflMemberRefTest, AnAbsentMemberGivesABothNullReference) {
    const RflMemberRef absent = Member("nothing");
    EXPECT_EQ(absent.GetAddress(), nullptr);
    EXPECT_EQ(absent.GetRecord(), nullptr);
    absent.SetInt32(5);  // nothing to write, nothing breaks
    EXPECT_EQ(absent.GetSigned(), 0);
    EXPECT_TRUE(RflObjectRef(nullptr, &TestItemRecord()).FindMember("big").IsNull());
}

TEST_F(RflMemberRefTest, FixedArrayIndexesClampToTheLastElement) {
    const RflMemberRef counts = Member("counts");
    EXPECT_EQ(counts.GetInt32(5), 12);
    counts.SetInt32(99, 5);
    EXPECT_EQ(item->counts[2], 99);
    EXPECT_EQ(item->counts[1], 11);
    counts.SetInt32(-3, 1);
    EXPECT_EQ(item->counts[1], -3);
    EXPECT_EQ(counts.GetElementAddress(-1), &item->counts[0]);
}

TEST_F(RflMemberRefTest, AnyIndexOnASingleValueReachesTheValue) {
    const RflMemberRef big = Member("big");
    big.SetUnsigned32(0xFFFFFFFFu, 17);
    EXPECT_EQ(item->big, 0xFFFFFFFFu);
    EXPECT_EQ(big.GetSigned(3), 0xFFFFFFFFll) << "an unsigned word reads as a positive value";
    EXPECT_EQ(big.GetUnsigned(), 0xFFFFFFFFull);
}

TEST_F(RflMemberRefTest, SignedAndUnsignedReadsFollowTheMembersKind) {
    Member("id").SetInt32(-4);
    EXPECT_EQ(Member("id").GetSigned(), -4);
    EXPECT_EQ(Member("id").GetUnsigned(), 0u);
    Member("small").SetSigned(-1);
    EXPECT_EQ(Member("small").GetInt32(), -1);
    Member("wide").SetSigned(-1234567890123ll);
    EXPECT_EQ(item->wide, -1234567890123ll);
    Member("uwide").SetUnsigned(~uint64_t{0});
    EXPECT_EQ(Member("uwide").GetUnsigned(), ~uint64_t{0});
    Member("enabled").SetBool(true);
    EXPECT_TRUE(item->enabled);
    EXPECT_TRUE(Member("enabled").GetBool());
}

TEST_F(RflMemberRefTest, SetTextKeepsACStringPointerAndCopiesAString) {
    char text[] = "first";
    Member("label").SetText(text);
    EXPECT_EQ(item->label, text);
    Member("title").SetText(text);
    text[0] = 'X';
    EXPECT_STREQ(Member("title").GetText(), "first");
    EXPECT_NE(Member("title").GetText(), text);
}

TEST_F(RflMemberRefTest, FloatsVectorsAndColours) {
    Member("ratio").SetFloat(0.25f);
    EXPECT_EQ(item->ratio, 0.25f);
    EXPECT_EQ(Member("ratio").GetFloat(), 0.25f);

    const float v[4] = {1, 2, 3, 4};
    Member("position").SetFloats(v);
    EXPECT_EQ(item->position[2], 3.0f);
    Member("offset").SetFloats(v);
    EXPECT_EQ(item->offset.w, 4.0f);

    uint32_t words[4];
    Member("offset").GetPair32(words);
    float asFloats[4];
    std::memcpy(asFloats, words, sizeof(words));
    EXPECT_EQ(asFloats[1], 2.0f);

    const uint8_t bytes[4] = {9, 8, 7, 6};
    Member("tint").SetColor8(bytes);
    EXPECT_EQ(std::memcmp(item->tint.bytes, bytes, 4), 0);
}

// A position at the very end of its object: reading its components must not take the
// bytes after it.
TEST(RflMemberRefStandaloneTest, GetPair32ReadsOnlyTheValuesOwnComponents) {
    ExactAllocator heap;
    const RflMemberRecord member{"p", nullptr, nullptr, RflType::kPosition, 0, 0, 0, 0, nullptr};
    auto* block = static_cast<float*>(heap.Alloc(12, 4));
    block[0] = 1.0f;
    block[1] = 2.0f;
    block[2] = 3.0f;
    uint32_t words[4] = {5, 5, 5, 5};
    RflMemberRef(block, &member).GetPair32(words);
    float asFloats[3];
    std::memcpy(asFloats, words, sizeof(asFloats));
    EXPECT_EQ(asFloats[2], 3.0f);
    EXPECT_EQ(words[3], 0u);

    const RflMemberRecord integer{"i", nullptr, nullptr, RflType::kSint32, 0, 0, 0, 0, nullptr};
    RflMemberRef(block, &integer).GetPair32(words);
    EXPECT_EQ(words[0], 0u) << "no float components: all zero";
    heap.Free(block);
}

TEST_F(RflMemberRefTest, DynamicArraysAreReachedThroughTheirElements) {
    const RflMemberRef numbers = Member("numbers");
    ASSERT_TRUE(numbers.ResizeArray(3));
    EXPECT_EQ(numbers.GetArrayCount(), 3u);
    numbers.GetArrayElement(2).SetUnsigned32(77);
    EXPECT_EQ(item->numbers[2], 77u);
    EXPECT_EQ(numbers.GetArrayElement(2).GetUnsigned(), 77u);

    const RflMemberRef past = numbers.GetArrayElement(3);
    EXPECT_EQ(past.GetAddress(), nullptr) << "no element past the count";
    past.SetUnsigned32(1);  // ignored
    EXPECT_EQ(Member("big").GetArrayCount(), 0u);
    EXPECT_FALSE(Member("big").ResizeArray(2));
}

TEST_F(RflMemberRefTest, ObjectsOfStructAndPointerMembers) {
    const RflObjectRef corner = Member("corners").GetObject(1);
    EXPECT_EQ(corner.GetData(), &item->corners[1]);
    EXPECT_EQ(corner.GetRecord(), &TestPointRecord());
    corner.FindMember("y").SetFloat(4.0f);
    EXPECT_EQ(item->corners[1].y, 4.0f);

    ASSERT_TRUE(Member("points").ResizeArray(2));
    const RflObjectRef second = Member("points").GetArrayElement(1).GetObject(0);
    EXPECT_EQ(second.GetData(), &item->points[1]);

    TestNode node{"n", nullptr, 0, nullptr};
    TestNode target{"t", nullptr, 3, nullptr};
    const RflObjectRef nodeRef(&node, &TestNodeRecord());
    nodeRef.FindMember("next").SetPointer(&target);
    EXPECT_EQ(node.next, &target);
    const RflObjectRef followed = nodeRef.FindMember("next").GetObject(0);
    EXPECT_EQ(followed.GetData(), &target);
    EXPECT_EQ(followed.FindMember("value").GetInt32(), 3);

    nodeRef.FindMember("value").SetPointer(&target);
    EXPECT_EQ(node.value, 0) << "a pointer is stored only into a pointer member";
    EXPECT_TRUE(Member("big").GetObject(0).IsNull());
}

}  // namespace
}  // namespace rk::fnd::test
