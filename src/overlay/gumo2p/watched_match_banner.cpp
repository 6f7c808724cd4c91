#include "src/overlay/gumo2p/watched_match_banner.h"

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace Gumo::P2P {
namespace {

namespace layers = app::ui::menu_layers;

constexpr const char* kBannerScene = "ui_watching_status_2p";
constexpr const char* kBannerLayers[SpectatorDisp2P::kLayerCount] = {"title", "deco_megaphone_1p", "deco_megaphone_2p"};

const rk::game::GameObjectClass kBannerClass("SpectatorDisp2P", sizeof(SpectatorDisp2P), &SpectatorDisp2P::Create);

}  // namespace

rk::game::GameObject* SpectatorDisp2P::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) SpectatorDisp2P(allocator);
}

const rk::game::GameObjectClass* SpectatorDisp2P::GetStaticClass() { return &kBannerClass; }

// The game steps it once a frame, with the menus' objects.
SpectatorDisp2P::SpectatorDisp2P(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
    SetLayer(kLayer);
    SetOwnPhaseMask(app::ui::kMenuUpdatePhase);
}

void SpectatorDisp2P::OnAddedToGame(rk::game::GameManager* manager) {
    GameObject::OnAddedToGame(manager);
    if (playerCount_ < 0) {
        playerCount_ = Manager::GetCurrent() != nullptr ? static_cast<int32_t>(Manager::GetCurrent()->GetPlayerCount()) : 0;
    }
    if (playerCount_ > kMaxPlayers) return;
    built_ = true;
    sprite_ = layers::MakeSprite(this, kProject, kDrawPriority);
    for (uint32_t i = 0; i < kLayerCount; ++i) {
        layers_[i] = layers::MakeLayer(sprite_, kBannerScene, kBannerLayers[i], static_cast<uint16_t>(i), false);
    }
    composition_ = sprite_ != nullptr ? layers::MakeComposition(this, sprite_) : nullptr;
    if (composition_ != nullptr) composition_->StartElements();
    Show();
}

void SpectatorDisp2P::Show() {
    if (!built_) return;
    for (uint32_t i = 0; i < kLayerCount; ++i) {
        layers::SetVisible(layers_[i], true);
        layers::Play(layers_[i], "in");
        leaving_[i] = false;
    }
    shown_ = true;
}

void SpectatorDisp2P::Hide() {
    if (!built_) return;
    for (uint32_t i = 0; i < kLayerCount; ++i) {
        layers::Play(layers_[i], "out");
        leaving_[i] = true;
    }
}

void SpectatorDisp2P::Update(const rk::game::StepTiming& timing, uint32_t phase) {
    GameObject::Update(timing, phase);
    if (!shown_) return;
    bool anyShown = false;
    for (uint32_t i = 0; i < kLayerCount; ++i) {
        if (layers_[i] != nullptr && !layers::IsVisible(layers_[i])) continue;
        if (layers::IsEnded(layers_[i])) {
            if (leaving_[i]) {
                layers::SetVisible(layers_[i], false);
                continue;
            }
            layers::Play(layers_[i], "loop");
        }
        anyShown = true;
    }
    shown_ = anyShown;
}

}  // namespace Gumo::P2P
