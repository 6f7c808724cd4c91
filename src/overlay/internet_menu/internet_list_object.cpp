#include "src/overlay/internet_menu/internet_list_object.h"

#include <algorithm>

#include "engine/ui/orvanite/layer.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

// A row of the entry or exit sequence lets the next one start once past this frame, or once
// it has stood at frame 0 for kListZeroFrameWait frames (an animation that does not move).
constexpr float kListNextRowFrame = 2.0f;
constexpr uint8_t kListZeroFrameWait = 3;
constexpr int32_t kListSequenceDone = -2;
constexpr int32_t kListPatternCount = 5;
constexpr int32_t kListStatePlain = 0;
constexpr int32_t kListStateCursor = 1;
constexpr int32_t kListStateMarked = 2;

// The sequence's animations: the cursor row, another row, then the empty-row kinds 2 to 4.
constexpr const char* kListEntering[] = {"in_on", "in_off", "in_no_replay", "in_no_date", "in_no_date"};
constexpr const char* kListLeaving[] = {"out_on", "out_off", "out_no_replay", "out_no_date", "out_no_date"};
constexpr int32_t kListSequenceCursor = 0;
constexpr int32_t kListSequenceOther = 1;
constexpr int32_t kListSequenceFirstEmpty = 2;

}  // namespace

rk::ui::LayerController* LayerListRows::Row(int32_t row) const {
    return row >= 0 && static_cast<size_t>(row) < rows_.size() ? rows_[static_cast<size_t>(row)] : nullptr;
}

void LayerListRows::PlayRow(int32_t row, std::string_view animation) { menu_layers::Play(Row(row), animation); }

bool LayerListRows::IsRowCurrent(int32_t row, std::string_view animation) const {
    return menu_layers::IsCurrent(Row(row), animation);
}

// A missing row has nothing to wait for.
bool LayerListRows::IsRowEnded(int32_t row) const {
    const rk::ui::LayerController* layer = Row(row);
    return layer == nullptr || layer->IsAnimationEnd();
}

float LayerListRows::GetRowFrame(int32_t row) const {
    const rk::ui::LayerController* layer = Row(row);
    return layer != nullptr ? layer->GetFrame() : kListNextRowFrame + 1.0f;
}

void LayerListRows::JumpRowToEnd(int32_t row) {
    rk::ui::LayerController* layer = Row(row);
    Orvanite::Layer* scene = layer != nullptr ? layer->GetLayer() : nullptr;
    if (scene != nullptr && scene->GetCurrentAnimationIndex() >= 0) scene->SetFrame(scene->GetEndFrame());
}

void LayerListRows::SetRowVisible(int32_t row, bool visible) { menu_layers::SetVisible(Row(row), visible); }

void LayerListRows::SetRowPattern(int32_t row, int32_t pattern) {
    rk::ui::LayerController* layer = Row(row);
    if (layer == nullptr) return;
    (void)layer->SetCastCropIndex("list_panel0", 0, pattern);
    (void)layer->SetCastCropIndex("list_panel1", 0, pattern);
}

InternetListObject::InternetListObject(InternetListRows* rows, int32_t rowCount)
    : rows_(rows), itemCount_(std::clamp(rowCount, 0, kMaxRows)), rowCount_(std::clamp(rowCount, 0, kMaxRows)) {}

void InternetListObject::DrawRow(int32_t row, int32_t state) {
    if (rows_ != nullptr) rows_->SetRowPattern(row, std::clamp(state, 0, kListPatternCount - 1));
}

int32_t InternetListObject::GetRowState(int32_t item, bool isCursorRow) const {
    if (isCursorRow) return kListStateCursor;
    return IsItemMarked(item) ? kListStateMarked : kListStatePlain;
}

void InternetListObject::SetEmptyRowKind(int32_t kind) {
    emptyKind_ = kind == 1 ? kEmptyNoDate : kind == 2 ? kEmptyNoDateAlt : kEmptyNoReplay;
}

