#pragma once
#include <cstdint>
#include <span>

#include "src/game/gumo/gumo_types.h"
#include "src/overlay/gumo2p/effect/fire_hit_effect_task.h"

namespace Gumo::P2P {
class Field2PBase;
}

namespace KloGumo::P2P {

using Gumo::Vec2;

// A hit burst at a field's anchor whose every row is drawn twice over (the additive glow
// doubles), each row in its own tint.
class FireHitEffectBaseTask : public Gumo::P2P::FireHitEffectBaseTask {
public:
    static constexpr uint32_t kPasses = 2;

    FireHitEffectBaseTask(Gumo::P2P::Field2PBase* display, Vec2 anchor, std::span<const Gumo::P2P::FireHitRow> rows);
    // A parked burst starts over at another anchor, drawing where a new burst would.
    void Restart(Vec2 anchor);
};

// The burst where a mixed attack lands: shards flying out from the anchor around four glows,
// from the mixed attack sheet.
class FireHitEffectMixTask1 final : public FireHitEffectBaseTask {
public:
    static constexpr uint32_t kKeyframes = 13;

    FireHitEffectMixTask1(Gumo::P2P::Field2PBase* display, Vec2 anchor);
    [[nodiscard]] static std::span<const Gumo::P2P::FireHitRow> Keyframes();
};

}  // namespace KloGumo::P2P
