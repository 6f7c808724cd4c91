#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

namespace Gumo::Field {

// Shake oscillator of a column or of the whole field.
struct ShakeRecord {
    uint16_t phase = 0;
    uint16_t step = 4096;
    uint16_t amplitude = 0;
    uint16_t startAmplitude = 0;
    float time = 0.0f;
};

// The shake oscillators of one field: one per playable column, one sideways for the whole
// field and one that tilts it. Each decays on its own once started; a weaker start never
// cuts a stronger shake short.
class FieldShakes {
public:
    // One column oscillator per playable column, all at rest.
    void Allocate(int32_t width);
    // strength 0..7 (larger counts as 7).
    void StartHorizontal(uint32_t strength);
    // Starts only when the tilt is at rest.
    void StartVertical(int32_t amount);
    // Shakes a playable column (1-based) fully and its neighbours at half the amount.
    void StartColumn(int32_t column, int32_t amount);
    void StopAll();
    [[nodiscard]] bool IsIdle() const;
    // Whether every oscillator is known to be at rest (no amplitude): then a frame's step
    // changes nothing. Starting one clears it; a step that leaves all at rest sets it.
    [[nodiscard]] bool IsAllAtRest() const { return allAtRest_; }
    // The same for the column oscillators alone.
    [[nodiscard]] bool AreColumnsAtRest() const { return columnsAtRest_; }
    // Steps every oscillator one frame and notes whether all came to rest.
    void StepAll();
    // A playable column's (1-based) oscillator; a resting one for any other column.
    [[nodiscard]] const ShakeRecord& GetColumn(int32_t column) const;
    // Advances an oscillator by one frame (inline: every field runs it for every column
    // every frame).
    static void Step(ShakeRecord& record) {
        if (record.amplitude == 0) return;
        record.time += 1.0f;
        const double decayed = static_cast<double>(record.startAmplitude) * DecayAfter(record.time);
        record.amplitude = decayed < 8.0 ? 0 : static_cast<uint16_t>(decayed);
        record.phase = static_cast<uint16_t>(record.phase + record.step);
    }
    // What is left of a shake after `time` steps: 0.95 to the power of time, the very value
    // std::pow gives. A shake counts whole steps, and even the strongest one has died out
    // before the last step the table holds.
    [[nodiscard]] static double DecayAfter(float time) {
        const auto steps = static_cast<uint32_t>(time);
        if (time >= 0.0f && static_cast<float>(steps) == time && steps < kDecaySteps) return DecayTable()[steps];
        return std::pow(0.95, static_cast<double>(time));
    }
    // std::sin of the phase taken as a float. Every oscillator starts at phase 0 and steps by a
    // multiple of kSinePhaseStep, so its phase is one of a few values: their sines are looked up.
    [[nodiscard]] static float PhaseSine(uint16_t phase) {
        if (phase % kSinePhaseStep == 0) return SineTable()[phase / kSinePhaseStep];
        return std::sin(static_cast<float>(phase));
    }

    [[nodiscard]] const std::vector<ShakeRecord>& Columns() const { return columns_; }
    [[nodiscard]] const ShakeRecord& Horizontal() const { return horizontal_; }
    [[nodiscard]] const ShakeRecord& Vertical() const { return vertical_; }

private:
    static constexpr uint32_t kDecaySteps = 192;
    static constexpr uint32_t kSinePhaseStep = 4096;
    static constexpr uint32_t kSinePhases = 65536 / kSinePhaseStep;
    // Filled once with the library's own results, the same for every field and match.
    static const double* DecayTable();
    static const float* SineTable();

    [[nodiscard]] bool IsPlayableColumn(int32_t column) const {
        return column >= 1 && column <= static_cast<int32_t>(columns_.size());
    }

    std::vector<ShakeRecord> columns_;
    ShakeRecord horizontal_;
    ShakeRecord vertical_;
    bool allAtRest_ = true;
    bool columnsAtRest_ = true;
};

}  // namespace Gumo::Field
