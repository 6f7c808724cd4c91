#include "src/overlay/internet_menu/ranking_board_list.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace app::ui {
namespace {

using Layer = RankingBoardList::Layer;

// Records what the list asks of its screen; requests end when the test says so.
class ListScreen : public RankingBoardList::Screen {
public:
    struct Row {
        int32_t listIndex = -1;
        bool isTarget = false;
    };

    void PlayLayer(Layer layer, std::string_view animation, int32_t request) override {
        shown[layer] = true;
        played[layer] = std::string(animation);
        if (request >= 0) requests.push_back(request);
    }
    void SetLayerShown(Layer layer, bool visible) override { shown[layer] = visible; }
    [[nodiscard]] bool IsLayerShown(Layer layer) const override {
        auto it = shown.find(layer);
        return it != shown.end() && it->second;
    }
    void SetScrollMarks(bool up, bool down) override {
        upMark = up;
        downMark = down;
    }
    void SetBoardTitle(std::string_view key) override { title = std::string(key); }
    void SetRegisteredCount(uint32_t count) override { registered = count; }
    void PresentEmptyBoard() override { ++emptyPresentations; }
    void PresentRow(int32_t row, int32_t listIndex, bool isTarget, int32_t /*delta*/, bool /*animate*/) override {
        rows[static_cast<size_t>(row)] = {listIndex, isTarget};
    }
    void RefreshRows() override { ++refreshes; }
    void SetupItems() override { ++itemSetups; }
    void OnSelectorFocused() override { ++selectorFocusings; }
    void PlayCue(const char* cue) override { cues.emplace_back(cue); }
    void OpenProfile(int32_t board, int32_t listIndex) override { profiles.emplace_back(board, listIndex); }
    void Leave() override { ++leaves; }

    std::map<Layer, bool> shown;
    std::map<Layer, std::string> played;
    std::vector<int32_t> requests;
    std::vector<Row> rows = std::vector<Row>(7);
    bool upMark = false;
    bool downMark = false;
    std::string title;
    uint32_t registered = 0;
    int emptyPresentations = 0;
    int refreshes = 0;
    int itemSetups = 0;
    int selectorFocusings = 0;
    int leaves = 0;
    std::vector<std::string> cues;
    std::vector<std::pair<int32_t, int32_t>> profiles;
};

class RankingBoardListTest : public ::testing::Test {
protected:
    // A score-ranking list of seven rows with 20 entries on board 0 and 3 on board 1.
    RankingBoardListTest() {
        list.SetBoard(0, 20);
        list.SetBoard(1, 3);
        list.SetRegisteredTotal(1234);
    }
    void Focus() { ASSERT_TRUE(list.FocusList()); }

