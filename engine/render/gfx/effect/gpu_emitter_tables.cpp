#include "engine/render/gfx/effect/gpu_emitter_tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/device_types.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/gfx/effect/effect_image.h"

namespace rk::eff {
namespace {

using Layout = EffectImageLayout;
using Tables = GpuEmitterTables;

constexpr uint64_t kCurveTimeBase = 8136;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr float kSampleStep = 0.0078125f;
constexpr uint32_t kMaxColorKeys = 32;
constexpr uint64_t kColorKeySize = 8;

float SourceFloat(const uint8_t* record, uint64_t offset) { return ReadImageValue<float>(record, offset); }

// value × scale truncated toward zero, low 8 bits kept; a value no integer holds gives 0.
uint32_t ScaledByte(float value, float scale) {
    const float scaled = value * scale;
    constexpr float kIntLimit = 2147483648.0f;
    if (!(std::fabs(scaled) < kIntLimit)) return 0;
    return static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 0xFFu;
}

uint32_t PackRgba8(float red, float green, float blue, float alpha) {
    constexpr float kFull = 255.0f;
    return ScaledByte(red, kFull) | (ScaledByte(green, kFull) << 8) | (ScaledByte(blue, kFull) << 16) |
           (ScaledByte(alpha, kFull) << 24);
}

uint32_t PackHalf2(float x, float y) { return FloatToHalf(x) | (FloatToHalf(y) << 16); }

uint32_t PackSourceHalf2(const uint8_t* record, uint64_t xOffset) {
    return PackHalf2(SourceFloat(record, xOffset), SourceFloat(record, xOffset + 4));
}

// The block at a relocated track field, or null.
const uint8_t* TrackBlock(const uint8_t* at, uint64_t field) {
    return reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(ReadImageValue<uint64_t>(at, field)));
}

// Curve `index` of a block, or null when the block has no such entry or it is empty.
const uint8_t* TrackCurve(const uint8_t* block, uint32_t index) {
    if (block == nullptr || index >= ReadImageValue<uint16_t>(block, Layout::kBlockEntryCount)) return nullptr;
    return TrackBlock(block, Layout::kBlockEntries + index * sizeof(uint64_t));
}

float KeyTime(const uint8_t* curve, uint32_t key, float frameScale) {
    return static_cast<float>(ReadImageValue<uint16_t>(curve, Layout::kCurveKeys + key * Layout::kCurveKeySize)) *
           frameScale;
}

std::array<float, 2> KeyValue(const uint8_t* curve, uint32_t key) {
    const uint64_t at = Layout::kCurveKeys + key * Layout::kCurveKeySize;
    return {ReadImageValue<float>(curve, at + Layout::kKeyX), ReadImageValue<float>(curve, at + Layout::kKeyY)};
}

// Samples of a track's curve, or the given constant where the curve is missing.
CurveSamples SampleOrConstant(const uint8_t* record, const uint8_t* curve, float x, float y) {
    CurveSamples samples;
    if (curve != nullptr) {
        SampleCurve(record, curve, &samples);
    } else {
        samples.fill({x, y});
    }
    return samples;
}

void PackColorKeyRun(uint8_t* table, const uint8_t* set, uint64_t keys, uint64_t alphaKeys, uint32_t count,
                     uint32_t alphaCount, float alphaConstant) {
    for (uint32_t i = 0; i < count; ++i) {
        const float alpha = i < alphaCount ? SourceFloat(set, alphaKeys + i * kColorKeySize) : alphaConstant;
        const auto channel = [&](uint32_t c) { return SourceFloat(set, keys + c * 256 + i * kColorKeySize); };
        WriteImageValue<uint32_t>(table, i * 4, PackRgba8(channel(0), channel(1), channel(2), alpha));
    }
    WriteImageValue<uint32_t>(table, kMaxColorKeys * 4, count);
}

struct FieldRecord {
    uint8_t enabled;
    uint8_t kind;
    uint8_t variant;
    float strength;
    std::array<float, 5> parameters;
};

FieldRecord ReadFieldRecord(const uint8_t* record, uint32_t j) {
    constexpr uint64_t kFields = 12640;
    constexpr uint64_t kFieldSize = 36;
    const uint8_t* at = record + kFields + j * kFieldSize;
    FieldRecord field{at[0], at[1], at[3], ReadImageValue<float>(at, 4), {}};
    for (uint32_t p = 0; p < 5; ++p) field.parameters[p] = ReadImageValue<float>(at, 8 + p * 4);
    return field;
}

constexpr std::array<std::array<float, 4>, 5> kFocusVectors{{{0.5f, 0.5f, -2.0f, 1.0f},
                                                            {1.0f, -1.0f, -1.0f, -1.0f},
                                                            {0.0f, -1.0f, 1.0f, -1.0f},
                                                            {0.0f, 0.0f, 0.0f, 0.5f},
                                                            {0.0f, 0.0f, 0.0f, 0.0f}}};

void WriteFieldRecord(const uint8_t* fieldBytes, const FieldRecord& field, uint8_t* block, uint32_t* flags) {
    const auto& p = field.parameters;
    switch (field.kind) {
        case 0: {
            const uint64_t at = field.variant == 1 ? 128 : 112;
            for (uint32_t i = 0; i < 3; ++i) WriteImageValue<float>(block, at + i * 4, p[i] * field.strength);
            if (field.variant == 1) WriteImageValue<float>(block, 140, 0.5f);
            break;
        }
        case 1:
            WriteImageValue<float>(block, 124, field.strength);
            break;
        case 4:
            WriteImageValue<float>(block, 144, field.strength);
            WriteImageValue<float>(block, 148, p[0]);
            WriteImageValue<float>(block, 152, p[1] * p[1]);
            WriteImageValue<float>(block, 156, field.variant == 1 ? 0.0f : 1.0f);
            *flags |= 1u << 1;
            break;
        case 9: {
            const uint8_t index = fieldBytes[4];
            const uint8_t hasValue = fieldBytes[5];
            const uint8_t value = fieldBytes[6];
            WriteImageValue<float>(block, 192, p[0]);
            WriteImageValue<float>(block, 196, p[3]);
            WriteImageValue<float>(block, 200, p[1]);
            const uint32_t packed = (hasValue != 0 ? value : 0u) | (ScaledByte(p[4], 255.0f) << 8) |
                                    (ScaledByte(p[2], 255.0f) << 16);
            WriteImageValue<uint32_t>(block, 204, packed);
            // Only five vectors exist; another index leaves the vector as it was.
            if (index < kFocusVectors.size()) {
                for (uint32_t i = 0; i < 4; ++i) WriteImageValue<float>(block, 208 + i * 4, kFocusVectors[index][i]);
            }
            *flags |= 1u << 0;
            break;
        }
        default:
            break;
    }
}

uint32_t BlendModeWord(const uint8_t* record) {
    const uint32_t mode = ReadImageValue<uint32_t>(record, 8696);
    if (mode == 2 || mode == 3) return (static_cast<uint32_t>(record[8700]) << 8) + mode;
    if (mode == 4) {
        return (static_cast<uint32_t>(record[8709]) << 24) + (static_cast<uint32_t>(record[8704]) << 16) +
               (static_cast<uint32_t>(record[8700]) << 8) + 4;
    }
    return 0;
}

void CopySourceWords(const uint8_t* record, uint8_t* block, std::initializer_list<std::array<uint64_t, 2>> copies) {
    for (const auto& [to, from] : copies) WriteImageValue<uint32_t>(block, to, ReadImageValue<uint32_t>(record, from));
}

}  // namespace

