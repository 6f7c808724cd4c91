#include "src/ui/fieldlayout/legacy_field_layout_view.h"

#include <cmath>
#include <string>

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/orvanite/transform.h"
#include "src/graphic/layout/orvanite_scene_player.h"
#include "src/overlay/gumo2p/effect/effect_common.h"

namespace app::ui::fieldlayout {
namespace {

// The width of the screen the field displays place the fields on.
constexpr float kDisplayWidth = 1920.0f;

// Display units per unit of the layer's scene.
float DisplayScaleOf(const OrvaniteLayerRef& layer) {
    const Orvanite::Scene* scene = layer.Get()->GetScene();
    const float width = scene != nullptr ? scene->GetWidth() : 0.0f;
    return width > 0.0f ? kDisplayWidth / width : 1.0f;
}

void RewindLayerTree(Orvanite::Layer& layer) {
    layer.ResetAnimation();
    for (const auto& cast : layer.GetCasts()) {
        if (Orvanite::Layer* shown = cast != nullptr ? cast->GetShownLayer() : nullptr) RewindLayerTree(*shown);
    }
}

}  // namespace

int32_t LegacyFieldLayoutView::AddScene(TaskBase* owner, rk::game::GameManager* game, const char* project,
                                        std::string_view scene, uint8_t priority) {
    if (sceneCount_ >= kMaxScenes) return -1;
    LegacyLayout& layout = scenes_[sceneCount_];
    // The field layout's project holds all its scenes; each added one has a player of its own.
    if (!layout.Create(owner, game, project, scene, OrvaniteScenePlayer::Scenes::kPlayedOnly) ||
        layout.GetPlayer()->GetScene() == nullptr) {
        layout.Release();
        return -1;
    }
    OrvaniteScenePlayer* player = layout.GetPlayer();
    player->flags &= static_cast<uint16_t>(~OrvanitePlayerBase::kPaused);
    player->SetVisible(true);
    player->SetPriority(priority);
    return static_cast<int32_t>(sceneCount_++);
}

bool LegacyFieldLayoutView::AddLayer(uint32_t sprite, uint32_t id, int32_t scene, std::string_view layer) {
    if (sprite >= kMaxSprites || id >= kMaxLayers || scene < 0 || static_cast<uint32_t>(scene) >= sceneCount_) {
        return false;
    }
    OrvaniteLayerRef found = scenes_[static_cast<uint32_t>(scene)].GetPlayer()->GetLayer(layer);
    layers_[sprite][id] = found;
    return !found.IsNull();
}

void LegacyFieldLayoutView::RewindScenes() {
    for (uint32_t i = 0; i < sceneCount_; ++i) {
        OrvaniteScenePlayer* player = scenes_[i].GetPlayer();
        if (player == nullptr || player->GetScene() == nullptr) continue;
        for (const auto& layer : player->GetScene()->GetLayers()) RewindLayerTree(*layer);
        Gumo::P2P::PlaceAsNewest(player);
    }
}

const OrvaniteLayerRef* LegacyFieldLayoutView::Find(uint32_t sprite, uint32_t id) const {
    if (sprite >= kMaxSprites || id >= kMaxLayers || layers_[sprite][id].IsNull()) return nullptr;
    return &layers_[sprite][id];
}

void LegacyFieldLayoutView::SetVisible(uint32_t sprite, uint32_t id, bool visible) {
    if (const OrvaniteLayerRef* layer = Find(sprite, id)) layer->SetVisible(visible);
}

bool LegacyFieldLayoutView::IsVisible(uint32_t sprite, uint32_t id) const {
    const OrvaniteLayerRef* layer = Find(sprite, id);
    return layer != nullptr && layer->IsVisible();
}

void LegacyFieldLayoutView::Play(uint32_t sprite, uint32_t id, std::string_view animation) {
    const OrvaniteLayerRef* layer = Find(sprite, id);
    if (layer == nullptr) return;
    const uint32_t index = layer->FindAnimation(animation);
    if (index != OrvaniteLayerRef::kNoAnimation) layer->PlayAnimation(index, true);
}

void LegacyFieldLayoutView::ApplyPattern(uint32_t sprite, uint32_t id, std::string_view animation) {
    const OrvaniteLayerRef* layer = Find(sprite, id);
    if (layer != nullptr && layer->FindAnimation(animation) != OrvaniteLayerRef::kNoAnimation) {
        layer->GetPlayer()->ApplyLayerPoseAtFrame(*layer, animation, 0.0f);
    }
}

void LegacyFieldLayoutView::SetCastVisible(uint32_t sprite, uint32_t id, std::string_view cast, bool visible) {
    if (const OrvaniteLayerRef* layer = Find(sprite, id)) layer->GetCast(cast).SetVisible(visible);
}

void LegacyFieldLayoutView::SetCastText(uint32_t sprite, uint32_t id, std::string_view cast, std::string_view text) {
    const OrvaniteLayerRef* layer = Find(sprite, id);
    Orvanite::Cast* found = layer != nullptr ? layer->FindCast(cast) : nullptr;
    if (found == nullptr) return;
    if (found->GetTextLayout() != nullptr) {
        const std::string terminated(text);
        found->SetText(terminated.c_str());
        return;
    }
    SpellDigits(*found, text);
}

void LegacyFieldLayoutView::SetCastCrop(uint32_t sprite, uint32_t id, std::string_view cast, int32_t crop) {
    if (const OrvaniteLayerRef* layer = Find(sprite, id)) static_cast<void>(layer->GetCast(cast).SetPattern(crop));
}

FollowPosition LegacyFieldLayoutView::GetCastPosition(uint32_t sprite, uint32_t id, std::string_view cast) const {
    const OrvaniteLayerRef* layer = Find(sprite, id);
    Orvanite::Cast* found = layer != nullptr ? layer->FindCast(cast) : nullptr;
    if (found == nullptr) return {0.0f, 0.0f, 0.0f, 1.0f};
    const std::array<float, 3> at = found->GetWorldPosition();
    const float scale = DisplayScaleOf(*layer);
    return {at[0] * scale, -at[1] * scale, at[2], 1.0f};
}

// The layouts never animate a "pos" cast, so a position followed is taken at once; letting go
// leaves the cast where it was last put.
void LegacyFieldLayoutView::SetFollowPosition(uint32_t sprite, uint32_t id, const FollowPosition* position) {
    if (position != nullptr) SetCastPosition(sprite, id, kPositionCast, *position);
}

void LegacyFieldLayoutView::SetCastPosition(uint32_t sprite, uint32_t id, std::string_view cast,
                                            const FollowPosition& position) {
    const OrvaniteLayerRef* layer = Find(sprite, id);
    if (layer == nullptr) return;
    const float scale = DisplayScaleOf(*layer);
    const float at[2] = {position[0] / scale, -position[1] / scale};
    layer->GetCast(cast).SetTransform(at, nullptr);
}

void LegacyFieldLayoutView::SetCastTurn(uint32_t sprite, uint32_t id, std::string_view cast, float rotation,
                                        float scaleX) {
    const OrvaniteLayerRef* layer = Find(sprite, id);
    Orvanite::Cast* pos = layer != nullptr ? layer->FindCast(cast) : nullptr;
    if (pos == nullptr) return;
    Orvanite::Transform& transform = pos->GetTransform();
    transform.SetRotation(0, 0, static_cast<int32_t>(std::lround(-rotation * Orvanite::kRadiansToUnits)));
    transform.SetScale(scaleX, transform.scale[1], transform.scale[2]);
}

void LegacyFieldLayoutView::SetCastScale(uint32_t sprite, uint32_t id, std::string_view cast, float x, float y) {
    const OrvaniteLayerRef* layer = Find(sprite, id);
    Orvanite::Cast* found = layer != nullptr ? layer->FindCast(cast) : nullptr;
    if (found == nullptr) return;
    Orvanite::Transform& transform = found->GetTransform();
    transform.SetScale(x, y, transform.scale[2]);
}

// A sprite's layers may come from one scene or several; each scene player holding one of them
// takes the priority.
void LegacyFieldLayoutView::SetDrawPriority(uint32_t sprite, uint8_t priority) {
    if (sprite >= kMaxSprites) return;
    for (const OrvaniteLayerRef& layer : layers_[sprite]) {
        if (!layer.IsNull() && layer.GetPlayer() != nullptr) layer.GetPlayer()->SetPriority(priority);
    }
}

}  // namespace app::ui::fieldlayout
