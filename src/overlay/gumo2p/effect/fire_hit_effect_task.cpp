#include "src/overlay/gumo2p/effect/fire_hit_effect_task.h"

#include <algorithm>

#include "src/graphic/sprite.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"

namespace Gumo::P2P {
namespace {

constexpr float kDegreesToAngle = 182.04445f;
constexpr uint32_t kBlobSheet = 6;
// The four-block burst's own sheet: the manager's list loads the blob attack sheet for it.
constexpr uint32_t kBlockSheet = 7;

// Shards fly out around a turning glow, all at once.
constexpr FireHitRow kBlobRows[FireHitEffectGumoTask1::kRows] = {
    {40, 0, kBlobSheet, 2, {0, 0}, {0, 0}, {0, 180}, {0.1f, 2.5f}, {255, 0}, 10, 0},
    {30, 0, kBlobSheet, 5, {0, 0}, {-43, -76}, {0, 0}, {0, 1}, {255, 0}, 10, 0},
    {30, 0, kBlobSheet, 6, {0, 0}, {-74, -62}, {0, 0}, {0, 1}, {255, 0}, 10, 0},
    {30, 0, kBlobSheet, 4, {0, 0}, {-75, 32}, {0, 0}, {0, 1}, {255, 0}, 10, 0},
    {30, 0, kBlobSheet, 6, {0, 0}, {0, 70}, {0, 0}, {0, 1}, {255, 0}, 10, 0},
    {30, 0, kBlobSheet, 5, {0, 0}, {76, 30}, {0, 0}, {0, 1}, {255, 0}, 10, 0},
    {30, 0, kBlobSheet, 5, {0, 0}, {83, -58}, {0, 0}, {0, 1}, {255, 0}, 10, 0},
    {30, 0, kBlobSheet, 4, {0, 0}, {0, 0}, {0, 0}, {0, 1}, {255, 0}, 10, 0},
    {30, 0, kBlobSheet, 3, {0, 0}, {0, -55}, {0, 0}, {0, 1.5f}, {255, 0}, 10, 0},
    {30, 0, kBlobSheet, 0, {0, 0}, {0, 0}, {0, 720}, {0.5f, 1.5f}, {255, 0}, 10, 0},
    {40, 0, kBlobSheet, 0, {0, 0}, {0, 0}, {0, 360}, {1, 1.2f}, {255, 0}, 15, 0},
};

// A glow fades in while three rings open eight frames apart.
constexpr FireHitRow kBlockRows[FireHitEffectKlotTask1::kRows] = {
    {20, 0, kBlockSheet, 9, {0, 0}, {0, 0}, {0, 90}, {0.5f, 2}, {0, 255}, 10, 0},
    {20, 0, kBlockSheet, 8, {0, 0}, {0, 0}, {0, 180}, {0.1f, 4}, {255, 0}, 0, 0},
    {20, 8, kBlockSheet, 8, {0, 0}, {0, 0}, {0, 180}, {0.1f, 4}, {255, 0}, 0, 0},
    {20, 16, kBlockSheet, 8, {0, 0}, {0, 0}, {0, 180}, {0.1f, 4}, {255, 0}, 0, 0},
    {30, 0, kBlobSheet, 0, {0, 0}, {0, 0}, {0, 360}, {1, 1.2f}, {255, 0}, 5, 0},
};

uint16_t AngleOf(float degrees) { return static_cast<uint16_t>(static_cast<int32_t>(degrees * kDegreesToAngle)); }

float Between(const float (&values)[2], float q) { return values[0] + (values[1] - values[0]) * q; }

}  // namespace

FireHitEffectBaseTask::FireHitEffectBaseTask(Field2PBase* display, Vec2 position, uint32_t colour,
                                             std::span<const FireHitRow> rows, uint32_t passes)
    : EffectTask(display),
      display_(display),
      rows_(rows),
      spriteCount_(std::min<uint32_t>(static_cast<uint32_t>(rows.size()) * passes, kMaxSprites)),
      scale_(display->GetOffset()),
      position_(position) {
    StartSprites(colour);
}

void FireHitEffectBaseTask::Restart(Vec2 position, uint32_t colour) {
    Unpark();
    scale_ = display_->GetOffset();
    position_ = position;
    elapsed_ = 0.0f;
    StartSprites(colour);
}

void FireHitEffectBaseTask::Park() {
    for (Sprite* sprite : sprites_) {
        if (sprite != nullptr) sprite->SetVisible(false);
    }
}

void FireHitEffectBaseTask::StartSprites(uint32_t colour) {
    ResTex* texture = EffectTexture(GetTexture());
    for (uint32_t i = 0; i < spriteCount_; ++i) {
        const FireHitRow& row = GetRow(i);
        const float* rect = GetEffectRect(row.rect).values;
        const Vec2 at{position_.x + row.startOffset.x, position_.y + row.startOffset.y};
        Sprite*& sprite = sprites_[i];
        if (sprite == nullptr) {
            sprite = MakeEffectSprite(this, texture, kPriority, rect, at, kBlendAdditive);
        } else {
            RemakeEffectSprite(sprite, texture, kPriority, rect, at, kBlendAdditive);
        }
        if (sprite == nullptr) continue;
        sprite->SetRotation(AngleOf(row.rotation[0]));
        ScaleSprite(sprite, 0.0f, 0.0f);
        sprite->SetColor555(row.colour != 0 ? row.colour : ChainColour(colour));
        sprite->SetAlpha(0);
    }
}

bool FireHitEffectBaseTask::Step(float s) {
    elapsed_ += s;
    bool finished = true;
    for (uint32_t i = 0; i < spriteCount_; ++i) {
        Sprite* sprite = sprites_[i];
        if (sprite == nullptr || sprite->IsHidden()) continue;
        const FireHitRow& row = GetRow(i);
        const float local = elapsed_ - row.delay;
        if (local >= row.duration) {
            sprite->SetVisible(false);
            continue;
        }
        finished = false;
        if (local < 0.0f) continue;
        const float p = local / row.duration;
        PlaceSprite(sprite, {position_.x + row.startOffset.x + (row.endOffset.x - row.startOffset.x) * p,
                             position_.y + row.startOffset.y + (row.endOffset.y - row.startOffset.y) * p});
        sprite->SetRotation(AngleOf(Between(row.rotation, p)));
        const float scale = Between(row.scale, p);
        ScaleSprite(sprite, scale * scale_.x, scale * scale_.y);
        if (local >= row.fadeStart) {
            const float f = (local - row.fadeStart) / (row.duration - row.fadeStart);
            const float alpha = static_cast<float>(row.alpha[0]) * (1.0f - f) + static_cast<float>(row.alpha[1]) * f;
            sprite->SetAlpha(static_cast<uint8_t>(std::clamp(alpha, 0.0f, 255.0f)));
        }
    }
    return finished;
}

FireHitEffectGumoTask1::FireHitEffectGumoTask1(Field2PBase* display, Vec2 position, uint32_t colour)
    : FireHitEffectBaseTask(display, position, colour, Rows()) {}

std::span<const FireHitRow> FireHitEffectGumoTask1::Rows() { return kBlobRows; }

FireHitEffectKlotTask1::FireHitEffectKlotTask1(Field2PBase* display, Vec2 position)
    : FireHitEffectBaseTask(display, position, kColour, Rows()) {}

std::span<const FireHitRow> FireHitEffectKlotTask1::Rows() { return kBlockRows; }

}  // namespace Gumo::P2P
