#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/device/dds_file_writer.h"

// The engine's default textures, computed here rather than taken from anywhere: the
// split-sum table of the environment lighting, the neutral colour-grading tables and the
// mip-level colour texture. Each is an uncompressed 8-bit RGBA DDS image.
namespace default_texture_writer {

using Bytes = std::vector<uint8_t>;

// The program writes its own RGBA images with the same writer (the engine's).
using DdsImage = rk::vadrel::RgbaDdsImage;

// The DDS file of an image (legacy header, R8G8B8A8 masks); empty for an image without
// levels or whose level sizes do not match its halving chain.
[[nodiscard]] Bytes WriteDds(const DdsImage& image);

// The packed form of a DDS file the game image keeps its textures in: the head the engine's
// packed texture reader expects (engine/render/device/packed_texture_file.h) and one LZ4 block
// of the whole file. Empty for bytes that are no DDS file or too large to pack.
[[nodiscard]] Bytes PackDds(const Bytes& dds);

// The scale (red) and bias (green) that a specular colour is multiplied and offset by,
// per view angle (u = n.v) and roughness (v), integrated over GGX importance samples.
[[nodiscard]] DdsImage MakeEnvironmentBrdf(uint32_t size, uint32_t samples);
// The scale and bias at one point of the table (the integrand the table is made of).
void IntegrateEnvironmentBrdf(float nDotV, float roughness, uint32_t samples, float* scale, float* bias);
// A `slices`^3 identity table laid out as `slices` squares side by side: texel (x, y) of
// square b holds (x, y, b) / (slices - 1).
[[nodiscard]] DdsImage MakeNeutralColorGrading(uint32_t slices);
// A square texture whose levels are filled with one distinct colour each, down to 1 x 1.
[[nodiscard]] DdsImage MakeMipColor(uint32_t size);

struct NamedTexture {
    std::string name;
    Bytes dds;
};
// The default textures under the names the engine binds them by.
[[nodiscard]] std::vector<NamedTexture> MakeDefaultTextures();

}  // namespace default_texture_writer
