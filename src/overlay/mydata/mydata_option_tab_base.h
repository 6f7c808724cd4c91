#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace app::ui {

// What the options screen shares with its tabs and its pop-up: the cursor, the pop-up asked
// for, and the flags a tab's list and its save flow run on.
struct OptionScreenState {
    static constexpr int32_t kNoPopup = 12;
    int32_t cursor = 0;
    int32_t previousCursor = 0;
    int32_t popupRequest = kNoPopup;
    bool tabRow = true;
    bool unsavedChanges = false;
    bool leaveListRequest = false;
    bool stepLock = false;
    bool freshPress = true;
    bool inputLock = false;
    // The last commit could not write its values: the notice says so instead of "saved".
    bool saveFailed = false;
    // Every league rule is switched off: the league tab's OK says one must stay on.
    bool leagueError = false;
    // The value arrows stay hidden (the display tab's resolution row outside full screen).
    bool arrowsHidden = false;
    // The current tab's item the pointer rests on (-1 none): a cursor move the tab would turn
    // aside stays there instead, rather than pull the cursor away from under the pointer.
    int32_t pointedItem = -1;
};

// The pop-up kinds of the options screen.
enum OptionPopupKind : int32_t {
    kPopupDiscard = 0,
    kPopupSaving = 1,
    kPopupSaved = 2,
    kPopupNothingChanged = 3,
    kPopupSaveFailed = 4,
    kPopupReset = 5,
    // A row value that needs a yes before it is taken.
    kPopupConfirmValue = 7,
    kPopupLeagueError = 8,
    // New display settings are shown: keep them? No, cancel or the end of the countdown
    // take them back.
    kPopupDisplayConfirm = 10,
    kPopupKeyCapture = 11,
};

// The options screen's layout as the tabs and the pop-up change it: words by text key or
// literal, casts shown or hidden, layers shown, hidden and played. Layers and text elements
// are named as the layout names them; a name the layout lacks changes nothing.
class OptionView {
public:
    virtual ~OptionView() = default;
    virtual void SetText(const char* element, const char* key) = 0;
    virtual void SetLiteral(const char* element, std::string_view text) = 0;
    virtual void SetCastVisible(const char* layer, const char* cast, bool visible) = 0;
    virtual void SetLayerVisible(const char* layer, bool visible) = 0;
    virtual void Play(const char* layer, const char* animation) = 0;
    // Plays `first`, then `second` once it has ended.
    virtual void PlaySequence(const char* layer, const char* first, const char* second) {
        Play(layer, first);
        Play(layer, second);
    }
    // A variable of a text element, shown where its text names it; the element's text key is
    // set after it. A view without variables shows the texts without them.
    virtual void SetTextVariable(const char* /*element*/, const char* /*variable*/, std::string_view /*value*/) {}
    // A variable shown as the words of a text key.
    virtual void SetTextVariableKey(const char* /*element*/, const char* /*variable*/, const char* /*key*/) {}
    // The cues the screen plays.
    virtual void Cue(const char* cue) = 0;
    // An image cast of a layer shows its crop `pattern` (a cell of its picture list).
    virtual void SetCastPattern(const char* /*layer*/, const char* /*cast*/, int32_t /*pattern*/) {}
    // The loaded texture `texture` takes the place of the screen's picture `entry` wherever the
    // layout draws it; false, with the old picture kept, when either is missing.
    virtual bool ReplaceTexture(const char* /*entry*/, const char* /*texture*/) { return false; }
};

