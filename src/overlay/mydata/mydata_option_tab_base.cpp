#include "src/overlay/mydata/mydata_option_tab_base.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "src/system/game/game_locale.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui::MydataOptionTab {
namespace {

constexpr const char* kTabNames[kTabKindCount] = {"Kihon",      "Graphic", "Device", "Controller",
                                                  "ControllerPc", "League", "Color",  "Audio"};

constexpr const char* kOkLayer = "ok_panel";
constexpr const char* kTabPanel = "setteing_panel";
constexpr const char* kHelpElement = "sysf_mess";
constexpr int32_t kActionDecide = 0;
constexpr int32_t kActionReset = 2;

// The keyboard tab's cells: eleven lines of three after the layout row.
constexpr int32_t kKeyLines = 11;
constexpr int32_t kKeysPerLine = 3;

struct RowSpan {
    int32_t count;
    OptionRowKind kind;
    int32_t minimum;
    int32_t maximum;
    int32_t value;
};

// The rows of each tab: spans of like rows in order.
std::vector<OptionRow> DefaultRows(OptionTabKind kind) {
    std::vector<RowSpan> spans;
    switch (kind) {
        case kTabKihon: {
            // The voices' language starts as the region's: Japanese voices in Japan.
            constexpr int32_t kJapanRegion = 1;
            const int32_t voice = game::GameLocale::GetInstance().GetRegionNumber() == kJapanRegion ? 0 : 1;
            spans = {{4, OptionRowKind::kChoice, 0, 1, 0},
                     {1, OptionRowKind::kChoice, 0, 1, 1},
                     {1, OptionRowKind::kChoice, 0, 1, voice}};
            break;
        }
        case kTabGraphic:
            spans = {{2, OptionRowKind::kList, 21, 23, 21}, {1, OptionRowKind::kChoice, 0, 1, 0},
                     {1, OptionRowKind::kList, 21, 23, 21}};
            break;
        case kTabDevice:
        case kTabAudio: spans = {{3, OptionRowKind::kLevel, 10, 19, 15}}; break;
        case kTabController: spans = {{1, OptionRowKind::kList, 9, 17, 9}}; break;
        case kTabControllerPc:
            spans = {{1, OptionRowKind::kList, 28, 30, 28}, {kKeyLines * kKeysPerLine, OptionRowKind::kKeySlot, 0, 1, 0}};
            break;
        case kTabLeague: spans = {{5, OptionRowKind::kChoice, 0, 1, 0}}; break;
        case kTabColor:
            spans = {{1, OptionRowKind::kChoice, 0, 1, 1}, {1, OptionRowKind::kChoice, 0, 3, 0},
                     {1, OptionRowKind::kChoice, 1, 10, 10}, {1, OptionRowKind::kChoice, 0, 4, 0}};
            break;
        default: break;
    }
    std::vector<OptionRow> rows;
    for (const RowSpan& span : spans) {
        for (int32_t i = 0; i < span.count; ++i) rows.push_back({span.kind, span.minimum, span.maximum, span.value});
    }
    return rows;
}

// A list of rows: up and down step, up from row 0 leaves the list, down ends on OK.
std::vector<OptionNavEntry> ListNavigation(int32_t itemCount) {
    std::vector<OptionNavEntry> nav(static_cast<size_t>(itemCount));
    for (int32_t i = 0; i < itemCount; ++i) {
        OptionNavEntry& entry = nav[static_cast<size_t>(i)];
        entry.up = static_cast<int16_t>(i == 0 ? itemCount : i - 1);
        entry.down = static_cast<int16_t>(i + 1 < itemCount ? i + 1 : -1);
        entry.upRepeat = i != 0;
        entry.downRepeat = i + 1 < itemCount;
    }
    return nav;
}

// The keyboard tab: the layout row, then the key cells in lines of three, then OK.
std::vector<OptionNavEntry> KeyGridNavigation(int32_t itemCount) {
    std::vector<OptionNavEntry> nav(static_cast<size_t>(itemCount));
    const int32_t ok = itemCount - 1;
    nav[0] = {static_cast<int16_t>(itemCount), 1, -1, -1, false, true, false, false};
    for (int32_t r = 1; r < ok; ++r) {
        const int32_t line = (r - 1) / kKeysPerLine;
        const int32_t column = (r - 1) % kKeysPerLine;
        OptionNavEntry& entry = nav[static_cast<size_t>(r)];
        entry.up = static_cast<int16_t>(line == 0 ? 0 : r - kKeysPerLine);
        entry.down = static_cast<int16_t>(line == kKeyLines - 1 ? ok : r + kKeysPerLine);
        entry.left = static_cast<int16_t>(column == 0 ? -1 : r - 1);
        entry.right = static_cast<int16_t>(column == kKeysPerLine - 1 ? -1 : r + 1);
        entry.upRepeat = entry.downRepeat = true;
        entry.leftRepeat = column != 0;
        entry.rightRepeat = column != kKeysPerLine - 1;
    }
    nav[static_cast<size_t>(ok)] = {static_cast<int16_t>(ok - kKeysPerLine), -1, -1, -1, true, false, false, false};
    return nav;
}

}  // namespace

