#pragma once
#include <cstdint>

#include "src/game/gumo/effect/effect_base.h"
#include "src/system/task_base.h"

namespace KloGumo::Effect {

// The display of one turn's clears: how many blob erase steps and rows it shows. The field
// that asked for it updates it while the turn goes on and finishes it at the end.
class BaseChainEffectTask : public TaskBase {
public:
    static constexpr uint16_t kPriority = 6;

    BaseChainEffectTask(TaskBase* parent, const float position[2], uint8_t chain, uint8_t lines);

    // The display's own end; the base only kills the task.
    virtual void KillDisplay() { TaskBase::Kill(this); }
    virtual void Finish() { finished_ = 1; }
    virtual void SetChain(uint8_t value) { chain_ = value; }
    virtual void SetLines(uint8_t value) { lines_ = value; }

    [[nodiscard]] bool IsFinished() const { return finished_ != 0; }
    [[nodiscard]] uint8_t GetChain() const { return chain_; }
    [[nodiscard]] uint8_t GetLines() const { return lines_; }
    [[nodiscard]] const float* GetPosition() const { return position_; }

protected:
    // The display shows a new turn from its start: unfinished, at the new place and counts.
    void BeginTurn(const float position[2], uint8_t chain, uint8_t lines);

private:
    float position_[2];
    uint8_t finished_ = 0;
    uint8_t chain_;
    uint8_t lines_;
};

// The effect request interface of the mixed rules: the blob interface with the chain-step
// display, the floor-drop effect of a four-block piece and the squash fire of a crushed blob.
// The mixed match scene implements it; the interface's own answers show nothing.
class Base : public Gumo::Effect::Base {
public:
    explicit Base(TaskBase* owner);
    ~Base() override;

    // The mixed interface the rules of the running match ask, or null.
    static Base* GetCurrent();

    virtual BaseChainEffectTask* RequestChainStepEffect(uint8_t playerIndex, const float* position, uint8_t chain,
                                                        uint8_t lines);
    virtual void RequestFloorDropEffect(uint8_t playerIndex, float x, float y);

    // A blob crushed by a four-block piece flies off as the squash fire: the mixed rules raise
    // it through the blob interface's forwarded fire.
    void ForwardFireEffect(uint8_t from, uint8_t to, Gumo::Vec2 cell, uint32_t flight, uint32_t count,
                           uint32_t counterIndex) override {
        RequestSquashFire(from, to, cell, flight, count, counterIndex);
    }
    virtual void RequestSquashFire(uint8_t /*from*/, uint8_t /*to*/, Gumo::Vec2 /*cell*/, uint32_t /*flight*/,
                                   uint32_t /*count*/, uint32_t /*counterIndex*/) {}
};

}  // namespace KloGumo::Effect
