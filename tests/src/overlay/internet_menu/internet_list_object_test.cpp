#include "src/overlay/internet_menu/internet_list_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::ui::InternetListObject;

// What the list did to each row: the animation it plays, how far, whether it shows.
class RecordedRows final : public app::ui::InternetListRows {
public:
    struct Row {
        std::string animation;
        float frame = 0.0f;
        bool ended = false;
        bool visible = true;
        int32_t pattern = 0;
        int32_t plays = 0;
    };

    explicit RecordedRows(int32_t count) : rows(static_cast<size_t>(count)) {}

    void PlayRow(int32_t row, std::string_view animation) override {
        Row& r = rows.at(static_cast<size_t>(row));
        r.animation = std::string(animation);
        r.frame = 0.0f;
        r.ended = false;
        r.visible = true;
        ++r.plays;
    }
    bool IsRowCurrent(int32_t row, std::string_view animation) const override {
        return rows.at(static_cast<size_t>(row)).animation == animation;
    }
    bool IsRowEnded(int32_t row) const override { return rows.at(static_cast<size_t>(row)).ended; }
    float GetRowFrame(int32_t row) const override { return rows.at(static_cast<size_t>(row)).frame; }
    void JumpRowToEnd(int32_t row) override {
        rows.at(static_cast<size_t>(row)).frame = kEnd;
        rows.at(static_cast<size_t>(row)).ended = true;
    }
    void SetRowVisible(int32_t row, bool visible) override { rows.at(static_cast<size_t>(row)).visible = visible; }
    void SetRowPattern(int32_t row, int32_t pattern) override { rows.at(static_cast<size_t>(row)).pattern = pattern; }

    void EndAll() {
        for (Row& r : rows) {
            r.frame = kEnd;
            r.ended = true;
        }
    }
    [[nodiscard]] std::vector<std::string> Animations() const {
        std::vector<std::string> names;
        for (const Row& r : rows) names.push_back(r.animation);
        return names;
    }
    [[nodiscard]] int32_t TotalPlays() const {
        int32_t plays = 0;
        for (const Row& r : rows) plays += r.plays;
        return plays;
    }

    static constexpr float kEnd = 10.0f;
    std::vector<Row> rows;
};

class RecordingOwner final : public app::ui::InternetListDelegater {
public:
    void OnItemDecided(int32_t cursorRow) override { decided.push_back(cursorRow); }
    void OnCursorItemChanged(int32_t item) override { changed.push_back(item); }
    std::vector<int32_t> decided;
    std::vector<int32_t> changed;
};

class CountedList final : public InternetListObject {
public:
    using InternetListObject::InternetListObject;
    void OnEmptyChanged(bool empty) override { emptyReports.push_back(empty); }
    std::vector<bool> emptyReports;
};

class InternetListObjectTest : public ::testing::Test {
protected:
    explicit InternetListObjectTest(int32_t rowCount = 5) : rows_(rowCount), list_(&rows_, rowCount) {
        list_.SetDelegate(&owner_);
    }
    RecordedRows rows_;
    RecordingOwner owner_;
    CountedList list_;
};

TEST_F(InternetListObjectTest, AShortListPlaysTheEmptyRowsAndStopsAtItsLastItem) {
    list_.SetItemCount(3, true);
    EXPECT_EQ(rows_.Animations(),
              (std::vector<std::string>{"on", "loop_off", "loop_off", "loop_no_replay", "loop_no_replay"}));
    EXPECT_EQ(rows_.rows[0].pattern, 1) << "the cursor row's look";
    EXPECT_TRUE(list_.MoveCursor(InternetListObject::kMoveDown));
    EXPECT_TRUE(list_.MoveCursor(InternetListObject::kMoveDown));
    EXPECT_EQ(list_.GetCursorRow(), 2);
    EXPECT_EQ(rows_.Animations()[1], "off") << "the row left behind goes dark";
    owner_.changed.clear();
    const int32_t plays = rows_.TotalPlays();
    EXPECT_TRUE(list_.MoveCursor(InternetListObject::kMoveDown));
    EXPECT_EQ(list_.GetCursorRow(), 2);
    EXPECT_EQ(list_.GetScroll(), 0);
    EXPECT_EQ(rows_.TotalPlays(), plays) << "nothing plays";
    EXPECT_TRUE(owner_.changed.empty());
}

TEST_F(InternetListObjectTest, UpFromTheFirstItemChangesNothing) {
    list_.SetItemCount(8, true);
    const int32_t plays = rows_.TotalPlays();
    EXPECT_TRUE(list_.MoveCursor(InternetListObject::kMoveUp));
    EXPECT_EQ(list_.GetCursorItem(), 0);
    EXPECT_EQ(rows_.TotalPlays(), plays);
    EXPECT_TRUE(owner_.changed.empty());
}