    ListScreen screen;
    RankingBoardList list{&screen, 7, false};
};

TEST_F(RankingBoardListTest, StartsOnTheSelectorAndDownOrDecideFocusesTheList) {
    EXPECT_TRUE(list.HasBoardFocus());
    EXPECT_EQ(list.GetBoard(), 0);
    (void)list.OnCursorMove(RankingBoardList::kDirDown, true);
    EXPECT_FALSE(list.HasBoardFocus());
    EXPECT_EQ(screen.played[Layer::kSettingPanel], "off0");
    EXPECT_EQ(screen.played[Layer::kUpDownArrow], "in");
    EXPECT_FALSE(list.IsItemEnabled(RankingBoardList::kItemLeft));
    EXPECT_TRUE(screen.rows[0].isTarget);
    EXPECT_FALSE(screen.upMark);
    EXPECT_TRUE(screen.downMark) << "20 entries do not fit in 7 rows";
    EXPECT_EQ(screen.registered, 1234u);
    EXPECT_EQ(screen.cues.back(), "se_sys05_cursor");

    // Cancel goes back to the selector; a second cancel leaves.
    (void)list.OnButton(RankingBoardList::kButtonCancel, false);
    EXPECT_TRUE(list.HasBoardFocus());
    EXPECT_FALSE(screen.IsLayerShown(Layer::kUpDownArrow));
    EXPECT_EQ(screen.played[Layer::kSettingArrow], "in");
    EXPECT_EQ(screen.requests.back(), RankingBoardList::kRequestSelectorFocused);
    EXPECT_EQ(screen.leaves, 0);
    (void)list.OnButton(RankingBoardList::kButtonCancel, false);
    EXPECT_EQ(screen.leaves, 1);
    EXPECT_EQ(screen.cues.back(), "se_sys03_cancel");

    // A keyboard decide on the title presses it first; the press's end focuses the list.
    (void)list.OnButton(RankingBoardList::kButtonDecide, false);
    EXPECT_TRUE(list.HasBoardFocus());
    EXPECT_EQ(screen.played[Layer::kSettingPanel], "press0");
    ASSERT_EQ(screen.requests.back(), RankingBoardList::kRequestFocusList);
    list.OnRequestEnded(RankingBoardList::kRequestFocusList);
    EXPECT_FALSE(list.HasBoardFocus());
}

TEST_F(RankingBoardListTest, DownPastTheLastVisibleRowScrollsByOneAndUpStopsAtTheFirstOnARepeat) {
    Focus();
    for (int i = 0; i < 6; ++i) (void)list.OnCursorMove(RankingBoardList::kDirDown, true);
    EXPECT_EQ(list.GetSel(), 6);
    EXPECT_EQ(list.GetTop(), 0);
    (void)list.OnCursorMove(RankingBoardList::kDirDown, true);
    EXPECT_EQ(list.GetSel(), 7);
    EXPECT_EQ(list.GetTop(), 1) << "scrolled by exactly one row";
    EXPECT_EQ(screen.rows[6].listIndex, 7);
    EXPECT_TRUE(screen.rows[6].isTarget);
    EXPECT_TRUE(screen.upMark);
    EXPECT_TRUE(list.IsItemEnabled(RankingBoardList::kItemUp));
    EXPECT_EQ(screen.played[Layer::kUpDownArrow], "press_down");

    // Up to the top, then a held key stays on the list; a fresh press leaves it.
    for (int i = 0; i < 7; ++i) (void)list.OnCursorMove(RankingBoardList::kDirUp, false);
    EXPECT_EQ(list.GetSel(), 0);
    EXPECT_EQ(list.GetTop(), 0);
    (void)list.OnCursorMove(RankingBoardList::kDirUp, false);
    EXPECT_FALSE(list.HasBoardFocus());
    (void)list.OnCursorMove(RankingBoardList::kDirUp, true);
    EXPECT_TRUE(list.HasBoardFocus());

    // Down at the last entry does nothing.
    Focus();
    for (int i = 0; i < 30; ++i) (void)list.OnCursorMove(RankingBoardList::kDirDown, false);
    EXPECT_EQ(list.GetSel(), 19);
    EXPECT_EQ(list.GetTop(), 13);
    EXPECT_FALSE(screen.downMark);
}

TEST_F(RankingBoardListTest, LeftAndRightWrapBetweenTheBoardsAndEachBoardKeepsItsPlace) {
    Focus();
    (void)list.OnCursorMove(RankingBoardList::kDirDown, true);
    (void)list.OnCursorMove(RankingBoardList::kDirRight, true);
    EXPECT_EQ(list.GetBoard(), 0) << "left and right do nothing with the list focused";
    (void)list.OnButton(RankingBoardList::kButtonCancel, false);

    (void)list.OnCursorMove(RankingBoardList::kDirLeft, true);
    EXPECT_EQ(list.GetBoard(), 1) << "left on board 0 wraps to board 1";
    EXPECT_EQ(screen.title, "ranking_rate_rank_world");
    EXPECT_EQ(screen.played[Layer::kSettingArrow], "press_l");
    EXPECT_EQ(screen.requests.back(), RankingBoardList::kRequestSwitchedLeft);
    EXPECT_EQ(list.GetSel(), 0);
    (void)list.OnCursorMove(RankingBoardList::kDirRight, true);
    EXPECT_EQ(list.GetBoard(), 0) << "right on board 1 wraps to board 0";
    EXPECT_EQ(screen.title, "ranking_rate_TOP20_world");
    EXPECT_EQ(screen.requests.back(), RankingBoardList::kRequestSwitchedRight);
    EXPECT_EQ(list.GetSel(), 1) << "board 0 kept its highlight";

    const int setups = screen.itemSetups;
    list.OnRequestEnded(RankingBoardList::kRequestSwitchedRight);
    EXPECT_EQ(screen.itemSetups, setups + 1);
    EXPECT_EQ(screen.played[Layer::kSettingArrow], "loop");
}

TEST_F(RankingBoardListTest, AnEmptyBoardRefusesTheFocusAndKeepsDecideOff) {
    list.SetBoard(1, 0);
    (void)list.OnCursorMove(RankingBoardList::kDirLeft, true);
    ASSERT_EQ(list.GetBoard(), 1);
    EXPECT_FALSE(list.IsButtonEnabled(1, false));
    EXPECT_TRUE(list.IsButtonEnabled(1, true)) << "a pop-up takes the button";
    EXPECT_TRUE(list.IsButtonEnabled(0, false));
    (void)list.OnCursorMove(RankingBoardList::kDirDown, true);
    EXPECT_TRUE(list.HasBoardFocus());
    const size_t requests = screen.requests.size();
    (void)list.OnButton(RankingBoardList::kButtonDecide, false);
    EXPECT_EQ(screen.requests.size(), requests) << "no press on an empty board";
    EXPECT_FALSE(list.FocusList());
    EXPECT_TRUE(list.HasBoardFocus());
    EXPECT_GT(screen.emptyPresentations, 0);
    // The switch still works.
    (void)list.OnCursorMove(RankingBoardList::kDirRight, true);
    EXPECT_EQ(list.GetBoard(), 0);
    EXPECT_TRUE(list.IsButtonEnabled(1, false));
}

TEST_F(RankingBoardListTest, TheProfileButtonOpensTheHighlightedEntryOnlyWithTheListFocused) {
    (void)list.OnButton(RankingBoardList::kButtonProfile, false);
    EXPECT_TRUE(screen.profiles.empty());
    Focus();
    (void)list.OnCursorMove(RankingBoardList::kDirDown, true);
    (void)list.OnCursorMove(RankingBoardList::kDirDown, true);
    const size_t cues = screen.cues.size();
    (void)list.OnButton(RankingBoardList::kButtonProfile, false);
    ASSERT_EQ(screen.profiles.size(), 1u);
    EXPECT_EQ(screen.profiles[0], std::make_pair(0, 2));
    EXPECT_EQ(screen.cues.size(), cues) << "no sound";
}

TEST_F(RankingBoardListTest, PointerClicksJumpTheHighlightWithoutScrollingAndTheTitleTakesTheFocusBack) {
    constexpr int32_t kRow3 = RankingBoardList::kFirstRowItem + 3;
    list.SetCursor(kRow3, RankingBoardList::kPointerPress);
    EXPECT_FALSE(list.HasBoardFocus()) << "a press on a row focuses the list";
    EXPECT_EQ(list.GetSel(), 3);
    EXPECT_EQ(list.GetTop(), 0);
    list.SetCursor(kRow3, RankingBoardList::kPointerRelease);
    EXPECT_EQ(list.GetPressedItem(), -1);
    EXPECT_FALSE(list.HasBoardFocus());

    // Moving onto another row moves the highlight; onto the same item does nothing.
    list.SetCursor(RankingBoardList::kFirstRowItem + 5, RankingBoardList::kPointerMove);
    EXPECT_EQ(list.GetSel(), 5);
    const size_t cues = screen.cues.size();
    list.SetCursor(RankingBoardList::kFirstRowItem + 5, RankingBoardList::kPointerMove);
    EXPECT_EQ(screen.cues.size(), cues);

    list.SetCursor(RankingBoardList::kItemTitle, RankingBoardList::kPointerPress);
    EXPECT_TRUE(list.HasBoardFocus());
    // The arrows act at once on a press.
    list.SetCursor(RankingBoardList::kItemRight, RankingBoardList::kPointerPress);
    EXPECT_EQ(list.GetBoard(), 1);
    list.SetCursor(RankingBoardList::kItemRight, RankingBoardList::kPointerHold);
    EXPECT_EQ(list.GetPressedItem(), -1);
}

TEST(RankingBoardListTableTest, ArrowAnimationTables) {
    struct Case {
        int32_t row;
        int32_t column;
        const char* upDown;
        const char* leftRight;
    };
    const Case cases[] = {{0, 2, "press_up", "press_l"}, {1, 2, "press_down", "press_r"}, {2, 0, "off", "off"},
                          {2, 1, "loop", "loop"},        {0, 0, "", ""},                  {3, 1, "", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(RankingBoardList::UpDownArrowAnimation(c.row, c.column), c.upDown);
        EXPECT_EQ(RankingBoardList::LeftRightArrowAnimation(c.row, c.column), c.leftRight);
    }
}

TEST(RankingBoardListTableTest, TheUpDownArrowPlaysNothingWhileHidden) {
    ListScreen screen;
    RankingBoardList list(&screen, 5, true);
    list.PlayUpDownArrow(0, 2);
    EXPECT_EQ(screen.played.count(Layer::kUpDownArrow), 0u);
    screen.shown[Layer::kUpDownArrow] = true;
    list.PlayUpDownArrow(0, 2);
    EXPECT_EQ(screen.played[Layer::kUpDownArrow], "press_up");
}

}  // namespace
}  // namespace app::ui
