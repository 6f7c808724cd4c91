#include "src/overlay/gumo2p/win_star_sprite_view.h"

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/ui/menu_layers.h"

namespace Gumo::P2P {
namespace {

namespace layers = app::ui::menu_layers;

constexpr const char* kLayerNames[WinStarSpriteView::kLayerCount] = {
    "set_l",          "set_r",     "set",          "boost_l",      "boost_r",      "win_base",     "win_match_base",
    "win_match",      "star_l_win01", "star_r_win01", "star_l_win02", "star_r_win02", "star_l_win03", "star_r_win03",
};

}  // namespace

void SpellDigitChildren(rk::ui::LayerController* layer, std::string_view cast, std::string_view text) {
    Orvanite::Cast* found = layer != nullptr ? layer->FindCastDeep(cast) : nullptr;
    if (found == nullptr) return;
    size_t at = 0;
    for (Orvanite::Cast* child : found->GetChildren()) {
        if (child == nullptr || child->GetKind() != Orvanite::kCastKindImage) continue;
        const char character = at < text.size() ? text[at++] : '\0';
        const bool digit = character >= '0' && character <= '9';
        child->SetHidden(!digit);
        if (digit) static_cast<void>(child->SetCropIndex(character - '0'));
    }
}

std::unique_ptr<WinStarSpriteView> WinStarSpriteView::Make(rk::game::GameManager* game) {
    if (game == nullptr || rk::ui::GetProjectResource(kProject) == nullptr) return nullptr;
    auto* object = new (game->GetAllocator()) rk::game::GameObject(game->GetAllocator());
    if (object == nullptr) return nullptr;
    game->AddGameObject(object);
    std::unique_ptr<WinStarSpriteView> view(new WinStarSpriteView());
    view->object_ = rk::game::GameObjectHandle(object);
    return view;
}

bool WinStarSpriteView::TakeReady() {
    rk::game::GameObject* object = object_.Get();
    if (built_ || object == nullptr || !object->IsAdded()) return false;
    built_ = true;
    Build();
    return true;
}

void WinStarSpriteView::Build() {
    rk::ui::GOCSprite* sprite = layers::MakeSprite(object_.Get(), kProject, kDrawPriority);
    if (sprite == nullptr) return;
    for (uint32_t id = 0; id < kLayerCount; ++id) {
        layers_[id] = layers::MakeLayer(sprite, kProject, kLayerNames[id], static_cast<uint16_t>(id), false);
    }
}

WinStarSpriteView::~WinStarSpriteView() {
    if (rk::game::GameObject* object = object_.Get()) object->Kill();
}

void WinStarSpriteView::Play(uint32_t layer, std::string_view animation) { layers::Play(GetLayer(layer), animation); }

void WinStarSpriteView::ClearQueue(uint32_t layer) {
    if (rk::ui::LayerController* found = GetLayer(layer)) found->ClearQueue();
}

// The first animation queued starts at once; the next ones follow it.
void WinStarSpriteView::Queue(uint32_t layer, std::string_view animation) {
    rk::ui::LayerController* found = GetLayer(layer);
    if (found == nullptr) return;
    const bool idle = found->IsQueueIdle();
    found->QueueAnimation(animation);
    if (idle) found->PlayQueue();
}

void WinStarSpriteView::ApplyPattern(uint32_t layer, std::string_view animation) {
    layers::ApplyPattern(GetLayer(layer), animation);
}

void WinStarSpriteView::SetVisible(uint32_t layer, bool visible) { layers::SetVisible(GetLayer(layer), visible); }

bool WinStarSpriteView::IsVisible(uint32_t layer) const { return layers::IsVisible(GetLayer(layer)); }

void WinStarSpriteView::SetCastText(uint32_t layer, std::string_view cast, std::string_view text) {
    SpellDigitChildren(GetLayer(layer), cast, text);
}

void WinStarSpriteView::SetCastCrop(uint32_t layer, std::string_view cast, int32_t crop) {
    if (rk::ui::LayerController* found = GetLayer(layer)) static_cast<void>(found->SetCastCropIndex(cast, 0, crop));
}

}  // namespace Gumo::P2P
