#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <deque>
#include <vector>

#include "engine/ui/collision/ui_point.h"
#include "engine/ui/element/ui_element.h"
#include "engine/ui/element/ui_list_cursor_mover.h"
#include "engine/ui/element/ui_list_item_layer.h"
#include "engine/ui/element/ui_list_layout.h"
#include "engine/ui/element/ui_list_view_item.h"
#include "engine/ui/render/orvanite_clip_hook.h"

namespace Orvanite {
class Cast;
}

namespace rk::ui {

class LayerController;
class UIScrollbarElement;

// Who drives a cursor: a player's devices, or any device.
struct UIUser {
    uint8_t player = 0;
    bool anyDevice = true;
};

// The list's settings, read from the user data of the list cast.
struct UIListViewParams {
    int32_t rows = 1;
    int32_t columns = 1;
    int32_t width = 32;   // item pitch in x
    int32_t height = 32;  // item pitch in y
    int32_t scrollStartRow = 1;
    float scrollTime = 0.1f;
    int32_t scrollBarMinSize = -1;  // percent of the bar's length
    int32_t largeChange = 0;        // rows of a page move; 0: the visible rows
    bool scrollEnabled = true;
    bool scissor = false;
    int32_t scissorOffsets[4] = {};  // left, top, right, bottom
    bool bothSizesGiven = false;

    [[nodiscard]] static UIListViewParams Read(const Orvanite::Cast& cast);
    // The clip of a list with "SCISSOR": its rows and columns of items from the list cast's
    // place, each side moved by its offset.
    [[nodiscard]] OrvaniteClipHook MakeClipHook() const;
    [[nodiscard]] int32_t PageRows() const { return largeChange != 0 ? largeChange : rows; }
    [[nodiscard]] int32_t VisibleExtent() const { return rows * height; }
};

// A cursor action of the UI manager's action names, with the press flags of the input.
struct UIInputEvent {
    static constexpr uint32_t kUp = 0;
    static constexpr uint32_t kDown = 1;
    static constexpr uint32_t kLeft = 2;
    static constexpr uint32_t kRight = 3;
    static constexpr uint32_t kDecide = 4;
    static constexpr uint32_t kCancel = 5;
    static constexpr uint32_t kPageUp = 6;
    static constexpr uint32_t kPageDown = 7;
    static constexpr uint32_t kFlagPressed = 0x2;  // a fresh press
    static constexpr uint32_t kFlagRepeat = 0x10;  // the key repeat of a held input

    const UIUser* user = nullptr;
    uint32_t action = 0;
    uint32_t flags = 0;
    bool handled = false;
};

// The pointer as a list view's dragging reads it.
class UIListPointer {
public:
    [[nodiscard]] virtual bool IsOverList() const = 0;
    [[nodiscard]] virtual bool IsButtonHeld() const = 0;
    // The pointer's vertical movement this frame, in the input layer's units.
    [[nodiscard]] virtual float GetMovement() const = 0;

protected:
    ~UIListPointer() = default;
};

struct ListViewEventArg {
    int32_t index = -1;
    uint64_t value = 0;
    UIListViewItem* item = nullptr;      // where a delegate sets the item's texts
    Orvanite::Cast* itemCast = nullptr;  // the item cast showing the item, or null
    const UIUser* user = nullptr;
    bool cursorOnItem = false;
};

// A scrolling grid of items shown through the few item casts of its layout ("item..." child
// reference casts of the list cast), with cursors moved by the UI's cursor actions. Items
// are placed row by row, COLS to a row; ROWS rows are visible at a time. Beside a sprite it
// drives its "scrollbar" child's bar and plays the press of a decided item's layer. Every
// item is WIDTH by HEIGHT; a list of one column stacks them, a wider one lays them out as a grid.
class UIListViewElement final : public UIElement, public UIListPlacements {
public:
    using Delegate = std::function<void(const ListViewEventArg&)>;

    struct Cursor {
        const UIUser* user = nullptr;
        int32_t index = 0;
        std::unique_ptr<UIListCursorMover> mover;
        Orvanite::Cast* cursorCast = nullptr;
    };