MydataOption_TabBase::MydataOption_TabBase(OptionScreenState& screen, OptionView& view, OptionTabKind kind)
    : screen_(screen), view_(view), kind_(kind), rows_(DefaultRows(kind)) {
    const auto items = static_cast<int32_t>(rows_.size()) + 1;
    nav_ = kind == kTabControllerPc ? KeyGridNavigation(items) : ListNavigation(items);
}

const char* MydataOption_TabBase::TabName(OptionTabKind kind) {
    return kind >= 0 && kind < kTabKindCount ? kTabNames[kind] : "";
}

void MydataOption_TabBase::LoadDefaultRows() { rows_ = DefaultRows(kind_); }

void MydataOption_TabBase::PlayPlate(const char* animation) {
    const std::string name = animation + std::to_string(static_cast<int>(kind_));
    view_.Play(kTabPanel, name.c_str());
}

void MydataOption_TabBase::Enter() {
    const std::string kind = std::to_string(static_cast<int>(kind_));
    view_.PlaySequence(kTabPanel, ("next_on" + kind).c_str(), ("on" + kind).c_str());
    SetupTexts();
    LoadDefaultRows();
    LoadValues();
    view_.SetLayerVisible(kOkLayer, true);
    view_.Play(kOkLayer, "in_off");
    okVisited_ = false;
    inList_ = false;
    ShowHelp(-1);
    ShowCursor();
}

void MydataOption_TabBase::Leave() {
    OnHide();
    inList_ = false;
}

void MydataOption_TabBase::Update(bool right, bool left) {
    ShowCursor();
    TakeConfirmedValue();
    if (!screen_.inputLock) HandleLeftRight(right, left);
}

void MydataOption_TabBase::OnConfirmAnswer(int32_t popupKind, bool yes) {
    if (popupKind != kPopupConfirmValue) return;
    answered_ = true;
    confirmed_ = yes;
}

// The value the confirmation pop-up asked about, once it was answered yes.
void MydataOption_TabBase::TakeConfirmedValue() {
    if (!pendingChange_ || !answered_) return;
    pendingChange_ = false;
    answered_ = false;
    const bool take = confirmed_;
    confirmed_ = false;
    const int32_t row = screen_.cursor;
    if (!take || row < 0 || row >= GetRowCount()) return;
    const int32_t old = GetRow(row).value;
    view_.Cue(kCueCursor);
    screen_.unsavedChanges = true;
    RowValue(row) = pendingValue_;
    screen_.freshPress = false;
    if (pendingValue_ != old) OnValueChanged(row, old);
}

// Left and right step the cursor row's value; not on the tab row nor on OK.
void MydataOption_TabBase::HandleLeftRight(bool right, bool left) {
    if (right && left) return;
    if (!right && !left) {
        screen_.freshPress = true;
        screen_.stepLock = false;
        return;
    }
    if (screen_.stepLock || screen_.tabRow || screen_.cursor >= GetRowCount() || screen_.cursor < 0) return;
    const int32_t row = screen_.cursor;
    // A key cell's value is its picture; left and right only move between cells.
    if (GetRow(row).kind == OptionRowKind::kKeySlot) return;
    const int32_t old = GetRow(row).value;
    const int32_t stepped = StepValue(row, right);
    if (stepped != old && NeedsConfirmation(stepped)) {
        pendingChange_ = true;
        answered_ = false;
        confirmed_ = false;
        pendingValue_ = stepped;
        screen_.popupRequest = kPopupConfirmValue;
        return;
    }
    if (stepped != old) view_.Cue(kCueCursor);
    screen_.unsavedChanges = true;
    RowValue(row) = stepped;
    screen_.freshPress = false;
    if (stepped != old) OnValueChanged(row, old);
}

