#include "src/overlay/gumo2p/effect/effect_common.h"

#include <cmath>

#include "src/game/match/manager/gumo_manager.h"
#include "src/graphic/sprite.h"
#include "src/graphic/tarvenol/render_bridge.h"
#include "src/overlay/gumo2p/effect/effect_2p_base.h"
#include "src/overlay/gumo2p/field/gumo_sprite.h"

namespace Gumo::P2P {
namespace {

constexpr EffectRect kEffectRects[kEffectRectCount] = {
    {{0, 0, 256, 256, 128, 128}},       {{256, 0, 256, 256, 128, 128}},     {{0, 256, 256, 256, 128, 128}},
    {{256, 256, 128, 128, 64, 64}},     {{384, 256, 128, 128, 64, 64}},     {{256, 384, 128, 128, 64, 64}},
    {{384, 384, 128, 128, 64, 64}},     {{0, 0, 256, 256, 128, 128}},       {{256, 0, 128, 128, 64, 64}},
    {{256, 128, 128, 128, 64, 64}},     {{0, 0, 256, 256, 128, 128}},       {{256, 0, 256, 256, 128, 128}},
    {{0, 320, 192, 192, 96, 96}},       {{256, 256, 256, 256, 128, 128}},   {{0, 256, 64, 64, 32, 32}},
    {{64, 256, 64, 64, 32, 32}},        {{4, 4, 184, 184, 92, 92}},         {{260, 4, 184, 184, 92, 92}},
    {{516, 4, 184, 184, 92, 92}},       {{772, 4, 184, 184, 92, 92}},       {{4, 196, 184, 184, 92, 92}},
    {{260, 196, 184, 184, 92, 92}},     {{516, 196, 184, 184, 92, 92}},     {{804, 196, 88, 88, 44, 44}},
    {{804, 292, 88, 88, 44, 44}},       {{192, 0, 64, 192, 32, 0}},         {{448, 0, 64, 192, 32, 0}},
    {{704, 0, 64, 192, 32, 0}},         {{960, 0, 64, 192, 32, 0}},         {{192, 192, 64, 192, 32, 0}},
    {{448, 192, 64, 192, 32, 0}},       {{704, 192, 64, 192, 32, 0}},       {{896, 192, 64, 192, 32, 0}},
    {{960, 192, 64, 192, 32, 0}},       {{0, 384, 256, 256, 128, 128}},     {{512, 392, 256, 256, 128, 128}},
    {{256, 384, 256, 256, 128, 128}},   {{768, 384, 256, 256, 128, 128}},   {{256, 768, 256, 256, 128, 128}},
    {{516, 868, 152, 152, 76, 76}},     {{0, 768, 256, 256, 128, 128}},     {{512, 768, 96, 96, 48, 48}},
    {{612, 772, 88, 88, 44, 44}},       {{708, 772, 88, 88, 44, 44}},       {{0, 640, 128, 128, 64, 64}},
    {{128, 640, 128, 128, 64, 64}},     {{256, 640, 128, 128, 64, 64}},     {{384, 640, 128, 128, 64, 64}},
    {{512, 640, 128, 128, 64, 64}},     {{640, 640, 128, 128, 64, 64}},     {{768, 640, 128, 128, 64, 64}},
    {{896, 640, 128, 128, 64, 64}},     {{4, 4, 320, 256, 160, 128}},       {{4, 272, 320, 176, 160, 88}},
    {{340, 4, 320, 256, 160, 128}},     {{340, 272, 320, 176, 160, 88}},    {{676, 4, 32, 32, 16, 16}},
    {{676, 52, 32, 32, 16, 16}},        {{676, 100, 32, 32, 16, 16}},       {{676, 148, 32, 32, 16, 16}},
    {{676, 196, 32, 32, 16, 16}},       {{676, 244, 32, 32, 16, 16}},       {{4, 4, 320, 224, 160, 112}},
    {{340, 4, 44, 44, 22, 22}},         {{0, 0, 76, 76, 38, 38}},           {{96, 0, 144, 144, 72, 72}},
};

constexpr uint16_t kChainColours[kChainColourCount] = {0x7FF0, 0x35BF, 0x37ED, 0x7F4D, 0x37FF, 0x7DBF, 0x639F, 0x63F8};
constexpr float kTurn = 65536.0f;
constexpr float kPi = 3.14159265358979f;

}  // namespace

const EffectRect& GetEffectRect(uint32_t row) { return kEffectRects[row < kEffectRectCount ? row : kEffectRectCount - 1]; }

uint16_t ChainColour(uint32_t index) { return index < kChainColourCount ? kChainColours[index] : kWhite555; }

uint32_t MatchTicks() {
    const Manager* manager = Manager::GetCurrent();
    return manager != nullptr ? manager->GetTickCount() : 0;
}

uint32_t EffectRandom(uint16_t n) {
    Effect2PBase* effect = Effect2PBase::GetInstance();
    return effect != nullptr ? effect->NextRandom(n) : 0;
}

ResTex* EffectTexture(uint32_t index) {
    const Effect2PBase* effect = Effect2PBase::GetInstance();
    return effect != nullptr ? effect->GetEffectTexture(index) : nullptr;
}

uint16_t DirectionAngle(float dx, float dy) {
    const float turns = std::atan2(dy, dx) / (2.0f * kPi);
    const auto units = static_cast<int32_t>(std::lround(turns * kTurn));
    return static_cast<uint16_t>(units);
}

float Sin16(uint16_t angle) { return TableSineCosine(angle).sin; }
float Cos16(uint16_t angle) { return TableSineCosine(angle).cos; }

Sprite* MakeEffectSprite(TaskBase* owner, ResTex* texture, uint8_t priority, const float rect[6], Vec2 position,
                         uint32_t blend) {
    auto* sprite = new Sprite(owner, texture);
    if (sprite == nullptr) return nullptr;
    sprite->SetPriority(priority);
    sprite->SetRectAndOrigin(rect);
    sprite->SetBlendMode(blend);
    PlaceSprite(sprite, position);
    return sprite;
}

void RemakeEffectSprite(Sprite* sprite, ResTex* texture, uint8_t priority, const float rect[6], Vec2 position,
                        uint32_t blend) {
    if (sprite == nullptr) return;
    constexpr float kNoOffset[2] = {0.0f, 0.0f};
    constexpr uint8_t kOpaque = 255;
    sprite->SetTexture(texture);
    sprite->SetRectAndOrigin(rect);
    sprite->SetBlendMode(blend);
    sprite->SetOffset(kNoOffset);
    ScaleSprite(sprite, 1.0f, 1.0f);
    sprite->SetRotation(0);
    sprite->SetFlipX(false);
    sprite->SetFlipY(false);
    sprite->SetColor555(kWhite555);
    sprite->SetAlpha(kOpaque);
    sprite->SetDepth(0.0f);
    sprite->SetConstantColorIndex(0);
    sprite->SetVisible(true);
    PlaceSprite(sprite, position);
    sprite->SetPriority(priority);
    PlaceAsNewest(sprite);
}

void PlaceAsNewest(DrawList::Obj* object) {
    Tarvenol::RenderBridge* bridge = Tarvenol::GetRenderBridge();
    if (object == nullptr || bridge == nullptr || object->GetRenderable() == nullptr) return;
    bridge->SetRenderableOrder(object->GetRenderable(), object->GetPriority());
}

void PlaceSprite(Sprite* sprite, Vec2 position) {
    if (sprite == nullptr) return;
    const float p[2] = {position.x, position.y};
    sprite->SetPosition(p);
}

void ScaleSprite(Sprite* sprite, float x, float y) {
    if (sprite == nullptr) return;
    const float s[2] = {x, y};
    sprite->SetScale(s);
}

}  // namespace Gumo::P2P
