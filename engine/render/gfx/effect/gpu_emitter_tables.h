#pragma once
#include <array>
#include <cstdint>

namespace rk::vadrel {
class RefCountObject;
namespace ImplGpu {
class RenderingDeviceGpu;
}
}  // namespace rk::vadrel

namespace rk::eff {

// What the GPU particle shaders read of an emitter: a constant block of its scalar settings
// and a curve table of its colour, alpha and parameter curves at 128 points in time. Both
// are built from the first emitter record of a relocated effect image.
struct GpuEmitterTables {
    static constexpr uint32_t kConstantBlockSize = 768;
    static constexpr uint32_t kCurveSamples = 128;
    static constexpr uint32_t kCurveEntryWords = 16;
    static constexpr uint32_t kCurveTableSize = kCurveSamples * kCurveEntryWords * 4;
    static constexpr uint32_t kColorKeyTableSize = 264;
};

using CurveSamples = std::array<std::array<float, 2>, GpuEmitterTables::kCurveSamples>;
using CurveTable = std::array<uint32_t, GpuEmitterTables::kCurveSamples * GpuEmitterTables::kCurveEntryWords>;

// A 16-bit float without infinities or NaNs: larger magnitudes saturate at 131008 (0x7FFF).
[[nodiscard]] uint32_t FloatToHalf(float value);

// The curve's (x, y) at times s/128, its key frames scaled by the record's curve time base.
// `curve` is a relocated curve address.
void SampleCurve(const uint8_t* record, const uint8_t* curve, CurveSamples* out);

// The 264-byte colour-key table of a colour set; answers its two key-presence flags.
uint32_t PackColorKeys(uint8_t* table, const uint8_t* colorSet);

// Words 0 to 7 of every curve table entry: the colour sets' colours and pairs.
uint32_t FillColorSetColumns(const uint8_t* record, CurveTable* table);
// Words 8 to 10 (track at 8152) or 12 to 14 (track at 8144) of every entry.
uint32_t FillTrackColumns(const uint8_t* record, CurveTable* table, uint64_t trackField, uint32_t firstWord);

// The 768-byte constant block (without the curve table's flags).
void BuildConstantBlock(const uint8_t* record, uint8_t* block);

// Both tables of the record, the curve table's flags or-ed into the constant block.
void BuildGpuEmitterTables(const uint8_t* record, uint8_t* constantBlock, CurveTable* curveTable);

// The two read-only GPU buffers of a record flagged for GPU particles (each new, count 0).
// Both stay null without a device, without the flag, or when the device refuses them.
void BuildGpuEmitterBuffers(vadrel::ImplGpu::RenderingDeviceGpu* device, const uint8_t* record,
                            vadrel::RefCountObject** outConstantBuffer, vadrel::RefCountObject** outCurveBuffer);

}  // namespace rk::eff
