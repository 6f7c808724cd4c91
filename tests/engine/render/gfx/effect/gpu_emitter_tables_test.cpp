// The GPU emitter tables: half floats, curve samples, colour keys and the constant block.
#include "engine/render/gfx/effect/gpu_emitter_tables.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/render/base/ref_count_object.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/gfx/effect/effect_image.h"
#include "platform/gpu/recording/recording_device.h"
#include "tools/effect_image_writer/effect_image_writer.h"

namespace rk::eff {
namespace {

using Layout = EffectImageLayout;
using effimagewriter::BlockDesc;
using effimagewriter::EmitterDesc;

constexpr uint64_t kTimeBase = 8136;

uint32_t Bits(float value) { return std::bit_cast<uint32_t>(value); }

// A relocated one-emitter image with a curve time base of one second (key frames 0 to 60
// span the whole table).
class GpuEmitterImage {
public:
    explicit GpuEmitterImage(EmitterDesc emitter) {
        emitter.words.emplace_back(kTimeBase, Bits(1.0f));
        bytes_ = effimagewriter::WriteEffectImage({.emitters = {emitter}});
        EXPECT_NE(RelocateEffectImage(bytes_.data(), bytes_.size()), nullptr);
    }
    [[nodiscard]] const uint8_t* Record() const { return bytes_.data() + Layout::kHeaderSize; }
    [[nodiscard]] const uint8_t* Curve(uint64_t field, uint32_t index) const {
        uint64_t block = 0;
        std::memcpy(&block, Record() + field, 8);
        uint64_t curve = 0;
        std::memcpy(&curve, reinterpret_cast<const uint8_t*>(block) + 16 + index * 8, 8);
        return reinterpret_cast<const uint8_t*>(curve);
    }

private:
    std::vector<uint8_t> bytes_;
};

template <class T>
T BlockValue(const std::vector<uint8_t>& block, uint64_t at) {
    T value{};
    std::memcpy(&value, block.data() + at, sizeof(T));
    return value;
}

TEST(GpuEmitterTables, HalfFloatsSaturateInsteadOfReachingInfinity) {
    const float infinity = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        uint32_t half;
    } cases[] = {{1.0f, 0x3C00},  {65504.0f, 0x7BFF},   {65536.0f, 0x7C00}, {131008.0f, 0x7FFF},
                 {200000.0f, 0x7FFF}, {infinity, 0x7FFF}, {-infinity, 0xFFFF}, {-2.0f, 0xC000},
                 {std::ldexp(1.0f, -24), 0x0001}, {std::ldexp(1.0f, -25), 0}, {1e-30f, 0}, {0.0f, 0}};
    for (const auto& c : cases) EXPECT_EQ(FloatToHalf(c.value), c.half) << c.value;
}

TEST(GpuEmitterTables, CurvesAreSampledBetweenKeysAndHeldPastTheEnds) {
    EmitterDesc emitter;
    emitter.blocks[8144] = BlockDesc{{{true, {{0, 0.0f, 10.0f}, {30, 1.0f, 20.0f}}}, {true, {{12, 7.0f, -3.0f}}}}};
    const GpuEmitterImage image(emitter);
    CurveSamples samples;
    SampleCurve(image.Record(), image.Curve(8144, 0), &samples);
    EXPECT_FLOAT_EQ(samples[0][0], 0.0f);
    EXPECT_FLOAT_EQ(samples[32][0], 0.5f);  // t = 0.25, halfway to the key at half a second
    EXPECT_FLOAT_EQ(samples[32][1], 15.0f);
    EXPECT_FLOAT_EQ(samples[64][0], 1.0f);
    EXPECT_FLOAT_EQ(samples[127][0], 1.0f) << "past the last key the last key holds";
    EXPECT_FLOAT_EQ(samples[127][1], 20.0f);

    SampleCurve(image.Record(), image.Curve(8144, 1), &samples);
    for (const auto& sample : samples) {
        EXPECT_EQ(sample[0], 7.0f);
        EXPECT_EQ(sample[1], -3.0f);
    }
}

TEST(GpuEmitterTables, ColourKeysPackToBytesWithTheAlphaConstantBeyondTheAlphaKeys) {
    std::vector<uint8_t> set(Layout::kColorSetSize, 0);
    const auto put = [&](uint64_t at, float value) { std::memcpy(set.data() + at, &value, 4); };
    put(24, 0.5f);                           // colour 1 alpha constant
    put(128, 1.0f), put(384, 1.5f), put(640, 0.0f), put(2176, 1.0f);  // key 0
    put(128 + 8, 0.2f), put(384 + 8, 0.4f), put(640 + 8, 0.6f);        // key 1, no alpha key
    set[2688] = 2;
    set[2692] = 1;
    std::vector<uint8_t> table(GpuEmitterTables::kColorKeyTableSize, 0xEE);
    EXPECT_EQ(PackColorKeys(table.data(), set.data()), 0x1000000u);
    EXPECT_EQ(BlockValue<uint32_t>(table, 0), 0xFF007EFFu) << "1.5 keeps the low byte of 382";
    EXPECT_EQ(BlockValue<uint32_t>(table, 4), 0x7F996633u);
    EXPECT_EQ(BlockValue<uint32_t>(table, 8), 0u);
    EXPECT_EQ(BlockValue<uint32_t>(table, 128), 2u);
    EXPECT_EQ(BlockValue<uint32_t>(table, 260), 0u);

    set[2688] = 200;  // more keys than a set holds are bounded by its 32
    EXPECT_EQ(PackColorKeys(table.data(), set.data()), 0x1000000u);
    EXPECT_EQ(BlockValue<uint32_t>(table, 128), 32u);
}

TEST(GpuEmitterTables, ColourSetsWithoutTracksFillEveryEntryWithTheirConstants) {
    EmitterDesc emitter;
    const uint64_t set1 = Layout::kColorSets + Layout::kColorSetSize;
    emitter.words = {{Layout::kColorSets + 0, Bits(1.0f)}, {Layout::kColorSets + 24, Bits(1.0f)},
                     {Layout::kColorSets + 64, Bits(2.0f)}, {Layout::kColorSets + 68, Bits(-2.0f)},
                     {set1 + 40, Bits(1.0f)}, {set1 + 56, Bits(0.5f)}};
    emitter.blocks[set1 + 104] = BlockDesc{{{false, {}}, {true, {{0, 0.0f, 0.0f}, {60, 1.0f, 0.0f}}}}};
    const GpuEmitterImage image(emitter);
    CurveTable table{};
    EXPECT_EQ(FillColorSetColumns(image.Record(), &table), 1u << 3);
    for (uint32_t s = 0; s < GpuEmitterTables::kCurveSamples; ++s) {
        const uint32_t* entry = table.data() + s * 16;
        ASSERT_EQ(entry[0], 0xFF0000FFu) << s;
        ASSERT_EQ(entry[4], 0xC0004000u) << s;
        ASSERT_EQ(entry[1], 0u);
    }
    // Set 1 colour 2 has a green curve over a missing red one: red stays at its constant.
    EXPECT_EQ(table[3] >> 24, 127u);
    EXPECT_EQ((table[64 * 16 + 3] >> 8) & 0xFF, 127u);
    EXPECT_EQ(table[64 * 16 + 3] & 0xFF, 0u);
}

TEST(GpuEmitterTables, TrackColumnsHoldCurvesOrConstants) {
    EmitterDesc emitter;
    emitter.blocks[8152] = BlockDesc{{{true, {{0, 1.0f, 2.0f}}}}};
    emitter.words = {{2628, Bits(1.0f)}, {2632, Bits(-2.0f)}, {2712, Bits(9.0f)}};
    const GpuEmitterImage image(emitter);
    CurveTable table{};
    EXPECT_EQ(FillTrackColumns(image.Record(), &table, 8152, 8), 256u);
    EXPECT_EQ(FillTrackColumns(image.Record(), &table, 8144, 12), 0u);
    EXPECT_EQ(table[127 * 16 + 8], 0x40003C00u);
    EXPECT_EQ(table[127 * 16 + 9], 0u) << "a missing curve takes the constant (here 0)";
    EXPECT_EQ(table[5 * 16 + 12], 0xC0003C00u);
}

TEST(GpuEmitterTables, LaterFieldsOverwriteEarlierOnesAndAnUnknownFocusIndexIsSkipped) {
    const auto field = [](uint32_t j, uint8_t kind, uint8_t variant, uint32_t fourth, std::vector<float> p) {
        std::vector<std::pair<uint64_t, uint32_t>> words{
            {12640 + j * 36, 1u | (uint32_t{kind} << 8) | (uint32_t{variant} << 24)}, {12640 + j * 36 + 4, fourth}};
        for (uint32_t i = 0; i < p.size(); ++i) words.emplace_back(12640 + j * 36 + 8 + i * 4, Bits(p[i]));
        return words;
    };
    EmitterDesc emitter;
    for (const auto& words : {field(0, 0, 0, Bits(2.0f), {1, 2, 3}), field(1, 0, 0, Bits(10.0f), {1, 1, 1}),
                              field(2, 9, 0, 0x0000'0101u, {4, 5, 0.5f, 6, 1.0f}), field(5, 9, 0, 7u, {})}) {
        emitter.words.insert(emitter.words.end(), words.begin(), words.end());
    }
    emitter.words.emplace_back(13248, 0b1010u);
    const GpuEmitterImage image(emitter);
    std::vector<uint8_t> block(GpuEmitterTables::kConstantBlockSize, 0xEE);
    BuildConstantBlock(image.Record(), block.data());
    EXPECT_EQ(BlockValue<float>(block, 112), 10.0f);
    EXPECT_EQ(BlockValue<float>(block, 124), 1.0f) << "no kind-1 field";
    EXPECT_EQ(BlockValue<uint32_t>(block, 0), 1u);
    // Index 1's vector stays: field 5's index 7 names none.
    EXPECT_EQ(BlockValue<float>(block, 208), 1.0f);
    EXPECT_EQ(BlockValue<float>(block, 220), -1.0f);
    EXPECT_EQ(BlockValue<float>(block, 192), 0.0f) << "field 5 wrote its parameters";
    EXPECT_EQ(BlockValue<uint32_t>(block, 92), 0b0100u | 0b1000u);
    EXPECT_EQ(BlockValue<uint32_t>(block, 300), 0u) << "everything unlisted is cleared";
}

TEST(GpuEmitterTables, FocusIndexFourGivesTheZeroVector) {
    EmitterDesc emitter;
    emitter.words = {{12640, 1u | (9u << 8)}, {12644, 0x0000'0100u}, {12640 + 36, 1u | (9u << 8)}, {12644 + 36, 4u}};
    const GpuEmitterImage image(emitter);
    std::vector<uint8_t> block(GpuEmitterTables::kConstantBlockSize);
    BuildConstantBlock(image.Record(), block.data());
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(BlockValue<float>(block, 208 + i * 4), 0.0f);
    EXPECT_EQ(BlockValue<uint32_t>(block, 204) & 0xFF, 0u) << "the second field's flag byte is clear";
}

}  // namespace
}  // namespace rk::eff

namespace rk::eff {
namespace {

TEST(GpuEmitterBuffers, AreMadeOnlyOnADeviceForRecordsFlaggedForGpuParticles) {
    platform::gpu::RecordingDevice* native = new platform::gpu::RecordingDevice();
    vadrel::ImplGpu::RenderingDeviceGpu* device = nullptr;
    vadrel::ImplGpu::RenderingContextGpu* context = nullptr;
    ASSERT_TRUE(vadrel::ImplGpu::CreateRenderingDeviceGpu(native, &device, &context));

    EmitterDesc flagged;
    flagged.gpuFlags = Layout::kHasGpuParticles;
    const GpuEmitterImage gpu(flagged);
    const GpuEmitterImage plain(EmitterDesc{});
    const struct {
        const char* name;
        vadrel::ImplGpu::RenderingDeviceGpu* device;
        const uint8_t* record;
        bool made;
    } cases[] = {{"flagged on a device", device, gpu.Record(), true},
                 {"no device", nullptr, gpu.Record(), false},
                 {"not flagged", device, plain.Record(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* constants = reinterpret_cast<vadrel::RefCountObject*>(uintptr_t{1});
        auto* curves = constants;
        BuildGpuEmitterBuffers(c.device, c.record, &constants, &curves);
        EXPECT_EQ(constants != nullptr, c.made);
        EXPECT_EQ(curves != nullptr, c.made);
        for (vadrel::RefCountObject* made : {constants, curves}) {
            if (made == nullptr) continue;
            made->AddRef();
            made->Release();
        }
    }
    context->Release();
    device->Release();
    native->Release();
}

}  // namespace
}  // namespace rk::eff
