#include "src/overlay/internet_menu/toukou_list.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace app::ui {
namespace {

// Headers with only the recorded date filled: year (as stored), month, day, hour, minute.
struct ToukouHeaders {
    std::vector<std::array<uint8_t, 436>> headers;
    std::vector<ToukouList::Source> sources;

    void Add(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint32_t flags = 0) {
        std::array<uint8_t, 436> header{};
        header[32] = static_cast<uint8_t>(year);
        header[33] = static_cast<uint8_t>(year >> 8);
        header[34] = month;
        header[35] = day;
        header[36] = hour;
        header[37] = minute;
        headers.push_back(header);
        sourcesFlags.push_back(flags);
    }
    std::vector<ToukouList::Source>& Sources() {
        sources.clear();
        for (size_t i = 0; i < headers.size(); ++i) sources.push_back({headers[i].data(), sourcesFlags[i]});
        return sources;
    }
    std::vector<uint32_t> sourcesFlags;
};

std::vector<uint32_t> ToukouOrder(const ToukouList& list) {
    std::vector<uint32_t> order;
    for (int32_t i = 0; i < list.GetCount(); ++i) order.push_back(list.At(i)->entryIndex);
    return order;
}

TEST(ToukouListTest, NewestRecordingFirstAndTheSameMinuteKeepsTheChannelsOrder) {
    ToukouHeaders h;
    h.Add(26, 3, 1, 10, 0);      // 0
    h.Add(26, 12, 31, 23, 59);   // 1 newest
    h.Add(25, 12, 31, 23, 59);   // 2 oldest
    h.Add(26, 3, 1, 10, 0, 1);   // 3 same minute as 0, seen
    h.Add(26, 3, 1, 10, 1);      // 4 a minute later than 0
    ToukouList list;
    list.Fill(h.Sources());
    EXPECT_EQ(ToukouOrder(list), (std::vector<uint32_t>{1, 4, 0, 3, 2}));
    EXPECT_TRUE(list.At(2)->unseen);
    EXPECT_FALSE(list.At(3)->unseen) << "the channel's seen bit";
    EXPECT_EQ(ToukouList::RecordedKey(h.headers[1].data()), 2612312359u);
}

TEST(ToukouListTest, AtMostAHundredReplaysAreListed) {
    ToukouHeaders h;
    for (int i = 0; i < 120; ++i) h.Add(26, 1, 1, 0, static_cast<uint8_t>(i % 60));
    ToukouList list;
    list.Fill(h.Sources());
    EXPECT_EQ(list.GetCount(), 100);
    EXPECT_EQ(list.At(100), nullptr);
}

TEST(ToukouListTest, TheCursorScrollsTheRowsAndStopsAtBothEnds) {
    struct Case {
        int replays;
        bool downArrowAtStart;
    };
    for (const Case c : {Case{7, false}, Case{8, true}}) {
        SCOPED_TRACE(c.replays);
        ToukouHeaders h;
        for (int i = 0; i < c.replays; ++i) h.Add(26, 1, 1, 0, static_cast<uint8_t>(59 - i));
        ToukouList list;
        list.Fill(h.Sources());
        EXPECT_FALSE(list.IsUpArrowShown());
        EXPECT_EQ(list.IsDownArrowShown(), c.downArrowAtStart);
        EXPECT_FALSE(list.MoveCursor(-1)) << "up at the first entry";
        for (int i = 1; i < c.replays; ++i) ASSERT_TRUE(list.MoveCursor(1));
        EXPECT_FALSE(list.MoveCursor(1)) << "down at the last entry";
        EXPECT_EQ(list.GetCursor(), c.replays - 1);
        EXPECT_EQ(list.GetTop(), c.replays - 7);
        EXPECT_FALSE(list.IsDownArrowShown());
        EXPECT_EQ(list.IsUpArrowShown(), c.replays > 7);
        EXPECT_EQ(list.AtRow(6), list.At(c.replays - 1));
    }
}

TEST(ToukouListTest, AnEmptyListHasNoCursorToMove) {
    ToukouList list;
    list.Fill({});
    EXPECT_FALSE(list.MoveCursor(0));
    EXPECT_EQ(list.GetVisibleRows(), 0);
    EXPECT_EQ(list.AtRow(0), nullptr);
    list.Restore(5, 9);
    EXPECT_EQ(list.GetTop(), 0);
    EXPECT_EQ(list.GetCursor(), 0);
}

TEST(ToukouListTest, ARestoredPlaceIsKeptInsideTheList) {
    ToukouHeaders h;
    for (int i = 0; i < 10; ++i) h.Add(26, 1, 1, 0, static_cast<uint8_t>(i));
    ToukouList list;
    list.Fill(h.Sources());
    list.Restore(2, 5);
    EXPECT_EQ(list.GetTop(), 2);
    EXPECT_EQ(list.GetCursor(), 5);
    list.Restore(9, 40);
    EXPECT_EQ(list.GetCursor(), 9);
    EXPECT_EQ(list.GetTop(), 3) << "the last page";
    list.Restore(0, 8);
    EXPECT_EQ(list.GetTop(), 2) << "the cursor's row stays shown";
}

TEST(ToukouListTest, NumberPanelsShowTheirDigits) {
    struct Case {
        int32_t n;
        std::array<const char*, 3> total;     // null: hidden
        std::array<const char*, 3> position;  // null: hidden
    };
    const Case cases[] = {
        {0, {"0", nullptr, nullptr}, {nullptr, nullptr, "0"}},
        {5, {"5", nullptr, nullptr}, {nullptr, nullptr, "5"}},
        {100, {"1", "0", "0"}, {"1", "0", "0"}},
        {105, {"1", "0", "5"}, {"1", "0", "5"}},
        {42, {"4", "2", nullptr}, {nullptr, "4", "2"}},
        {5000, {"9", "9", "9"}, {"9", "9", "9"}},
        {-3, {"0", nullptr, nullptr}, {nullptr, nullptr, "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const auto total = ToukouList::TotalDigits(c.n);
        const auto position = ToukouList::PositionDigits(c.n);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(total[i].shown, c.total[i] != nullptr) << i;
            if (c.total[i] != nullptr) {
                EXPECT_EQ(total[i].text, c.total[i]);
            }
            EXPECT_EQ(position[i].shown, c.position[i] != nullptr) << i;
            if (c.position[i] != nullptr) {
                EXPECT_EQ(position[i].text, c.position[i]);
            }
        }
    }
}

}  // namespace
}  // namespace app::ui