std::string_view InternetListObject::EmptyLoop() const {
    return emptyKind_ == kEmptyNoReplay ? "loop_no_replay" : "loop_no_date";
}

// New items drop a decision still playing: the row it was for may hold another item now, or
// none.
void InternetListObject::SetItemCount(int32_t count, bool animate) {
    if (pendingState_ == kPendingDecide) pendingState_ = kPendingIdle;
    itemCount_ = std::max(count, 0);
    scroll_ = 0;
    cursor_ = itemCount_ == 0 ? -1 : 0;
    SelectRow(cursor_, animate);
    OnEmptyChanged(itemCount_ == 0);
}

void InternetListObject::DrawAllRows() {
    for (int32_t row = 0; row < rowCount_; ++row) {
        DrawRow(row, HasItem(row) ? GetRowState(scroll_ + row, row == cursor_) : kListStatePlain);
    }
}

void InternetListObject::SelectRow(int32_t row, bool animate) {
    // A row past the last item moves back onto it.
    if (row >= 0 && scroll_ + row >= itemCount_) row = std::min(std::max(itemCount_ - scroll_ - 1, 0), rowCount_ - 1);
    cursor_ = row;
    int32_t previousLit = -1;
    for (int32_t r = 0; r < rowCount_ && rows_ != nullptr; ++r) {
        std::string_view name = "loop_off";
        if (!HasItem(r)) {
            name = EmptyLoop();
        } else if (r == cursor_) {
            name = "on";
        } else if (rows_->IsRowCurrent(r, "on") || rows_->IsRowCurrent(r, "press")) {
            name = "off";
            previousLit = r;
        }
        if (animate) rows_->PlayRow(r, name);
    }
    if (animate) refreshRows_ = {cursor_, previousLit};
    DrawAllRows();
    if (!animate) return;
    if (previousLit >= 0) {
        pendingRow_ = previousLit;
    } else if (cursor_ >= 0 && cursor_ < rowCount_) {
        pendingRow_ = cursor_;
    }
    pendingState_ = kPendingCursor;
}

void InternetListObject::NotifyCursorItem() {
    if (delegate_ != nullptr) delegate_->OnCursorItemChanged(scroll_ + cursor_);
}

bool InternetListObject::MoveCursor(int32_t code) {
    int32_t row = cursor_;
    switch (code) {
        case kMoveDeselect: SelectRow(-1, true); return false;
        case kMoveUp: row = cursor_ - 1; break;
        case kMoveDown: row = cursor_ + 1; break;
        case kMoveReapply:
        case kMoveSelect: break;
        default: return false;
    }
    // The cursor stops at the first and the last item: the list does not wrap.
    if (itemCount_ == 0 || scroll_ + row < 0 || scroll_ + row >= itemCount_) return true;
    if (row == -1) {
        --scroll_;
        cursor_ = 0;
        RedrawVisibleRows();
        SelectRow(0, false);
        NotifyCursorItem();
        return false;
    }
    if (row >= rowCount_) {
        ++scroll_;
        RedrawVisibleRows();
        SelectRow(rowCount_ - 1, false);
        NotifyCursorItem();
        return false;
    }
    SelectRow(row, true);
    NotifyCursorItem();
    return true;
}

void InternetListObject::SelectItemRow(int32_t row) {
    if (row == cursor_ || row < 0 || row >= itemCount_) return;
    cursor_ = row;
    (void)MoveCursor(kMoveSelect);
}

// Refused while the rows enter or leave, and while a decision plays.
bool InternetListObject::DecideCursorRow() {
    if (pendingState_ != kPendingIdle && pendingState_ != kPendingCursor) return false;
    if (animating_ != 0 || itemCount_ == 0 || cursor_ < 0 || cursor_ >= rowCount_ || !HasItem(cursor_)) return false;
    if (rows_ != nullptr) rows_->PlayRow(cursor_, "press");
    pendingRow_ = cursor_;
    pendingState_ = kPendingDecide;
    return true;
}