namespace MydataOptionTab {

enum OptionTabKind : int32_t {
    kTabKihon = 0,
    kTabGraphic = 1,
    kTabDevice = 2,
    kTabController = 3,
    kTabControllerPc = 4,
    kTabLeague = 5,
    kTabColor = 6,
    kTabAudio = 7,
    kTabKindCount = 8,
};

enum class OptionRowKind : int32_t { kList = 0, kChoice = 1, kLevel = 3, kKeySlot = 4 };

struct OptionRow {
    OptionRowKind kind = OptionRowKind::kList;
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t value = 0;
};

// One item's neighbours (-1 none) and whether a held key's repeat may move there.
struct OptionNavEntry {
    int16_t up = -1;
    int16_t down = -1;
    int16_t left = -1;
    int16_t right = -1;
    bool upRepeat = false;
    bool downRepeat = false;
    bool leftRepeat = false;
    bool rightRepeat = false;
};

enum class NavDirection : uint8_t { kUp, kDown, kLeft, kRight };

// What the pointer did on an item: moved onto it, moved over it with the button held, or
// tapped it.
enum PointerMode : int32_t { kPointerEnter = 1, kPointerDrag = 2, kPointerClick = 3 };

// Where the pointer is across the layout (0 left edge, 1 right edge) and whether its button
// is held.
struct PointerSample {
    float x = 0.0f;
    bool held = false;
};

// The cast that takes the pointer for an item: a cast of a layer of the options scene.
struct PointerItemCast {
    std::string layer;
    std::string cast;
};

// A tab of the options screen: a list of setting rows and an OK item after them. The cursor
// starts on the tab row above the list; decide enters the list, where left and right step the
// cursor row's value and OK saves through the screen's pop-ups. Leaving the list drops every
// change that was not saved. Tabs supply their rows' meaning: how values are read and written
// and what a change shows.
class MydataOption_TabBase {
public:
    MydataOption_TabBase(OptionScreenState& screen, OptionView& view, OptionTabKind kind);
    virtual ~MydataOption_TabBase() = default;
    MydataOption_TabBase(const MydataOption_TabBase&) = delete;
    MydataOption_TabBase& operator=(const MydataOption_TabBase&) = delete;

    [[nodiscard]] OptionTabKind GetKind() const { return kind_; }
    [[nodiscard]] static const char* TabName(OptionTabKind kind);
    [[nodiscard]] int32_t GetRowCount() const { return static_cast<int32_t>(rows_.size()); }
    [[nodiscard]] int32_t GetOkItem() const { return GetRowCount(); }
    [[nodiscard]] int32_t GetItemCount() const { return GetRowCount() + 1; }
    [[nodiscard]] const OptionRow& GetRow(int32_t row) const { return rows_[static_cast<size_t>(row)]; }
    [[nodiscard]] bool IsInList() const { return inList_; }
    // The labels beside the rows (the keyboard tab's: the layout row's, then one per line of
    // three cells), and the one lit for the cursor; -1 none (on the tab row and on OK).
    [[nodiscard]] int32_t GetLabelCount() const;
    [[nodiscard]] int32_t GetHighlightedLabel() const;

    // The tab becomes the one shown, on the tab row.
    virtual void Enter();
    // The tab is no longer shown.
    virtual void Leave();
    // One frame while the tab takes the keys; `right` and `left` were pressed this frame.
    virtual void Update(bool right, bool left);
    // Decide (or down) on the tab row: the cursor goes into the list.
    void Focus();
    // Back to the tab row; changes not saved are dropped.
    void Unfocus();
    // The pop-up over the tab opens and closes.
    virtual void SaveCursor();
    virtual void RestoreCursor();
    // Action 0 decide, 2 reset to defaults.
    virtual void OnAction(int32_t action);
    // The cursor moved to `index` inside the list, or up past row 0 (the item count); false
    // when the move was refused.
    virtual bool SetCursor(int32_t index);
    // The item a direction leads to from the cursor; -1 for none.
    [[nodiscard]] int32_t Neighbour(int32_t item, NavDirection direction, bool repeat) const;
    // The values are written where they are kept; false (the screen's save-failed flag set,
    // the changes still marked unsaved) when they could not be.
    virtual bool CommitValues();
    virtual void ResetToDefaults();
    [[nodiscard]] virtual bool IsSaveAllowed() const { return true; }
    // The answer of a question the tab asked for (`yes` false also for a cancel or a
    // countdown that ran out). A value waiting for its confirmation is taken on the next
    // Update after a yes and dropped after a no.
    virtual void OnConfirmAnswer(int32_t popupKind, bool yes);

