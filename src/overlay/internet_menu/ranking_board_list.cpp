#include "src/overlay/internet_menu/ranking_board_list.h"

#include <algorithm>
#include <string>

#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

constexpr const char* kBoardTitleKeys[RankingBoardList::kBoardCount] = {"ranking_rate_TOP20_world",
                                                                         "ranking_rate_rank_world"};
constexpr int32_t kArrowTableRows = 3;
constexpr int32_t kArrowTableColumns = 3;
using ArrowTable = std::string_view[kArrowTableRows][kArrowTableColumns];
constexpr ArrowTable kUpDownArrowTable = {{"", "", "press_up"}, {"", "", "press_down"}, {"off", "loop", ""}};
constexpr ArrowTable kLeftRightArrowTable = {{"", "", "press_l"}, {"", "", "press_r"}, {"off", "loop", ""}};

std::string_view ArrowName(const ArrowTable& table, int32_t row, int32_t column) {
    if (row < 0 || row >= kArrowTableRows || column < 0 || column >= kArrowTableColumns) return {};
    return table[row][column];
}

// "on0", "off1", "press0": a selector animation of one board.
std::string BoardAnimation(std::string_view stem, int32_t board) { return std::string(stem) + std::to_string(board); }

}  // namespace

RankingBoardList::RankingBoardList(Screen* screen, int32_t rows, bool animateMoves)
    : screen_(screen), rows_(rows), animateMoves_(animateMoves), itemEnabled_(static_cast<size_t>(kFirstRowItem + rows), 1) {}

std::string_view RankingBoardList::UpDownArrowAnimation(int32_t row, int32_t column) {
    return ArrowName(kUpDownArrowTable, row, column);
}

std::string_view RankingBoardList::LeftRightArrowAnimation(int32_t row, int32_t column) {
    return ArrowName(kLeftRightArrowTable, row, column);
}

void RankingBoardList::SetBoard(int32_t board, int32_t count) {
    if (!IsBoard(board)) return;
    count_[board] = std::max(count, 0);
    visible_[board] = std::min(count_[board], rows_);
    top_[board] = 0;
    sel_[board] = 0;
}

bool RankingBoardList::IsItemEnabled(int32_t item) const {
    return item >= 0 && item < GetItemCount() && itemEnabled_[static_cast<size_t>(item)] != 0;
}

void RankingBoardList::SetItemEnabled(int32_t item, bool enabled) {
    if (item >= 0 && item < GetItemCount()) itemEnabled_[static_cast<size_t>(item)] = enabled ? 1 : 0;
}

bool RankingBoardList::MoveListCursor(int32_t delta, bool animate) {
    screen_->PresentBoard(count_[board_] == 0);
    const int32_t target = sel_[board_] + delta;
    if (target < 0 || target >= count_[board_]) {
        if (count_[board_] == 0) screen_->PresentEmptyBoard();
        return false;
    }
    sel_[board_] = target;
    if (target < top_[board_]) top_[board_] = target;
    // A move past the last visible row scrolls by exactly one row.
    if (target >= top_[board_] + visible_[board_]) ++top_[board_];
    for (int32_t row = 0; row < rows_; ++row) {
        const int32_t index = top_[board_] + row;
        screen_->PresentRow(row, index, index == target, delta, animate);
    }
    const bool listFocused = boardFocus_ == 0;
    const bool up = listFocused && top_[board_] > 0;
    const bool down = listFocused && top_[board_] + rows_ < count_[board_];
    screen_->SetScrollMarks(up, down);
    SetItemEnabled(kItemUp, up);
    SetItemEnabled(kItemDown, down);
    screen_->AfterMove();
    return true;
}

void RankingBoardList::ShowBoardTitle(int32_t board) {
    screen_->PlayLayer(Layer::kSettingPanel, BoardAnimation("next_on", board), -1);
    if (IsBoard(board)) screen_->SetBoardTitle(kBoardTitleKeys[board]);
}

void RankingBoardList::FocusBoardSelector() {
    boardFocus_ = 1;
    if (!animateMoves_) (void)MoveListCursor(0);
    ShowBoardTitle(board_);
    screen_->SetRegisteredCount(registeredTotal_);
    screen_->PlayLayer(Layer::kSettingPanel, BoardAnimation("on", board_), -1);
    screen_->PlayLayer(Layer::kSettingArrow, "in", kRequestSelectorFocused);
    SetItemEnabled(kItemLeft, true);
    SetItemEnabled(kItemRight, true);
    screen_->SetLayerShown(Layer::kUpDownArrow, false);
    SetItemEnabled(kItemUp, false);
    SetItemEnabled(kItemDown, false);
    screen_->OnSelectorFocused();
}

bool RankingBoardList::FocusList() {
    boardFocus_ = 0;
    if (!MoveListCursor(0)) {
        // An empty board keeps the focus on the selector.
        boardFocus_ = 1;
        return false;
    }
    ShowBoardTitle(board_);
    screen_->SetRegisteredCount(registeredTotal_);
    screen_->PlayLayer(Layer::kSettingPanel, BoardAnimation("off", board_), -1);
    SetItemEnabled(kItemLeft, false);
    SetItemEnabled(kItemRight, false);
    screen_->PlayLayer(Layer::kUpDownArrow, "in", -1);
    return true;
}

void RankingBoardList::PlayUpDownArrow(int32_t row, int32_t column) {
    const std::string_view name = UpDownArrowAnimation(row, column);
    if (name.empty() || !screen_->IsLayerShown(Layer::kUpDownArrow)) return;
    screen_->PlayLayer(Layer::kUpDownArrow, name, -1);
}

