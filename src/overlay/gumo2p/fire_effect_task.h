#pragma once
#include <array>
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/gumo2p/effect_task.h"
#include "src/system/task_base.h"

class ResTex;
class Sprite;

namespace Gumo::P2P {

class Field2PBase;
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
    Vec2 start;
    Vec2 target;
    uint8_t level = 4;
    uint8_t flightTime = 1;
    float size = 1.0f;
    uint32_t colour = 0;
    uint16_t angle = 0;
    uint8_t priorities[3] = {78, 54, 86};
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
    // The trail kind of the mixed rules' attacks: their head and trail draw from the mixed
    // attack sheet.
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
    // The effect texture a trail kind's head and trail draw from.
    [[nodiscard]] static uint32_t HeadTexture(int32_t kind);
    // The launch velocity and the constant acceleration that lands on target at n frames.
    static void InitVelocity(Vec2* velocity, Vec2* acceleration, Vec2 start, Vec2 target, uint16_t angle, float n);

protected:
    void Park() override;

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

// A chain's attack flying to its target's garbage gauge; the body is a blob of the colour that
// squashes and stretches on its way. Its end lowers the manager's count of the colour; a parked
// one's count goes down when the manager next counts its timers, as a deleted one's did at the
// frame's end.
class FireEffectGumoTask final : public TailEffectTask {
public:
    FireEffectGumoTask(TaskBase* parent, uint8_t playerIndex, uint32_t colour);
    ~FireEffectGumoTask() override;

    // A parked attack flies again in another colour; CreateDraw follows.
    void RelaunchInColour(uint32_t colour);
    void CreateDraw(const TailLaunch& launch) override;
    bool StepPath(float speed) override;
    [[nodiscard]] Sprite* GetBody() const { return body_; }

protected:
    void Park() override;

private:
    static constexpr int32_t kGrowthFrames = 300;

    Sprite* body_ = nullptr;
    int32_t growth_ = 0;
    uint8_t playerIndex_;
    uint32_t colour_;
    bool countedDown_ = false;
};

// The burst where an attack lands: a table of sprites that grow, turn, move and fade.
class FireHitEffectBaseTask final : public EffectTask {
public:
    static constexpr uint32_t kRows = 11;
    static constexpr uint8_t kPriority = 75;

    FireHitEffectBaseTask(Field2PBase* display, Vec2 position, uint32_t colour);
    // A parked burst starts over at another point and colour, its sprites drawing where a new
    // burst's would.
    void Restart(Vec2 position, uint32_t colour);
    // One frame; true once every sprite has finished.
    bool Step(float speed) override;
    [[nodiscard]] Sprite* GetSprite(uint32_t row) const { return row < kRows ? sprites_[row] : nullptr; }
    [[nodiscard]] Field2PBase* GetDisplay() const { return display_; }

protected:
    void Park() override;

private:
    void StartSprites(uint32_t colour);

    Field2PBase* display_;
    std::array<Sprite*, kRows> sprites_{};
    Vec2 scale_{1.0f, 1.0f};
    Vec2 position_;
    float elapsed_ = 0.0f;
};

}  // namespace Gumo::P2P
