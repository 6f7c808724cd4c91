#include "engine/core/reflection/rfl_type_record.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/reflection/rfl_attributes.h"
#include "engine/core/reflection/rfl_type_code.h"
#include "tests/engine/core/reflection/rfl_test_support.h"

namespace rk::fnd::test {
namespace {

struct TypeRowCase {
    uint32_t code;
    const char* name;
    int16_t size;
    int16_t alignment;
};
class RflTypeTableTest : public ::testing::TestWithParam<TypeRowCase> {};

TEST_P(RflTypeTableTest, RowMatchesTheRecordLayout) {
    const TypeRowCase& c = GetParam();
    const RflTypeCodeRow& row = RflTypeCodeInfo(c.code);
    EXPECT_STREQ(row.name, c.name);
    EXPECT_EQ(row.size, c.size);
    EXPECT_EQ(row.alignment, c.alignment);
}

INSTANTIATE_TEST_SUITE_P(Table, RflTypeTableTest,
                         ::testing::Values(TypeRowCase{0, "void", -1, -1},
                                           TypeRowCase{12, "vector3", 16, 16},
                                           TypeRowCase{15, "matrix34", 64, 16},
                                           TypeRowCase{18, "array", 32, -1},
                                           TypeRowCase{19, "oldarray", 24, -1},
                                           TypeRowCase{24, "cstring", 8, 4},
                                           TypeRowCase{25, "string", 16, 8},
                                           TypeRowCase{27, "position", 12, 4},
                                           TypeRowCase{29, "colorF", 16, 16},
                                           // A damaged code never reads outside the table.
                                           TypeRowCase{200, "void", -1, -1}));

TEST(RflTypeRecordTest, MembersAreNumberedFromTheRootAncestorDown) {
    const RflTypeRecord& item = TestItemRecord();
    const uint32_t own = item.GetOwnMemberCount();
    ASSERT_EQ(item.GetMemberCount(), own + 2);
    EXPECT_STREQ(item.GetMemberAt(0)->name, "id");
    EXPECT_STREQ(item.GetMemberAt(1)->name, "kind");
    EXPECT_STREQ(item.GetMemberAt(2)->name, "small");
    EXPECT_STREQ(item.GetMemberAt(own + 1)->name, "color");
    EXPECT_EQ(item.GetMemberAt(own + 2), nullptr);
}

TEST(RflTypeRecordTest, FindMemberSearchesAncestorsAndMatchesExactly) {
    const RflTypeRecord& item = TestItemRecord();
    const RflMemberRecord* kind = item.FindMember("kind");
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind, TestBaseRecord().FindMember("kind"));
    EXPECT_NE(item.FindMember("ratio"), nullptr);
    EXPECT_EQ(item.FindMember("Ratio"), nullptr);
    EXPECT_EQ(item.FindMember("rat"), nullptr);
    EXPECT_EQ(item.FindMember(nullptr), nullptr);
}

TEST(RflTypeRecordTest, EnumsAreFoundOnTheirOwnRecordOnly) {
    const RflEnumRecord* kinds = TestBaseRecord().FindEnum("TestKind");
    ASSERT_NE(kinds, nullptr);
    EXPECT_EQ(TestItemRecord().FindEnum("TestKind"), nullptr);

    int32_t value = -5;
    EXPECT_TRUE(kinds->FindValue("KIND_SLOW", &value));
    EXPECT_EQ(value, 7);
    value = -5;
    EXPECT_FALSE(kinds->FindValue("KIND_slow", &value));
    EXPECT_EQ(value, -5);
    EXPECT_TRUE(RflEnumRecord::IsValueHidden(kinds->values[2]));
    EXPECT_FALSE(RflEnumRecord::IsValueHidden(kinds->values[1]));
}

TEST(RflTypeRecordTest, MemberAttributesAndEditorFlags) {
    const RflMemberRecord* ratio = TestItemRecord().FindMember("ratio");
    ASSERT_NE(ratio, nullptr);
    const RflAttributeValue* caption = ratio->FindAttribute("Caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->type, &CaptionAttribute::GetRflClass());
    EXPECT_STREQ(static_cast<const CaptionAttribute*>(caption->value)->caption,
                 "Ratio of the thing");
    EXPECT_EQ(ratio->FindAttribute("UI"), nullptr);
    EXPECT_TRUE(ratio->IsHiddenFromEditor());
    EXPECT_EQ(TestItemRecord().FindMember("word")->FindAttribute("Caption"), nullptr);
    EXPECT_FALSE(TestItemRecord().FindMember("word")->IsHiddenFromEditor());
}

struct SizeCase {
    uint8_t type;
    uint8_t subtype;
    uint32_t length;
    bool structOfPoints;
    int32_t size;
};
class RflMemberSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(RflMemberSizeTest, SizeCoversEveryElement) {
    const SizeCase& c = GetParam();
    const RflMemberRecord member{"m", c.structOfPoints ? &TestPointRecord() : nullptr,
                                 nullptr, c.type, c.subtype, c.length, 0, 0, nullptr};
    EXPECT_EQ(member.GetSize(), c.size);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RflMemberSizeTest,
    ::testing::Values(SizeCase{RflType::kVector3, 0, 4, false, 64},
                      SizeCase{RflType::kEnum, RflType::kUint8, 0, false, 1},
                      SizeCase{RflType::kFlags, RflType::kUint32, 3, false, 12},
                      SizeCase{RflType::kStruct, 0, 2, true, 2 * int32_t{sizeof(TestPoint)}},
                      SizeCase{RflType::kStruct, 0, 0, true, int32_t{sizeof(TestPoint)}},
                      SizeCase{RflType::kArray, RflType::kFloat, 0, false, 32},
                      SizeCase{RflType::kCString, 0, 2, false, 16},
                      SizeCase{RflType::kVoid, 0, 0, false, -1},
                      SizeCase{30, 0, 0, false, -1}));

}  // namespace
}  // namespace rk::fnd::test