void RankingBoardList::PlayLeftRightArrow(int32_t row, int32_t column) {
    const std::string_view name = LeftRightArrowAnimation(row, column);
    if (!name.empty()) screen_->PlayLayer(Layer::kSettingArrow, name, -1);
}

void RankingBoardList::SwitchBoard(int32_t step) {
    board_ += step;
    if (board_ < 0) board_ = kMaxBoard;
    if (board_ > kMaxBoard) board_ = 0;
    ShowBoardTitle(board_);
    screen_->SetRegisteredCount(registeredTotal_);
    screen_->RefreshRows();
    (void)MoveListCursor(0);
    screen_->OnBoardSwitched();
    screen_->PlayLayer(Layer::kSettingPanel, BoardAnimation("next_on", board_),
                       step < 0 ? kRequestSwitchedLeft : kRequestSwitchedRight);
    PlayLeftRightArrow(step < 0 ? 0 : 1, 2);
    screen_->PlayCue(kCueCursor);
}

bool RankingBoardList::OnCursorMove(int32_t direction, bool freshPress) {
    const bool listFocused = boardFocus_ == 0;
    switch (direction) {
        case kDirUp:
            if (!listFocused) break;
            if (MoveListCursor(-1)) {
                PlayUpDownArrow(0, 2);
                screen_->PlayCue(kCueCursor);
            } else if (freshPress) {
                // Only a fresh press leaves the list: a held key stops at the first entry.
                FocusBoardSelector();
                screen_->PlayCue(kCueCursor);
            }
            break;
        case kDirDown:
            if (listFocused) {
                if (MoveListCursor(+1)) {
                    PlayUpDownArrow(1, 2);
                    screen_->PlayCue(kCueCursor);
                }
            } else if (count_[board_] > 0 && FocusList()) {
                screen_->PlayCue(kCueCursor);
            }
            break;
        case kDirLeft:
        case kDirRight:
            if (!listFocused) SwitchBoard(direction == kDirLeft ? -1 : +1);
            break;
        default:
            break;
    }
    // The cursor always goes back to its one real entry.
    return false;
}

bool RankingBoardList::OnButton(int32_t kind, bool fromPointer) {
    const bool listFocused = boardFocus_ == 0;
    switch (kind) {
        case kButtonDecide:
            if (listFocused) break;
            if (fromPointer) {
                (void)FocusList();
            } else if (count_[board_] > 0) {
                screen_->PlayLayer(Layer::kSettingPanel, BoardAnimation("press", board_), kRequestFocusList);
                screen_->PlayCue(kCueDecide);
            }
            break;
        case kButtonCancel:
            if (listFocused) {
                FocusBoardSelector();
            } else {
                screen_->Leave();
            }
            screen_->PlayReturnPress();
            screen_->PlayCue(kCueCancel);
            break;
        case kButtonProfile:
            if (listFocused && sel_[board_] >= 0 && count_[board_] > 0) screen_->OpenProfile(board_, sel_[board_]);
            break;
        default:
            break;
    }
    return false;
}

void RankingBoardList::MoveToRowItem(int32_t item) {
    const int32_t delta = (item - kFirstRowItem) + top_[board_] - sel_[board_];
    if (delta == 0 && boardFocus_ == 0) return;
    if (!MoveListCursor(delta)) return;
    if (boardFocus_ != 0) (void)FocusList();
    screen_->PlayCue(kCueCursor);
}

void RankingBoardList::SetCursor(int32_t item, int32_t mode) {
    const bool rowItem = item >= kFirstRowItem && item < GetItemCount();
    switch (mode) {
        case kPointerPress:
            pressedItem_ = item;
            pressed_ = 1;
            if (item >= kItemUp && item <= kItemRight) {
                (void)OnCursorMove(item + 1, true);
            } else if (item == kItemTitle && boardFocus_ == 0) {
                FocusBoardSelector();
                screen_->PlayCue(kCueCursor);
            }
            if (rowItem) MoveToRowItem(item);
            break;
        case kPointerMove:
            if (item == pressedItem_) break;
            pressedItem_ = item;
            pressed_ = 0;
            if (item == kItemTitle && boardFocus_ == 0) {
                FocusBoardSelector();
                screen_->PlayCue(kCueCursor);
            }
            if (rowItem) MoveToRowItem(item);
            break;
        case kPointerRelease: {
            const bool rowPressed = pressed_ != 0 && pressedItem_ >= kFirstRowItem && pressedItem_ < GetItemCount();
            if (rowPressed) {
                (void)OnButton(kButtonDecide, true);
            } else if (pressed_ == 0 && boardFocus_ != 0) {
                (void)MoveListCursor(0);
            }
            pressed_ = 0;
            pressedItem_ = -1;
            break;
        }
        case kPointerHold:
            pressed_ = 0;
            pressedItem_ = -1;
            break;
        default:
            break;
    }
}

bool RankingBoardList::IsButtonEnabled(int32_t button, bool popupOpen) const {
    if (button != 1 || popupOpen) return true;
    return boardFocus_ != 0 && count_[board_] > 0;
}

void RankingBoardList::OnRequestEnded(int32_t kind) {
    switch (kind) {
        case kRequestSelectorFocused:
        case kRequestMovedDown:
            PlayLeftRightArrow(2, boardFocus_ != 0 ? 1 : 0);
            PlayUpDownArrow(2, 1);
            screen_->RefreshRows();
            break;
        case kRequestSwitchedLeft:
        case kRequestSwitchedRight:
            PlayLeftRightArrow(2, boardFocus_ != 0 ? 1 : 0);
            screen_->RefreshRows();
            screen_->SetupItems();
            break;
        case kRequestFocusList:
            (void)FocusList();
            break;
        case kRequestRefresh:
            screen_->RefreshRows();
            break;
        default:
            break;
    }
}

}  // namespace app::ui
