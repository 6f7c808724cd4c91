#include "src/ui/topmenu/ui_menu_base.h"

#include "engine/framework/game/game_object_class.h"
#include "engine/framework/game/goc_input.h"
#include "src/graphic/draw_list.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

constexpr uint32_t kDirectionCount = 4;

const rk::game::GameObjectClass kClass("UIMenuBase", sizeof(UIMenuBase), &UIMenuBase::Create);

bool Pressed(uint32_t slots, uint32_t slot) { return (slots & (1u << slot)) != 0; }

}  // namespace

rk::game::GameObject* UIMenuBase::Create(qel::fnd::IAllocator* allocator) { return new (allocator) UIMenuBase(allocator); }

const rk::game::GameObjectClass* UIMenuBase::GetStaticClass() { return &kClass; }

UIMenuBase::UIMenuBase(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) { SetLayer(kLayer); }

void UIMenuBase::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    state_ = State::kStart;
}

void UIMenuBase::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    Step(menu_layers::PressedSlots(input_));
}

void UIMenuBase::ChangeMenuState(uint32_t target) {
    constexpr State kTargets[] = {State::kIdle, State::kOpen, State::kActive, State::kClose};
    if (target >= sizeof(kTargets) / sizeof(kTargets[0])) return;
    Exit(state_);
    Enter(kTargets[target]);
}

void UIMenuBase::Enter(State state) {
    state_ = state;
    if (state == State::kOpen) OnOpening();
    if (state == State::kClose) OnClosing();
}

void UIMenuBase::Exit(State state) {
    if (state == State::kOpen) menu_layers::SetInputEnabled(input_, true);
    if (state == State::kActive) menu_layers::SetInputEnabled(input_, false);
}

void UIMenuBase::MoveCursor(uint32_t pressedSlots) {
    int32_t direction = -1;
    for (int32_t slot = kDirectionCount - 1; slot >= 0; --slot) {
        if (Pressed(pressedSlots, static_cast<uint32_t>(slot))) {
            direction = slot;
            break;
        }
    }
    if (direction < 0) return;
    for (const Link& link : links_) {
        if (link.id != currentId_) continue;
        const uint32_t target = link.targets[direction];
        if (target == kNoLink) return;
        currentId_ = target;
        OnCursorMoved();
        return;
    }
}

void UIMenuBase::Step(uint32_t pressedSlots) {
    switch (state_) {
        case State::kIdle:
            return;
        case State::kStart:
            if (input_ == nullptr) input_ = static_cast<rk::game::GOCInput*>(GetComponent(rk::game::GOCInput::GetStaticClass()));
            menu_layers::SetInputEnabled(input_, false);
            OnStarting();
            if (display_ != nullptr) ChangeMenuState(1);
            return;
        case State::kOpen:
            if (ScreenFade::GetBrightness(kMenuFadeScreen) == 0.0f) ChangeMenuState(2);
            else (void)ScreenFade::StepToNormal(kMenuFadeScreen, kMenuFadeFrames);
            return;
        case State::kActive:
            OnActiveUpdate();
            if (!locked_) MoveCursor(pressedSlots);
            // Cancel wins over decide in the same frame.
            if (Pressed(pressedSlots, kSlotCancel)) {
                result_ = 1;
                ChangeMenuState(3);
            } else if (Pressed(pressedSlots, kSlotDecide)) {
                result_ = 0;
                ChangeMenuState(3);
            }
            return;
        case State::kClose:
            if (display_ == nullptr || display_->AreAllAnimationsEnded()) closed_ = true;
            if (ScreenFade::GetBrightness(kMenuFadeScreen) <= ScreenFade::kBlack) {
                // Once: a menu's close hook asks for the next screen.
                if (!closedCalled_) {
                    closedCalled_ = true;
                    OnClosed();
                }
            } else {
                (void)ScreenFade::StepToBlack(kMenuFadeScreen, kMenuFadeFrames);
            }
            return;
    }
}

}  // namespace app::ui
