#include "tests/engine/render/device/picture_check.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace picture_test {
namespace {

struct FileCloser {
    void operator()(FILE* file) const {
        if (file != nullptr) std::fclose(file);
    }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Failure pictures go to the build's test output, never into the folder a test runs in.
std::string FailurePicturePath(const std::string& name, const char* suffix) {
    const std::filesystem::path folder = PICTURE_OUTPUT_DIR;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return (folder / (std::filesystem::path(name).filename().string() + suffix)).string();
}

}  // namespace

bool ReadPng(const std::string& path, Image* image) {
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) return false;
    png.format = PNG_FORMAT_RGBA;
    image->width = png.width;
    image->height = png.height;
    image->texels.resize(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, image->texels.data(), 0, nullptr) == 0) {
        png_image_free(&png);
        return false;
    }
    return true;
}

bool WritePng(const std::string& path, const Image& image) {
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    png.width = image.width;
    png.height = image.height;
    png.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&png, path.c_str(), 0, image.texels.data(), 0, nullptr) != 0;
}

std::string MatchGolden(const std::string& goldenPath, const std::string& name, const Image& actual) {
    const char* update = std::getenv("FALLBLOCK_UPDATE_GOLDENS");
    if (update != nullptr && std::strcmp(update, "1") == 0 && !WritePng(goldenPath, actual)) {
        return "could not write the golden image " + goldenPath;
    }
    Image golden;
    const bool haveGolden = ReadPng(goldenPath, &golden);
    std::string problem;
    Image difference{actual.width, actual.height, std::vector<uint8_t>(actual.texels.size(), 0)};
    if (!haveGolden) {
        problem = "no golden image " + goldenPath;
    } else if (golden.width != actual.width || golden.height != actual.height) {
        problem = "the golden image has another size";
    } else if (golden.texels != actual.texels) {
        uint32_t differing = 0;
        int worst = 0;
        for (size_t pixel = 0; pixel * 4 < actual.texels.size(); ++pixel) {
            int largest = 0;
            for (size_t c = 0; c < 4; ++c) {
                const int delta = std::abs(int{actual.texels[pixel * 4 + c]} - int{golden.texels[pixel * 4 + c]});
                largest = std::max(largest, delta);
                difference.texels[pixel * 4 + c] = static_cast<uint8_t>(std::min(delta * 32, 255));
            }
            difference.texels[pixel * 4 + 3] = 255;
            differing += largest != 0 ? 1 : 0;
            worst = std::max(worst, largest);
        }
        const uint64_t pixels = static_cast<uint64_t>(actual.width) * actual.height;
        if (static_cast<uint64_t>(differing) * 100 > pixels || worst > 2) {
            problem = std::to_string(differing) + " of " + std::to_string(pixels) +
                      " pixels differ, by up to " + std::to_string(worst);
        }
    }
    if (problem.empty()) return problem;
    const std::string actualPath = FailurePicturePath(name, "_actual.png");
    const std::string differencePath = FailurePicturePath(name, "_difference.png");
    (void)WritePng(actualPath, actual);
    if (haveGolden) (void)WritePng(differencePath, difference);
    return problem + "; wrote " + actualPath + (haveGolden ? " and " + differencePath : std::string()) +
           " (make golden images with FALLBLOCK_UPDATE_GOLDENS=1)";
}

}  // namespace picture_test
