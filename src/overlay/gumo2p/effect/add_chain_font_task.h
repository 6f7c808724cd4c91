#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/overlay/gumo2p/effect/chain_font_task.h"

namespace Gumo::P2P {

// The screen point where a field's added chains gather: beside the display's screen point,
// above it for a field on the left of a pair and below it for a mirrored one.
[[nodiscard]] Vec2 AddedChainPoint(const Field2PBase& field);

// The added-chain count: it pops up over the field as a chain count does, then flies to the
// field display's count point, arriving at rest after 16 frames, and stays there until its
// player goes. All motion follows the match's speed.
class AddChainFontTask final : public ChainFontTask {
public:
    static constexpr float kFlightFrames = 16.0f;

    AddChainFontTask(TaskBase* parent, Field2PBase* field, ResTex* digits, float x, float y, uint8_t chain);

    void Update() override;
    // One frame at a match speed.
    void StepFlight(float speed);
    [[nodiscard]] Vec2 GetPoint() const { return point_; }
    [[nodiscard]] Vec2 GetTarget() const { return target_; }
    // The point relative to the display where the count comes to rest.
    [[nodiscard]] static Vec2 RestingPoint(const Field2PBase& field);

private:
    void BeginFly();
    void Fly(float speed);
    [[nodiscard]] bool HasArrived() const;
    void Show();

    Field2PBase* field_;
    Vec2 point_;
    Vec2 target_;
    Vec2 velocity_;
    Vec2 acceleration_;
    float timer_ = 0.0f;
    // Popping up as a chain count, then flying to the added-chain point, then resting there.
    enum class Stage : uint8_t { kPopping, kFlying, kResting };
    Stage stage_ = Stage::kPopping;
};

}  // namespace Gumo::P2P