    static constexpr std::string_view kTypeName = "UIListViewElement";
    static constexpr std::string_view kPrefix = "lv_";

    // Reads the parameters and hides the cursor casts until a cursor takes one.
    UIListViewElement(qel::fnd::IAllocator* allocator, Orvanite::Cast* listCast, rk::game::GOComponent* owner = nullptr);
    ~UIListViewElement() override;

    // First time: the default cursor, the item casts and their grid; every time: the items
    // are shown from the scroll target.
    void Start() override;
    void Update(float deltaTime) override;
    void OnInput(UIInputEvent& event);
    // The composition's input: any device's cursor.
    void OnInput(UIElementInput& input) override;
    // The pointer's wheel: one row in the turn's direction while pointer scrolling is on.
    void OnInputRepeat(UIElementInput& input) override { OnScroll(input); }
    void OnScroll(const UIElementInput& input);
    // No item layer has queued animations (a decided item's press) still ahead of it.
    [[nodiscard]] bool AreItemsReady() const;
    [[nodiscard]] bool IsReady() const override { return AreItemsReady(); }

    // Decide plays the decided item's press animation (on by default).
    void SetPressFeedback(bool on) { pressFeedback_ = on; }
    [[nodiscard]] UIScrollbarElement* GetScrollbar() const { return scrollbar_; }
    // The controller of the layer that item cast k shows; null without a sprite.
    [[nodiscard]] LayerController* GetItemController(int32_t itemCast);
    // The controller of the layer showing the cursor's item; null when no layer shows it.
    [[nodiscard]] LayerController* GetItemControllerOf(const Cursor& cursor) {
        return GetItemController(ItemCastOf(cursor.index));
    }
    [[nodiscard]] LayerController* GetFirstCursorItemController() {
        return cursors_.empty() ? nullptr : GetItemControllerOf(cursors_.front());
    }
    // The item cast showing item i, or null.
    [[nodiscard]] Orvanite::Cast* GetItemLayerCast(int32_t index) const;

    void AddItem(uint64_t value);
    void ClearItems();
    void SetItemSelectable(int32_t index, bool selectable);
    [[nodiscard]] int32_t GetItemCount() const { return static_cast<int32_t>(items_.size()); }
    // Item i, or null outside the items.
    [[nodiscard]] UIListViewItem* GetItemData(int32_t index) const {
        return IsValidIndex(index) ? items_[static_cast<size_t>(index)] : nullptr;
    }

    // A cursor for the user at item 0; `cursorCastName` names the free cursor cast that shows
    // it (none: an invisible cursor).
    Cursor* AddCursor(const UIUser* user, std::string_view cursorCastName = {});
    // Shows the user's cursor with the free cursor cast of that name (in place of the one it
    // showed); nothing when the cast is taken or the user has no cursor.
    void AttachCursorLayer(const UIUser* user, std::string_view cursorCastName);
    // Hides the user's cursor cast and frees it for another cursor.
    void DetachCursorLayer(const UIUser* user);
    // The user's cursor, or null.
    [[nodiscard]] Cursor* FindCursorRecord(const UIUser* user);
    // The mover showing the user's cursor; null when the user has no cursor or it shows none.
    [[nodiscard]] UIListCursorMover* FindCursor(const UIUser* user) {
        Cursor* cursor = FindCursorRecord(user);
        return cursor != nullptr ? cursor->mover.get() : nullptr;
    }
    [[nodiscard]] Cursor* GetFirstCursor() { return cursors_.empty() ? nullptr : &cursors_.front(); }
    [[nodiscard]] int32_t GetCursorIndex(const UIUser* user);
    [[nodiscard]] int32_t GetFirstCursorIndex() const { return cursors_.empty() ? 0 : cursors_.front().index; }
    [[nodiscard]] int32_t GetCursorCount() const { return static_cast<int32_t>(cursors_.size()); }
    // The user of cursor i, or null.
    [[nodiscard]] const UIUser* GetCursorUser(int32_t i) const;
    [[nodiscard]] const UIUser* FindCursorByPlayer(uint8_t player) const;
    // The cursor takes the index without moving (kKeepIndex keeps its own), and the decided
    // delegate is called for it.
    static constexpr int32_t kKeepIndex = -1;
    void SetCursorIndex(const UIUser* user, int32_t index);
    void SetFirstCursorIndex(int32_t index);

