#pragma once
#include <array>
#include <cstdint>

#include "src/graphic/draw_list.h"
#include "src/system/task_base.h"

class ResTex;
class Sprite;

namespace Gumo::P2P {

class SubBattleMatch;
class SubCutIn2P_New;

// The pictures the sub-battle's plates and effects are cut from; any may be empty (drawn as
// nothing) where the image is not loaded.
struct SubBattleTextures {
    ResTex* effect = nullptr;  // hit flashes, sparks, sweat drops
    ResTex* mark = nullptr;    // the mark over a cut-in that is ahead
    ResTex* plate = nullptr;   // the players' plates
};

// A point of the 1,920 x 1,080 screen (y down).
using SubBattlePoint = std::array<float, 2>;

// The flash between the cut-ins where a strike lands: two halves that grow in, blink and go.
class HitEffTask2 final : public TaskBase {
public:
    HitEffTask2(SubCutIn2P_New* cutIn, ResTex* texture, SubBattlePoint centre);
    void Update() override;
    [[nodiscard]] float GetScale() const { return scale_; }

private:
    SubCutIn2P_New* cutIn_;
    std::array<Sprite*, 2> halves_{};
    float scale_ = 0.0f;
    float timer_ = 0.0f;
};

// One spark thrown out from a strike: it flies out, slowing and turning, blinks and goes.
class HitEffTask1 final : public TaskBase {
public:
    HitEffTask1(SubCutIn2P_New* cutIn, ResTex* texture, SubBattlePoint centre, uint16_t angle, float startSpeed);
    void Update() override;
    [[nodiscard]] SubBattlePoint GetPosition() const { return position_; }

private:
    SubCutIn2P_New* cutIn_;
    Sprite* sprite_ = nullptr;
    SubBattlePoint position_;
    uint16_t angle_;
    uint16_t spin_ = 0;
    float startSpeed_;
    float age_ = 0.0f;
    float blink_ = 0.0f;
};

// The glow disc behind a strike: a fan from the centre through an inner ring, which carries
// the glow's strength, to an outer ring where it has faded to nothing.
class SubBgBlurDraw final : public DrawList::Obj {
public:
    static constexpr uint32_t kInnerPoints = 12;
    static constexpr uint32_t kOuterPoints = 24;
    static constexpr float kInnerRatio = 0.2f;

    SubBgBlurDraw(TaskBase* owner, SubBattlePoint centre, float radius, bool strong);
    void Draw(void* context) override;
    void SetStrength(float strength) { strength_ = strength; }
    // The weight of the inner ring's points (the strength) and the outer ring's (0).
    [[nodiscard]] float GetInnerWeight() const { return strength_; }
    // A point of the disc's rings (inner: at a fifth of the radius, 12 points; outer: 24).
    [[nodiscard]] SubBattlePoint RingPoint(bool inner, uint32_t index) const;

private:
    SubBattlePoint centre_;
    float radius_;
    float strength_ = 0.0f;
};

// The disc's life: its strength rises to full, holds, then fades out.
class SubBgBlurTask final : public TaskBase {
public:
    struct Shape {
        float radius;
        float holdFrames;
        float fadeFrames;
    };
    // The disc of a strike: a normal one grows with the chain that struck.
    [[nodiscard]] static Shape ShapeOf(bool strong, int32_t chain);

    SubBgBlurTask(SubCutIn2P_New* cutIn, SubBattlePoint centre, bool strong, int32_t chain);
    void Update() override;
    [[nodiscard]] float GetStrength() const { return strength_; }
    [[nodiscard]] const SubBgBlurDraw* GetDraw() const { return draw_; }

private:
    SubCutIn2P_New* cutIn_;
    Shape shape_;
    SubBgBlurDraw* draw_ = nullptr;
    float strength_ = 0.0f;
    float held_ = 0.0f;
    uint32_t stage_ = 0;
};

// The mark that blinks over a cut-in while its player is ahead.
class GoodMarkTask final : public TaskBase {
public:
    static constexpr float kToggleFrames = 16.0f;

    GoodMarkTask(SubCutIn2P_New* cutIn, ResTex* texture);
    void Update() override;
    [[nodiscard]] bool IsShown() const;

private:
    void Place();

    SubCutIn2P_New* cutIn_;
    Sprite* sprite_ = nullptr;
    SubBattlePoint jitter_{};
    float timer_ = 0.0f;
};

// Throws sweat drops off a cut-in while its player is in trouble.
class SwetEffCreateTask final : public TaskBase {
public:
    SwetEffCreateTask(SubCutIn2P_New* cutIn, ResTex* texture);
    void Update() override;
    [[nodiscard]] uint32_t GetDropsMade() const { return made_; }

private:
    void Emit();

    SubCutIn2P_New* cutIn_;
    ResTex* texture_;
    float wait_ = 0.0f;
    uint32_t next_ = 0;
    uint32_t made_ = 0;
};

// One sweat drop: thrown up and out, it swells while rising, shrinks as it falls and fades.
class SwetEffTask final : public TaskBase {
public:
    SwetEffTask(SubCutIn2P_New* cutIn, ResTex* texture, SubBattlePoint start, SubBattlePoint speed);
    void Update() override;
    [[nodiscard]] SubBattlePoint GetPosition() const { return position_; }
    [[nodiscard]] float GetScale() const { return scale_; }
    [[nodiscard]] int32_t GetAlpha() const { return alpha_; }

private:
    SubCutIn2P_New* cutIn_;
    Sprite* sprite_ = nullptr;
    SubBattlePoint position_;
    SubBattlePoint speed_;
    float scale_ = 0.5f;
    int32_t alpha_ = 255;
    float age_ = 0.0f;
};

// A player's plate under the cut-in: it slides in with it, falls away when the cut-in drops
// out and flies off when it is knocked out.
class SubBattlePlate final : public TaskBase {
public:
    enum State : uint32_t { kEntering = 0, kResting = 1, kFalling = 2, kFlying = 3 };
    // Where the plate hangs under the cut-in's place.
    static constexpr float kBelowCutIn = 92.0f;

    // `place`: the cut-in's place when it rests; `right`: the right player's plate.
    SubBattlePlate(TaskBase* display, const SubBattleMatch* match, const SubBattleTextures& textures, SubBattlePoint place,
                   bool right);
    void Update() override;
    void Enter(uint32_t state, float vx, float vy);
    [[nodiscard]] uint32_t GetState() const { return state_; }
    [[nodiscard]] SubBattlePoint GetOffset() const { return offset_; }

private:
    void Place();

    const SubBattleMatch* match_;
    Sprite* sprite_ = nullptr;
    SubBattlePoint place_;
    SubBattlePoint offset_;
    SubBattlePoint speed_{};
    float entryOffset_;
    float timer_ = 0.0f;
    uint32_t state_ = kEntering;
};

}  // namespace Gumo::P2P
