#pragma once
#include <cstdint>
#include <vector>

// DDS files of uncompressed 8-bit RGBA images: what the program and the build's writers hand
// the texture loader when they make a texture from pixels of their own.
namespace rk::vadrel {

struct RgbaDdsImage {
    uint32_t width = 0;
    uint32_t height = 0;
    // Level 0 first; each level holds width x height RGBA texels of its size.
    std::vector<std::vector<uint8_t>> levels;
};

// The DDS file of an image (legacy header, R8G8B8A8 masks); empty for an image without
// levels or whose level sizes do not match its halving chain.
[[nodiscard]] std::vector<uint8_t> WriteRgbaDds(const RgbaDdsImage& image);

}  // namespace rk::vadrel
