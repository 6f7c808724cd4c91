#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace app::ui {

// The list both ranking screens share: two boards (0 the world's top twenty, 1 the entries
// around the player), one shown at a time in a list of N rows under a board selector with
// left and right arrows. Either the selector or the list has the focus; each board keeps its
// own scroll and highlight. What a row shows, the sounds and the layers are the screen's: the
// control tells it through `Screen`.
class RankingBoardList {
public:
    static constexpr int32_t kBoardCount = 2;
    static constexpr int32_t kMaxBoard = 1;

    enum Direction : int32_t { kDirUp = 1, kDirDown = 2, kDirLeft = 3, kDirRight = 4 };
    enum ButtonKind : int32_t { kButtonDecide = 0, kButtonCancel = 1, kButtonProfile = 3 };
    enum PointerMode : int32_t { kPointerPress = 1, kPointerMove = 2, kPointerRelease = 3, kPointerHold = 4 };
    // The pointer and cursor items: the four arrows, the board title, then the rows.
    enum Item : int32_t { kItemUp = 0, kItemDown = 1, kItemLeft = 2, kItemRight = 3, kItemTitle = 4, kFirstRowItem = 5 };
    // The layers the control plays on.
    enum class Layer : uint8_t { kSettingPanel, kSettingArrow, kUpDownArrow };
    // What an animation request's end does (the screens' own kinds are 0 and 1).
    enum Request : int32_t {
        kRequestRefresh = 2,
        kRequestSelectorFocused = 3,
        kRequestMovedDown = 4,
        kRequestSwitchedLeft = 5,
        kRequestSwitchedRight = 6,
        kRequestFocusList = 9,
    };

    class Screen {
    public:
        virtual ~Screen() = default;
        // A layer is shown, plays `animation` (forced) and, for a request kind of 0 or more,
        // calls back OnRequestEnded(kind) once that animation has ended.
        virtual void PlayLayer(Layer layer, std::string_view animation, int32_t request) = 0;
        virtual void SetLayerShown(Layer layer, bool shown) = 0;
        [[nodiscard]] virtual bool IsLayerShown(Layer layer) const = 0;
        // The up and down arrows' casts (the list's scroll marks).
        virtual void SetScrollMarks(bool up, bool down) = 0;
        // The title elements get `key` and stay hidden until it is laid out.
        virtual void SetBoardTitle(std::string_view key) = 0;
        virtual void SetRegisteredCount(uint32_t count) = 0;
        // Before the list moves (the score ranking's empty or filled board look).
        virtual void PresentBoard(bool /*empty*/) {}
        // A move that found no entry on an empty board.
        virtual void PresentEmptyBoard() {}
        // Row `row` now shows list index `listIndex`; `isTarget` marks the highlighted entry.
        virtual void PresentRow(int32_t row, int32_t listIndex, bool isTarget, int32_t delta, bool animate) = 0;
        // After a move (the rate ranking writes its rows each time).
        virtual void AfterMove() {}
        virtual void RefreshRows() = 0;
        virtual void SetupItems() = 0;
        // The selector took the focus back: rows that show the highlight lose it.
        virtual void OnSelectorFocused() {}
        virtual void OnBoardSwitched() {}
        virtual void PlayCue(const char* cue) = 0;
        // The platform overlay on the profile of the highlighted entry of the shown board.
        virtual void OpenProfile(int32_t board, int32_t listIndex) = 0;
        // Cancel with the selector focused: the exit transition, input off.
        virtual void Leave() = 0;
        virtual void PlayReturnPress() {}
    };

    // `rows` is the list's height; `animateMoves` whether moves animate the rows (rate).
    RankingBoardList(Screen* screen, int32_t rows, bool animateMoves);

    // A loaded board: its count, the scroll and highlight back at the top.
    void SetBoard(int32_t board, int32_t count);
    void SetRegisteredTotal(uint32_t total) { registeredTotal_ = total; }

    bool MoveListCursor(int32_t delta, bool animate);
    bool MoveListCursor(int32_t delta) { return MoveListCursor(delta, animateMoves_); }
    void FocusBoardSelector();
    bool FocusList();
    void ShowBoardTitle(int32_t board);
    // `freshPress`: up was pressed this frame, not repeated by a held key.
    bool OnCursorMove(int32_t direction, bool freshPress);
    // `fromPointer`: the decide came from a click on an item.
    bool OnButton(int32_t kind, bool fromPointer);
    void SetCursor(int32_t item, int32_t mode);
    [[nodiscard]] bool IsButtonEnabled(int32_t button, bool popupOpen) const;
    void OnRequestEnded(int32_t kind);
    void PlayUpDownArrow(int32_t row, int32_t column);
    void PlayLeftRightArrow(int32_t row, int32_t column);

    [[nodiscard]] bool HasBoardFocus() const { return boardFocus_ != 0; }
    [[nodiscard]] int32_t GetBoard() const { return board_; }
    [[nodiscard]] int32_t GetRows() const { return rows_; }
    [[nodiscard]] int32_t GetCount(int32_t board) const { return IsBoard(board) ? count_[board] : 0; }
    [[nodiscard]] int32_t GetCount() const { return count_[board_]; }
    [[nodiscard]] int32_t GetVisible() const { return visible_[board_]; }
    [[nodiscard]] int32_t GetTop() const { return top_[board_]; }
    [[nodiscard]] int32_t GetSel() const { return sel_[board_]; }
    [[nodiscard]] uint32_t GetRegisteredTotal() const { return registeredTotal_; }
    [[nodiscard]] bool IsItemEnabled(int32_t item) const;
    [[nodiscard]] int32_t GetItemCount() const { return kFirstRowItem + rows_; }
    [[nodiscard]] int32_t GetPressedItem() const { return pressedItem_; }

    // The arrow animation tables, [row][column]; "" where nothing plays.
    [[nodiscard]] static std::string_view UpDownArrowAnimation(int32_t row, int32_t column);
    [[nodiscard]] static std::string_view LeftRightArrowAnimation(int32_t row, int32_t column);

private:
    [[nodiscard]] static bool IsBoard(int32_t board) { return board >= 0 && board < kBoardCount; }
    void SetItemEnabled(int32_t item, bool enabled);
    void SwitchBoard(int32_t step);
    void MoveToRowItem(int32_t item);

    Screen* screen_;
    const int32_t rows_;
    const bool animateMoves_;
    uint8_t boardFocus_ = 1;
    int32_t board_ = 0;
    uint8_t pressed_ = 0;
    int32_t pressedItem_ = -1;
    std::array<int32_t, kBoardCount> count_{};
    std::array<int32_t, kBoardCount> visible_{};
    std::array<int32_t, kBoardCount> top_{};
    std::array<int32_t, kBoardCount> sel_{};
    uint32_t registeredTotal_ = 0;
    std::vector<uint8_t> itemEnabled_;
};

}  // namespace app::ui
