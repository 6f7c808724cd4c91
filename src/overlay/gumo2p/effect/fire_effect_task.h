#pragma once
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/graphic/draw_list.h"
#include "src/graphic/sprite.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/overlay/gumo2p/effect/effect_task.h"
#include "src/overlay/gumo2p/field/gumo_sprite.h"
#include "src/system/task_base.h"

class ResTex;
class Sprite;

namespace Gumo::P2P {

class TailEffectTask;

// One point of a projectile's trail: point i leaves i frames after the head.
struct TrailPoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float t = 0.0f;
    uint8_t active = 0;
    uint16_t angle = 0;
};

// Walks the strip through a trail: the head's point first, turned as the first active point
// behind it, then every active point; a point that has not moved from the one before keeps the
// direction it had. edge(point, k) gets the point and the index its texture coordinate follows
// (inactive points are skipped but still advance it). False when no point is active.
template <typename Edge>
bool WalkTrail(const TailEffectTask& owner, Edge&& edge);

// The glowing strip behind a projectile, through its active trail points.
class TailEffectDraw final : public DrawList::Obj {
public:
    TailEffectDraw(TailEffectTask* owner, uint32_t colour, float size, ResTex* texture);
    // The trail of another flight, shown.
    void Restart(uint32_t colour, float size, ResTex* texture);
    void Draw(void* context) override;

private:
    TailEffectTask* owner_;
    uint32_t colour_;
    float size_;
    ResTex* texture_;
};

// What a projectile's path is made with.
struct TailLaunch {
    static constexpr uint8_t kPriorities[3] = {78, 54, 86};

    Vec2 start;
    Vec2 target;
    uint8_t level = 4;
    uint8_t flightTime = 1;
    float size = 1.0f;
    uint32_t colour = 0;
    uint16_t angle = 0;
    uint8_t priorities[3] = {kPriorities[0], kPriorities[1], kPriorities[2]};
    // The attacker's party item of kind 0 acts: the body takes its other cell.
    bool bodyFlag = false;
    bool drawTrail = true;

    // An attack's flight from a start to a target: its trail has four points more than its
    // power, ten at most, and its launch angle follows from its colour.
    [[nodiscard]] static TailLaunch ForAttack(Vec2 start, Vec2 target, uint32_t power, uint32_t flight, float size,
                                              uint32_t colour);
    // The same flight with a trail of a given length.
    [[nodiscard]] static TailLaunch WithTrail(Vec2 start, Vec2 target, uint32_t level, uint32_t flight, float size,
                                              uint32_t colour);
};

// A projectile on a curved path: the head leaves at a launch angle, accelerates so that it
// lands on the target exactly at the flight time, rising towards the viewer and back on the
// way; level trail points follow one frame apart each. One its manager keeps for reuse parks
// hidden once landed instead of ending, until it is launched again.
class TailEffectTask : public EffectTask {
public:
    static constexpr uint32_t kMaxPoints = 11;
    static constexpr uint8_t kMaxLevel = 10;
    static constexpr float kLaunchSpeed = 10.0f;
    // The attacker field's rule kinds a trail is made for; the mixed one's head and trail draw
    // from the mixed attack sheet.
    static constexpr int32_t kBlobTrail = 0;
    static constexpr int32_t kBlockTrail = 1;
    static constexpr int32_t kMixedTrail = 2;

    TailEffectTask(TaskBase* parent, int32_t kind);

    bool Step(float speed) override { return StepPath(speed); }
    // Sets the path up and makes the head (and the trail when asked); a relaunched task makes
    // its drawings anew in place, drawing where new ones would.
    virtual void CreateDraw(const TailLaunch& launch);
    // A parked task flies again; CreateDraw follows as for a new one.
    void Relaunch();
    // One frame of the path; true once every point has landed.
    virtual bool StepPath(float speed);

