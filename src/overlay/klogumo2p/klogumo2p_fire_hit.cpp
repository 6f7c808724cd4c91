#include "src/overlay/klogumo2p/klogumo2p_fire_hit.h"

#include "src/overlay/gumo2p/effect/effect_2p_base.h"

namespace KloGumo::P2P {
namespace {

using Gumo::P2P::FireHitRow;

constexpr uint32_t kHitSheet = Gumo::P2P::Effect2PBase::kMixedFireTexture;
// Every row carries its own tint, so the burst's chain colour is never used.
constexpr uint32_t kNoColour = 0;

// Nine shards fly out after ten frames around four glows that open at once.
constexpr FireHitRow kMixHitKeyframes[FireHitEffectMixTask1::kKeyframes] = {
    {35, 10, kHitSheet, 14, {0, 0}, {63, 106}, {0, 720}, {1.25f, 0.5f}, {255, 0}, 10, 0x3D4F},
    {35, 10, kHitSheet, 15, {0, 0}, {69, -7}, {0, 720}, {1.25f, 0.5f}, {255, 0}, 10, 0x3DE9},
    {35, 10, kHitSheet, 15, {0, 0}, {117, -38}, {0, 720}, {1.25f, 0.5f}, {255, 0}, 10, 0x09E9},
    {35, 10, kHitSheet, 14, {0, 0}, {53, -115}, {0, 720}, {1.25f, 0.5f}, {255, 0}, 10, 0x3DE9},
    {35, 10, kHitSheet, 15, {0, 0}, {-38, -115}, {0, 720}, {1.25f, 0.5f}, {255, 0}, 10, 0x3CCF},
    {35, 10, kHitSheet, 15, {0, 0}, {1, -62}, {0, 720}, {1.25f, 0.5f}, {255, 0}, 10, 0x3CCF},
    {35, 10, kHitSheet, 14, {0, 0}, {-94, -24}, {0, 720}, {1.25f, 0.5f}, {255, 0}, 10, 0x19AF},
    {35, 10, kHitSheet, 15, {0, 0}, {0, 46}, {0, 720}, {1.25f, 0.5f}, {255, 0}, 10, 0x3DE9},
    {35, 10, kHitSheet, 15, {0, 0}, {-27, 111}, {0, 720}, {1.25f, 0.5f}, {255, 0}, 10, 0x3DE9},
    {30, 0, kHitSheet, 12, {0, 0}, {0, 0}, {0, 180}, {0.1f, 2.5f}, {100, 0}, 10, 0x2CAF},
    {30, 0, kHitSheet, 10, {0, 0}, {0, 0}, {0, 720}, {0.0f, 1.5f}, {255, 0}, 10, 0x2DEF},
    {30, 0, kHitSheet, 13, {0, 0}, {0, 0}, {0, -60}, {0.0f, 1.5f}, {200, 0}, 13, 0x19E3},
    {30, 0, kHitSheet, 13, {0, 0}, {0, 0}, {0, 60}, {0.0f, 1.5f}, {200, 0}, 13, 0x3D0C},
};

}  // namespace

FireHitEffectBaseTask::FireHitEffectBaseTask(Gumo::P2P::Field2PBase* display, Vec2 anchor,
                                             std::span<const FireHitRow> rows)
    : Gumo::P2P::FireHitEffectBaseTask(display, anchor, kNoColour, rows, kPasses) {}

void FireHitEffectBaseTask::Restart(Vec2 anchor) { Gumo::P2P::FireHitEffectBaseTask::Restart(anchor, kNoColour); }

FireHitEffectMixTask1::FireHitEffectMixTask1(Gumo::P2P::Field2PBase* display, Vec2 anchor)
    : FireHitEffectBaseTask(display, anchor, Keyframes()) {}

std::span<const FireHitRow> FireHitEffectMixTask1::Keyframes() { return kMixHitKeyframes; }

}  // namespace KloGumo::P2P