TEST_F(InternetListObjectTest, DownFromTheLastVisibleRowScrollsOneItemWithoutAnimation) {
    list_.SetItemCount(7, true);
    for (int32_t i = 0; i < 4; ++i) ASSERT_TRUE(list_.MoveCursor(InternetListObject::kMoveDown));
    const int32_t plays = rows_.TotalPlays();
    EXPECT_FALSE(list_.MoveCursor(InternetListObject::kMoveDown));
    EXPECT_EQ(list_.GetScroll(), 1);
    EXPECT_EQ(list_.GetCursorRow(), 4);
    EXPECT_EQ(rows_.TotalPlays(), plays) << "the lit row stays as it is";
    EXPECT_EQ(owner_.changed.back(), 5);
    EXPECT_FALSE(list_.MoveCursor(InternetListObject::kMoveDown));
    EXPECT_EQ(list_.GetScroll(), 2);
    EXPECT_TRUE(list_.MoveCursor(InternetListObject::kMoveDown)) << "item 6 is the last";
    EXPECT_EQ(list_.GetCursorItem(), 6);
    // Back up: the window scrolls up only past its first row.
    for (int32_t i = 0; i < 4; ++i) ASSERT_TRUE(list_.MoveCursor(InternetListObject::kMoveUp));
    EXPECT_FALSE(list_.MoveCursor(InternetListObject::kMoveUp));
    EXPECT_EQ(list_.GetScroll(), 1);
    EXPECT_EQ(list_.GetCursorRow(), 0);
}

TEST_F(InternetListObjectTest, ANegativeCountGivesAnEmptyListWithoutACursor) {
    list_.SetItemCount(-5, false);
    EXPECT_EQ(list_.GetItemCount(), 0);
    EXPECT_EQ(list_.GetCursorRow(), -1);
    EXPECT_EQ(list_.emptyReports, (std::vector<bool>{true}));
    EXPECT_TRUE(list_.MoveCursor(InternetListObject::kMoveDown));
    EXPECT_FALSE(list_.DecideCursorRow());
    EXPECT_FALSE(list_.MoveCursor(9)) << "an unknown code does nothing";
}

TEST_F(InternetListObjectTest, ADecideWaitsForTheEntrySequenceAndReportsWhenItsAnimationEnds) {
    list_.SetItemCount(2, false);
    list_.Show(true);
    list_.Update();
    EXPECT_TRUE(list_.IsAnimating());
    EXPECT_FALSE(list_.DecideCursorRow()) << "refused while the rows enter";
    for (int32_t frame = 0; frame < 40 && list_.IsAnimating(); ++frame) {
        rows_.EndAll();
        list_.Update();
    }
    ASSERT_FALSE(list_.IsAnimating());
    EXPECT_EQ(list_.GetPendingState(), InternetListObject::kPendingIdle);
    ASSERT_TRUE(list_.DecideCursorRow());
    EXPECT_EQ(rows_.rows[0].animation, "press");
    EXPECT_FALSE(list_.DecideCursorRow()) << "one decision at a time";
    list_.Update();
    EXPECT_TRUE(owner_.decided.empty()) << "the press still plays";
    rows_.EndAll();
    list_.Update();
    EXPECT_EQ(owner_.decided, (std::vector<int32_t>{0}));
}

TEST_F(InternetListObjectTest, EachEnteringRowWaitsForThePreviousOneToMove) {
    list_.SetItemCount(3, false);
    list_.SetEmptyRowKind(1);
    list_.Show(true);
    for (const RecordedRows::Row& row : rows_.rows) EXPECT_FALSE(row.visible) << "hidden until its turn";
    list_.Update();
    EXPECT_EQ(rows_.rows[0].animation, "in_on");
    // Row 0 stands at frame 0: row 1 starts on the third frame of waiting.
    list_.Update();
    list_.Update();
    EXPECT_EQ(rows_.rows[1].animation, "out_off") << "still waiting";
    list_.Update();
    EXPECT_EQ(rows_.rows[1].animation, "in_off");
    // Row 1 past frame 2: row 2 starts at once.
    rows_.rows[1].frame = 1.5f;
    list_.Update();
    EXPECT_EQ(rows_.rows[2].animation, "out_off") << "not yet past frame 2";
    rows_.rows[1].frame = 2.5f;
    list_.Update();
    EXPECT_EQ(rows_.rows[2].animation, "in_off");
    rows_.rows[2].frame = 3.0f;
    list_.Update();
    EXPECT_EQ(rows_.rows[3].animation, "in_no_date") << "a row past the items";
}

TEST_F(InternetListObjectTest, LeavingHidesEveryRowAndEndsTheSequence) {
    list_.SetItemCount(4, false);
    list_.Show(false);
    for (int32_t frame = 0; frame < 20 && list_.IsAnimating(); ++frame) list_.Update();
    EXPECT_FALSE(list_.IsAnimating());
    EXPECT_EQ(rows_.Animations(),
              (std::vector<std::string>{"out_on", "out_off", "out_off", "out_off", "out_no_replay"}));
    for (const RecordedRows::Row& row : rows_.rows) EXPECT_FALSE(row.visible);
}

TEST_F(InternetListObjectTest, PointerSelectionMovesTheCursorOnlyOntoItems) {
    list_.SetItemCount(3, true);
    list_.SelectItemRow(4);
    EXPECT_EQ(list_.GetCursorRow(), 0) << "no item there";
    list_.SelectItemRow(2);
    EXPECT_EQ(list_.GetCursorRow(), 2);
    EXPECT_EQ(rows_.rows[2].animation, "on");
    EXPECT_EQ(owner_.changed.back(), 2);
    list_.SetCursorVisible(false, true);
    EXPECT_EQ(list_.GetCursorRow(), 2) << "the cursor is kept while it does not show";
    EXPECT_EQ(rows_.rows[2].animation, "off");
}

}  // namespace
