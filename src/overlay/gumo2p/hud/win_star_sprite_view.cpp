#include "src/overlay/gumo2p/hud/win_star_sprite_view.h"

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace Gumo::P2P {
namespace {

namespace layers = app::ui::menu_layers;

constexpr const char* kLayerNames[WinStarSpriteView::kLayerCount2p] = {
    "set_l",          "set_r",     "set",          "boost_l",      "boost_r",      "win_base",     "win_match_base",
    "win_match",      "star_l_win01", "star_r_win01", "star_l_win02", "star_r_win02", "star_l_win03", "star_r_win03",
};

constexpr const char* kPlayerLayers[WinStar4p::kPositions] = {"1p", "2p", "3p", "4p"};

// The reference cast of a player's layer that shows each of its parts.
struct PartCast {
    WinStar4p::Layer layer;
    const char* cast;
};
constexpr PartCast kPlayerParts[] = {
    {WinStar4p::kSetBase, "set_base"},     {WinStar4p::kWinBase, "win_base"},     {WinStar4p::kStarsOne, "win01"},
    {WinStar4p::kStarsTwo, "win02"},       {WinStar4p::kStarsMany, "win03"},      {WinStar4p::kBoostBase, "boost_base"},
    {WinStar4p::kMatchBase, "match_base"}, {WinStar4p::kMatch, "match_mark"},    {WinStar4p::kMask, "mask"},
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

std::unique_ptr<WinStarSpriteView> WinStarSpriteView::Make(rk::game::GameManager* game, Shape shape) {
    const char* project = shape == Shape::kFourPlayers ? kProject4p : kProject2p;
    if (game == nullptr || rk::ui::GetProjectResource(project) == nullptr) return nullptr;
    auto* object = new (game->GetAllocator()) rk::game::GameObject(game->GetAllocator());
    if (object == nullptr) return nullptr;
    game->AddGameObject(object);
    std::unique_ptr<WinStarSpriteView> view(new WinStarSpriteView(shape));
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
    const bool four = shape_ == Shape::kFourPlayers;
    rk::ui::GOCSprite* sprite = layers::MakeSprite(object_.Get(), four ? kProject4p : kProject2p, kDrawPriority);
    if (sprite == nullptr) return;
    if (four) {
        Build4p(sprite);
    } else {
        Build2p(sprite);
    }
}

void WinStarSpriteView::Build2p(rk::ui::GOCSprite* sprite) {
    for (uint32_t id = 0; id < kLayerCount2p; ++id) {
        layers_[id] = layers::MakeLayer(sprite, kProject2p, kLayerNames[id], static_cast<uint16_t>(id), false);
    }
}

// Each player's layer, then the parts its reference casts show, which start shown: the display
// picks the stars, the set base and the banners at its set-up.
void WinStarSpriteView::Build4p(rk::ui::GOCSprite* sprite) {
    for (uint32_t p = 0; p < WinStar4p::kPositions; ++p) {
        const uint32_t playerId = WinStar4p::LayerOf(p, WinStar4p::kPlayer);
        rk::ui::LayerController* player =
            layers::MakeLayer(sprite, kScene4p, kPlayerLayers[p], static_cast<uint16_t>(playerId), false);
        layers_[playerId] = player;
        layers::Play(player, "loop");
        for (const PartCast& part : kPlayerParts) {
            const uint32_t id = WinStar4p::LayerOf(p, part.layer);
            layers_[id] = player != nullptr ? player->GetRefCastLayer(part.cast, static_cast<uint16_t>(id)) : nullptr;
            layers::SetVisible(layers_[id], true);
        }
    }
}

// The four-player set count is drawn on the set base, so it shows and hides with it.
uint32_t WinStarSpriteView::TextLayerOf(uint32_t layer) const {
    if (shape_ != Shape::kFourPlayers || layer % WinStar4p::kLayersPerPosition != WinStar4p::kPlayer) return layer;
    return layer + WinStar4p::kSetBase;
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
    SpellDigitChildren(GetLayer(TextLayerOf(layer)), cast, text);
}

void WinStarSpriteView::SetCastCrop(uint32_t layer, std::string_view cast, int32_t crop) {
    if (rk::ui::LayerController* found = GetLayer(layer)) static_cast<void>(found->SetCastCropIndex(cast, 0, crop));
}

}  // namespace Gumo::P2P
