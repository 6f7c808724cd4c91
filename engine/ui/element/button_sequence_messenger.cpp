#include "engine/ui/element/button_sequence_messenger.h"

#include "engine/framework/game/game_object.h"
#include "engine/ui/element/ui_button_animator.h"

namespace rk::ui {

void ButtonSequenceMessenger::OnSequence(uint32_t sequence) {
    lastValue_ = sequence;
    if (rk::game::GameObject* object = object_.Get()) {
        UIButtonSequenceMessage message(this, sequence);
        (void)object->SendMessageImm(object->GetObjectHandle(), message);
    }
    lastValue_ = kNoValue;
}

}  // namespace rk::ui
