#include "src/overlay/internet_menu/gumogumo_bs_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "src/network/league/network_radio_manager.h"
#include "src/network/wire.h"

namespace app::ui {
namespace {

namespace wire = app::net::wire;

app::net::ReplayListEntry BroadcastEntry(uint64_t owner, const char16_t* name, uint32_t rank, bool fresh = false) {
    app::net::ReplayListEntry entry{};
    entry.owner = owner;
    for (size_t i = 0; name[i] != 0 && i < 17; ++i) wire::PutU16(entry.header + 320 + 2 * i, name[i]);
    wire::PutU32(entry.header + 312, rank);
    if (fresh) wire::PutU32(entry.header + 12, app::net::kRadioEntryNew);
    return entry;
}

TEST(GumogumoBSListTest, SortModesNameTheirListAndWrapRound) {
    struct Case {
        int32_t mode;
        uint32_t kind;
        const char* key;
        GumogumoBSList::Caption caption;
        int32_t left;
        int32_t right;
    };
    const Case cases[] = {
        {0, app::net::NetworkRadioManager::kProgramKind, "SORT_RANKING", GumogumoBSList::Caption::kWorldRank, 3, 1},
        {1, app::net::NetworkRadioManager::kNewKind, "SORT_NEW", GumogumoBSList::Caption::kNone, 0, 2},
        {2, app::net::NetworkRadioManager::kMergedKind, "SORT_TAG", GumogumoBSList::Caption::kTagged, 1, 3},
        {3, app::net::NetworkRadioManager::kFriendsKind, "SORT_FRIEND", GumogumoBSList::Caption::kFriend, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(GumogumoBSList::ListKindOf(c.mode), c.kind);
        EXPECT_STREQ(GumogumoBSList::SortKeyOf(c.mode), c.key);
        EXPECT_EQ(GumogumoBSList::CaptionOf(c.mode), c.caption);
        EXPECT_EQ(GumogumoBSList::NextMode(c.mode, false), c.left);
        EXPECT_EQ(GumogumoBSList::NextMode(c.mode, true), c.right);
    }
}

TEST(GumogumoBSListTest, RowsCarryNameRankMarksAndTheNewFlag) {
    const std::vector<app::net::ReplayListEntry> entries = {
        BroadcastEntry(7, u"Me", 12),
        BroadcastEntry(8, u"ABCDEFGHIJKLMNOPQ", 25000, true),
        BroadcastEntry(9, u"Short", 0),
    };
    GumogumoBSList list;
    list.ApplySort(0, entries, 7);
    EXPECT_EQ(list.GetRow(0).name, u"Me");
    EXPECT_TRUE(list.GetRow(0).marked) << "the player's own post";
    EXPECT_EQ(list.GetRow(0).rank, 12u);
    EXPECT_FALSE(list.GetRow(0).fresh);
    EXPECT_EQ(list.GetRow(1).name, u"ABCDEFGHIJKLMNOPQ") << "all 17 units, no terminator needed";
    EXPECT_EQ(list.GetRow(1).rank, 9999u);
    EXPECT_TRUE(list.GetRow(1).fresh);
    EXPECT_FALSE(list.GetRow(1).marked);
    EXPECT_EQ(list.GetRow(2).rank, 0u);
    EXPECT_EQ(list.GetRow(3).caption, GumogumoBSList::Caption::kEmpty);

    list.ApplySort(3, entries, 7);
    EXPECT_EQ(list.GetRow(0).caption, GumogumoBSList::Caption::kFriend);
    EXPECT_EQ(list.GetRow(0).rank, 0u) << "only the ranking list shows ranks";
    list.ApplySort(0, entries, 0);
    EXPECT_FALSE(list.GetRow(0).marked) << "no local user, no mark";
}

TEST(GumogumoBSListTest, EachModeKeepsItsOwnPlaceInsideItsList) {
    std::vector<app::net::ReplayListEntry> many(12, BroadcastEntry(1, u"A", 1));
    std::vector<app::net::ReplayListEntry> few(3, BroadcastEntry(2, u"B", 0));
    GumogumoBSList list;
    list.ApplySort(0, many, 0);
    EXPECT_FALSE(list.MoveCursor(-1)) << "up at the first entry";
    for (int i = 0; i < 11; ++i) ASSERT_TRUE(list.MoveCursor(1));
    EXPECT_FALSE(list.MoveCursor(1)) << "down at the last entry";
    EXPECT_EQ(list.GetScroll(), 5);
    EXPECT_EQ(list.GetCursorRow(), 6);
    list.ApplySort(1, few, 0);
    EXPECT_EQ(list.GetPosition(), 0);
    ASSERT_TRUE(list.MoveCursor(1));
    list.ApplySort(0, many, 0);
    EXPECT_EQ(list.GetPosition(), 11) << "the ranking list's place";
    list.ApplySort(1, few, 0);
    EXPECT_EQ(list.GetPosition(), 1);

    // A restored place past a shorter list is brought inside it; an empty list has none.
    list.SetPlace(2, 9, 6);
    list.ApplySort(2, few, 0);
    EXPECT_EQ(list.GetPosition(), 2);
    list.ApplySort(3, {}, 0);
    EXPECT_EQ(list.GetPosition(), -1);
    EXPECT_FALSE(list.MoveCursor(1));
    EXPECT_EQ(list.At(0), nullptr);
}

}  // namespace
}  // namespace app::ui
