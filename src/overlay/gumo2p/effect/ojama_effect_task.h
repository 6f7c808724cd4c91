#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/gumo2p/effect/effect_task.h"
#include "src/system/task_base.h"

class ResTex;
class Sprite;

namespace Gumo::P2P {

class Field2PBase;

// A smoke puff in the field's own frame (it leans and shakes with the field).
class OjamaFallEffDraw final : public DrawList::Obj {
public:
    static constexpr uint8_t kPriority = 55;

    OjamaFallEffDraw(TaskBase* owner, Field2PBase* display, ResTex* texture, float size);
    void Draw(void* context) override;
    void Set(Vec2 position, float alpha, uint32_t row) {
        position_ = position;
        alpha_ = alpha;
        row_ = row;
    }

private:
    Field2PBase* display_;
    ResTex* texture_;
    Vec2 position_;
    float size_;
    float alpha_ = 1.0f;
    uint32_t row_ = 0;
};

// The smoke that drifts off a garbage blob as it falls in: to the left, or to the right when
// dx is positive.
class OjamaFallEffTask final : public EffectTask {
public:
    OjamaFallEffTask(Field2PBase* display, Vec2 cell, float dx, ResTex* texture);
    bool Step(float speed) override;
    [[nodiscard]] float GetDriftVelocity() const { return driftVelocity_; }
    [[nodiscard]] float GetX() const { return x_; }

private:
    OjamaFallEffDraw* draw_ = nullptr;
    Vec2 start_;
    float x_ = 0.0f;
    float clock_ = 0.0f;
    float alpha_ = 1.0f;
    float driftClock_ = 0.0f;
    float driftVelocity_ = 0.0f;
};

// A dust cloud sliding out along the bottom of the field when garbage lands.
class OjamaStampEffTask final : public EffectTask {
public:
    static constexpr uint8_t kPriority = 73;

    OjamaStampEffTask(Field2PBase* display, int32_t side, float step, ResTex* texture);
    // A cloud from a given point at a given outward speed and size (a piece landing hard).
    OjamaStampEffTask(Field2PBase* display, Vec2 position, float velocity, Vec2 size, ResTex* texture);
    bool Step(float speed) override;
    [[nodiscard]] uint32_t GetSmokeRow() const;
    [[nodiscard]] const Vec2& GetPosition() const { return position_; }
    [[nodiscard]] float GetVelocity() const { return velocity_; }

private:
    uint32_t phase_ = 0;
    float clock_ = 2.0f;
    Sprite* sprite_ = nullptr;
    Vec2 position_;
    float startX_ = 0.0f;
    float velocity_ = 0.0f;
    float animation_ = 0.0f;
    float alpha_ = 255.0f;
};

// The eye of a hard garbage blob that floats up swaying when it breaks.
class HardOjamaEyeTask final : public EffectTask {
public:
    static constexpr uint8_t kPriority = 73;

    HardOjamaEyeTask(Field2PBase* display, Vec2 cell);
    bool Step(float speed) override;

private:
    Sprite* sprite_ = nullptr;
    Vec2 position_;
    float clock_ = 4.0f;
    uint32_t phase_ = 0;
    float velocityY_ = 0.0f;
    float baseX_ = 0.0f;
    float amplitude_ = 0.0f;
    uint16_t sway_ = 0;
    float alpha_ = 255.0f;
};

// One of the fragments a breaking hard garbage blob scatters; its end lowers the manager's
// count of live fragments of the player.
class HardOjamaPartsTask final : public EffectTask {
public:
    static constexpr uint8_t kPriority = 74;

    HardOjamaPartsTask(Field2PBase* display, uint8_t player, Vec2 position, uint32_t index);
    ~HardOjamaPartsTask() override;
    bool Step(float speed) override;

private:
    Sprite* sprite_ = nullptr;
    uint8_t player_;
    Vec2 position_;
    float clock_ = 0.0f;
    Vec2 velocity_;
    float alpha_ = 255.0f;
};

}  // namespace Gumo::P2P
