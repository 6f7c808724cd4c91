#include "src/overlay/internet_menu/waiting_logo_popup.h"

#include <utility>

#include "engine/ui/sprite/layer_controller.h"
#include "src/sound/sound_front_end.h"
#include "src/ui/outgameobject/orvanite_scene_player.h"

namespace app::ui {
namespace {

constexpr uint32_t kWaitingSoundStopFrames = 0;
constexpr float kWaitingClosedPoseFrame = 1.0f;

}  // namespace

WaitingLogoPopup::WaitingLogoPopup(std::unique_ptr<OrvaniteScenePlayer> player, int32_t kind)
    : PopupController(std::move(player), nullptr, kind, false) {
    SetResultValue(kResultClosedByOwner);
    rk::ui::LayerController* layer = GetScenePlayer() != nullptr ? GetScenePlayer()->GetLayerController(kLogoLayer) : nullptr;
    // Posed closed until the first wait opens it.
    if (layer != nullptr) (void)layer->ApplyAnimationAtFrame("out", kWaitingClosedPoseFrame);
}

WaitingLogoPopup::~WaitingLogoPopup() { StopSound(); }

void WaitingLogoPopup::PlayWindowAnimation(bool open) {
    // Without the logo there is nothing to wait for: the base's animation ends at once.
    PopupController::PlayWindowAnimation(open);
    OrvaniteScenePlayer* player = GetScenePlayer();
    SceneLayerRef layer = player != nullptr ? player->GetLayer(kLogoLayer) : SceneLayerRef{};
    if (layer.IsNull()) return;
    layer.GetController()->SetVisible(true);
    (void)layer.GetController()->PlayAnimation(open ? "in" : "out");
    RequestAnimationByScene(layer, open ? kAnimOpening : kAnimClosing);
}

void WaitingLogoPopup::OnOpen() {
    frames_ = 0;
    closing_ = false;
    SetResultValue(kResultClosedByOwner);
}

void WaitingLogoPopup::OnOpened() {
    if (OrvaniteScenePlayer* player = GetScenePlayer()) {
        if (rk::ui::LayerController* layer = player->GetLayerController(kLogoLayer)) (void)layer->PlayAnimation("loop");
    }
    Sound::SoundFrontEnd* sound = Sound::GetFrontEnd();
    if (sound != nullptr && sound_ == kNoSound) sound_ = sound->PlaySe(kLoopSound);
}

void WaitingLogoPopup::OnClose() {
    frames_ = 0;
    closing_ = true;
    StopSound();
}

void WaitingLogoPopup::OnUpdate() {
    if (!IsOpen() || closing_) return;
    if (++frames_ < kTimeOutFrames) return;
    frames_ = 0;
    SetResultValue(kResultTimedOut);
    Close();
}

bool WaitingLogoPopup::OnCursorMove(int32_t /*item*/) { return false; }

void WaitingLogoPopup::OnAction(int32_t /*action*/, int32_t /*item*/) {}

void WaitingLogoPopup::StopSound() {
    if (sound_ == kNoSound) return;
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) sound->StopSe(sound_, kWaitingSoundStopFrames);
    sound_ = kNoSound;
}

}  // namespace app::ui
