#include "src/ui/outgameobject/entry_pointer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/collision/ui_pointer_message.h"

namespace app::ui {
namespace {

using rk::ui::UIPointerMessage;
constexpr uint32_t kEntered = UIPointerMessage::kEntered;
constexpr uint32_t kTapped = UIPointerMessage::kTapped;

// Four entries on shapes 10..13 over a backdrop on shape 2, entry 2 out of reach.
constexpr EntryPointer kEntryRow{4, 10, 2, 0b1011};
// Entries on shapes 0.. and no backdrop.
constexpr EntryPointer kEntryPlain{3};

struct EntryPointerCase {
    const char* name;
    EntryPointer entries;
    uint32_t messageId;
    uint32_t shape;
    uint32_t focused;
    EntryPointer::Action action;
    uint32_t entry;
    bool focusMoves;
};

class EntryPointerTest : public ::testing::TestWithParam<EntryPointerCase> {};

TEST_P(EntryPointerTest, ReadsTheMessageAgainstTheFocusedEntry) {
    const EntryPointerCase& c = GetParam();
    const EntryPointer::Step step = c.entries.Read(c.messageId, c.shape, c.focused);
    EXPECT_EQ(step.action, c.action);
    if (c.action == EntryPointer::kFocus || c.action == EntryPointer::kDecide) {
        EXPECT_EQ(step.entry, c.entry);
    }
    EXPECT_EQ(step.focusMoves, c.focusMoves);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, EntryPointerTest,
    ::testing::Values(
        EntryPointerCase{"HoverOnAnotherEntryFocusesIt", kEntryRow, kEntered, 13, 0, EntryPointer::kFocus, 3, false},
        EntryPointerCase{"HoverOnTheFocusedEntryIsNothing", kEntryRow, kEntered, 11, 1, EntryPointer::kNothing, 0, false},
        EntryPointerCase{"TapOnTheFocusedEntryDecidesIt", kEntryRow, kTapped, 11, 1, EntryPointer::kDecide, 1, false},
        EntryPointerCase{"TapOnAnotherEntryMovesAndDecides", kEntryRow, kTapped, 10, 3, EntryPointer::kDecide, 0, true},
        EntryPointerCase{"TapOnTheBackdropCancels", kEntryRow, kTapped, 2, 0, EntryPointer::kCancel, 0, false},
        EntryPointerCase{"HoverOnTheBackdropIsNothing", kEntryRow, kEntered, 2, 0, EntryPointer::kNothing, 0, false},
        EntryPointerCase{"AnEntryOutOfReachTakesNoHover", kEntryRow, kEntered, 12, 0, EntryPointer::kNothing, 0, false},
        EntryPointerCase{"AnEntryOutOfReachTakesNoTap", kEntryRow, kTapped, 12, 0, EntryPointer::kNothing, 0, false},
        EntryPointerCase{"AShapeBelowTheEntriesIsNoEntry", kEntryRow, kTapped, 9, 0, EntryPointer::kNothing, 0, false},
        EntryPointerCase{"AShapePastTheEntriesIsNoEntry", kEntryRow, kTapped, 14, 0, EntryPointer::kNothing, 0, false},
        EntryPointerCase{"APressIsNoHoverNorTap", kEntryRow, UIPointerMessage::kPressed, 13, 0, EntryPointer::kNothing, 0, false},
        EntryPointerCase{"ALeaveIsNothing", kEntryRow, UIPointerMessage::kLeft, 13, 0, EntryPointer::kNothing, 0, false},
        EntryPointerCase{"EntriesFromShapeZero", kEntryPlain, kTapped, 2, 0, EntryPointer::kDecide, 2, true},
        // A screen without a backdrop has no shape that cancels, not even the one whose value
        // is the "no shape" mark.
        EntryPointerCase{"NoBackdropNoCancel", kEntryPlain, kTapped, EntryPointer::kNoShape, 0, EntryPointer::kNothing, 0, false},
        // A focus outside the entries (none yet) makes every entry another one.
        EntryPointerCase{"NoFocusYet", kEntryPlain, kEntered, 0, EntryPointer::kNoShape, EntryPointer::kFocus, 0, false}),
    [](const ::testing::TestParamInfo<EntryPointerCase>& info) { return std::string(info.param.name); });

TEST(EntryPointerEntries, EntriesFromThirtyTwoOnAlwaysTakeThePointer) {
    constexpr EntryPointer kLong{40, 0, EntryPointer::kNoShape, 0};
    uint32_t entry = 0;
    EXPECT_FALSE(kLong.EntryOf(31, &entry));
    ASSERT_TRUE(kLong.EntryOf(35, &entry));
    EXPECT_EQ(entry, 35u);
    EXPECT_FALSE(kLong.EntryOf(40, &entry));
}

}  // namespace
}  // namespace app::ui