    [[nodiscard]] const TrailPoint& GetPoint(uint32_t i) const { return points_[i < kMaxPoints ? i : 0]; }
    [[nodiscard]] uint32_t GetPointCount() const { return pointCount_; }
    [[nodiscard]] uint32_t GetActiveCount() const { return activeCount_; }
    [[nodiscard]] uint8_t GetFlightTime() const { return flightTime_; }
    [[nodiscard]] const Vec2& GetVelocity() const { return velocity_; }
    [[nodiscard]] const Vec2& GetAcceleration() const { return acceleration_; }
    [[nodiscard]] Sprite* GetHead() const { return head_; }
    [[nodiscard]] int32_t GetKind() const { return kind_; }
    [[nodiscard]] float GetSize() const { return size_; }
    // The effect texture a trail kind's head and trail draw from.
    [[nodiscard]] static uint32_t HeadTexture(int32_t kind);
    // The launch velocity and the constant acceleration that lands on target at n frames.
    static void InitVelocity(Vec2* velocity, Vec2* acceleration, Vec2 start, Vec2 target, uint16_t angle, float n);

protected:
    void Park() override;
    // The path of a launch: start, target, flight, points back at the start one frame apart.
    void SetUpPath(const TailLaunch& launch);
    // The depth arc between three priorities: the landed depth, and the velocity and
    // acceleration that rise to the top at half the flight and back; answers the velocity.
    float InitDepth(uint8_t priority0, uint8_t priority1, uint8_t priority2);
    // The head sprite, made or (relaunched) remade as a new one would be.
    void MakeHead(ResTex* texture, uint8_t priority, const float rect[6], uint32_t blend);
    // Moves every point one frame; a point in flight goes where inFlight(point) puts it, with
    // its depth on the arc. Then the head follows point 0 (hidden once it has passed its
    // flight). True once every point has landed.
    template <typename InFlight>
    bool StepPoints(float speed, InFlight&& inFlight);
    [[nodiscard]] Vec2 CurveAt(float t) const;

    std::array<TrailPoint, kMaxPoints> points_{};
    Vec2 start_;
    Vec2 target_;
    Vec2 velocity_;
    Vec2 acceleration_;
    float landedDepth_ = 0.0f;
    float depthVelocity_ = 0.0f;
    float depthAcceleration_ = 0.0f;
    uint8_t pointCount_ = 0;
    uint8_t flightTime_ = 0;
    uint8_t activeCount_ = 0;
    Sprite* head_ = nullptr;
    TailEffectDraw* trail_ = nullptr;
    float size_ = 1.0f;
    int32_t kind_;
};

// An attack of a player in flight: its end lowers the manager's count of its colour (a parked
// one's when the manager next counts its timers, as a deleted one's did at the frame's end).
// The plain attack draws the head and the trail only; the bodied kinds below add a body.
class FireEffectTask : public TailEffectTask {
public:
    FireEffectTask(TaskBase* parent, int32_t kind, uint8_t playerIndex, uint32_t colour);
    ~FireEffectTask() override;

    // A parked attack flies again in another colour; CreateDraw follows.
    void RelaunchInColour(uint32_t colour);
    // An attack made ahead of its first flight: its drawings made as a first launch makes them
    // (so that a launch remakes them in place), hidden and parked.
    void ParkUnusedFlight();
    [[nodiscard]] uint8_t GetPlayerIndex() const { return playerIndex_; }
    [[nodiscard]] uint32_t GetColour() const { return colour_; }

protected:
    // The colour a sender's big-bang attacks take.
    [[nodiscard]] static uint32_t BigBangColour(uint8_t playerIndex);
    // Launches a big-bang flight at once: no trail, level 4, pointing along the line between
    // start and target (towards the target, or back from it). The target is read every frame,
    // so that the flight follows a moving one; it must stay valid for the whole flight.
    void LaunchBigBang(Vec2 start, const Vec2* target, uint8_t flight, float startSize, float endSize,
                       bool pointBack);
    // One frame of a big-bang flight: straight to the target at the share of the flight past,
    // growing from the start size to the end size (not below zero when asked), opaque for the
    // first half and fading after; the head takes size and alpha. True once every point has
    // landed.
    bool StepBigBang(float speed, bool clampSize, float* size, uint8_t* alpha);
    void Park() override;

private:
    struct BigBang {
        const Vec2* target = nullptr;
        float startSize = 0.0f;
        float endSize = 0.0f;
        float elapsed = 0.0f;
    };

    uint8_t playerIndex_;
    uint32_t colour_;
    bool countedDown_ = false;
    BigBang bigBang_;
};

// An attack with a blob for a body that squashes and stretches on its way.
class TailEffectGumoTask : public FireEffectTask {
public:
    static constexpr int32_t kGrowthFrames = 300;

    using FireEffectTask::FireEffectTask;
    void CreateDraw(const TailLaunch& launch) override;
    bool StepPath(float speed) override;
    [[nodiscard]] Sprite* GetBody() const { return body_; }

protected:
    // The skin cell the body shows.
    [[nodiscard]] virtual CellRect BodyCell(bool bodyFlag) const = 0;
    // The scale the body squashes and stretches around.
    [[nodiscard]] virtual float BodyScale() const { return size_; }
    void Park() override;
    // The body on point 0 at a scale and alpha, unturned (a big-bang flight).
    void PlaceBodyStraight(float scale, uint8_t alpha);

