#include "src/overlay/internet_menu/internet_standby_selector.h"

#include <cstdio>

#include "engine/framework/game/game_manager.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/ui/topmenu/top_menu_screen.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
namespace action = menu_action;

constexpr const char* kSelectorList = "greeting_list_pos";

}  // namespace

InternetStandbySelector::InternetStandbySelector(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {
    SetLayer(TopMenuScreen::kLayer);
}

std::string InternetStandbySelector::IconLayerName(int32_t slot) {
    char name[24];
    std::snprintf(name, sizeof name, "greeting_icon_%02d", static_cast<int>(slot));
    return name;
}

std::string InternetStandbySelector::IconTextName(int32_t slot) {
    char name[32];
    std::snprintf(name, sizeof name, "sysf_greeting_icon_%02d", static_cast<int>(slot));
    return name;
}

void InternetStandbySelector::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    sprite_ = layers::MakeSprite(this, kProject, kDrawPriority);
    uint16_t id = 0;
    list_ = layers::MakeLayer(sprite_, kScene, kSelectorList, id++, false);
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        icons_[static_cast<size_t>(slot)] = layers::MakeLayer(sprite_, kScene, IconLayerName(slot).c_str(), id++, false);
    }
    MakeExtras(id);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    OnBuilt();
    ChangeState(State::kOpen);
}

void InternetStandbySelector::ChangeState(State state) {
    state_ = state;
    switch (state) {
        case State::kOpen: EnterOpen(); return;
        case State::kPress: EnterPress(); return;
        case State::kClose: EnterClose(); return;
        case State::kDone: result_ = pendingResult_; return;
        default: return;
    }
}

void InternetStandbySelector::EnterOpen() {
    layers::SetVisible(list_, true);
    layers::Play(list_, "in");
    ShowExtras(true);
    PlayOnExtras("in");
    RefreshSlots();
}

void InternetStandbySelector::EnterPress() {
    layers::Play(Icon(cursor_), "press");
    TakeChoice();
}

void InternetStandbySelector::EnterClose() {
    layers::Play(list_, "out");
    PlayOnExtras("out");
}

void InternetStandbySelector::BeginPageChange() {
    cursor_ = 0;
    layers::Play(list_, "next");
    RefreshSlots();
    state_ = State::kPageChange;
}

bool InternetStandbySelector::IsListEnded() const { return layers::IsEnded(list_) && AreExtrasEnded(); }

void InternetStandbySelector::Step(uint32_t pressedSlots) {
    switch (state_) {
        case State::kOpen:
        case State::kPageChange:
            if (!IsListEnded()) return;
            layers::Play(list_, "loop");
            PlayOnExtras("loop");
            if (closeRequest_) {
                Cancel();
            } else {
                state_ = State::kChoose;
            }
            return;
        case State::kChoose:
            if (closeRequest_) {
                Cancel();
                return;
            }
            StepChoose(pressedSlots);
            return;
        case State::kPress:
            if (layers::IsEnded(Icon(cursor_))) ChangeState(State::kClose);
            return;
        case State::kClose:
            if (IsListEnded()) ChangeState(State::kDone);
            return;
        case State::kBuild:
        case State::kDone:
            return;
    }
}

bool InternetStandbySelector::StepInRoom(uint32_t pressedSlots, bool returnPressed, bool decidePressed) {
    uint32_t slots = pressedSlots;
    if (returnPressed) slots |= 1u << action::kBack;
    if (decidePressed) slots |= 1u << action::kAdvance;
    Step(slots);
    return HasNoResult();
}

void InternetStandbySelector::StepChoose(uint32_t pressedSlots) {
    if (action::Pressed(pressedSlots, action::kBack)) {
        Cancel();
        return;
    }
    if (action::Pressed(pressedSlots, action::kAdvance)) {
        Decide();
        return;
    }
    if (action::Pressed(pressedSlots, kSlotPagePrevious)) {
        StepPage(-1);
        return;
    }
    if (action::Pressed(pressedSlots, kSlotPageNext)) {
        StepPage(1);
        return;
    }
    const GreetingNavEntry entry = Neighbours(cursor_);
    if (action::Pressed(pressedSlots, action::kUp)) MoveCursor(entry.up);
    else if (action::Pressed(pressedSlots, action::kDown)) MoveCursor(entry.down);
    else if (action::Pressed(pressedSlots, action::kLeft)) MoveCursor(entry.left);
    else if (action::Pressed(pressedSlots, action::kRight)) MoveCursor(entry.right);
}

void InternetStandbySelector::MoveCursor(int32_t item) {
    if (item < 0 || item >= kSlots) return;
    cursor_ = item;
    RefreshSlots();
    if (item != hovered_) {
        PlayMenuCue(sounds_, kCueCursor);
        hovered_ = item;
    }
}

void InternetStandbySelector::Decide() {
    if (!MayChoose()) {
        Refuse();
        return;
    }
    pendingResult_ = kResultChosen;
    PlayMenuCue(sounds_, kCueDecide);
    ChangeState(State::kPress);
}

void InternetStandbySelector::Cancel() {
    pendingResult_ = kResultCancelled;
    PlayMenuCue(sounds_, kCueCancel);
    ChangeState(State::kClose);
}

// Only while choosing; a press and a release on the same picture decide it.
void InternetStandbySelector::SetCursor(int32_t item, int32_t mode) {
    if (state_ != State::kChoose) return;
    if (item >= kSlots) {
        PointAtExtra(item, mode);
        return;
    }
    if (item < 0 || item >= EntryCount()) return;
    cursor_ = item;
    RefreshSlots();
    if (mode == kPointerPress) pressed_ = item;
    if (mode == kPointerRelease && item == pressed_) {
        pressed_ = -1;
        Decide();
    }
}

void InternetStandbySelector::PlayIconLook(int32_t slot, bool lit, bool locked) {
    rk::ui::LayerController* icon = Icon(slot);
    layers::SetVisible(icon, true);
    const char* look = locked ? (lit ? "noDLC_on" : "noDLC_off") : (lit ? "on" : "off");
    if (!layers::IsCurrent(icon, look)) layers::Play(icon, look);
}

}  // namespace app::ui
