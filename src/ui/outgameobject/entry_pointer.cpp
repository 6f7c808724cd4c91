#include "src/ui/outgameobject/entry_pointer.h"

#include "engine/ui/collision/ui_pointer_message.h"

namespace app::ui {

namespace {

constexpr uint32_t kEntryPointerMaskBits = 32;

}  // namespace

bool EntryPointer::EntryOf(uint32_t shape, uint32_t* entry) const {
    if (shape < firstShape || shape - firstShape >= count) return false;
    const uint32_t index = shape - firstShape;
    if (index < kEntryPointerMaskBits && (enabled & (1u << index)) == 0) return false;
    *entry = index;
    return true;
}

EntryPointer::Step EntryPointer::Read(uint32_t messageId, uint32_t shape, uint32_t focused) const {
    const bool tapped = messageId == rk::ui::UIPointerMessage::kTapped;
    if (!tapped && messageId != rk::ui::UIPointerMessage::kEntered) return {};
    Step step;
    if (!EntryOf(shape, &step.entry)) {
        if (tapped && cancelShape != kNoShape && shape == cancelShape) step.action = kCancel;
        return step;
    }
    if (tapped) {
        step.action = kDecide;
        step.focusMoves = step.entry != focused;
    } else if (step.entry != focused) {
        step.action = kFocus;
    }
    return step;
}

}  // namespace app::ui
