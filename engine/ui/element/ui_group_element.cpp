#include "engine/ui/element/ui_group_element.h"

#include <algorithm>
#include <cmath>

#include "engine/core/message/message.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/collision/ui_shape.h"
#include "engine/ui/orvanite/cast.h"

namespace rk::ui {
namespace {

constexpr const char* kGroupTypeName = "group";
// Items whose casts' world y differ by more than this lie on different rows.
constexpr float kSameRowTolerance = 1e-6f;
constexpr uint32_t kActionUp = UIElementInput::kActionUp;
constexpr uint32_t kActionDown = UIElementInput::kActionDown;
constexpr uint32_t kActionLeft = UIElementInput::kActionLeft;
constexpr uint32_t kActionRight = UIElementInput::kActionRight;
// Item events that make the group active: a state change (sub-kind 0 also re-selects the
// selected item) and an item's activation (sub-kind 4).
constexpr uint32_t kSubKindState = 0;
constexpr uint32_t kSubKindActivated = 4;
// The pointer messages the group leaves to its items.
constexpr uint32_t kFirstItemPointerMessage = UIPointerMessage::kPressed;
constexpr uint32_t kLastItemPointerMessage = UIPointerMessage::kTapped;

}  // namespace

UIGroupElement::UIGroupElement(qel::fnd::IAllocator* allocator, Orvanite::Cast* cast, rk::game::GOComponent* owner,
                               uint32_t layout, uint32_t wrapMode)
    : UIElement(allocator, cast, owner), layout_(layout), wrapMode_(wrapMode) {
    SetTypeName(kGroupTypeName);
}

UIGroupElement::~UIGroupElement() {
    for (UIElement* item : items_) {
        item->RemoveListener(this);
        item->Release();
    }
}

void UIGroupElement::AddItem(UIElement* item) {
    if (item == nullptr) return;
    item->AddRef();
    items_.push_back(item);
    item->AddListener(this);
}

void UIGroupElement::RemoveItem(UIElement* item) {
    if (item == nullptr) return;
    item->RemoveListener(this);
    const size_t removed = std::erase(items_, item);
    for (size_t i = 0; i < removed; ++i) item->Release();
}

UIElement* UIGroupElement::FindItem(std::string_view name) const {
    const auto found = std::find_if(items_.begin(), items_.end(), [name](const UIElement* i) { return i->GetName() == name; });
    return found != items_.end() ? *found : nullptr;
}

UIElement* UIGroupElement::FindItemByCast(const Orvanite::Cast* cast) const {
    const auto found = std::find_if(items_.begin(), items_.end(), [cast](const UIElement* i) { return i->GetCast() == cast; });
    return found != items_.end() ? *found : nullptr;
}

int32_t UIGroupElement::CountSelectable() const {
    return static_cast<int32_t>(std::count_if(items_.begin(), items_.end(), [](const UIElement* i) { return i->IsSelectable(); }));
}

void UIGroupElement::SetSelection(int32_t index, bool select) {
    if (index < 0 || index >= static_cast<int32_t>(items_.size())) return;
    UIElement* item = items_[static_cast<size_t>(index)];
    if (!item->IsSelectable()) return;
    if (select) {
        if (UIElement* current = SelectedItem(); current != nullptr && index != selected_) current->Deselect();
        selected_ = index;
        item->Select();
    } else {
        if (index == selected_) selected_ = -1;
        item->Deselect();
    }
}

int32_t UIGroupElement::FindNextSelectable(int32_t from, int32_t step) const {
    const auto count = static_cast<int32_t>(items_.size());
    if (step == 0) return -1;
    for (int32_t index = from + step; index >= 0 && index < count; index += step) {
        if (items_[static_cast<size_t>(index)]->IsSelectable()) return index;
    }
    return -1;
}

UIElement* UIGroupElement::SelectedItem() const {
    return selected_ >= 0 && selected_ < static_cast<int32_t>(items_.size()) ? items_[static_cast<size_t>(selected_)] : nullptr;
}

void UIGroupElement::Update(float deltaTime) {
    for (UIElement* item : items_) item->Update(deltaTime);
}

void UIGroupElement::AdvanceClock(float deltaTime) {
    for (UIElement* item : items_) item->AdvanceClock(deltaTime);
}

void UIGroupElement::DecideLayout() {
    if (layout_ != kLayoutDecideAtStart || items_.size() < 2) return;
    layout_ = kLayoutHorizontal;
    for (size_t i = 0; i + 1 < items_.size(); ++i) {
        Orvanite::Cast* a = items_[i]->GetCast();
        Orvanite::Cast* b = items_[i + 1]->GetCast();
        if (a == nullptr || b == nullptr) continue;
        if (std::fabs(a->GetWorldPosition()[1] - b->GetWorldPosition()[1]) > kSameRowTolerance) {
            layout_ = kLayoutVertical;
            return;
        }
    }
}

void UIGroupElement::Start() {
    DecideLayout();
    selected_ = -1;
    for (size_t i = 0; i < items_.size(); ++i) {
        items_[i]->Start();
        if (selected_ < 0 && items_[i]->IsSelectable()) selected_ = static_cast<int32_t>(i);
    }
    if (selected_ < 0) selected_ = 0;
    active_ = true;
}

void UIGroupElement::Stop() {
    active_ = false;
    for (UIElement* item : items_) item->Stop();
}

bool UIGroupElement::OnMessage(rk::fnd::Message& message) {
    if (!TakesInput()) return false;
    bool handled = false;
    const uint32_t id = message.GetId();
    const bool leftToItems = id >= kFirstItemPointerMessage && id <= kLastItemPointerMessage;
    if (!leftToItems && id == UIPointerMessage::kEntered) {
        const auto& pointer = static_cast<const UIPointerMessage&>(message);
        for (size_t i = 0; i < items_.size(); ++i) {
            if (pointer.IsFor(items_[i]->GetHitShape())) {
                SetSelection(static_cast<int32_t>(i), true);
                handled = true;
                break;
            }
        }
    }
    for (UIElement* item : items_) handled = item->OnMessage(message) || handled;
    return handled;
}

int32_t UIGroupElement::StepOf(uint32_t action) const {
    if (layout_ == kLayoutVertical) {
        if (action == kActionUp) return -1;
        if (action == kActionDown) return 1;
    } else if (layout_ == kLayoutHorizontal) {
        if (action == kActionLeft) return -1;
        if (action == kActionRight) return 1;
    }
    return 0;
}

void UIGroupElement::OnInput(UIElementInput& input) {
    if (!TakesInput()) return;
    for (UIElementInputHandler* handler : inputHandlers_) {
        handler->OnInput(input);
        if (input.handled) return;
    }
    const auto count = static_cast<int32_t>(items_.size());
    if (UIElement* current = SelectedItem()) {
        current->OnInput(input);
        if (input.handled) return;
    }
    const bool pressed = (input.flags & UIElementInput::kFlagPressed) != 0;
    const bool repeat = (input.flags & UIElementInput::kFlagRepeat) != 0;
    if (wrapMode_ == kNoNavigation || (!pressed && !repeat)) return;
    const int32_t step = StepOf(input.action);
    if (step == 0) return;
    int32_t next = FindNextSelectable(selected_, step);
    if (next < 0 && (wrapMode_ == kWrapAlways || (wrapMode_ == kWrapOnPress && pressed))) {
        next = step < 0 ? FindNextSelectable(count, -1) : FindNextSelectable(-1, 1);
    }
    if (next < 0 || !items_[static_cast<size_t>(next)]->IsSelectable()) return;
    if (next != selected_) {
        if (UIElement* current = SelectedItem()) current->Deselect();
        selected_ = next;
    }
    items_[static_cast<size_t>(next)]->Select();
}

void UIGroupElement::OnInputRepeat(UIElementInput& input) {
    if (!TakesInput()) return;
    for (UIElementInputHandler* handler : inputHandlers_) {
        handler->OnInputRepeat(input);
        if (input.handled) return;
    }
    if (UIElement* current = SelectedItem()) current->OnInputRepeat(input);
}

bool UIGroupElement::IsReady() const {
    return std::all_of(items_.begin(), items_.end(), [](const UIElement* i) { return i->IsReady(); });
}

void UIGroupElement::NotifyListeners(UIElementEvent& event) {
    if (event.kind == kEventState && event.subKind == kSubKindState) {
        active_ = true;
        if (event.element != nullptr && event.element == SelectedItem()) event.element->Select();
    } else if (event.kind == kEventState && event.subKind == kSubKindActivated) {
        active_ = true;
    }
    event.handler = this;
}

}  // namespace rk::ui
