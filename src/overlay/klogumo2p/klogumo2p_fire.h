#pragma once
#include <cstdint>

#include "src/graphic/draw_list.h"
#include "src/overlay/gumo2p/effect/fire_effect_task.h"

namespace KloGumo::P2P {

using Gumo::Vec2;

// A mixed attack's trail: the mixed head with a blob behind it that squashes and stretches
// around its own size while the head flies.
class TailEffectMixTask : public Gumo::P2P::TailEffectGumoTask {
public:
    TailEffectMixTask(TaskBase* parent, uint8_t playerIndex, uint32_t counter);

protected:
    [[nodiscard]] Gumo::P2P::CellRect BodyCell(bool bodyFlag) const override;
    [[nodiscard]] float BodyScale() const override { return 1.0f; }
};

// A mixed player's attack; its end lowers the attacker's counter of its index.
class FireEffectMixTask final : public TailEffectMixTask {
public:
    using TailEffectMixTask::TailEffectMixTask;
};

class TailEffectOriginalTask;

// The ribbon behind a squash fire: one strip of an effect sheet cell through the visible
// points, as wide as the cell times the width scale, its texture running along the trail.
class TailEffectOriginalDraw final : public DrawList::Obj {
public:
    TailEffectOriginalDraw(TailEffectOriginalTask* owner, uint32_t cellRow, float widthScale);
    // The ribbon of another flight, shown.
    void Restart(uint32_t cellRow, float widthScale);
    void Draw(void* context) override;

private:
    TailEffectOriginalTask* owner_;
    uint32_t cellRow_;
    float widthScale_;
};

// An attack drawn from the effect sheet: a head cell and a ribbon of the trail cell of its
// counter index, on the curved path of every attack.
class TailEffectOriginalTask : public Gumo::P2P::FireEffectTask {
public:
    static constexpr uint32_t kHeadRow = 16;
    static constexpr uint32_t kTrailRow = 25;

    TailEffectOriginalTask(TaskBase* parent, uint8_t playerIndex, uint32_t counter);
    void CreateDraw(const Gumo::P2P::TailLaunch& launch) override;
    [[nodiscard]] uint8_t GetHeadAlpha() const { return headAlpha_; }
    [[nodiscard]] TailEffectOriginalDraw* GetRibbon() const { return ribbon_; }

protected:
    void Park() override;

    uint8_t headAlpha_ = 255;

private:
    TailEffectOriginalDraw* ribbon_ = nullptr;
};

// The squash fire: the effect-sheet attack, fully opaque for the first half of its flight,
// then fading to nothing as it lands. It launches itself.
class SquashFireEffectTask final : public TailEffectOriginalTask {
public:
    SquashFireEffectTask(TaskBase* parent, uint8_t playerIndex, const Gumo::P2P::TailLaunch& launch);
    bool StepPath(float speed) override;
};

}  // namespace KloGumo::P2P
