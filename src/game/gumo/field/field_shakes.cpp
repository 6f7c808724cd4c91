#include "src/game/gumo/field/field_shakes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Gumo::Field {

namespace {

// The inputs are read through a volatile so that the compiler cannot work the values out
// itself: its own arithmetic may round differently from the library the steps call.
const volatile double g_decayBase = 0.95;
const volatile float g_sinePhaseStep = 4096.0f;

}  // namespace

const double* FieldShakes::DecayTable() {
    static const std::array<double, kDecaySteps> kTable = [] {
        std::array<double, kDecaySteps> table{};
        const double base = g_decayBase;
        for (uint32_t step = 0; step < kDecaySteps; ++step) table[step] = std::pow(base, static_cast<double>(step));
        return table;
    }();
    return kTable.data();
}

const float* FieldShakes::SineTable() {
    static const std::array<float, kSinePhases> kTable = [] {
        std::array<float, kSinePhases> table{};
        const float step = g_sinePhaseStep;
        for (uint32_t k = 0; k < kSinePhases; ++k) table[k] = std::sin(static_cast<float>(k) * step);
        return table;
    }();
    return kTable.data();
}

void FieldShakes::Allocate(int32_t width) {
    columns_.assign(width, ShakeRecord{});
    vertical_ = ShakeRecord{};
    horizontal_ = ShakeRecord{};
    horizontal_.step = 8192;
    allAtRest_ = true;
    columnsAtRest_ = true;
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
        columnsAtRest_ = false;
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
    columnsAtRest_ = true;
}

void FieldShakes::StepAll() {
    // Often only the sideways or the tilt oscillator moves: columns at rest stay so.
    if (!columnsAtRest_) {
        bool moving = false;
        for (ShakeRecord& record : columns_) {
            Step(record);
            moving = moving || record.amplitude != 0;
        }
        columnsAtRest_ = !moving;
    }
    Step(horizontal_);
    Step(vertical_);
    allAtRest_ = columnsAtRest_ && horizontal_.amplitude == 0 && vertical_.amplitude == 0;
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
