#include "src/overlay/gumo2p/spectator_leaver.h"

#include <algorithm>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/system/input.h"
#include "src/system/win/input_win.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace Gumo::P2P {
namespace {

namespace layers = app::ui::menu_layers;

constexpr const char* kLeaverScene = "ui_watching_exit";
constexpr const char* kLeaverLayer = "watching_exit";
constexpr const char* kLeaverHoldCast = "sysf_hodl";
constexpr const char* kLeaverHoldKey = "watching_hold";
constexpr const char* kLeaverHoldKeyboardKey = "watching_hold_key";
constexpr const char* kLeaverRingAnimation = "press_long";
// Cancel among the held pad buttons, and the keyboard's Escape.
constexpr uint32_t kLeaverCancelBit = 0x2;
constexpr uint32_t kLeaverEscapeKey = 1;
constexpr uint32_t kLeaverPlayer = 0;
constexpr uint16_t kLeaverLayerId = 0;

const rk::game::GameObjectClass kLeaverClass("SpectatorLeaver", sizeof(SpectatorLeaver), &SpectatorLeaver::Create);

// The running match scene and the input layer.
class CurrentLeaverPort final : public SpectatorLeaverPort {
public:
    bool CanHold() const override {
        const auto* scene = dynamic_cast<const cGumo2P*>(Main::Base::GetCurrent());
        const Manager* manager = Manager::GetCurrent();
        return scene != nullptr && !scene->IsPauseMenuShown() && manager != nullptr && manager->IsPlaying();
    }
    bool IsLeaveHeld() const override {
        if (!::Input::IsInitialized()) return false;
        const ::Input::InputPf* input = ::Input::InputPf::GetPlatformInstance();
        return (::Input::GetHold(kLeaverPlayer) & kLeaverCancelBit) != 0 ||
               (input != nullptr && input->IsKeyDown(kLeaverEscapeKey));
    }
    bool IsKeyboardInUse() const override { return ::Input::IsInitialized() && ::Input::GetLastInputDevice(); }
    bool EndMatch() const override {
        Main::Base* scene = Main::Base::GetCurrent();
        if (scene == nullptr) return false;
        scene->JumpToEndState();
        return true;
    }
};

const CurrentLeaverPort kProgramLeaverPort;

}  // namespace

rk::game::GameObject* SpectatorLeaver::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) SpectatorLeaver(allocator);
}

const rk::game::GameObjectClass* SpectatorLeaver::GetStaticClass() { return &kLeaverClass; }

// The game steps it once a frame, with the menus' objects.
SpectatorLeaver::SpectatorLeaver(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
    SetLayer(kLayer);
    SetOwnPhaseMask(app::ui::kMenuUpdatePhase);
}

const SpectatorLeaverPort& SpectatorLeaver::Port() const { return port_ != nullptr ? *port_ : kProgramLeaverPort; }

void SpectatorLeaver::OnAddedToGame(rk::game::GameManager* manager) {
    GameObject::OnAddedToGame(manager);
    sprite_ = layers::MakeSprite(this, kProject, kDrawPriority);
    exit_ = layers::MakeLayer(sprite_, kLeaverScene, kLeaverLayer, kLeaverLayerId, false);
    composition_ = sprite_ != nullptr ? layers::MakeComposition(this, sprite_) : nullptr;
    if (composition_ != nullptr) composition_->StartElements();
}

void SpectatorLeaver::Update(const rk::game::StepTiming& timing, uint32_t phase) {
    GameObject::Update(timing, phase);
    ReadHolding();
    StepState();
}

// Holding counts only while play runs outside the pause menu; the hold guide follows the
// device in use then, rewritten only when it changes.
void SpectatorLeaver::ReadHolding() {
    holding_ = false;
    if (!Port().CanHold()) return;
    holding_ = Port().IsLeaveHeld();
    const int32_t mode = Port().IsKeyboardInUse() ? 1 : 0;
    if (mode == guideMode_) return;
    guideMode_ = mode;
    SetCompositionTextKey(composition_, kLeaverLayer, kLeaverHoldCast,
                          mode == 1 ? kLeaverHoldKeyboardKey : kLeaverHoldKey);
}

void SpectatorLeaver::StepFill() {
    fill_ = std::clamp(fill_ + (holding_ ? kFillPerFrame : -kDrainPerFrame), 0.0f, kFull);
    if (exit_ != nullptr) exit_->ApplyAnimationAtFrame(kLeaverRingAnimation, fill_ * kRingFramesPerFill);
}

void SpectatorLeaver::StepState() {
    switch (state_) {
        case State::kHidden:
            if (!holding_) break;
            layers::Play(exit_, "in");
            state_ = State::kComingIn;
            break;
        case State::kComingIn:
            if (layers::IsEnded(exit_)) {
                layers::Play(exit_, "loop");
                state_ = State::kFilling;
            }
            StepFill();
            break;
        case State::kFilling:
            StepFill();
            if (fill_ >= kFull) {
                state_ = State::kLeaving;
            } else if (fill_ <= 0.0f) {
                layers::Play(exit_, "back_to_game");
                state_ = State::kGoingOut;
            }
            break;
        case State::kGoingOut:
            if (layers::IsEnded(exit_)) {
                layers::SetVisible(exit_, false);
                state_ = State::kHidden;
            }
            break;
        case State::kLeaving:
            if (!leaveRequested_) leaveRequested_ = Port().EndMatch();
            break;
    }
}

}  // namespace Gumo::P2P
