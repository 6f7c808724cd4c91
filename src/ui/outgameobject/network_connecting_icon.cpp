#include "src/ui/outgameobject/network_connecting_icon.h"

#include <cstring>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/sound/sound_front_end.h"
#include "src/ui/outgameobject/orvanite_scene_player.h"

namespace app::ui {
namespace {

constexpr uint8_t kFirstPhase = 0x1;
constexpr int32_t kDefaultPopupKind = 0;
constexpr uint32_t kSoundStopFrames = 0;

const rk::game::GameObjectClass kIconClass(TNetworkConnectingIcon::kObjectName, sizeof(TNetworkConnectingIcon),
                                           &TNetworkConnectingIcon::Create);

rk::game::GameManager* ManagerOr(rk::game::GameManager* manager) {
    return manager != nullptr ? manager : rk::game::GameManager::GetInstance();
}

TNetworkConnectingIcon* FindIcon(rk::game::GameManager* manager) {
    manager = ManagerOr(manager);
    if (manager == nullptr) return nullptr;
    for (rk::game::GameObject* object : manager->GetObjects()) {
        if (object != nullptr && !object->IsKilled() && object->GetName() != nullptr &&
            std::strcmp(object->GetName(), TNetworkConnectingIcon::kObjectName) == 0) {
            return static_cast<TNetworkConnectingIcon*>(object);
        }
    }
    return nullptr;
}

void Send(rk::game::GameManager* manager, rk::fnd::Message& message) {
    if (TNetworkConnectingIcon* icon = FindIcon(manager)) icon->DispatchMessage(message);
}

}  // namespace

void SendNetworkConnectionOpen(rk::game::GameManager* manager) {
    MsgNetworkConnectionOpen message;
    Send(manager, message);
}

void SendNetworkConnectionClose(rk::game::GameManager* manager) {
    MsgNetworkConnectionClose message;
    Send(manager, message);
}

bool HasNetworkConnectingIcon(rk::game::GameManager* manager) { return FindIcon(manager) != nullptr; }

bool IsNetworkConnectingIconHidden(rk::game::GameManager* manager) {
    const TNetworkConnectingIcon* icon = FindIcon(manager);
    return icon == nullptr || icon->GetState() == TNetworkConnectingIcon::kHidden;
}

TNetworkConnectingIcon::ConnectingIcon::ConnectingIcon(std::unique_ptr<OrvaniteScenePlayer> player)
    : PopupController(std::move(player), nullptr, kDefaultPopupKind, false) {
    rk::ui::LayerController* layer = GetScenePlayer() != nullptr ? GetScenePlayer()->GetLayerController(kLayer) : nullptr;
    if (layer == nullptr) return;
    // Closed until the first wait: posed at the start of "out", at normal speed, and hidden
    // (that pose is the shown icon) until the first wait opens it.
    (void)layer->ApplyAnimationAtIntFrame("out", 0);
    layer->SetSpeed(1.0f);
    layer->SetVisible(false);
}

TNetworkConnectingIcon::ConnectingIcon::~ConnectingIcon() { StopSound(); }

void TNetworkConnectingIcon::ConnectingIcon::PlayWindowAnimation(bool open) {
    PopupController::PlayWindowAnimation(open);
    OrvaniteScenePlayer* player = GetScenePlayer();
    if (player == nullptr) return;
    SceneLayerRef layer = player->GetLayer(kLayer);
    if (layer.IsNull()) return;
    layer.GetController()->SetVisible(true);
    (void)layer.GetController()->PlayAnimation(open ? "in" : "out");
    RequestAnimationByScene(layer, open ? kAnimOpening : kAnimClosing);
}

void TNetworkConnectingIcon::ConnectingIcon::OnOpened() {
    if (OrvaniteScenePlayer* player = GetScenePlayer()) {
        if (rk::ui::LayerController* layer = player->GetLayerController(kLayer)) (void)layer->PlayAnimation("loop");
    }
    Sound::SoundFrontEnd* sound = Sound::GetFrontEnd();
    if (sound != nullptr && sound_ == kNoSound) sound_ = sound->PlaySe(kLoopSound);
}

void TNetworkConnectingIcon::ConnectingIcon::OnClose() { StopSound(); }

void TNetworkConnectingIcon::ConnectingIcon::StopSound() {
    if (sound_ == kNoSound) return;
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) sound->StopSe(sound_, kSoundStopFrames);
    sound_ = kNoSound;
}

rk::game::GameObject* TNetworkConnectingIcon::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) TNetworkConnectingIcon(allocator);
}

const rk::game::GameObjectClass* TNetworkConnectingIcon::GetStaticClass() { return &kIconClass; }

TNetworkConnectingIcon::TNetworkConnectingIcon(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {
    SetLayer(kObjectLayer);
    SetOwnPhaseMask(kFirstPhase);
    GetNameString().Set(allocator, kObjectName, qel::ut::DynamicString::kWholeText);
}

TNetworkConnectingIcon::~TNetworkConnectingIcon() = default;

void TNetworkConnectingIcon::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    auto player = std::make_unique<OrvaniteScenePlayer>(this, rk::ui::GetProjectResource(kProject), kProject, false);
    icon_ = std::make_unique<ConnectingIcon>(std::move(player));
}

void TNetworkConnectingIcon::OnRemovedFromGame(rk::game::GameManager* manager) {
    icon_.reset();
    rk::game::GameObject::OnRemovedFromGame(manager);
}

void TNetworkConnectingIcon::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    if (state_ == kHidden || icon_ == nullptr) return;
    icon_->Update();
    if (state_ == kClosing && !icon_->IsAnimating()) state_ = kHidden;
}

bool TNetworkConnectingIcon::DispatchMessage(rk::fnd::Message& message) {
    if (message.GetId() == MsgNetworkConnectionOpen::kId) {
        if (icon_ != nullptr) icon_->Open();
        state_ = kShown;
        return true;
    }
    if (message.GetId() == MsgNetworkConnectionClose::kId) {
        if (state_ == kShown) {
            if (icon_ != nullptr) icon_->Close();
            state_ = kClosing;
        }
        return true;
    }
    return rk::game::GameObject::DispatchMessage(message);
}

}  // namespace app::ui
