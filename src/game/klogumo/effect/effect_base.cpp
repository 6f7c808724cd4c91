#include "src/game/klogumo/effect/effect_base.h"
#include "src/game/rules/match_context.h"

namespace KloGumo::Effect {
BaseChainEffectTask::BaseChainEffectTask(TaskBase* parent, const float position[2], uint8_t chain, uint8_t lines)
    : TaskBase(kPriority, parent), position_{position ? position[0] : 0.0f, position ? position[1] : 0.0f},
      chain_(chain), lines_(lines) {}

void BaseChainEffectTask::BeginTurn(const float position[2], uint8_t chain, uint8_t lines) {
    position_[0] = position ? position[0] : 0.0f;
    position_[1] = position ? position[1] : 0.0f;
    finished_ = 0;
    chain_ = chain;
    lines_ = lines;
}

Base::Base(TaskBase* owner) : Gumo::Effect::Base(owner) { Gumo::MatchContext::Current().mixedEffect = this; }

Base::~Base() {
    if (Gumo::MatchContext::Current().mixedEffect == this) Gumo::MatchContext::Current().mixedEffect = nullptr;
}

Base* Base::GetCurrent() { return Gumo::MatchContext::Current().mixedEffect; }

BaseChainEffectTask* Base::RequestChainStepEffect(uint8_t, const float*, uint8_t, uint8_t) { return nullptr; }

void Base::RequestFloorDropEffect(uint8_t, float, float) {}

}  // namespace KloGumo::Effect
