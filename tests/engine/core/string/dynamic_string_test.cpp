#include "engine/core/string/dynamic_string.h"

#include <gtest/gtest.h>

#include <utility>

#include "tests/engine/core/string/string_test_allocator.h"

namespace qel::ut {
namespace {

class DynamicStringTest : public ::testing::Test {
protected:
    void TearDown() override {
        EXPECT_EQ(allocator_.LiveBlocks(), 0u);
        EXPECT_EQ(other_.LiveBlocks(), 0u);
        EXPECT_EQ(allocator_.ForeignFrees() + other_.ForeignFrees(), 0u);
    }
    string_test::TestAllocator allocator_;
    string_test::TestAllocator other_;
};

TEST_F(DynamicStringTest, ConstructionOwnsACopyOrHoldsNothing) {
    char text[] = "stage";
    DynamicString owned(text, &allocator_);
    EXPECT_NE(owned.GetRawText(), text);
    EXPECT_STREQ(owned.GetCString(), "stage");
    EXPECT_TRUE(owned.OwnsText());
    EXPECT_EQ(owned.GetAllocator(), &allocator_);

    DynamicString empty(nullptr, &allocator_);
    EXPECT_EQ(empty.GetRawText(), nullptr);
    EXPECT_STREQ(empty.GetCString(), "");
    EXPECT_FALSE(empty.OwnsText());
    EXPECT_EQ(empty.GetAllocator(), &allocator_);
}

TEST_F(DynamicStringTest, CopyOfNullTextOwnsAnEmptyText) {
    DynamicString source(nullptr, &other_);
    DynamicString copy;
    copy.CopyFrom(source);
    ASSERT_NE(copy.GetRawText(), nullptr);
    EXPECT_STREQ(copy.GetCString(), "");
    EXPECT_TRUE(copy.OwnsText());
    EXPECT_EQ(copy.GetAllocator(), &other_);
}

TEST_F(DynamicStringTest, MoveTakesBothFieldsAndClearsTheSource) {
    DynamicString a("chain", &allocator_);
    const char* text = a.GetRawText();
    DynamicString b(std::move(a));
    EXPECT_EQ(b.GetRawText(), text);
    EXPECT_TRUE(b.OwnsText());
    EXPECT_EQ(a.GetRawText(), nullptr);
    EXPECT_EQ(a.GetAllocatorWord(), 0u);

    DynamicString c("old", &other_);
    c.MoveAssign(b);
    EXPECT_EQ(c.GetRawText(), text);
    EXPECT_EQ(c.GetAllocator(), &allocator_);
    c.MoveAssign(c);
    EXPECT_EQ(c.GetRawText(), text);
}

TEST_F(DynamicStringTest, AssignmentsReleaseOwnedTextFirst) {
    DynamicString s("first", &allocator_);
    s.Assign("second");
    EXPECT_STREQ(s.GetCString(), "second");
    EXPECT_EQ(allocator_.LiveBlocks(), 1u);

    s.Assign(s.GetRawText());  // the same pointer: nothing happens
    EXPECT_STREQ(s.GetCString(), "second");

    s.Assign(s.GetRawText() + 3);  // a text inside its own text
    EXPECT_STREQ(s.GetCString(), "ond");

    s.Assign(nullptr);
    EXPECT_EQ(s.GetRawText(), nullptr);
    EXPECT_EQ(s.GetAllocator(), &allocator_);
    EXPECT_EQ(allocator_.LiveBlocks(), 0u);

    DynamicString other(nullptr, &other_);
    s.AssignString(other);  // the other's null text reads as ""
    EXPECT_STREQ(s.GetCString(), "");
    EXPECT_EQ(s.GetAllocator(), &allocator_);
    EXPECT_TRUE(s.OwnsText());
}

TEST_F(DynamicStringTest, AssignWithAllocatorSwitchesAllocatorAndCutsToLength) {
    DynamicString s("first", &allocator_);
    s.AssignWithAllocator(&other_, "parameter", 5);
    EXPECT_STREQ(s.GetCString(), "param");
    EXPECT_EQ(s.GetAllocator(), &other_);
    EXPECT_EQ(allocator_.LiveBlocks(), 0u);
    EXPECT_EQ(other_.LiveBlocks(), 1u);

    s.Set(&allocator_, "parameter", 0x7FFFFFFFFFFFFFFF);  // low 32 bits all ones: whole text
    EXPECT_STREQ(s.GetCString(), "parameter");
    s.Set(&allocator_, "parameter", 0xFFFFFFFF);
    EXPECT_STREQ(s.GetCString(), "parameter");
    s.Set(&other_, nullptr, 3);
    EXPECT_EQ(s.GetRawText(), nullptr);
    EXPECT_EQ(s.GetAllocator(), &other_);
}

TEST_F(DynamicStringTest, FailedDuplicationHoldsNullTextNotOwned) {
    allocator_.SetRefuseAll(true);
    DynamicString s("text", &allocator_);
    EXPECT_EQ(s.GetRawText(), nullptr);
    EXPECT_STREQ(s.GetCString(), "");
    EXPECT_FALSE(s.OwnsText());
}

TEST_F(DynamicStringTest, FreeForgetsTheAllocatorAndAttachCopiesNothing) {
    DynamicString s("text", &allocator_);
    s.Free();
    EXPECT_EQ(s.GetRawText(), nullptr);
    EXPECT_EQ(s.GetAllocatorWord(), 0u);

    char external[] = "borrowed";
    s.Attach(reinterpret_cast<uintptr_t>(&allocator_), external);
    EXPECT_EQ(s.GetRawText(), external);
    EXPECT_FALSE(s.OwnsText());
}  // not owned: the destructor leaves `external` alone

TEST_F(DynamicStringTest, CompareIsByteWiseUnsigned) {
    DynamicString s("abc", &allocator_);
    EXPECT_EQ(s.Compare("abc"), 0);
    EXPECT_EQ(s.Compare("abd"), -1);
    EXPECT_EQ(s.Compare("ab"), 1);
    EXPECT_EQ(s.Compare("\x80"), -1);
    EXPECT_EQ(s.Compare(nullptr), 1);
    DynamicString empty;
    EXPECT_EQ(empty.Compare(""), 0);
}

TEST_F(DynamicStringTest, CopyAssignmentToAnEmptyStringTakesTheOthersAllocator) {
    DynamicString source("name", &other_);
    DynamicString target;
    target = source;
    EXPECT_STREQ(target.GetCString(), "name");
    EXPECT_EQ(target.GetAllocator(), &other_);
    DynamicString kept(nullptr, &allocator_);
    kept = source;
    EXPECT_EQ(kept.GetAllocator(), &allocator_);
}

TEST_F(DynamicStringTest, FromMultiByteTurnsShiftJisIntoUtf8) {
    DynamicString s;
    DynamicString::FromMultiByte(s, "\x82\xA0\x82\xA2", &allocator_);  // Shift_JIS "あい"
    EXPECT_STREQ(s.GetCString(), "\xE3\x81\x82\xE3\x81\x84");
    EXPECT_EQ(s.GetAllocator(), &allocator_);
    EXPECT_EQ(allocator_.LiveBlocks(), 1u);  // the temporary texts went back

    DynamicString::FromMultiByte(s, "\xE3\x81\x82 ok", &allocator_);  // already UTF-8
    EXPECT_STREQ(s.GetCString(), "\xE3\x81\x82 ok");

    DynamicString::FromMultiByte(s, nullptr, &allocator_);
    EXPECT_EQ(s.GetRawText(), nullptr);
}

}  // namespace
}  // namespace qel::ut
