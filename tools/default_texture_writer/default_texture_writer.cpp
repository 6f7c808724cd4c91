#include "tools/default_texture_writer/default_texture_writer.h"

#include <algorithm>
#include <cmath>

#include <lz4hc.h>

#include "engine/render/device/packed_texture_file.h"

namespace default_texture_writer {
namespace {

constexpr uint32_t kBytesPerTexel = 4;
constexpr float kPi = 3.14159265358979f;

constexpr uint32_t kBrdfSize = 32;
constexpr uint32_t kBrdfSamples = 128;
constexpr uint32_t kGradingSlices = 16;
constexpr uint32_t kMipColorSize = 64;
// Level colours of the mip texture: red, green, blue, yellow, magenta, cyan, white.
constexpr uint8_t kMipColors[][3] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},    {255, 255, 0},
                                     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

void PutWord(Bytes& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t ReadDdsWord(const Bytes& bytes, size_t at) {
    return uint32_t{bytes[at]} | (uint32_t{bytes[at + 1]} << 8) | (uint32_t{bytes[at + 2]} << 16) |
           (uint32_t{bytes[at + 3]} << 24);
}

uint8_t ToUnorm8(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// The i-th of n points of the Hammersley set: (i / n, bit-reversed i).
void Hammersley(uint32_t i, uint32_t n, float* u, float* v) {
    uint32_t bits = i;
    bits = (bits << 16) | (bits >> 16);
    bits = ((bits & 0x55555555u) << 1) | ((bits & 0xAAAAAAAAu) >> 1);
    bits = ((bits & 0x33333333u) << 2) | ((bits & 0xCCCCCCCCu) >> 2);
    bits = ((bits & 0x0F0F0F0Fu) << 4) | ((bits & 0xF0F0F0F0u) >> 4);
    bits = ((bits & 0x00FF00FFu) << 8) | ((bits & 0xFF00FF00u) >> 8);
    *u = static_cast<float>(i) / static_cast<float>(n);
    *v = static_cast<float>(bits) * 2.3283064365386963e-10f;
}

// Smith's visibility term for image-based lighting (k = roughness^2 / 2).
float SmithGeometry(float nDotV, float nDotL, float roughness) {
    const float k = roughness * roughness * 0.5f;
    return (nDotV / (nDotV * (1.0f - k) + k)) * (nDotL / (nDotL * (1.0f - k) + k));
}

constexpr uint32_t kDdsMagic = 0x20534444;  // "DDS "
constexpr size_t kDdsHeightAt = 12;
constexpr size_t kDdsWidthAt = 16;
constexpr size_t kDdsFileHeaderBytes = 128;

}  // namespace

Bytes PackDds(const Bytes& dds) {
    namespace packed = rk::vadrel;
    if (dds.size() < kDdsFileHeaderBytes || ReadDdsWord(dds, 0) != kDdsMagic ||
        dds.size() > packed::kPackedTextureMaxFileSize || dds.size() > static_cast<size_t>(LZ4_MAX_INPUT_SIZE)) {
        return {};
    }
    const int bound = LZ4_compressBound(static_cast<int>(dds.size()));
    Bytes out(sizeof(packed::PackedTextureHead) + static_cast<size_t>(bound));
    const int written = LZ4_compress_HC(reinterpret_cast<const char*>(dds.data()),
                                        reinterpret_cast<char*>(out.data() + sizeof(packed::PackedTextureHead)),
                                        static_cast<int>(dds.size()), bound, LZ4HC_CLEVEL_DEFAULT);
    if (written <= 0) return {};
    out.resize(sizeof(packed::PackedTextureHead) + static_cast<size_t>(written));
    Bytes head;
    PutWord(head, packed::kPackedTextureMagic);
    PutWord(head, static_cast<uint32_t>(dds.size()));
    PutWord(head, ReadDdsWord(dds, kDdsWidthAt));
    PutWord(head, ReadDdsWord(dds, kDdsHeightAt));
    std::copy(head.begin(), head.end(), out.begin());
    return out;
}

Bytes WriteDds(const DdsImage& image) { return rk::vadrel::WriteRgbaDds(image); }

void IntegrateEnvironmentBrdf(float nDotV, float roughness, uint32_t samples, float* scale, float* bias) {
    const float viewX = std::sqrt(std::max(0.0f, 1.0f - nDotV * nDotV));
    const float viewZ = nDotV;
    const float alpha = roughness * roughness;
    float a = 0.0f;
    float b = 0.0f;
    for (uint32_t i = 0; i < samples; ++i) {
        float u = 0.0f;
        float v = 0.0f;
        Hammersley(i, samples, &u, &v);
        // A half vector drawn from the GGX distribution around the normal (0, 0, 1).
        const float phi = 2.0f * kPi * u;
        const float cosTheta = std::sqrt((1.0f - v) / (1.0f + (alpha * alpha - 1.0f) * v));
        const float sinTheta = std::sqrt(1.0f - cosTheta * cosTheta);
        const float hx = sinTheta * std::cos(phi);
        const float hz = cosTheta;
        const float vDotH = viewX * hx + viewZ * hz;
        const float nDotL = 2.0f * vDotH * hz - viewZ;
        if (nDotL <= 0.0f || vDotH <= 0.0f) continue;
        const float visibility = SmithGeometry(nDotV, nDotL, roughness) * vDotH / (hz * nDotV);
        const float fresnel = std::pow(1.0f - vDotH, 5.0f);
        a += (1.0f - fresnel) * visibility;
        b += fresnel * visibility;
    }
    *scale = a / static_cast<float>(samples);
    *bias = b / static_cast<float>(samples);
}

DdsImage MakeEnvironmentBrdf(uint32_t size, uint32_t samples) {
    DdsImage image{size, size, {std::vector<uint8_t>(uint64_t{size} * size * kBytesPerTexel)}};
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            // Texel centres: no view angle of exactly 0.
            const float nDotV = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            const float roughness = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            float scale = 0.0f;
            float bias = 0.0f;
            IntegrateEnvironmentBrdf(nDotV, roughness, samples, &scale, &bias);
            uint8_t* texel = &image.levels[0][(uint64_t{y} * size + x) * kBytesPerTexel];
            texel[0] = ToUnorm8(scale);
            texel[1] = ToUnorm8(bias);
            texel[2] = 0;
            texel[3] = 255;
        }
    }
    return image;
}

