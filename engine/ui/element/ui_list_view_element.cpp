#include "engine/ui/element/ui_list_view_element.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ui/element/ui_grid_cursor.h"
#include "engine/ui/element/ui_scrollbar_element.h"
#include "engine/ui/element/ui_state_animation.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layout_format.h"
#include "engine/ui/orvanite/transform.h"
#include "engine/ui/orvanite/user_data.h"

namespace rk::ui {
namespace {

// Item and scroll positions are in the layout's 2D space, which runs down the screen: rows
// advance in +y and scrolling down moves the items up by the same amount.
constexpr std::string_view kItemPrefix = "item";
constexpr std::string_view kCursorPrefix = "cursor";
constexpr std::string_view kScrollbarPrefix = "scrollbar";
constexpr int32_t kMaxBarPercent = 100;
// A drag scrolls at most one row per interval, and only once the pointer has moved this far
// since the last row: a shaking hand does not scroll.
constexpr float kDragInterval = 0.01f;
constexpr float kDragThreshold = 1.5f;

int32_t ReadCount(const Orvanite::Cast& cast, std::string_view key, int32_t fallback, bool* present = nullptr) {
    const auto value = Orvanite::FindUserData(cast, key);
    if (present != nullptr) *present = value.has_value();
    if (!value) return fallback;
    // Sizes and counts below 2 mean one.
    return value->AsInt() < 2 ? 1 : value->AsInt();
}

int32_t ReadInt(const Orvanite::Cast& cast, std::string_view key, int32_t fallback) {
    const auto value = Orvanite::FindUserData(cast, key);
    return value ? value->AsInt() : fallback;
}

bool ReadBool(const Orvanite::Cast& cast, std::string_view key, bool fallback) {
    const auto value = Orvanite::FindUserData(cast, key);
    if (!value) return fallback;
    return value->type == Orvanite::UserDataValue::kBool ? value->boolValue : value->AsInt() != 0;
}

bool IsReferenceNamed(const Orvanite::Cast* cast, std::string_view prefix) {
    return cast != nullptr && cast->GetKind() == Orvanite::kCastKindReference && cast->GetName().starts_with(prefix);
}

UIPoint PositionOf(const Orvanite::Cast& cast) {
    const auto& position = cast.GetTransform().position;
    return {position[0], position[1]};
}

void MoveCast(Orvanite::Cast& cast, UIPoint position) {
    const auto& current = cast.GetTransform().position;
    cast.GetTransform().SetPosition(position.x, position.y, current[2]);
}

}  // namespace

UIListViewParams UIListViewParams::Read(const Orvanite::Cast& cast) {
    UIListViewParams params;
    bool widthGiven = false;
    bool heightGiven = false;
    params.rows = ReadCount(cast, "ROWS", 1);
    params.columns = ReadCount(cast, "COLS", 1);
    params.width = ReadCount(cast, "WIDTH", 32, &widthGiven);
    params.height = ReadCount(cast, "HEIGHT", 32, &heightGiven);
    params.bothSizesGiven = widthGiven && heightGiven;
    const int32_t startRow = std::max(ReadInt(cast, "SCROLL_START_ROW", 0), 0);
    params.scrollStartRow = startRow == 0 ? params.rows : std::min(startRow, params.rows);
    if (const auto time = Orvanite::FindUserData(cast, "SCROLL_TIME")) params.scrollTime = time->AsFloat();
    const int32_t barMin = ReadInt(cast, "SCROLL_BAR_MIN_SIZE", -1);
    if (barMin >= -1) params.scrollBarMinSize = std::min(barMin, kMaxBarPercent);
    params.largeChange = ReadInt(cast, "SCROLL_LARGE_CHANGE", 0);
    params.scrollEnabled = ReadBool(cast, "SCROLL_ENABLED", true);
    params.scissor = ReadBool(cast, "SCISSOR", false);
    params.scissorOffsets[0] = ReadInt(cast, "SCISSOR_OFFSET_L", 0);
    params.scissorOffsets[1] = ReadInt(cast, "SCISSOR_OFFSET_T", 0);
    params.scissorOffsets[2] = ReadInt(cast, "SCISSOR_OFFSET_R", 0);
    params.scissorOffsets[3] = ReadInt(cast, "SCISSOR_OFFSET_B", 0);
    return params;
}

OrvaniteClipHook UIListViewParams::MakeClipHook() const {
    return OrvaniteClipHook::ForArea(static_cast<float>(columns * width), static_cast<float>(rows * height),
                                     {scissorOffsets[0], scissorOffsets[1], scissorOffsets[2], scissorOffsets[3]});
}

UIListViewElement::UIListViewElement(qel::fnd::IAllocator* allocator, Orvanite::Cast* listCast, rk::game::GOComponent* owner)
    : UIElement(allocator, listCast, owner), listCast_(listCast) {
    SetTypeName(kTypeName);
    if (listCast_ == nullptr) return;
    params_ = UIListViewParams::Read(*listCast_);
    if (params_.columns > 1) layout_ = UIListLayout::Grid(params_.columns, params_.width, params_.height);
    if (params_.scissor) {
        clipHook_ = params_.MakeClipHook();
        listCast_->SetDrawHook(&clipHook_);
    }
    for (Orvanite::Cast* child : listCast_->GetChildren()) {
        if (!IsReferenceNamed(child, kCursorPrefix)) continue;
        child->SetHidden(true);
        freeCursorCasts_.push_back(child);
    }
}

UIListViewElement::~UIListViewElement() {
    if (listCast_ != nullptr && listCast_->GetDrawHook() == &clipHook_) listCast_->SetDrawHook(nullptr);
    for (LayerController* controller : itemControllers_) {
        if (controller != nullptr) controller->Release();
    }
    if (scrollbar_ != nullptr) scrollbar_->Release();
    ReleaseItems();
}

void UIListViewElement::ReleaseItems() {
    for (UIListItemLayer& layer : itemCasts_) layer.Bind(nullptr);
    for (UIListViewItem* item : items_) item->Release();
    items_.clear();
    layout_.Clear();
}

int32_t UIListViewElement::ItemCastOf(int32_t index) const {
    const UIListItemLayer* view = IsValidIndex(index) ? items_[static_cast<size_t>(index)]->GetView() : nullptr;
    return view != nullptr ? static_cast<int32_t>(view - itemCasts_.data()) : -1;
}

void UIListViewElement::Initialise() {
    initialised_ = true;
    if (cursors_.empty()) AddCursor(&defaultUser_, freeCursorCasts_.empty() ? std::string_view{} : freeCursorCasts_[0]->GetName());
    if (listCast_ == nullptr) return;
    for (Orvanite::Cast* child : listCast_->GetChildren()) {
        if (IsReferenceNamed(child, kItemPrefix)) itemCasts_.emplace_back(this, child, &layout_);
        // The bar's layer is driven through the sprite's controllers.
        if (scrollbar_ == nullptr && GetSprite() != nullptr && IsReferenceNamed(child, kScrollbarPrefix)) {
            scrollbar_ = new (GetAllocator()) UIScrollbarElement(GetAllocator(), child, GetOwner());
            scrollbar_->AddRef();
        }
    }
    itemControllers_.assign(itemCasts_.size(), nullptr);
    if (itemCasts_.empty()) return;
    if (params_.bothSizesGiven) {
        const UIPoint first = PositionOf(*itemCasts_[0].GetCast());
        for (size_t k = 0; k < itemCasts_.size(); ++k) {
            const auto column = static_cast<float>(static_cast<int32_t>(k) % params_.columns);
            const auto row = static_cast<float>(static_cast<int32_t>(k) / params_.columns);
            MoveCast(*itemCasts_[k].GetCast(), first + UIPoint{column * static_cast<float>(params_.width),
                                                               row * static_cast<float>(params_.height)});
        }
    }
    // The first row of item casts waits above the view for items scrolling in; the view's
    // top-left item sits where the second row starts.
    const size_t originCast = std::min(static_cast<size_t>(params_.columns), itemCasts_.size() - 1);
    origin_ = PositionOf(*itemCasts_[originCast].GetCast());
}

void UIListViewElement::Start() {
    if (!initialised_) Initialise();
    ResetScroll();
}

void UIListViewElement::AddItem(uint64_t value) {
    auto* item = new (GetAllocator()) UIListViewItem(GetAllocator(), value);
    item->AddRef();
    item->index_ = GetItemCount();
    item->SetSize(params_.width, params_.height);
    items_.push_back(item);
    layout_.AddItem(item);
}

void UIListViewElement::ClearItems() {
    for (Cursor& cursor : cursors_) cursor.index = 0;
    ReleaseItems();
    scrollPosition_ = scrollTarget_ = scrollStart_ = 0;
    ResetScroll();
}

void UIListViewElement::SetItemSelectable(int32_t index, bool selectable) {
    if (IsValidIndex(index)) items_[static_cast<size_t>(index)]->SetSelectable(selectable);
}

UIListViewElement::Cursor* UIListViewElement::AddCursor(const UIUser* user, std::string_view cursorCastName) {
    Cursor& cursor = cursors_.emplace_back();
    cursor.user = user;
    AttachCast(cursor, cursorCastName);
    return &cursor;
}

void UIListViewElement::AttachCursorLayer(const UIUser* user, std::string_view cursorCastName) {
    if (Cursor* cursor = FindCursorRecord(user)) AttachCast(*cursor, cursorCastName);
}

void UIListViewElement::DetachCursorLayer(const UIUser* user) {
    if (Cursor* cursor = FindCursorRecord(user)) DetachCast(*cursor);
}

void UIListViewElement::AttachCast(Cursor& cursor, std::string_view cursorCastName) {
    const auto free = std::find_if(freeCursorCasts_.begin(), freeCursorCasts_.end(),
                                   [&](const Orvanite::Cast* cast) { return cast->GetName() == cursorCastName; });
    if (cursorCastName.empty() || free == freeCursorCasts_.end()) return;
    Orvanite::Cast* cast = *free;
    freeCursorCasts_.erase(free);
    DetachCast(cursor);
    cursor.cursorCast = cast;
    cursor.mover = std::make_unique<UIListCursorMover>(this, cast);
    cursor.mover->SetImmediately(cursor.index);
}

void UIListViewElement::DetachCast(Cursor& cursor) {
    if (cursor.cursorCast == nullptr) return;
    cursor.mover.reset();
    cursor.cursorCast->SetHidden(true);
    freeCursorCasts_.push_back(cursor.cursorCast);
    cursor.cursorCast = nullptr;
}

const UIUser* UIListViewElement::GetCursorUser(int32_t i) const {
    return i >= 0 && i < GetCursorCount() ? cursors_[static_cast<size_t>(i)].user : nullptr;
}

const UIUser* UIListViewElement::FindCursorByPlayer(uint8_t player) const {
    const auto found = std::find_if(cursors_.begin(), cursors_.end(),
                                    [player](const Cursor& c) { return c.user != nullptr && c.user->player == player; });
    return found != cursors_.end() ? found->user : nullptr;
}

void UIListViewElement::SetCursorIndex(const UIUser* user, int32_t index) {
    Cursor* cursor = FindCursorRecord(user);
    if (cursor == nullptr) return;
    if (index != kKeepIndex) cursor->index = index;
    Call(onDecided, cursor->index, cursor);
}

void UIListViewElement::SetFirstCursorIndex(int32_t index) {
    if (Cursor* cursor = GetFirstCursor()) SetCursorIndex(cursor->user, index);
}

Orvanite::Cast* UIListViewElement::GetItemLayerCast(int32_t index) const {
    const UIListViewItem* item = GetItemData(index);
    return item != nullptr && item->GetView() != nullptr ? item->GetView()->GetCast() : nullptr;
}

UIListViewElement::Cursor* UIListViewElement::FindCursorRecord(const UIUser* user) {
    const auto found = std::find_if(cursors_.begin(), cursors_.end(), [user](const Cursor& c) { return c.user == user; });
    return found != cursors_.end() ? &*found : nullptr;
}

int32_t UIListViewElement::GetCursorIndex(const UIUser* user) {
    const Cursor* cursor = FindCursorRecord(user);
    return cursor != nullptr ? cursor->index : 0;
}

UIPoint UIListViewElement::GetItemPosition(int32_t index) const {
    const UIListItem* item = GetItemData(index);
    return item != nullptr ? UIPoint{static_cast<float>(item->GetX()), static_cast<float>(item->GetY())} : UIPoint{};
}

int32_t UIListViewElement::ItemHeight(int32_t index) const {
    const UIListItem* item = GetItemData(index);
    return item != nullptr ? item->GetHeight() : 0;
}

bool UIListViewElement::GetItemPlacement(int32_t index, UIPoint* position) const {
    if (ItemCastOf(index) < 0) return false;
    const UIPoint item = GetItemPosition(index);
    *position = origin_ + UIPoint{item.x, item.y - static_cast<float>(scrollPosition_)};
    return true;
}

int32_t UIListViewElement::MaxScroll() const {
    return std::max(layout_.GetContentHeight() - params_.VisibleExtent(), 0);
}

void UIListViewElement::Call(const Delegate& delegate, int32_t index, const Cursor* cursor) {
    if (!delegate) return;
    ListViewEventArg arg;
    arg.index = index;
    if (UIListViewItem* item = GetItemData(index)) {
        arg.value = item->GetValue();
        arg.item = item;
        arg.itemCast = item->GetView() != nullptr ? item->GetView()->GetCast() : nullptr;
    }
    arg.user = cursor != nullptr ? cursor->user : nullptr;
    arg.cursorOnItem = std::any_of(cursors_.begin(), cursors_.end(), [index](const Cursor& c) { return c.index == index; });
    delegate(arg);
}

void UIListViewElement::MoveCursorTo(Cursor& cursor, int32_t index, bool immediate, bool scroll) {
    if (!IsValidIndex(index)) index = -1;
    if (index == cursor.index) {
        if (ItemCastOf(index) >= 0) Call(onReselected, index, &cursor);
        return;
    }
    const int32_t old = cursor.index;
    cursor.index = index;
    if (scroll && index >= 0) ScrollToItem(index, !immediate);
    if (IsValidIndex(old)) Call(onUnfocused, old, &cursor);
    if (index >= 0) {
        if (ItemCastOf(index) >= 0) {
            Call(onFocused, index, &cursor);
        } else {
            items_[static_cast<size_t>(index)]->SetFocusPending(true);  // focused once an item cast shows it
        }
    }
    if (cursor.mover == nullptr) return;
    if (immediate) {
        cursor.mover->SetImmediately(index);
    } else {
        cursor.mover->MoveTo(old, index);
    }
}

void UIListViewElement::MoveFirstCursor(int32_t index, bool immediate, bool scroll) {
    if (Cursor* cursor = GetFirstCursor()) MoveCursorTo(*cursor, index, immediate, scroll);
}

void UIListViewElement::ScrollToItem(int32_t index, bool animated) {
    scrollPosition_ = scrollTarget_;
    const int32_t top = static_cast<int32_t>(GetItemPosition(index).y);
    const int32_t bottom = top + ItemHeight(index);
    if (top < scrollPosition_) {
        scrollTarget_ = top;
    } else if (bottom > scrollPosition_ + params_.VisibleExtent()) {
        scrollTarget_ = bottom - params_.VisibleExtent();
    }
    scrollTarget_ = std::clamp(scrollTarget_, 0, MaxScroll());
    if (!animated || params_.scrollTime <= 0.0f) scrollPosition_ = scrollTarget_;
    scrollStart_ = scrollPosition_;
    scrollElapsed_ = 0.0f;
    UpdateItemLayers(GetFirstCursor());
    PlaceItemCasts();
}

void UIListViewElement::StepScroll(float deltaTime) {
    if (!CanScroll() || scrollPosition_ == scrollTarget_) return;
    scrollElapsed_ += deltaTime;
    if (scrollElapsed_ < params_.scrollTime) {
        // A quarter sine: quick at first, easing into the target.
        const float eased = std::sin(scrollElapsed_ * std::numbers::pi_v<float> * 0.5f / params_.scrollTime);
        scrollPosition_ = scrollStart_ + static_cast<int32_t>(eased * static_cast<float>(scrollTarget_ - scrollStart_));
    } else {
        scrollPosition_ = scrollTarget_;
    }
}

void UIListViewElement::OnScroll(const UIElementInput& input) {
    if (pointer_ == nullptr || input.action != UIElementInput::kActionUp || input.value == 0.0f) return;
    ScrollBy(input.value > 0.0f ? 1 : -1);
}

bool UIListViewElement::AreItemsReady() const {
    return std::all_of(itemControllers_.begin(), itemControllers_.end(), [](const LayerController* controller) {
        return controller == nullptr || controller->IsQueueIdle() || controller->IsLastQueuedRunning(false);
    });
}

void UIListViewElement::ScrollBy(int32_t direction) {
    if (!CanScroll() || direction == 0) return;
    const int32_t target = std::clamp(scrollTarget_ + (direction > 0 ? 1 : -1) * params_.height, 0, MaxScroll());
    if (target == scrollTarget_) return;
    scrollPosition_ = scrollTarget_ = scrollStart_ = target;
    UpdateItemLayers(GetFirstCursor());
    PlaceItemCasts();
    for (Cursor& cursor : cursors_) {
        if (cursor.mover != nullptr) cursor.mover->Apply();
    }
}

void UIListViewElement::ResetScroll() {
    scrollPosition_ = scrollStart_ = scrollTarget_;
    UpdateItemLayers(GetFirstCursor());
    PlaceItemCasts();
    for (Cursor& cursor : cursors_) {
        if (cursor.mover != nullptr) cursor.mover->SetImmediately(cursor.index);
    }
}

void UIListViewElement::UpdateItemLayers(const Cursor* cursor) {
    const int32_t cursorItem = cursor != nullptr ? cursor->index : -1;
    const float windowTop = static_cast<float>(scrollPosition_ - 1);
    const float windowBottom = static_cast<float>(scrollPosition_ + params_.VisibleExtent() + 1);
    const auto inWindow = [&](int32_t index) {
        const float top = GetItemPosition(index).y;
        return top + static_cast<float>(ItemHeight(index)) > windowTop && top < windowBottom;
    };
    for (UIListItemLayer& layer : itemCasts_) {
        const int32_t shown = layer.GetItemIndex();
        if (shown < 0 || inWindow(shown) || shown == cursorItem) continue;
        layer.Bind(nullptr);
    }
    std::vector<int32_t> wanted;
    if (IsValidIndex(cursorItem) && !inWindow(cursorItem)) wanted.push_back(cursorItem);
    for (int32_t i = 0; i < GetItemCount(); ++i) {
        if (inWindow(i)) wanted.push_back(i);
    }
    for (const int32_t index : wanted) {
        UIListViewItem* item = items_[static_cast<size_t>(index)];
        if (item->GetView() != nullptr) continue;
        const auto free = std::find_if(itemCasts_.begin(), itemCasts_.end(), [](const UIListItemLayer& c) { return c.IsFree(); });
        if (free == itemCasts_.end()) break;
        free->Bind(item);
        item->Update();
        Call(onItemShown, index, cursor);
        if (item->IsFocusPending()) {
            item->SetFocusPending(false);
            Call(onFocused, index, cursor);
        }
    }
}

void UIListViewElement::PlaceItemCasts() {
    for (const UIListItemLayer& layer : itemCasts_) {
        UIPoint position;
        const bool shown = GetItemPlacement(layer.GetItemIndex(), &position);
        layer.GetCast()->SetHidden(!shown);
        if (shown) MoveCast(*layer.GetCast(), position);
    }
}

void UIListViewElement::Update(float deltaTime) {
    if (!initialised_) return;
    StepScroll(deltaTime);
    for (const Cursor& cursor : cursors_) UpdateItemLayers(&cursor);
    UpdateScrollbar();
    UpdateDrag(deltaTime);
    PlaceItemCasts();
    for (Cursor& cursor : cursors_) {
        if (cursor.mover != nullptr) cursor.mover->Update(deltaTime);
    }
}

void UIListViewElement::UpdateDrag(float deltaTime) {
    if (pointer_ == nullptr) return;
    switch (drag_) {
        case Drag::kIdle:
            if (pointer_->IsOverList()) drag_ = Drag::kOverList;
            break;
        case Drag::kOverList:
            if (pointer_->IsButtonHeld()) {
                drag_ = Drag::kDragging;
                dragMovement_ = 0.0f;
                dragTimer_ = 0.0f;
            } else if (!pointer_->IsOverList()) {
                drag_ = Drag::kIdle;
            }
            break;
        case Drag::kDragging:
            if (!pointer_->IsButtonHeld()) {
                drag_ = Drag::kIdle;
                break;
            }
            if (dragTimer_ < kDragInterval) dragTimer_ += deltaTime;
            dragMovement_ += pointer_->GetMovement();
            if (dragTimer_ >= kDragInterval && std::fabs(dragMovement_) >= kDragThreshold) {
                ScrollBy(dragMovement_ > 0.0f ? 1 : -1);
                dragTimer_ -= kDragInterval;
                dragMovement_ = 0.0f;
            }
            break;
    }
}

void UIListViewElement::Navigate(Cursor& cursor, uint32_t action, bool pressed) {
    const int32_t count = GetItemCount();
    if (count == 0) return;
    if (action == UIInputEvent::kPageUp || action == UIInputEvent::kPageDown) {
        const int32_t step = params_.PageRows() * params_.columns;
        const int32_t from = std::max(cursor.index, 0);
        const int32_t to = action == UIInputEvent::kPageUp ? std::max(0, from - step) : std::min(count - 1, from + step);
        if (to != cursor.index) MoveCursorTo(cursor, to, false, CanScroll());
        return;
    }
    if (action > UIInputEvent::kRight) return;
    UIGridCursor grid(params_.columns, params_.PageRows(), count);
    grid.SetIndex(cursor.index);
    const int32_t start = grid.GetIndex();
    int32_t previous = start;
    // Every move lands on one of the items, so a walk longer than the list has gone round.
    for (int32_t steps = 0; steps <= count; ++steps) {
        switch (action) {
            case UIInputEvent::kUp: grid.MoveUp(1, pressed); break;
            case UIInputEvent::kDown: grid.MoveDown(1, pressed); break;
            case UIInputEvent::kLeft: grid.MoveLeft(pressed); break;
            default: grid.MoveRight(pressed); break;
        }
        const int32_t index = grid.GetIndex();
        // Stop at an edge, or when the walk came back round without finding a selectable item.
        if (index == previous || index == start) return;
        if (items_[static_cast<size_t>(index)]->IsSelectable()) {
            MoveCursorTo(cursor, index, false, CanScroll());
            return;
        }
        previous = index;
    }
}

UIListViewElement::Cursor* UIListViewElement::CursorForEvent(const UIInputEvent& event) {
    for (Cursor& cursor : cursors_) {
        if (cursor.user == event.user) return &cursor;
    }
    for (Cursor& cursor : cursors_) {
        if (cursor.user != nullptr && cursor.user->anyDevice) return &cursor;
    }
    return nullptr;
}

void UIListViewElement::OnInput(UIInputEvent& event) {
    if ((event.flags & (UIInputEvent::kFlagPressed | UIInputEvent::kFlagRepeat)) == 0) return;
    Cursor* cursor = CursorForEvent(event);
    if (cursor == nullptr) return;
    const bool pressed = (event.flags & UIInputEvent::kFlagPressed) != 0;
    switch (event.action) {
        case UIInputEvent::kUp:
        case UIInputEvent::kDown:
        case UIInputEvent::kLeft:
        case UIInputEvent::kRight:
        case UIInputEvent::kPageUp:
        case UIInputEvent::kPageDown:
            event.handled = true;
            Navigate(*cursor, event.action, pressed);
            break;
        case UIInputEvent::kDecide:
            event.handled = true;
            Call(onDecided, cursor->index, cursor);
            if (pressFeedback_) PlayPressFeedback(cursor->index);
            break;
        default: break;
    }
}

void UIListViewElement::OnInput(UIElementInput& input) {
    UIInputEvent event;
    event.action = input.action;
    event.flags = input.flags;
    OnInput(event);
    input.handled = input.handled || event.handled;
}

LayerController* UIListViewElement::GetItemController(int32_t itemCast) {
    if (itemCast < 0 || static_cast<size_t>(itemCast) >= itemCasts_.size()) return nullptr;
    LayerController*& controller = itemControllers_[static_cast<size_t>(itemCast)];
    GOCSprite* sprite = GetSprite();
    if (controller == nullptr && sprite != nullptr) {
        controller = sprite->GetOrCreateControllerAuto(itemCasts_[static_cast<size_t>(itemCast)].GetCast()->GetShownLayer());
        if (controller != nullptr) controller->AddRef();
    }
    return controller;
}

void UIListViewElement::PlayPressFeedback(int32_t index) {
    if (!IsValidIndex(index)) return;
    LayerController* controller = GetItemController(ItemCastOf(index));
    const Orvanite::Layer* layer = controller != nullptr ? controller->GetLayer() : nullptr;
    const char* press = layer != nullptr ? GetStateAnimationName(*layer, UIVisualState::kPress) : nullptr;
    if (press == nullptr) return;
    controller->ClearQueue();
    controller->QueueAnimation(press);
    if (const char* idle = GetStateAnimationName(*layer, UIVisualState::kIdleLoop)) controller->QueueAnimation(idle);
    controller->PlayQueue();
}

void UIListViewElement::UpdateScrollbar() {
    if (scrollbar_ == nullptr) return;
    const auto total = static_cast<float>(layout_.GetContentHeight());
    const auto visible = static_cast<float>(params_.VisibleExtent());
    if (total < 1.0f || total - visible < 1.0f) {
        scrollbar_->SetThumbSize(1.0f);
        scrollbar_->SetThumbPosition(0.0f);
        scrollbar_->SetVisible(false);
        return;
    }
    float size = visible / total;
    if (params_.scrollBarMinSize >= 1) size = std::max(size, static_cast<float>(params_.scrollBarMinSize) / kMaxBarPercent);
    scrollbar_->SetThumbSize(std::min(size, 1.0f));
    scrollbar_->SetThumbPosition(static_cast<float>(scrollPosition_) / (total - visible));
    scrollbar_->SetVisible(true);
}

}  // namespace rk::ui