    // The items that take the pointer: the rows and OK, each on its own cast.
    [[nodiscard]] virtual int32_t GetPointerItemCount() const { return GetItemCount(); }
    // False beyond the items.
    [[nodiscard]] virtual bool GetPointerItemCast(int32_t item, PointerItemCast* out) const;
    // Whether the rows are bars set where the pointer is (then the value arrows take no
    // pointer: the bars have none).
    [[nodiscard]] virtual bool HasSliders() const { return false; }
    // Whether an item takes the pointer now.
    [[nodiscard]] virtual bool TakesPointerOn(int32_t item) const { return item >= 0 && item < GetPointerItemCount(); }
    // A bar row set by the pointer: a tap sets the level under it, a drag with the button
    // held follows it. Other items and modes change nothing.
    virtual void OnPointer(int32_t item, int32_t mode, const PointerSample& pointer);
    // The level (0 to the bar's segments) a pointer position stands for: the bar spans the
    // layout's horizontal positions kSliderLeft to kSliderRight, and the position snaps to
    // the nearest level.
    [[nodiscard]] static int32_t SliderLevel(float x);
    // A tap on a value arrow: the cursor row steps as left or right would step it.
    void StepByPointer(bool right);
    // Whether a row shows its value arrows now (the cursor row of a list or choice row).
    [[nodiscard]] bool ShowsArrows(int32_t row) const;

    // Where the bars' levels lie across the layout: level 0 one segment left of the first
    // segment's middle, the top level at the last segment's middle.
    static constexpr float kSliderLeft = 546.0f / 1280.0f;
    static constexpr float kSliderRight = 996.0f / 1280.0f;
    static constexpr int32_t kSliderSteps = 9;

protected:
    // Rows of the kind's table with their default values.
    void LoadDefaultRows();
    [[nodiscard]] int32_t& RowValue(int32_t row) { return rows_[static_cast<size_t>(row)].value; }
    // The cursor row's value after a step; wraps on a fresh press, otherwise stops and locks.
    virtual int32_t StepValue(int32_t row, bool right);
    virtual void OnValueChanged(int32_t /*row*/, int32_t /*oldValue*/) {}
    // Whether the cursor row's new value asks for a yes first.
    [[nodiscard]] virtual bool NeedsConfirmation(int32_t /*value*/) const { return false; }
    virtual void SetupTexts() {}
    virtual void LoadValues() {}
    // False when the values could not be written.
    virtual bool SaveValues() { return true; }
    virtual void ShowHelp(int32_t /*item*/) {}
    virtual void OnHide() {}
    virtual void UpdateOkPanel();
    // Shows which item the cursor is on.
    virtual void ShowCursor();
    void ShowHelpText(const char* key);

    OptionScreenState& screen_;
    OptionView& view_;

private:
    void HandleLeftRight(bool right, bool left);
    void TakeConfirmedValue();
    // The tab plate's animation of this tab: "on<kind>" and the like.
    void PlayPlate(const char* animation);

    const OptionTabKind kind_;
    std::vector<OptionRow> rows_;
    std::vector<OptionNavEntry> nav_;
    int32_t savedCursor_ = 0;
    bool saved_ = false;
    bool resume_ = false;
    bool inList_ = false;
    bool okVisited_ = false;
    // A value waiting for the confirmation pop-up's answer.
    bool pendingChange_ = false;
    bool answered_ = false;
    bool confirmed_ = false;
    int32_t pendingValue_ = 0;
};

}  // namespace MydataOptionTab
}  // namespace app::ui
