#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rk::gfx {
class RenderingEngine;
}

namespace app {

// A picture as RGBA rows, 8 bits a channel, top row first.
struct Picture {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> texels;
};

// The image the renderer presented last, read back through the GL device; false when there
// is none or it cannot be read.
[[nodiscard]] bool ReadPresentedPicture(rk::gfx::RenderingEngine& engine, uint32_t width, uint32_t height,
                                        Picture* picture);

// Writes a PNG file beside its final name first and then renames it, so that a picture is
// never found half written; false (and nothing left behind) when it cannot be written.
[[nodiscard]] bool WritePngPicture(const std::string& path, const Picture& picture);

}  // namespace app