    void MoveCursorTo(Cursor& cursor, int32_t index, bool immediate, bool scroll);
    void MoveFirstCursor(int32_t index, bool immediate, bool scroll);
    // Steps the cursor through the grid; wraps at the edges only on a fresh press.
    void Navigate(Cursor& cursor, uint32_t action, bool pressed);
    // Scrolls by one row in the sign's direction (the pointer's wheel and drag).
    void ScrollBy(int32_t direction);
    // Jumps to the scroll target and shows the items and cursors there.
    void ResetScroll();

    // Dragging with the pointer scrolls the list; null (the default) turns dragging off.
    void SetPointer(const UIListPointer* pointer) { pointer_ = pointer; }

    [[nodiscard]] int32_t GetScrollPosition() const { return scrollPosition_; }
    [[nodiscard]] int32_t GetScrollTarget() const { return scrollTarget_; }
    [[nodiscard]] const UIListViewParams& GetParams() const { return params_; }
    // Where the layout put item i in the list's content (the origin for an index outside
    // the items).
    [[nodiscard]] UIPoint GetItemPosition(int32_t index) const;
    [[nodiscard]] const UIListLayout& GetLayout() const { return layout_; }
    bool GetItemPlacement(int32_t index, UIPoint* position) const override;

    Delegate onFocused;
    Delegate onUnfocused;
    Delegate onReselected;
    Delegate onDecided;
    Delegate onItemShown;

private:
    void Initialise();
    void UpdateScrollbar();
    void PlayPressFeedback(int32_t index);
    [[nodiscard]] bool IsValidIndex(int32_t index) const { return index >= 0 && index < GetItemCount(); }
    [[nodiscard]] bool CanScroll() const { return cursors_.size() <= 1 && params_.scrollEnabled; }
    [[nodiscard]] int32_t MaxScroll() const;
    [[nodiscard]] int32_t ItemHeight(int32_t index) const;
    void ScrollToItem(int32_t index, bool animated);
    void StepScroll(float deltaTime);
    void UpdateItemLayers(const Cursor* cursor);
    void PlaceItemCasts();
    void ReleaseItems();
    void AttachCast(Cursor& cursor, std::string_view cursorCastName);
    void DetachCast(Cursor& cursor);
    // The index of the item cast showing the item, or -1.
    [[nodiscard]] int32_t ItemCastOf(int32_t index) const;
    void Call(const Delegate& delegate, int32_t index, const Cursor* cursor);
    void UpdateDrag(float deltaTime);
    [[nodiscard]] Cursor* CursorForEvent(const UIInputEvent& event);

    Orvanite::Cast* listCast_;
    UIListViewParams params_;
    OrvaniteClipHook clipHook_;
    UIScrollbarElement* scrollbar_ = nullptr;
    std::vector<LayerController*> itemControllers_;
    bool pressFeedback_ = true;
    bool initialised_ = false;
    std::vector<UIListViewItem*> items_;  // each holds a reference
    UIListLayout layout_;
    // Filled once at the first Start and never resized: items point at the layer showing them.
    std::vector<UIListItemLayer> itemCasts_;
    std::vector<Orvanite::Cast*> freeCursorCasts_;
    std::deque<Cursor> cursors_;  // a deque: cursors handed out stay where they are
    UIUser defaultUser_;
    UIPoint origin_;
    int32_t scrollPosition_ = 0;
    int32_t scrollTarget_ = 0;
    int32_t scrollStart_ = 0;
    float scrollElapsed_ = 0.0f;

    enum class Drag : uint8_t { kIdle, kOverList, kDragging };
    const UIListPointer* pointer_ = nullptr;
    Drag drag_ = Drag::kIdle;
    float dragMovement_ = 0.0f;
    float dragTimer_ = 0.0f;
};

}  // namespace rk::ui
