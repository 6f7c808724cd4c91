#include "engine/render/vadrel/frame/cloud_noise_tables.h"

#include <algorithm>
#include <cmath>

#include "engine/render/device/device_types.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/vadrel/scene/sc_atmosphere.h"

namespace rk::vadrel {
namespace {

constexpr uint32_t kNoiseLowSize = 64;
constexpr uint32_t kNoiseHighSize = 32;
constexpr uint32_t kNoiseCurlSize = 128;
constexpr uint32_t kNoiseWeatherSize = 256;
constexpr uint8_t kNoiseFormatRgba8 = 1;
constexpr float kNoiseByte = 255.0f;

// A well-mixed 32-bit hash of a lattice point.
uint32_t NoiseHash(int32_t x, int32_t y, int32_t z, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h = (h ^ (h >> 13)) * 0xC2B2AE35u;
    h ^= static_cast<uint32_t>(y) * 0x27D4EB2Fu;
    h = (h ^ (h >> 15)) * 0x165667B1u;
    h ^= static_cast<uint32_t>(z) * 0x9E3779B1u;
    h = (h ^ (h >> 16)) * 0x85EBCA6Bu;
    return h ^ (h >> 13);
}

float NoiseUnit(uint32_t h) { return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000u); }

int32_t NoiseWrap(int32_t i, int32_t period) { return ((i % period) + period) % period; }

float NoiseSmooth(float t) { return t * t * (3.0f - 2.0f * t); }

// Value noise on a lattice of `period` cells per unit, wrapping at the unit's edge.
float PeriodicValueNoise(float x, float y, float z, int32_t period, uint32_t seed) {
    const float fx = x * static_cast<float>(period);
    const float fy = y * static_cast<float>(period);
    const float fz = z * static_cast<float>(period);
    const int32_t ix = static_cast<int32_t>(std::floor(fx));
    const int32_t iy = static_cast<int32_t>(std::floor(fy));
    const int32_t iz = static_cast<int32_t>(std::floor(fz));
    const float tx = NoiseSmooth(fx - static_cast<float>(ix));
    const float ty = NoiseSmooth(fy - static_cast<float>(iy));
    const float tz = NoiseSmooth(fz - static_cast<float>(iz));
    float corners[2][2][2];
    for (int dz = 0; dz < 2; ++dz) {
        for (int dy = 0; dy < 2; ++dy) {
            for (int dx = 0; dx < 2; ++dx) {
                corners[dz][dy][dx] = NoiseUnit(NoiseHash(NoiseWrap(ix + dx, period), NoiseWrap(iy + dy, period),
                                                          NoiseWrap(iz + dz, period), seed));
            }
        }
    }
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    const float x00 = lerp(corners[0][0][0], corners[0][0][1], tx);
    const float x10 = lerp(corners[0][1][0], corners[0][1][1], tx);
    const float x01 = lerp(corners[1][0][0], corners[1][0][1], tx);
    const float x11 = lerp(corners[1][1][0], corners[1][1][1], tx);
    return lerp(lerp(x00, x10, ty), lerp(x01, x11, ty), tz);
}

// Cell noise: 1 at the feature points of `period` cells per unit, falling to 0 a cell away.
float PeriodicCellNoise(float x, float y, float z, int32_t period, uint32_t seed, bool flat) {
    const float fx = x * static_cast<float>(period);
    const float fy = y * static_cast<float>(period);
    const float fz = flat ? 0.0f : z * static_cast<float>(period);
    const int32_t ix = static_cast<int32_t>(std::floor(fx));
    const int32_t iy = static_cast<int32_t>(std::floor(fy));
    const int32_t iz = static_cast<int32_t>(std::floor(fz));
    float nearest = 1.0e9f;
    const int zRange = flat ? 0 : 1;
    for (int dz = -zRange; dz <= zRange; ++dz) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int32_t cx = ix + dx;
                const int32_t cy = iy + dy;
                const int32_t cz = iz + dz;
                const uint32_t h = NoiseHash(NoiseWrap(cx, period), NoiseWrap(cy, period),
                                             flat ? 0 : NoiseWrap(cz, period), seed);
                const float px = static_cast<float>(cx) + NoiseUnit(h);
                const float py = static_cast<float>(cy) + NoiseUnit(h * 0x2C1B3C6Du + 1u);
                const float pz = flat ? 0.0f : static_cast<float>(cz) + NoiseUnit(h * 0x297A2D39u + 2u);
                const float d = (px - fx) * (px - fx) + (py - fy) * (py - fy) + (pz - fz) * (pz - fz);
                nearest = std::min(nearest, d);
            }
        }
    }
    return 1.0f - std::min(std::sqrt(nearest), 1.0f);
}

// Three octaves of cell noise from `period` up, weighted 0.625, 0.25, 0.125.
float CellOctaves(float x, float y, float z, int32_t period, uint32_t seed, bool flat) {
    return 0.625f * PeriodicCellNoise(x, y, z, period, seed, flat) +
           0.25f * PeriodicCellNoise(x, y, z, period * 2, seed + 1, flat) +
           0.125f * PeriodicCellNoise(x, y, z, period * 4, seed + 2, flat);
}

float ValueOctaves(float x, float y, float z, int32_t period, uint32_t seed) {
    return 0.5f * PeriodicValueNoise(x, y, z, period, seed) + 0.25f * PeriodicValueNoise(x, y, z, period * 2, seed + 7) +
           0.125f * PeriodicValueNoise(x, y, z, period * 4, seed + 13) + 0.125f * 0.5f;
}

uint8_t NoiseToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * kNoiseByte)); }

