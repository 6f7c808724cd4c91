#include "src/game/gumo/field/field_shakes.h"

#include <algorithm>

namespace Gumo::Field {

void FieldShakes::Allocate(int32_t width) {
    columns_.assign(width, ShakeRecord{});
    vertical_ = ShakeRecord{};
    horizontal_ = ShakeRecord{};
    horizontal_.step = 8192;
    allAtRest_ = true;
}

void FieldShakes::StartHorizontal(uint32_t strength) {
    const uint16_t a = static_cast<uint16_t>(std::min<uint32_t>(strength, 7) * 32);
    if (horizontal_.amplitude >= a) return;
    horizontal_.amplitude = horizontal_.startAmplitude = a;
    horizontal_.phase = 0;
    horizontal_.time = 0.0f;
    allAtRest_ = false;
}

void FieldShakes::StartVertical(int32_t amount) {
    if (vertical_.amplitude != 0 || amount <= 0) return;
    const uint16_t a = static_cast<uint16_t>(std::min(amount, 0xFFFF));
    vertical_.amplitude = vertical_.startAmplitude = a;
    vertical_.phase = 0;
    vertical_.time = 0.0f;
    allAtRest_ = false;
}

void FieldShakes::StartColumn(int32_t column, int32_t amount) {
    auto take = [this](int32_t c, int32_t a) {
        if (!IsPlayableColumn(c) || a <= 0) return;
        ShakeRecord& record = columns_[c - 1];
        const uint16_t value = static_cast<uint16_t>(std::min(a, 0xFFFF));
        if (record.amplitude >= value) return;
        record.amplitude = record.startAmplitude = value;
        record.phase = 0;
        record.time = 0.0f;
        allAtRest_ = false;
    };
    take(column, amount);
    take(column - 1, amount / 2);
    take(column + 1, amount / 2);
}

void FieldShakes::StopAll() {
    for (ShakeRecord& record : columns_) record.amplitude = 0;
    horizontal_.amplitude = 0;
    vertical_.amplitude = 0;
    allAtRest_ = true;
}

void FieldShakes::StepAll() {
    bool moving = false;
    for (ShakeRecord& record : columns_) {
        Step(record);
        moving = moving || record.amplitude != 0;
    }
    Step(horizontal_);
    Step(vertical_);
    allAtRest_ = !moving && horizontal_.amplitude == 0 && vertical_.amplitude == 0;
}

bool FieldShakes::IsIdle() const {
    for (const ShakeRecord& record : columns_) {
        if (record.amplitude > 0) return false;
    }
    return vertical_.amplitude == 0;
}

const ShakeRecord& FieldShakes::GetColumn(int32_t column) const {
    static const ShakeRecord kNone;
    return IsPlayableColumn(column) ? columns_[column - 1] : kNone;
}

}  // namespace Gumo::Field
