#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/overlay/gumo2p/field/match_speed.h"

class ResTex;
class Sprite;
class TaskBase;
namespace DrawList {
class Obj;
}

namespace Gumo::P2P {

class Field2PBase;

// One cell of the effect textures: {u, v, width, height, origin x, origin y}.
struct EffectRect {
    float values[6];
};

inline constexpr uint32_t kEffectRectCount = 66;
inline constexpr uint32_t kEffectRectErase = 38;
inline constexpr uint32_t kEffectRectSmoke = 44;
inline constexpr uint32_t kEffectRectSmokeStart = 42;
inline constexpr uint32_t kEffectRectConfetti = 56;
inline constexpr uint32_t kEffectRectProjectileHead = 0;
inline constexpr uint32_t kChainColourCount = 8;
inline constexpr uint32_t kBlendNormal = 1;
inline constexpr uint32_t kBlendAdditive = 2;

// A row of the effect rectangle table; rows past its end answer the last one.
[[nodiscard]] const EffectRect& GetEffectRect(uint32_t row);
// The 15-bit tint of a chain colour index; indices past the table answer white.
[[nodiscard]] uint16_t ChainColour(uint32_t index);
// The match manager's tick count (0 outside a match).
[[nodiscard]] uint32_t MatchTicks();
// A number below n from the effects' own quick generator (the current effect manager's), so
// that effects never step the word the rules draw from; 0 without a manager.
[[nodiscard]] uint32_t EffectRandom(uint16_t n);
// One of the current effect manager's textures (null without one).
[[nodiscard]] ResTex* EffectTexture(uint32_t index);
// A 16-bit angle of the direction (dx, dy) in screen coordinates (y down).
[[nodiscard]] uint16_t DirectionAngle(float dx, float dy);
[[nodiscard]] float Sin16(uint16_t angle);
[[nodiscard]] float Cos16(uint16_t angle);

// A sprite of an effect task: the texture's cell at a point, on a priority and blend mode.
Sprite* MakeEffectSprite(TaskBase* owner, ResTex* texture, uint8_t priority, const float rect[6], Vec2 position,
                         uint32_t blend);
// The sprite of a reused effect task made as MakeEffectSprite makes a new one: every look a new
// sprite has, shown, and drawn where a new sprite would draw.
void RemakeEffectSprite(Sprite* sprite, ResTex* texture, uint8_t priority, const float rect[6], Vec2 position,
                        uint32_t blend);
// Moves a draw object's renderable to the place among its priority a new object takes, so that
// a reused object draws in the order a new one would.
void PlaceAsNewest(DrawList::Obj* object);
void PlaceSprite(Sprite* sprite, Vec2 position);
void ScaleSprite(Sprite* sprite, float x, float y);

}  // namespace Gumo::P2P