DdsImage MakeNeutralColorGrading(uint32_t slices) {
    if (slices < 2) return {};
    const uint32_t width = slices * slices;
    DdsImage image{width, slices, {std::vector<uint8_t>(uint64_t{width} * slices * kBytesPerTexel)}};
    const auto last = static_cast<float>(slices - 1);
    for (uint32_t y = 0; y < slices; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* texel = &image.levels[0][(uint64_t{y} * width + x) * kBytesPerTexel];
            texel[0] = ToUnorm8(static_cast<float>(x % slices) / last);
            texel[1] = ToUnorm8(static_cast<float>(y) / last);
            texel[2] = ToUnorm8(static_cast<float>(x / slices) / last);
            texel[3] = 255;
        }
    }
    return image;
}

DdsImage MakeMipColor(uint32_t size) {
    DdsImage image{size, size, {}};
    uint32_t side = size;
    for (uint32_t level = 0; side != 0; ++level, side /= 2) {
        const uint8_t* colour = kMipColors[std::min<uint32_t>(level, std::size(kMipColors) - 1)];
        std::vector<uint8_t> texels(uint64_t{side} * side * kBytesPerTexel);
        for (uint64_t t = 0; t < texels.size(); t += kBytesPerTexel) {
            std::copy(colour, colour + 3, &texels[t]);
            texels[t + 3] = 255;
        }
        image.levels.push_back(std::move(texels));
    }
    return image;
}

std::vector<NamedTexture> MakeDefaultTextures() {
    const DdsImage grading = MakeNeutralColorGrading(kGradingSlices);
    return {{"env_brdf", WriteDds(MakeEnvironmentBrdf(kBrdfSize, kBrdfSamples))},
            {"ColorGradingLUT_default", WriteDds(grading)},
            {"ColorGradingLUT_wb", WriteDds(grading)},
            {"mip_color", WriteDds(MakeMipColor(kMipColorSize))}};
}

}  // namespace default_texture_writer
