#include "src/ui/fieldlayout/sprite_field_layout_view.h"

#include <string>

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/transform.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "src/ui/fieldlayout/legacy_field_layout_view.h"

namespace app::ui::fieldlayout {
namespace {
constexpr int32_t kCropSlot = 0;
}  // namespace

void SpriteFieldLayoutView::SetSprite(uint32_t index, rk::ui::GOCSprite* sprite) {
    if (index < kMaxSprites) sprites_[index] = sprite;
}

rk::ui::LayerController* SpriteFieldLayoutView::Find(uint32_t sprite, uint32_t id) const {
    if (sprite >= kMaxSprites || id >= kMaxLayers || sprites_[sprite] == nullptr) return nullptr;
    return sprites_[sprite]->GetLayerController(static_cast<uint16_t>(id));
}

void SpriteFieldLayoutView::SetVisible(uint32_t sprite, uint32_t id, bool visible) {
    if (rk::ui::LayerController* layer = Find(sprite, id)) layer->SetVisible(visible);
}

bool SpriteFieldLayoutView::IsVisible(uint32_t sprite, uint32_t id) const {
    const rk::ui::LayerController* layer = Find(sprite, id);
    return layer != nullptr && layer->IsVisible();
}

void SpriteFieldLayoutView::Play(uint32_t sprite, uint32_t id, std::string_view animation) {
    if (rk::ui::LayerController* layer = Find(sprite, id)) static_cast<void>(layer->PlayAnimation(animation));
}

void SpriteFieldLayoutView::ApplyPattern(uint32_t sprite, uint32_t id, std::string_view animation) {
    if (rk::ui::LayerController* layer = Find(sprite, id)) static_cast<void>(layer->ApplyAnimationAtFrame(animation, 0.0f));
}

void SpriteFieldLayoutView::SetCastVisible(uint32_t sprite, uint32_t id, std::string_view cast, bool visible) {
    if (rk::ui::LayerController* layer = Find(sprite, id)) static_cast<void>(layer->SetCastVisible(cast, visible));
}

// A cast without words of its own spells the text in its digit images.
void SpriteFieldLayoutView::SetCastText(uint32_t sprite, uint32_t id, std::string_view cast, std::string_view text) {
    rk::ui::LayerController* layer = Find(sprite, id);
    Orvanite::Cast* found = layer != nullptr ? layer->FindCastDeep(cast) : nullptr;
    if (found == nullptr) return;
    if (found->GetTextLayout() == nullptr) {
        SpellDigits(*found, text);
        return;
    }
    const std::string terminated(text);
    static_cast<void>(layer->SetCastText(cast, terminated.c_str()));
}

void SpriteFieldLayoutView::SetCastCrop(uint32_t sprite, uint32_t id, std::string_view cast, int32_t crop) {
    if (rk::ui::LayerController* layer = Find(sprite, id)) static_cast<void>(layer->SetCastCropIndex(cast, kCropSlot, crop));
}

FollowPosition SpriteFieldLayoutView::GetCastPosition(uint32_t sprite, uint32_t id, std::string_view cast) const {
    rk::ui::LayerController::Vector3 at{};
    const rk::ui::LayerController* layer = Find(sprite, id);
    if (layer != nullptr) static_cast<void>(layer->GetCastWorldPosition(cast, &at));
    return {at[0], at[1], at[2], 1.0f};
}

// A position handed back (the rest position of a frame that no longer follows) is applied at
// once before the layer is let go.
void SpriteFieldLayoutView::SetFollowPosition(uint32_t sprite, uint32_t id, const FollowPosition* position) {
    rk::ui::LayerController* layer = Find(sprite, id);
    if (layer == nullptr) return;
    if (position == nullptr) {
        layer->SetFollowPosition(nullptr);
        return;
    }
    rk::ui::LayerController::Vector3& at = follows_[sprite][id];
    at = {(*position)[0], (*position)[1], (*position)[2]};
    layer->SetFollowPosition(&at);
    layer->UpdateFollow();
}

void SpriteFieldLayoutView::SetCastPosition(uint32_t sprite, uint32_t id, std::string_view cast,
                                            const FollowPosition& position) {
    if (rk::ui::LayerController* layer = Find(sprite, id)) {
        static_cast<void>(layer->SetCastPosition(cast, {position[0], position[1], position[2]}));
    }
}

void SpriteFieldLayoutView::SetCastTurn(uint32_t sprite, uint32_t id, std::string_view cast, float rotation,
                                        float scaleX) {
    rk::ui::LayerController* layer = Find(sprite, id);
    if (layer == nullptr) return;
    static_cast<void>(layer->SetCastRotation(cast, {0.0f, 0.0f, rotation}));
    if (Orvanite::Cast* pos = layer->FindCastDeep(cast)) {
        Orvanite::Transform& transform = pos->GetTransform();
        transform.SetScale(scaleX, transform.scale[1], transform.scale[2]);
    }
}

}  // namespace app::ui::fieldlayout
