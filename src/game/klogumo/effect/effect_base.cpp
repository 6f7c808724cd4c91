#include "src/game/klogumo/effect/effect_base.h"

namespace KloGumo::Effect {
namespace {
// Registered like the blob interface's current instance (one match per process today).
Base* g_current = nullptr;
}  // namespace

BaseChainEffectTask::BaseChainEffectTask(TaskBase* parent, const float position[2], uint8_t chain, uint8_t lines)
    : TaskBase(kPriority, parent), position_{position ? position[0] : 0.0f, position ? position[1] : 0.0f},
      chain_(chain), lines_(lines) {}

Base::Base(TaskBase* owner) : Gumo::Effect::Base(owner) { g_current = this; }

Base::~Base() {
    if (g_current == this) g_current = nullptr;
}

Base* Base::GetCurrent() { return g_current; }

BaseChainEffectTask* Base::RequestChainStepEffect(uint8_t, const float*, uint8_t, uint8_t) { return nullptr; }

void Base::RequestFloorDropEffect(uint8_t, float, float) {}

}  // namespace KloGumo::Effect