void InternetListObject::SetCursorVisible(bool visible, bool apply) {
    cursorVisible_ = visible ? 1 : 0;
    if (!apply) return;
    if (visible) {
        SelectRow(cursor_, true);
        return;
    }
    const int32_t kept = cursor_;
    SelectRow(-1, true);
    cursor_ = kept;
}

void InternetListObject::Show(bool show) {
    animating_ = 1;
    shown_ = show ? 1 : 0;
    entryCounter_ = 0;
    zeroFrameWait_ = 0;
    if (!show) {
        entering_ = 0;
        return;
    }
    for (int32_t row = 0; row < rowCount_ && rows_ != nullptr; ++row) {
        rows_->PlayRow(row, "out_off");
        rows_->JumpRowToEnd(row);
        rows_->SetRowVisible(row, false);
    }
    entering_ = 1;
}

void InternetListObject::RefreshRows() { DrawAllRows(); }

void InternetListObject::ClearRowStates() {
    for (int32_t row = 0; row < rowCount_; ++row) DrawRow(row, kListStatePlain);
}

void InternetListObject::RedrawVisibleRows() {
    for (int32_t row = 0; row < rowCount_; ++row) RefreshRow(row);
}

void InternetListObject::Update() {
    StepEntrySequence();
    RefreshLitRows();
    FinishPendingRow();
}

bool InternetListObject::PreviousRowLetsNextStart() {
    if (entryCounter_ == 0) return true;
    const float frame = rows_->GetRowFrame(entryCounter_ - 1);
    if (frame > kListNextRowFrame) return true;
    if (frame != 0.0f) return false;
    if (++zeroFrameWait_ < kListZeroFrameWait) return false;
    zeroFrameWait_ = 0;
    return true;
}

void InternetListObject::StartSequenceRow() {
    const int32_t row = entryCounter_;
    int32_t look = kListSequenceOther;
    if (!HasItem(row)) {
        look = kListSequenceFirstEmpty + (emptyKind_ - kEmptyNoReplay);
    } else if (row == cursor_ && (cursorVisible_ != 0 || entering_ != 0)) {
        look = kListSequenceCursor;
    }
    rows_->PlayRow(row, entering_ != 0 ? kListEntering[look] : kListLeaving[look]);
    if (entering_ == 0) {
        rows_->JumpRowToEnd(row);
        rows_->SetRowVisible(row, false);
    }
    DrawRow(row, HasItem(row) ? GetRowState(scroll_ + row, row == cursor_) : kListStatePlain);
    ++entryCounter_;
}

void InternetListObject::StepEntrySequence() {
    if (entryCounter_ < 0 || rows_ == nullptr) return;
    RefreshRows();
    if (entryCounter_ < rowCount_) {
        if (!PreviousRowLetsNextStart()) return;
        StartSequenceRow();
        return;
    }
    const int32_t last = rowCount_ - 1;
    if (last >= 0 && !rows_->IsRowEnded(last)) return;
    animating_ = 0;
    pendingRow_ = std::max(last, 0);
    pendingState_ = kPendingEntryDone;
    entryCounter_ = kListSequenceDone;
}

void InternetListObject::RefreshLitRows() {
    for (const int32_t row : refreshRows_) {
        if (row >= 0) RefreshRow(row);
    }
}

void InternetListObject::FinishPendingRow() {
    if (pendingState_ < 0 || rows_ == nullptr) return;
    if (pendingRow_ >= 0 && pendingRow_ < rowCount_ && !rows_->IsRowEnded(pendingRow_)) return;
    const int32_t state = pendingState_;
    pendingRow_ = 0;
    pendingState_ = kPendingIdle;
    switch (state) {
        case kPendingCursor: refreshRows_ = {-1, -1}; return;
        case kPendingDecide:
            // The owner reads the decided row's item: only a row that holds one is reported.
            if (notify_ != 0 && delegate_ != nullptr && cursor_ >= 0 && HasItem(cursor_)) {
                delegate_->OnItemDecided(cursor_);
            }
            return;
        case kPendingEntryDone: RefreshRows(); return;
        default: return;
    }
}

}  // namespace app::ui
