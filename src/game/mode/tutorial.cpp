#include "src/game/mode/tutorial.h"

#include "src/game/mode/mode_context.h"

namespace Gumo {

Tutorial::Tutorial(TaskBase* owner) : WorkClass(owner) { ModeContext::Current().tutorial = this; }

Tutorial::~Tutorial() {
    // Only the registered tutorial clears the pointer: a stale one must not unregister a newer.
    ModeContext& context = ModeContext::Current();
    if (context.tutorial == this) context.tutorial = nullptr;
}

Tutorial* Tutorial::GetCurrent() { return ModeContext::Current().tutorial; }

void Tutorial::OnEvent(uint32_t code, uint8_t value) {
    if (owner_ != nullptr) owner_->RunPhaseFrom(code, value);
}

void PassEventToTutorial(uint32_t code, uint32_t value) {
    if (Tutorial* tutorial = Tutorial::GetCurrent()) tutorial->OnEvent(code, static_cast<uint8_t>(value));
}

}  // namespace Gumo