uint32_t FloatToHalf(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    const uint32_t sign = (bits >> 16) & 0x8000u;
    const uint32_t magnitude = bits & 0x7FFFFFFFu;
    if (magnitude > 0x47FFEFFFu) return sign | 0x7FFFu;
    uint32_t v = 0;
    if (magnitude < 0x38800000u) {
        const uint32_t shift = 113u - (magnitude >> 23);
        v = shift < 32 ? ((bits & 0x7FFFFFu) | 0x800000u) >> shift : 0;
    } else {
        v = magnitude - 0x38000000u;
    }
    return ((v + 0xFFFu + ((v >> 13) & 1u)) >> 13) | sign;
}

void SampleCurve(const uint8_t* record, const uint8_t* curve, CurveSamples* out) {
    const uint32_t count = ReadImageValue<uint16_t>(curve, Layout::kCurveKeyCount);
    if (count == 0) {
        out->fill({0.0f, 0.0f});
        return;
    }
    if (count < 2) {
        out->fill(KeyValue(curve, 0));
        return;
    }
    const float frameScale = kFrameSeconds / SourceFloat(record, kCurveTimeBase);
    uint32_t k = 1;
    for (uint32_t s = 0; s < Tables::kCurveSamples; ++s) {
        const float t = static_cast<float>(s) * kSampleStep;
        if (t > KeyTime(curve, k, frameScale)) {
            while (k < count - 1 && t > KeyTime(curve, k, frameScale)) ++k;
            if (t > KeyTime(curve, k, frameScale)) {
                (*out)[s] = KeyValue(curve, k);
                continue;
            }
        }
        const float before = KeyTime(curve, k - 1, frameScale);
        const float u = (t - before) / (KeyTime(curve, k, frameScale) - before);
        const auto a = KeyValue(curve, k - 1);
        const auto b = KeyValue(curve, k);
        (*out)[s] = {(1.0f - u) * a[0] + u * b[0], (1.0f - u) * a[1] + u * b[1]};
    }
}

