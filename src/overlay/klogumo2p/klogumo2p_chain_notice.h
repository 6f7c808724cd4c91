#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/game/klogumo/effect/effect_base.h"
#include "src/graphic/draw_list.h"

namespace KloGumo::P2P {

class KloGumoField2P;

// The banner of one mixed chain step over a field: the blob chain count over the four-block
// line count. It pops in, stays while the rules count the turn's clears and fades once they
// finish it.
class ChainNoticeDraw final : public DrawList::Obj {
public:
    static constexpr uint8_t kPriority = 73;

    // The player's field display is looked up at each draw: the scene may rebuild it while the
    // rules keep the notice.
    ChainNoticeDraw(TaskBase* owner, uint8_t player, uint8_t screen, Gumo::Vec2 position);
    void Draw(void* context) override;
    void Set(uint8_t chain, uint8_t lines, float scale, float alpha);

private:
    uint8_t player_;
    Gumo::Vec2 position_;
    uint8_t chain_ = 0;
    uint8_t lines_ = 0;
    float scale_ = 0.0f;
    float alpha_ = 0.0f;
};

// The mixed chain notice the rules keep while a turn's clears go on: they update its counts
// and finish it; it then fades out and deletes itself. A child of the rules player.
class ChainEffectTask final : public Effect::BaseChainEffectTask {
public:
    enum State : uint32_t { kStateIn, kStateLoop, kStateOut };
    static constexpr float kInTicks = 8.0f;
    static constexpr float kOutTicks = 16.0f;

    ChainEffectTask(TaskBase* rulesPlayer, uint8_t player, const KloGumoField2P& display, const float position[2],
                    uint8_t chain, uint8_t lines);
    void Update() override;
    void Finish() override;
    void SetChain(uint8_t value) override;
    void SetLines(uint8_t value) override;

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] ChainNoticeDraw* GetDraw() const { return draw_; }
    // The banner's scale and alpha at a tick of its state.
    static void LookAt(State state, float tick, float* scale, float* alpha);

private:
    void Show();

    ChainNoticeDraw* draw_ = nullptr;
    State state_ = kStateIn;
    float tick_ = 0.0f;
};

}  // namespace KloGumo::P2P
