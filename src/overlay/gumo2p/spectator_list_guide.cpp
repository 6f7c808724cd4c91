#include "src/overlay/gumo2p/spectator_list_guide.h"

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/system/input.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace Gumo::P2P {
namespace {

namespace layers = app::ui::menu_layers;

constexpr const char* kGuideScene = "ui_watching_btn_info";
constexpr const char* kButtonLayer = "info_btn";
constexpr const char* kListLayer = "info_btn_list";
constexpr const char* kButtonCast = "sysf_btn";
constexpr const char* kListCast = "sysf_btn_list";
constexpr const char* kOutKey = "watching_ingame_out";
constexpr const char* kOutKeyboardKey = "watching_ingame_out_key";
constexpr const char* kListKey = "watching_ingame_list";
constexpr const char* kListKeyboardKey = "watching_ingame_list_key";
constexpr uint16_t kButtonLayerId = 0;
constexpr uint16_t kListLayerId = 1;

const rk::game::GameObjectClass kGuideClass("SpectatorBtnInfo", sizeof(SpectatorBtnInfo), &SpectatorBtnInfo::Create);

class CurrentGuidePort final : public SpectatorBtnInfoPort {
public:
    bool IsSpectator() const override {
        const auto* scene = dynamic_cast<const cGumo2P*>(Main::Base::GetCurrent());
        return scene != nullptr && scene->IsWatchingMachine();
    }
    bool IsPlaying() const override { return Manager::GetCurrent() != nullptr && Manager::GetCurrent()->IsPlaying(); }
    bool IsKeyboardInUse() const override { return ::Input::IsInitialized() && ::Input::GetLastInputDevice(); }
};

const CurrentGuidePort kProgramGuidePort;

}  // namespace

rk::game::GameObject* SpectatorBtnInfo::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) SpectatorBtnInfo(allocator);
}

const rk::game::GameObjectClass* SpectatorBtnInfo::GetStaticClass() { return &kGuideClass; }

// The game steps it once a frame, with the menus' objects.
SpectatorBtnInfo::SpectatorBtnInfo(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
    SetLayer(kLayer);
    SetOwnPhaseMask(app::ui::kMenuUpdatePhase);
}

const SpectatorBtnInfoPort& SpectatorBtnInfo::Port() const { return port_ != nullptr ? *port_ : kProgramGuidePort; }

bool SpectatorBtnInfo::IsButtonShown() const { return layers::IsVisible(button_); }
bool SpectatorBtnInfo::IsListShown() const { return layers::IsVisible(list_); }

void SpectatorBtnInfo::OnAddedToGame(rk::game::GameManager* manager) {
    GameObject::OnAddedToGame(manager);
    sprite_ = layers::MakeSprite(this, kProject, kDrawPriority);
    button_ = layers::MakeLayer(sprite_, kGuideScene, kButtonLayer, kButtonLayerId, false);
    list_ = layers::MakeLayer(sprite_, kGuideScene, kListLayer, kListLayerId, false);
    composition_ = sprite_ != nullptr ? layers::MakeComposition(this, sprite_) : nullptr;
    if (composition_ != nullptr) composition_->StartElements();
    Hide();
    Show();
}

void SpectatorBtnInfo::Hide() {
    spectator_ = Port().IsSpectator();
    layers::SetVisible(button_, false);
    layers::SetVisible(list_, false);
    state_ = State::kHidden;
}

void SpectatorBtnInfo::Show() {
    if (spectator_) {
        layers::SetVisible(button_, true);
        layers::Play(button_, "in");
        buttonLeaving_ = false;
    }
    layers::SetVisible(list_, true);
    layers::ApplyPattern(list_, spectator_ ? "typ_spectator" : "typ_player");
    layers::Play(list_, "in");
    listLeaving_ = false;
    state_ = State::kComingIn;
    countdown_ = kShownFrames;
}

void SpectatorBtnInfo::Update(const rk::game::StepTiming& timing, uint32_t phase) {
    GameObject::Update(timing, phase);
    if (state_ == State::kShown && Port().IsPlaying() && --countdown_ < 1) {
        if (spectator_) {
            layers::Play(button_, "out");
            buttonLeaving_ = true;
        }
        layers::Play(list_, "out");
        listLeaving_ = true;
        state_ = State::kGoingOut;
    }
    if (state_ == State::kHidden) return;
    FollowDevice();
    StepLayerEnds();
}

// The guide's words follow the device in use, rewritten only when it changes.
void SpectatorBtnInfo::FollowDevice() {
    const int32_t mode = Port().IsKeyboardInUse() ? 1 : 0;
    if (mode == guideMode_) return;
    guideMode_ = mode;
    SetCompositionTextKey(composition_, kButtonLayer, kButtonCast, mode == 1 ? kOutKeyboardKey : kOutKey);
    SetCompositionTextKey(composition_, kListLayer, kListCast, mode == 1 ? kListKeyboardKey : kListKey);
}

void SpectatorBtnInfo::StepLayerEnds() {
    if (spectator_ && layers::IsVisible(button_) && layers::IsEnded(button_)) {
        if (buttonLeaving_) {
            layers::SetVisible(button_, false);
        } else {
            layers::Play(button_, "loop");
        }
    }
    if (!layers::IsVisible(list_) && list_ != nullptr) return;
    if (list_ != nullptr && !layers::IsEnded(list_)) return;
    if (listLeaving_) {
        layers::SetVisible(list_, false);
        state_ = State::kHidden;
    } else if (state_ == State::kComingIn) {
        layers::Play(list_, "loop");
        state_ = State::kShown;
    }
}

}  // namespace Gumo::P2P
