#include "src/overlay/klogumo2p/klogumo2p_fire_hit.h"

#include <algorithm>

#include "src/graphic/sprite.h"
#include "src/overlay/gumo2p/effect_2p_base.h"
#include "src/overlay/gumo2p/effect_common.h"
#include "src/overlay/gumo2p/gumo2p_field.h"

namespace KloGumo::P2P {
namespace {

constexpr float kDegreesToAngle = 182.04445f;

// Nine shards fly out after ten frames around four glows that open at once.
constexpr FireHitKeyframe kMixHitKeyframes[FireHitEffectMixTask1::kKeyframes] = {
    {35, 10, 14, {63, 106}, {0, 720}, {1.25f, 0.5f}, {255, 0}, 10, 0x3D4F},
    {35, 10, 15, {69, -7}, {0, 720}, {1.25f, 0.5f}, {255, 0}, 10, 0x3DE9},
    {35, 10, 15, {117, -38}, {0, 720}, {1.25f, 0.5f}, {255, 0}, 10, 0x09E9},
    {35, 10, 14, {53, -115}, {0, 720}, {1.25f, 0.5f}, {255, 0}, 10, 0x3DE9},
    {35, 10, 15, {-38, -115}, {0, 720}, {1.25f, 0.5f}, {255, 0}, 10, 0x3CCF},
    {35, 10, 15, {1, -62}, {0, 720}, {1.25f, 0.5f}, {255, 0}, 10, 0x3CCF},
    {35, 10, 14, {-94, -24}, {0, 720}, {1.25f, 0.5f}, {255, 0}, 10, 0x19AF},
    {35, 10, 15, {0, 46}, {0, 720}, {1.25f, 0.5f}, {255, 0}, 10, 0x3DE9},
    {35, 10, 15, {-27, 111}, {0, 720}, {1.25f, 0.5f}, {255, 0}, 10, 0x3DE9},
    {30, 0, 12, {0, 0}, {0, 180}, {0.1f, 2.5f}, {100, 0}, 10, 0x2CAF},
    {30, 0, 10, {0, 0}, {0, 720}, {0.0f, 1.5f}, {255, 0}, 10, 0x2DEF},
    {30, 0, 13, {0, 0}, {0, -60}, {0.0f, 1.5f}, {200, 0}, 13, 0x19E3},
    {30, 0, 13, {0, 0}, {0, 60}, {0.0f, 1.5f}, {200, 0}, 13, 0x3D0C},
};

uint16_t AngleOf(float degrees) { return static_cast<uint16_t>(static_cast<int32_t>(degrees * kDegreesToAngle)); }

float Between(const float (&values)[2], float q) { return values[0] + (values[1] - values[0]) * q; }

}  // namespace

FireHitEffectBaseTask::FireHitEffectBaseTask(Gumo::P2P::Field2PBase* display, Vec2 anchor,
                                             std::span<const FireHitKeyframe> keyframes, uint32_t texture)
    : EffectTask(display),
      display_(display),
      keyframes_(keyframes.first(std::min<size_t>(keyframes.size(), kMaxKeyframes))),
      texture_(texture),
      scale_(display->GetOffset()),
      anchor_(anchor) {
    StartSprites();
}

void FireHitEffectBaseTask::Restart(Vec2 anchor) {
    Unpark();
    scale_ = display_->GetOffset();
    anchor_ = anchor;
    time_ = 0.0f;
    StartSprites();
}

void FireHitEffectBaseTask::Park() {
    for (Sprite* sprite : sprites_) {
        if (sprite != nullptr) sprite->SetVisible(false);
    }
}

void FireHitEffectBaseTask::StartSprites() {
    ResTex* texture = Gumo::P2P::EffectTexture(texture_);
    for (uint32_t i = 0; i < GetSpriteCount(); ++i) {
        const FireHitKeyframe& key = GetKeyframe(i);
        const float* rect = Gumo::P2P::GetEffectRect(key.rect).values;
        Sprite*& sprite = sprites_[i];
        if (sprite == nullptr) {
            sprite = Gumo::P2P::MakeEffectSprite(this, texture, kPriority, rect, anchor_, Gumo::P2P::kBlendAdditive);
        } else {
            Gumo::P2P::RemakeEffectSprite(sprite, texture, kPriority, rect, anchor_, Gumo::P2P::kBlendAdditive);
        }
        if (sprite == nullptr) continue;
        sprite->SetRotation(AngleOf(key.angle[0]));
        Gumo::P2P::ScaleSprite(sprite, 0.0f, 0.0f);
        sprite->SetAlpha(0);
        sprite->SetColor555(key.colour);
    }
}

bool FireHitEffectBaseTask::Step(float speed) {
    time_ += speed;
    bool finished = true;
    for (uint32_t i = 0; i < GetSpriteCount(); ++i) {
        Sprite* sprite = sprites_[i];
        if (sprite == nullptr || sprite->IsHidden()) continue;
        finished = false;
        const FireHitKeyframe& key = GetKeyframe(i);
        const float local = time_ - key.delay;
        if (local < 0.0f) continue;
        if (local >= key.duration) {
            sprite->SetVisible(false);
            continue;
        }
        const float q = local / key.duration;
        Gumo::P2P::PlaceSprite(sprite, {anchor_.x + key.endOffset.x * q, anchor_.y + key.endOffset.y * q});
        sprite->SetRotation(AngleOf(Between(key.angle, q)));
        const float scale = Between(key.scale, q);
        Gumo::P2P::ScaleSprite(sprite, scale * scale_.x, scale * scale_.y);
        if (local >= key.fadeStart) {
            const float f = (local - key.fadeStart) / (key.duration - key.fadeStart);
            const float alpha = static_cast<float>(key.alpha[0]) +
                                (static_cast<float>(key.alpha[1]) - static_cast<float>(key.alpha[0])) * f;
            sprite->SetAlpha(static_cast<uint8_t>(std::clamp(alpha, 0.0f, 255.0f)));
        }
    }
    return finished;
}

FireHitEffectMixTask1::FireHitEffectMixTask1(Gumo::P2P::Field2PBase* display, Vec2 anchor)
    : FireHitEffectBaseTask(display, anchor, Keyframes(), Gumo::P2P::Effect2PBase::kMixedFireTexture) {}

std::span<const FireHitKeyframe> FireHitEffectMixTask1::Keyframes() { return kMixHitKeyframes; }

}  // namespace KloGumo::P2P
