#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/device/packed_texture_file.h"
#include "engine/render/device/texture_file_loader.h"

namespace {

// Touches the first and last byte of every subresource the DDS layout names, so that a table
// reaching past the input is caught.
void TouchDdsSubresources(const std::vector<uint8_t>& bytes, volatile uint64_t* sink) {
    rk::vadrel::DdsImageInfo dds;
    std::vector<platform::gpu::SubresourceData> table;
    if (!rk::vadrel::ParseDdsImage(bytes.data(), bytes.size(), &dds) || !rk::vadrel::LayOutDdsSubresources(dds, &table)) {
        return;
    }
    for (const platform::gpu::SubresourceData& entry : table) {
        const auto* first = static_cast<const uint8_t*>(entry.data);
        if (entry.slicePitch != 0) *sink = *sink + first[0] + first[entry.slicePitch - 1];
    }
}

}  // namespace

// DDS, packed DDS and TGA images through their parsers; a packed file's head and its block are
// read as the texture loader reads them, and what it unpacks to is laid out as a DDS file is.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    volatile uint64_t sink = 0;
    TouchDdsSubresources(bytes, &sink);
    uint32_t width = 0;
    uint32_t height = 0;
    if (rk::vadrel::ReadPackedTextureSize(bytes.data(), bytes.size(), &width, &height)) sink = sink + width + height;
    std::vector<uint8_t> unpacked;
    if (rk::vadrel::UnpackTextureFile(bytes.data(), bytes.size(), &unpacked)) TouchDdsSubresources(unpacked, &sink);
    rk::vadrel::TgaWorkBuffers buffers;
    rk::vadrel::TgaImageInfo tga;
    if (rk::vadrel::ParseTgaImage(&buffers, bytes.data(), bytes.size(), false, &tga)) {
        sink = sink + tga.pixels[0] + tga.pixels[tga.rowPitch * tga.height - 1];
    }
    return 0;
}