    Sprite* body_ = nullptr;
    int32_t growth_ = 0;
};

// An attack with a four-block cell for a body that spins and grows to its size.
class TailEffectKlotTask : public FireEffectTask {
public:
    static constexpr int32_t kGrowthFrames = 15;
    static constexpr uint16_t kSpin = 2730;

    using FireEffectTask::FireEffectTask;
    void CreateDraw(const TailLaunch& launch) override;
    bool StepPath(float speed) override;
    [[nodiscard]] Sprite* GetBody() const { return body_; }

protected:
    void Park() override;
    // Turns the body by a step and, while point 0 flies, puts it there at a scale and alpha.
    void TurnAndPlaceBody(uint16_t spin, float scale, uint8_t alpha);

    Sprite* body_ = nullptr;
    int32_t growth_ = 0;
    uint16_t spin_ = 0;
};

// A chain's attack flying to its target's garbage gauge; the body is a blob of the colour.
class FireEffectGumoTask : public TailEffectGumoTask {
public:
    FireEffectGumoTask(TaskBase* parent, uint8_t playerIndex, uint32_t colour, int32_t kind = kBlobTrail);

protected:
    [[nodiscard]] CellRect BodyCell(bool bodyFlag) const override;
};

// A line clear's attack; the body is a cell of the match's four-block skin.
class FireEffectKlotTask : public TailEffectKlotTask {
public:
    FireEffectKlotTask(TaskBase* parent, uint8_t playerIndex, uint32_t colour, int32_t kind = kBlockTrail);
};

// A blob attack flying straight to a target that may move, growing and fading on its way.
class FireEffectBigBangGumoTask final : public FireEffectGumoTask {
public:
    // Launches at once; the target must stay valid for the whole flight.
    FireEffectBigBangGumoTask(TaskBase* parent, uint8_t playerIndex, Vec2 start, const Vec2* target, uint8_t flight,
                              float startSize, float endSize);
    bool StepPath(float speed) override;
};

// The four-block kind of the big-bang attack; its body spins on the way.
class FireEffectBigBangKlotTask final : public FireEffectKlotTask {
public:
    static constexpr uint16_t kSpin = 0x555;

    FireEffectBigBangKlotTask(TaskBase* parent, uint8_t playerIndex, Vec2 start, const Vec2* target, uint8_t flight,
                              float startSize, float endSize);
    bool StepPath(float speed) override;
};

template <typename InFlight>
bool TailEffectTask::StepPoints(float s, InFlight&& inFlight) {
    const TrailPoint before = points_[0];
    const auto n = static_cast<float>(flightTime_);
    uint32_t active = 0;
    uint32_t landed = 0;
    for (uint32_t i = 0; i < pointCount_; ++i) {
        TrailPoint& p = points_[i];
        p.t += s;
        if (p.t <= 0.0f) continue;
        if (p.t < n) {
            p.active = 1;
            inFlight(p);
            p.z = depthVelocity_ * p.t + depthAcceleration_ * p.t * p.t * 0.5f;
        } else {
            ++landed;
            p.active = p.t == n ? 1 : 0;
            p.x = target_.x;
            p.y = target_.y;
            p.z = landedDepth_;
        }
        active += p.active;
    }
    activeCount_ = static_cast<uint8_t>(active);
    if (landed == pointCount_) return true;
    TrailPoint& head = points_[0];
    if (n < head.t) {
        if (head_ != nullptr) head_->SetVisible(false);
        return false;
    }
    head.angle = DirectionAngle(before.x - head.x, before.y - head.y);
    if (head_ != nullptr) {
        PlaceSprite(head_, {head.x, head.y});
        head_->SetDepth(head.z);
        head_->SetRotation(head.angle);
    }
    if (activeCount_ > 0) --activeCount_;
    return false;
}

template <typename Edge>
bool WalkTrail(const TailEffectTask& owner, Edge&& edge) {
    TrailPoint previous = owner.GetPoint(0);
    bool begun = false;
    for (uint32_t k = 1; k < owner.GetPointCount(); ++k) {
        TrailPoint point = owner.GetPoint(k);
        if (point.active == 0) continue;
        if (std::fabs(previous.x - point.x) > FLT_EPSILON || std::fabs(previous.y - point.y) > FLT_EPSILON) {
            point.angle = DirectionAngle(previous.x - point.x, previous.y - point.y);
        }
        if (!begun) {
            TrailPoint first = owner.GetPoint(0);
            first.angle = point.angle;
            edge(first, k - 1);
            begun = true;
        }
        edge(point, k);
        previous = point;
    }
    return begun;
}

}  // namespace Gumo::P2P
