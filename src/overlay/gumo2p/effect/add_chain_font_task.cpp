#include "src/overlay/gumo2p/effect/add_chain_font_task.h"

#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"

namespace Gumo::P2P {
namespace {

constexpr uint32_t kAddChainVariant = 0;
constexpr uint8_t kFullAlpha = 255;

// Velocity and deceleration that cover the distance in the flight's frames and arrive at rest.
void AimAxis(float from, float to, float* velocity, float* acceleration) {
    if (from == to) {
        *velocity = 0.0f;
        *acceleration = 0.0f;
        return;
    }
    *velocity = 2.0f * (to - from) / AddChainFontTask::kFlightFrames;
    *acceleration = -*velocity / AddChainFontTask::kFlightFrames;
}

// The added-chain point's distance from the display's screen point, along both axes.
constexpr float kPointShift = 12.0f;

}  // namespace

Vec2 AddedChainPoint(const Field2PBase& field) {
    const Vec2& screen = field.GetReferencePoint();
    const float dy = (field.GetDisplaySlot() & 1u) == 0 ? -kPointShift : kPointShift;
    return {screen.x + kPointShift, screen.y + dy};
}

AddChainFontTask::AddChainFontTask(TaskBase* parent, Field2PBase* field, ResTex* digits, float x, float y,
                                   uint8_t chain)
    : ChainFontTask(parent, field, digits, digits, x, y, chain, kAddChainVariant), field_(field), point_{GetX(), y} {}

Vec2 AddChainFontTask::RestingPoint(const Field2PBase& field) {
    const Vec2 point = AddedChainPoint(field);
    return {point.x - field.GetPosition().x, point.y - field.GetPosition().y};
}

void AddChainFontTask::Update() { StepFlight(MatchSpeed()); }

void AddChainFontTask::StepFlight(float s) {
    switch (stage_) {
    case Stage::kPopping:
        Step(s);
        if (GetPhase() != 0) BeginFly();
        return;
    case Stage::kFlying:
        Fly(s);
        return;
    case Stage::kResting:
        return;
    }
}

void AddChainFontTask::BeginFly() {
    stage_ = Stage::kFlying;
    timer_ = kFlightFrames;
    target_ = RestingPoint(*field_);
    AimAxis(point_.x, target_.x, &velocity_.x, &acceleration_.x);
    AimAxis(point_.y, target_.y, &velocity_.y, &acceleration_.y);
    Show();
}

void AddChainFontTask::Fly(float s) {
    point_.x += velocity_.x * s;
    point_.y += velocity_.y * s;
    velocity_.x += acceleration_.x * s;
    velocity_.y += acceleration_.y * s;
    timer_ -= s;
    if (HasArrived() || timer_ <= 0.0f) {
        point_ = target_;
        stage_ = Stage::kResting;
    }
    Show();
}

bool AddChainFontTask::HasArrived() const {
    return (field_->GetDisplaySlot() & 1u) == 0 ? point_.x >= target_.x : point_.x <= target_.x;
}

void AddChainFontTask::Show() {
    if (ChainFontDraw* draw = GetDraw()) draw->Place(point_.x, point_.y, GetScale(), GetScale(), kFullAlpha);
}

}  // namespace Gumo::P2P