int32_t MydataOption_TabBase::StepValue(int32_t row, bool right) {
    const OptionRow& entry = GetRow(row);
    int32_t value = entry.value + (right ? 1 : -1);
    if (value > entry.maximum || value < entry.minimum) {
        if (screen_.freshPress) {
            value = right ? entry.minimum : entry.maximum;
        } else {
            value = right ? entry.maximum : entry.minimum;
            screen_.stepLock = true;
        }
    }
    return value;
}

void MydataOption_TabBase::Focus() {
    screen_.cursor = 0;
    PlayPlate("off");
    inList_ = true;
    ShowHelp(0);
    ShowCursor();
}

void MydataOption_TabBase::Unfocus() {
    screen_.cursor = 0;
    screen_.unsavedChanges = false;
    LoadDefaultRows();
    LoadValues();
    PlayPlate("on");
    inList_ = false;
    UpdateOkPanel();
    ShowHelp(-1);
    ShowCursor();
}

bool MydataOption_TabBase::SetCursor(int32_t index) {
    if (index < GetItemCount()) {
        screen_.stepLock = false;
        screen_.freshPress = true;
        screen_.cursor = index;
        UpdateOkPanel();
        ShowHelp(index);
        ShowCursor();
        view_.Cue(kCueCursor);
        return true;
    }
    if (screen_.unsavedChanges) {
        screen_.popupRequest = kPopupDiscard;
        return true;
    }
    screen_.tabRow = true;
    screen_.leaveListRequest = false;
    Unfocus();
    view_.Cue(kCueCursor);
    return true;
}

int32_t MydataOption_TabBase::Neighbour(int32_t item, NavDirection direction, bool repeat) const {
    if (item < 0 || item >= static_cast<int32_t>(nav_.size())) return -1;
    const OptionNavEntry& entry = nav_[static_cast<size_t>(item)];
    switch (direction) {
        case NavDirection::kUp: return !repeat || entry.upRepeat ? entry.up : -1;
        case NavDirection::kDown: return !repeat || entry.downRepeat ? entry.down : -1;
        case NavDirection::kLeft: return !repeat || entry.leftRepeat ? entry.left : -1;
        case NavDirection::kRight: return !repeat || entry.rightRepeat ? entry.right : -1;
    }
    return -1;
}

void MydataOption_TabBase::SaveCursor() {
    savedCursor_ = screen_.cursor < GetItemCount() ? screen_.cursor : 0;
}

// The first restore after a committed save keeps the list (the "saved" pop-up follows); the
// one after that leaves it.
void MydataOption_TabBase::RestoreCursor() {
    if (saved_) {
        saved_ = false;
        resume_ = true;
    } else if (resume_) {
        resume_ = false;
        screen_.leaveListRequest = true;
    }
    screen_.cursor = savedCursor_;
    ShowCursor();
}

void MydataOption_TabBase::OnAction(int32_t action) {
    if (action == kActionReset) {
        ResetToDefaults();
        return;
    }
    if (action != kActionDecide || screen_.cursor != GetOkItem()) return;
    screen_.popupRequest = screen_.unsavedChanges ? kPopupSaving : kPopupNothingChanged;
    view_.Play(kOkLayer, "press");
    view_.Cue(kCueDecide);
}

// A failed write keeps the list open with its changes, so that the player may try again or
// leave them knowingly.
bool MydataOption_TabBase::CommitValues() {
    const bool written = SaveValues();
    screen_.unsavedChanges = !written;
    screen_.saveFailed = !written;
    saved_ = written;
    return written;
}

void MydataOption_TabBase::ResetToDefaults() {
    LoadDefaultRows();
    (void)CommitValues();
    screen_.popupRequest = kPopupSaving;
}

void MydataOption_TabBase::UpdateOkPanel() {
    if (screen_.cursor == GetOkItem() && !screen_.tabRow) {
        view_.Play(kOkLayer, "on");
        okVisited_ = true;
    } else if (okVisited_) {
        view_.Play(kOkLayer, "off");
        okVisited_ = false;
    }
}

