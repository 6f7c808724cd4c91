#include "engine/devtools/panekol/check_box.h"

namespace panekol {

void CheckBox::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    if (change_) change_(checked_);
}

void CheckBox::SetStyleFlag(uint32_t bit, bool on) {
    if (bit >= 32) return;
    const uint32_t mask = 1u << bit;
    styleFlags_ = on ? (styleFlags_ | mask) : (styleFlags_ & ~mask);
}

}  // namespace panekol
