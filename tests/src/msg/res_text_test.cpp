#include "src/msg/res_text.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/legacy_data_writer/legacy_data_writer.h"

namespace {

const std::vector<std::vector<std::u16string>> kGroups = {
    {u"Yes", u"No"}, {u"Connecting…"}, {u"A", u"B", u"the last"}};

std::u16string At(const ResText& text, uint32_t group, uint32_t index) {
    const char16_t* message = text.GetMessage(group, index);
    return message != nullptr ? std::u16string(message) : u"<null>";
}

TEST(ResTextTest, AnswersEveryGroupAndIndexInRangeAndNullBeyond) {
    const auto bytes = legacy_data_writer::WriteMessageTable(kGroups, 0x1234);
    ResText text(nullptr);
    ASSERT_TRUE(text.SetData(bytes.data(), static_cast<uint32_t>(bytes.size())));
    EXPECT_EQ(text.GetHeaderValue(), 0x1234u);
    EXPECT_EQ(text.GetGroupCount(), 3u);
    EXPECT_EQ(At(text, 0, 1), u"No");
    EXPECT_EQ(At(text, 1, 0), u"Connecting…");
    EXPECT_EQ(At(text, 2, 2), u"the last");
    EXPECT_EQ(At(text, 2, 3), u"<null>");
    EXPECT_EQ(At(text, 3, 0), u"<null>");
}

TEST(ResTextTest, ASecondTableReplacesTheFirst) {
    ResText text(nullptr);
    const auto first = legacy_data_writer::WriteMessageTable(kGroups);
    const auto second = legacy_data_writer::WriteMessageTable({{u"only"}});
    ASSERT_TRUE(text.SetData(first.data(), static_cast<uint32_t>(first.size())));
    ASSERT_TRUE(text.SetData(second.data(), static_cast<uint32_t>(second.size())));
    EXPECT_EQ(text.GetGroupCount(), 1u);
    EXPECT_EQ(At(text, 0, 0), u"only");
    EXPECT_FALSE(text.SetData(nullptr, 0));
    EXPECT_EQ(At(text, 0, 0), u"<null>");
}

void Put64(std::vector<uint8_t>& bytes, size_t at, uint64_t value) {
    for (int i = 0; i < 8; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

struct DamageCase {
    const char* what;
    size_t at;
    uint64_t value;
    size_t cut;
};
class ResTextDamageTest : public ::testing::TestWithParam<DamageCase> {};

// Offsets are the file's words: a table whose tables leave the file or run backwards is
// refused whole.
TEST_P(ResTextDamageTest, RefusesTheTable) {
    const DamageCase& c = GetParam();
    auto bytes = legacy_data_writer::WriteMessageTable(kGroups);
    if (c.at != 0) Put64(bytes, c.at, c.value);
    bytes.resize(bytes.size() - c.cut);
    ResText text(nullptr);
    EXPECT_FALSE(text.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()))) << c.what;
    EXPECT_EQ(text.GetGroupCount(), 0u);
}
INSTANTIATE_TEST_SUITE_P(Table, ResTextDamageTest,
                         ::testing::Values(DamageCase{"group table past the end", 8, 1u << 20, 0},
                                           DamageCase{"group table in the header", 8, 0, 0},
                                           DamageCase{"group table just below 2^64", 8, ~uint64_t{7}, 0},
                                           DamageCase{"first entry table before the groups", 16, 8, 0},
                                           DamageCase{"entry tables out of order", 24, 32, 0},
                                           DamageCase{"entry table past the texts", 32, 1u << 20, 0},
                                           DamageCase{"texts start past the end", 40, 1u << 20, 0},
                                           DamageCase{"only a header", 0, 0, 136}));

// The group table's first word must lie whole inside the file, not just start in it.
TEST(ResTextTest, RefusesAGroupTableCutByTheEnd) {
    const std::vector<uint8_t> bytes = {0x41, 0, 0, 0, 0, 0, 0, 0x1f, 0x10, 0, 0, 0, 0, 0, 0, 0, 0x28, 0, 0, 0};
    ResText text(nullptr);
    EXPECT_FALSE(text.SetData(bytes.data(), static_cast<uint32_t>(bytes.size())));
    EXPECT_EQ(text.GetGroupCount(), 0u);
}

TEST(ResTextTest, TextsOutsideTheFileOrUnterminatedAreNull) {
    auto bytes = legacy_data_writer::WriteMessageTable(kGroups);
    // Entry tables start at 40 (16 + 3 groups); message (0, 1) is the second entry.
    Put64(bytes, 48, 1u << 30);
    Put64(bytes, 56, bytes.size() - 1);  // an odd offset
    bytes.resize(bytes.size() - 2);      // the last text loses its 0 unit
    ResText text(nullptr);
    ASSERT_TRUE(text.SetData(bytes.data(), static_cast<uint32_t>(bytes.size())));
    EXPECT_EQ(At(text, 0, 0), u"Yes");
    EXPECT_EQ(At(text, 0, 1), u"<null>");
    EXPECT_EQ(At(text, 1, 0), u"<null>");
    EXPECT_EQ(At(text, 2, 2), u"<null>");
}

TEST(MessageManagerTest, StartsWithItsPaletteAndDefaults) {
    TaskManager::Init();
    auto* manager = new MessageManager(nullptr, 0);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetOption(), 1u);
    EXPECT_EQ(manager->lineHeight, 98u);
    EXPECT_EQ(MessageManager::GetPaletteColour(4), 0xFF0000FFu);
    EXPECT_EQ(MessageManager::GetPaletteColour(99), 0x000000FFu);
    MessageManager::SetOptionByRef(manager, 7);
    EXPECT_EQ(manager->GetOption(), 7u);
    EXPECT_EQ(manager->GetText().GetMessage(0, 0), nullptr);
    TaskManager::KillAll();
}

}  // namespace