// Stretches a value from [lo, hi] onto [0, 1].
float NoiseRemap(float v, float lo, float hi) { return std::clamp((v - lo) / (hi - lo), 0.0f, 1.0f); }

template <class Texel>
CloudNoiseTable MakeNoiseTable(uint32_t size, bool volume, Texel texel) {
    CloudNoiseTable table;
    table.size = size;
    table.volume = volume;
    const uint32_t depth = volume ? size : 1;
    table.rgba.resize(size_t{size} * size * depth * 4);
    const float step = size != 0 ? 1.0f / static_cast<float>(size) : 0.0f;
    size_t at = 0;
    for (uint32_t z = 0; z < depth; ++z) {
        for (uint32_t y = 0; y < size; ++y) {
            for (uint32_t x = 0; x < size; ++x) {
                float values[4] = {0.0f, 0.0f, 0.0f, 1.0f};
                texel((static_cast<float>(x) + 0.5f) * step, (static_cast<float>(y) + 0.5f) * step,
                      (static_cast<float>(z) + 0.5f) * step, values);
                for (float v : values) table.rgba[at++] = NoiseToByte(v);
            }
        }
    }
    return table;
}

IRenderResource* MakeNoiseTexture(ImplGpu::RenderingDeviceGpu& device, const CloudNoiseTable& table) {
    SubresourceEntry entry;
    entry.data = reinterpret_cast<uint64_t>(table.rgba.data());
    entry.rowPitch = table.size * 4;
    TextureDesc desc;
    desc.dimension = table.volume ? kDimensionTexture3D : kDimensionTexture2D;
    desc.surfaceFormat = kNoiseFormatRgba8;
    desc.width = table.size;
    desc.height = table.size;
    desc.depth = table.volume ? table.size : 1;
    desc.bindFlags = kEngineBindShaderResource;
    desc.usage = kEngineUsageImmutable;
    desc.initialData = &entry;
    return device.CreateTexture(desc);
}

}  // namespace

CloudNoiseTable MakeLowFrequencyCloudNoise(uint32_t size) {
    return MakeNoiseTable(size, true, [](float x, float y, float z, float* out) {
        const float value = ValueOctaves(x, y, z, 4, 11);
        const float cells = CellOctaves(x, y, z, 4, 23, false);
        // The base shape: billowy value noise carved where the cells are thin.
        out[0] = NoiseRemap(value, cells * 0.6f - 0.1f, 1.0f);
        out[1] = CellOctaves(x, y, z, 4, 31, false);
        out[2] = CellOctaves(x, y, z, 8, 37, false);
        out[3] = CellOctaves(x, y, z, 16, 41, false);
    });
}

CloudNoiseTable MakeHighFrequencyCloudNoise(uint32_t size) {
    return MakeNoiseTable(size, true, [](float x, float y, float z, float* out) {
        out[0] = CellOctaves(x, y, z, 2, 53, false);
        out[1] = CellOctaves(x, y, z, 4, 59, false);
        out[2] = CellOctaves(x, y, z, 8, 61, false);
    });
}

CloudNoiseTable MakeCurlCloudNoise(uint32_t size) {
    return MakeNoiseTable(size, false, [size](float x, float y, float, float* out) {
        const float e = 1.0f / static_cast<float>(std::max(size, 1u));
        auto potential = [](float u, float v) { return ValueOctaves(u, v, 0.0f, 4, 71); };
        // The curl of a scalar field: its gradient turned a quarter.
        const float dx = (potential(x + e, y) - potential(x - e, y)) / (2.0f * e);
        const float dy = (potential(x, y + e) - potential(x, y - e)) / (2.0f * e);
        const float scale = 0.15f;
        out[0] = 0.5f + 0.5f * std::clamp(dy * scale, -1.0f, 1.0f);
        out[1] = 0.5f - 0.5f * std::clamp(dx * scale, -1.0f, 1.0f);
        out[2] = 0.5f;
    });
}

CloudNoiseTable MakeDefaultCloudWeather(uint32_t size) {
    return MakeNoiseTable(size, false, [](float x, float y, float, float* out) {
        out[0] = NoiseRemap(ValueOctaves(x, y, 0.0f, 4, 83), 0.3f, 0.75f);
        out[1] = ValueOctaves(x, y, 0.0f, 2, 89);
        out[2] = NoiseRemap(ValueOctaves(x, y, 0.0f, 2, 97), 0.4f, 0.8f);
    });
}

bool InstallCloudNoise(ImplGpu::RenderingDeviceGpu& device, SCAtmosphere& atmosphere) {
    struct Entry {
        SCAtmosphere::Slot slot;
        CloudNoiseTable (*make)(uint32_t);
        uint32_t size;
    };
    const Entry entries[] = {
        {SCAtmosphere::kNoiseLowFrequency, MakeLowFrequencyCloudNoise, kNoiseLowSize},
        {SCAtmosphere::kNoiseHighFrequency, MakeHighFrequencyCloudNoise, kNoiseHighSize},
        {SCAtmosphere::kNoiseCurl, MakeCurlCloudNoise, kNoiseCurlSize},
        {SCAtmosphere::kDefaultWeather, MakeDefaultCloudWeather, kNoiseWeatherSize},
    };
    bool complete = true;
    for (const Entry& entry : entries) {
        if (atmosphere.GetTexture(entry.slot) != nullptr) continue;
        IRenderResource* texture = MakeNoiseTexture(device, entry.make(entry.size));
        if (texture == nullptr) {
            complete = false;
            continue;
        }
        atmosphere.SetTexture(entry.slot, texture);
    }
    return complete;
}

}  // namespace rk::vadrel