uint32_t PackColorKeys(uint8_t* table, const uint8_t* set) {
    std::memset(table, 0, Tables::kColorKeyTableSize);
    // Counts are bounded by the key arrays the set holds.
    const uint32_t first = std::min<uint32_t>(set[2688], kMaxColorKeys);
    const uint32_t second = std::min<uint32_t>(set[2689], kMaxColorKeys);
    const uint32_t firstAlpha = std::min<uint32_t>(set[2692], kMaxColorKeys);
    const uint32_t secondAlpha = std::min<uint32_t>(set[2693], kMaxColorKeys);
    PackColorKeyRun(table, set, 128, 2176, first, firstAlpha, SourceFloat(set, 24));
    PackColorKeyRun(table + 132, set, 896, 2432, second, secondAlpha, SourceFloat(set, 56));
    return (first != 0 ? 0x1000000u : 0u) + (second != 0 ? 0x2000000u : 0u);
}

uint32_t FillColorSetColumns(const uint8_t* record, CurveTable* table) {
    uint32_t flags = 0;
    for (uint32_t k = 0; k < Layout::kColorSetCount; ++k) {
        const uint8_t* set = record + Layout::kColorSets + k * Layout::kColorSetSize;
        for (uint32_t n = 0; n < 2; ++n) {
            const uint64_t constants = n * 32;
            const uint8_t* color = TrackBlock(set, 80 + n * 24);
            const uint8_t* pair = TrackBlock(set, 88 + n * 24);
            const uint8_t* alpha = TrackBlock(set, 96 + n * 24);
            std::array<CurveSamples, 3> channels;
            for (uint32_t c = 0; c < 3; ++c) {
                channels[c] = SampleOrConstant(record, TrackCurve(color, c), SourceFloat(set, constants + c * 8), 0.0f);
            }
            const CurveSamples alphas = SampleOrConstant(record, TrackCurve(alpha, 0), SourceFloat(set, constants + 24), 0.0f);
            const uint64_t pairConstant = 64 + n * 8;
            const CurveSamples pairs =
                SampleOrConstant(record, TrackCurve(pair, 0), SourceFloat(set, pairConstant), SourceFloat(set, pairConstant + 4));
            const uint32_t column = k * 2 + n;
            for (uint32_t s = 0; s < Tables::kCurveSamples; ++s) {
                uint32_t* entry = table->data() + s * Tables::kCurveEntryWords;
                entry[column] = PackRgba8(channels[0][s][0], channels[1][s][0], channels[2][s][0], alphas[s][0]);
                entry[4 + column] = PackHalf2(pairs[s][0], pairs[s][1]);
            }
            if (color != nullptr || alpha != nullptr) flags |= 1u << column;
            if (pair != nullptr) flags |= 1u << (4 + column);
        }
    }
    return flags;
}