// Each row has a highlight cast "cursor_<tab>_<row>" in the tab's layer "tab_<tab>", and a
// row whose value steps with left and right its arrows "arrow_left_<tab>_<row>" and
// "arrow_right_<tab>_<row>", shown beside the cursor unless the tab hides them.
void MydataOption_TabBase::ShowCursor() {
    char layer[32];
    char cast[48];
    std::snprintf(layer, sizeof(layer), "tab_%s", TabName(kind_));
    const int32_t lit = GetHighlightedLabel();
    for (int32_t label = 0; label < GetLabelCount(); ++label) {
        std::snprintf(cast, sizeof(cast), "label_on_%s_%d", TabName(kind_), static_cast<int>(label));
        view_.SetCastVisible(layer, cast, label == lit);
    }
    for (int32_t row = 0; row < GetRowCount(); ++row) {
        const bool onRow = inList_ && !screen_.tabRow && screen_.cursor == row;
        std::snprintf(cast, sizeof(cast), "cursor_%s_%d", TabName(kind_), static_cast<int>(row));
        view_.SetCastVisible(layer, cast, onRow);
        const OptionRowKind kind = GetRow(row).kind;
        if (kind != OptionRowKind::kList && kind != OptionRowKind::kChoice) continue;
        const bool arrows = ShowsArrows(row);
        for (const char* side : {"left", "right"}) {
            std::snprintf(cast, sizeof(cast), "arrow_%s_%s_%d", side, TabName(kind_), static_cast<int>(row));
            view_.SetCastVisible(layer, cast, arrows);
        }
    }
}

void MydataOption_TabBase::ShowHelpText(const char* key) { view_.SetText(kHelpElement, key); }

int32_t MydataOption_TabBase::GetLabelCount() const {
    return kind_ == kTabControllerPc ? 1 + kKeyLines : GetRowCount();
}

int32_t MydataOption_TabBase::GetHighlightedLabel() const {
    const int32_t cursor = screen_.cursor;
    if (!inList_ || screen_.tabRow || cursor < 0 || cursor >= GetRowCount()) return -1;
    if (kind_ != kTabControllerPc) return cursor < GetLabelCount() ? cursor : -1;
    return cursor == 0 ? 0 : (cursor + kKeysPerLine - 1) / kKeysPerLine;
}

// Row n takes the pointer on its panel "row_<tab>_<n>", OK on the OK button.
bool MydataOption_TabBase::GetPointerItemCast(int32_t item, PointerItemCast* out) const {
    if (item < 0 || item >= GetPointerItemCount()) return false;
    if (item == GetOkItem()) {
        *out = {kOkLayer, "ok_panel_shadow"};
        return true;
    }
    out->layer = std::string("tab_") + TabName(kind_);
    out->cast = "row_" + std::string(TabName(kind_)) + "_" + std::to_string(item);
    return true;
}

int32_t MydataOption_TabBase::SliderLevel(float x) {
    const float fraction = (x - kSliderLeft) / (kSliderRight - kSliderLeft);
    const auto level = static_cast<int32_t>(std::floor(fraction * static_cast<float>(kSliderSteps) + 0.5f));
    return std::clamp(level, 0, kSliderSteps);
}

// A tap always sets the level and marks the tab changed; a drag only moves it while the
// button is held and the level under the pointer differs.
void MydataOption_TabBase::OnPointer(int32_t item, int32_t mode, const PointerSample& pointer) {
    if (!HasSliders() || item < 0 || item >= GetRowCount()) return;
    if (mode != kPointerClick && mode != kPointerDrag) return;
    const OptionRow& row = GetRow(item);
    if (row.kind != OptionRowKind::kLevel) return;
    const int32_t value = std::clamp(row.minimum + SliderLevel(pointer.x), row.minimum, row.maximum);
    if (mode == kPointerDrag && (!pointer.held || value == row.value)) return;
    const int32_t old = row.value;
    RowValue(item) = value;
    view_.Cue(kCueCursor);
    screen_.unsavedChanges = true;
    if (value != old) OnValueChanged(item, old);
}

void MydataOption_TabBase::StepByPointer(bool right) {
    if (HasSliders()) return;
    HandleLeftRight(right, !right);
}

bool MydataOption_TabBase::ShowsArrows(int32_t row) const {
    if (!inList_ || screen_.tabRow || screen_.cursor != row || row < 0 || row >= GetRowCount()) return false;
    const OptionRowKind kind = GetRow(row).kind;
    if (kind != OptionRowKind::kList && kind != OptionRowKind::kChoice) return false;
    return !screen_.arrowsHidden && !screen_.leaveListRequest;
}

}  // namespace app::ui::MydataOptionTab
