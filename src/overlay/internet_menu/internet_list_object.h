#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace rk::ui {
class LayerController;
}

namespace app::ui {

// The owner screen of an online list: told when a row's decide animation has played and when
// the cursor has moved to another item.
class InternetListDelegater {
public:
    virtual ~InternetListDelegater() = default;
    // Scrolling past either end; no list of this build asks it.
    virtual int32_t OnScrollPastEnd(bool /*upwards*/) { return 0; }
    virtual void OnItemDecided(int32_t cursorRow) = 0;
    virtual void OnCursorItemChanged(int32_t item) = 0;
};

// What the list does to its row layers. The screens hand it their layers through
// `LayerListRows`; tests hand it a record of what was played.
class InternetListRows {
public:
    virtual ~InternetListRows() = default;
    // Shows the row and plays the animation from its start.
    virtual void PlayRow(int32_t row, std::string_view animation) = 0;
    [[nodiscard]] virtual bool IsRowCurrent(int32_t row, std::string_view animation) const = 0;
    [[nodiscard]] virtual bool IsRowEnded(int32_t row) const = 0;
    [[nodiscard]] virtual float GetRowFrame(int32_t row) const = 0;
    virtual void JumpRowToEnd(int32_t row) = 0;
    virtual void SetRowVisible(int32_t row, bool visible) = 0;
    // The pattern of the row's two panel casts.
    virtual void SetRowPattern(int32_t row, int32_t pattern) = 0;
};

// The rows of a screen's scene: one layer controller each, in row order.
class LayerListRows final : public InternetListRows {
public:
    explicit LayerListRows(std::vector<rk::ui::LayerController*> rows) : rows_(std::move(rows)) {}

    void PlayRow(int32_t row, std::string_view animation) override;
    [[nodiscard]] bool IsRowCurrent(int32_t row, std::string_view animation) const override;
    [[nodiscard]] bool IsRowEnded(int32_t row) const override;
    [[nodiscard]] float GetRowFrame(int32_t row) const override;
    void JumpRowToEnd(int32_t row) override;
    void SetRowVisible(int32_t row, bool visible) override;
    void SetRowPattern(int32_t row, int32_t pattern) override;

private:
    [[nodiscard]] rk::ui::LayerController* Row(int32_t row) const;

    std::vector<rk::ui::LayerController*> rows_;
};

// A window of an item list shown through a fixed number of row layers (up to 20): the item
// count, the first shown item and the cursor row; the rows enter and leave one after another,
// the cursor row is lit, the window scrolls by one item at either edge (it never wraps), and
// decisions and cursor changes go to the delegate. Each list of rooms, players or replays
// derives from it to draw its rows.
class InternetListObject {
public:
    static constexpr int32_t kMaxRows = 20;
    enum Move : int32_t { kMoveReapply = 0, kMoveDeselect = 1, kMoveUp = 2, kMoveDown = 3, kMoveSelect = 6 };
    enum Pending : int32_t { kPendingIdle = -1, kPendingEntryDone = 0, kPendingCursor = 1, kPendingDecide = 2 };
    // Rows past the items play these: no replay, or no data.
    enum EmptyKind : int32_t { kEmptyNoReplay = 2, kEmptyNoDate = 3, kEmptyNoDateAlt = 4 };

    InternetListObject(InternetListRows* rows, int32_t rowCount);
    virtual ~InternetListObject() = default;

    // Every frame.
    virtual void Update();
    // A row's look by its state (0 plain, 1 cursor, 2 marked).
    virtual void DrawRow(int32_t row, int32_t state);
    virtual void RefreshRow(int32_t /*row*/) {}
    [[nodiscard]] virtual bool IsItemMarked(int32_t /*item*/) const { return false; }
    [[nodiscard]] virtual int32_t GetRowState(int32_t item, bool isCursorRow) const;
    virtual void OnEmptyChanged(bool /*empty*/) {}

    void SetDelegate(InternetListDelegater* delegate) { delegate_ = delegate; }
    void SetNotify(bool notify) { notify_ = notify ? 1 : 0; }
    // 1 gives the no-data look, 2 the second no-data look, anything else no replay.
    void SetEmptyRowKind(int32_t kind);
    void SetItemCount(int32_t count, bool animate);
    void SelectRow(int32_t row, bool animate);
    // Answers false when the window scrolled (or for a deselect or an unknown code).
    bool MoveCursor(int32_t code);
    void SelectItemRow(int32_t row);
    bool DecideCursorRow();
    void SetCursorVisible(bool visible, bool apply);
    void Show(bool show);
    void RefreshRows();
    void ClearRowStates();
    void RedrawVisibleRows();

    [[nodiscard]] int32_t GetScroll() const { return scroll_; }
    [[nodiscard]] int32_t GetCursorRow() const { return cursor_; }
    [[nodiscard]] int32_t GetCursorItem() const { return scroll_ + cursor_; }
    [[nodiscard]] int32_t GetItemCount() const { return itemCount_; }
    [[nodiscard]] int32_t GetRowCount() const { return rowCount_; }
    [[nodiscard]] int32_t GetPendingState() const { return pendingState_; }
    [[nodiscard]] bool IsAnimating() const { return animating_ != 0; }
    [[nodiscard]] bool IsShown() const { return shown_ != 0; }

protected:
    [[nodiscard]] InternetListRows* Rows() const { return rows_; }

private:
    [[nodiscard]] bool HasItem(int32_t row) const { return scroll_ + row < itemCount_; }
    [[nodiscard]] std::string_view EmptyLoop() const;
    void DrawAllRows();
    void StepEntrySequence();
    [[nodiscard]] bool PreviousRowLetsNextStart();
    void StartSequenceRow();
    void RefreshLitRows();
    void FinishPendingRow();
    void NotifyCursorItem();

    InternetListRows* rows_;
    InternetListDelegater* delegate_ = nullptr;
    uint8_t notify_ = 1;
    uint8_t cursorVisible_ = 1;
    uint8_t shown_ = 0;
    int32_t emptyKind_ = kEmptyNoReplay;
    std::array<int32_t, 2> refreshRows_{-1, -1};
    int32_t pendingRow_ = -1;
    int32_t pendingState_ = kPendingIdle;
    uint8_t entering_ = 1;
    uint8_t animating_ = 0;
    int32_t cursor_ = 0;
    int32_t scroll_ = 0;
    int32_t entryCounter_ = -2;
    int32_t itemCount_;
    int32_t rowCount_;
    uint8_t zeroFrameWait_ = 0;
};

}  // namespace app::ui