uint32_t FillTrackColumns(const uint8_t* record, CurveTable* table, uint64_t trackField, uint32_t firstWord) {
    constexpr uint64_t kSecondTrack = 8152;
    const bool second = trackField == kSecondTrack;
    const uint64_t constants = second ? 2712 : 2628;
    const uint8_t* track = TrackBlock(record, trackField);
    for (uint32_t c = 0; c < 3; ++c) {
        const uint64_t constant = constants + c * 8;
        const CurveSamples samples = SampleOrConstant(record, TrackCurve(track, c), SourceFloat(record, constant),
                                                      SourceFloat(record, constant + 4));
        for (uint32_t s = 0; s < Tables::kCurveSamples; ++s) {
            (*table)[s * Tables::kCurveEntryWords + firstWord + c] = PackHalf2(samples[s][0], samples[s][1]);
        }
    }
    if (track == nullptr) return 0;
    return second ? 256u : 512u;
}

void BuildConstantBlock(const uint8_t* record, uint8_t* block) {
    std::memset(block, 0, Tables::kConstantBlockSize);
    uint32_t flags = 0;
    const bool gpuTextureNamed = record[Layout::kGpuTextureName] != 0;
    if (SourceFloat(record, 13524) != 0.0f && gpuTextureNamed) flags |= 1u << 2;
    if (ReadImageValue<uint32_t>(record, 2708) != 0) flags |= 1u << 16;
    if (ReadImageValue<uint32_t>(record, 2736) != 0) flags |= 1u << 17;
    CopySourceWords(record, block, {{4, kCurveTimeBase}, {16, 2312}, {20, 2316}, {24, 2320}, {28, 2332}, {32, 2324},
                                    {48, 2344}, {52, 2348}, {56, 2352}, {60, 2336}, {160, 13452}, {164, 13456},
                                    {168, 13460}, {176, 13524}, {180, 13528}, {184, 13532}, {224, 13548},
                                    {228, 13552}, {232, 13556}});
    const uint32_t fades = ScaledByte(SourceFloat(record, 2356), 255.0f) |
                           (ScaledByte(SourceFloat(record, 2360), -255.0f) << 8) |
                           (ScaledByte(SourceFloat(record, 8140), -255.0f) << 16);
    WriteImageValue<uint32_t>(block, 8, fades);
    constexpr float kAngleEpsilon = 3.1415923e-6f;
    float spin = SourceFloat(record, 2324) <= 0.0f ? 0.0f : SourceFloat(record, 2328);
    if (std::fabs(spin - 1e-6f) < kAngleEpsilon) spin -= kAngleEpsilon;
    WriteImageValue<float>(block, 36, spin);
    WriteImageValue<uint32_t>(block, 40, PackSourceHalf2(record, 2684));
    WriteImageValue<uint32_t>(block, 44, PackSourceHalf2(record, 2692));
    for (uint32_t i = 0; i < 3; ++i) {
        WriteImageValue<uint32_t>(block, 64 + i * 4, PackSourceHalf2(record, 2600 + i * 8));
        WriteImageValue<uint32_t>(block, 80 + i * 4, PackSourceHalf2(record, 2656 + i * 8));
    }
    WriteImageValue<uint32_t>(block, 76, ReadImageValue<uint32_t>(record, 2624) != 0 ? 1u : 0u);
    const uint32_t effectFlags = ReadImageValue<uint32_t>(record, Layout::kEffectFlags);
    const uint32_t switches = (ReadImageValue<uint32_t>(record, 2680) != 0 ? 1u : 0u) | (((effectFlags >> 2) & 1u) << 1) |
                              (((effectFlags >> 1) & 1u) << 2) | (((effectFlags >> 3) & 1u) << 3);
    WriteImageValue<uint32_t>(block, 92, switches);
    WriteImageValue<uint32_t>(block, 96, BlendModeWord(record));
    WriteImageValue<float>(block, 124, 1.0f);
    for (uint32_t j = 0; j < 8; ++j) {
        const FieldRecord field = ReadFieldRecord(record, j);
        if (field.enabled != 0) WriteFieldRecord(record + 12640 + j * 36, field, block, &flags);
    }
    uint32_t tableFlags = PackColorKeys(block + 240, record + Layout::kColorSets);
    tableFlags |= PackColorKeys(block + 504, record + Layout::kColorSets + Layout::kColorSetSize) << 4;
    WriteImageValue<uint32_t>(block, 0, flags);
    WriteImageValue<uint32_t>(block, 12, tableFlags);
}

