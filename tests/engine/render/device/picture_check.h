#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace picture_test {

// An RGBA image, 8 bits per channel, top row first.
struct Image {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> texels;
};

[[nodiscard]] bool ReadPng(const std::string& path, Image* image);
[[nodiscard]] bool WritePng(const std::string& path, const Image& image);

// Compares a drawn picture with its golden image: equal bytes pass; otherwise at most 1 %
// of the pixels may differ, none by more than 2 in any channel. A failure writes the
// actual picture and a difference image into the build's test output folder
// (test_output/pictures) and says where.
// With FALLBLOCK_UPDATE_GOLDENS=1 in the environment the golden image is written from
// the actual picture first: that is how golden images are made.
[[nodiscard]] std::string MatchGolden(const std::string& goldenPath, const std::string& name, const Image& actual);

}  // namespace picture_test