void BuildGpuEmitterTables(const uint8_t* record, uint8_t* constantBlock, CurveTable* curveTable) {
    BuildConstantBlock(record, constantBlock);
    curveTable->fill(0);
    uint32_t flags = FillColorSetColumns(record, curveTable);
    flags |= FillTrackColumns(record, curveTable, 8152, 8);
    flags |= FillTrackColumns(record, curveTable, 8144, 12);
    WriteImageValue<uint32_t>(constantBlock, 12, ReadImageValue<uint32_t>(constantBlock, 12) | flags);
}

namespace {

// A structured, shader-readable buffer holding `bytes`.
vadrel::RefCountObject* MakeGpuEmitterBuffer(vadrel::ImplGpu::RenderingDeviceGpu* device, const void* bytes,
                                             uint32_t elementSize, uint32_t size) {
    const vadrel::SubresourceEntry initial{reinterpret_cast<uintptr_t>(bytes), elementSize, 0};
    vadrel::TextureDesc desc;
    desc.dimension = vadrel::kDimensionBuffer;
    desc.surfaceFormat = 0;
    desc.width = elementSize;
    desc.arraySize = size;
    desc.bindFlags = vadrel::kEngineBindShaderResource;
    desc.miscFlags = vadrel::kEngineMiscStructured;
    desc.initialData = &initial;
    return device->CreateTexture(desc);
}

}  // namespace

void BuildGpuEmitterBuffers(vadrel::ImplGpu::RenderingDeviceGpu* device, const uint8_t* record,
                            vadrel::RefCountObject** outConstantBuffer, vadrel::RefCountObject** outCurveBuffer) {
    *outConstantBuffer = nullptr;
    *outCurveBuffer = nullptr;
    if (device == nullptr || (ReadImageValue<uint32_t>(record, Layout::kGpuFlags) & Layout::kHasGpuParticles) == 0) return;
    std::array<uint8_t, Tables::kConstantBlockSize> constants{};
    CurveTable curves{};
    BuildGpuEmitterTables(record, constants.data(), &curves);
    *outConstantBuffer = MakeGpuEmitterBuffer(device, constants.data(), Tables::kConstantBlockSize, Tables::kConstantBlockSize);
    *outCurveBuffer = MakeGpuEmitterBuffer(device, curves.data(), Tables::kCurveEntryWords * 4, Tables::kCurveTableSize);
}

}  // namespace rk::eff
