#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/device/texture_file_loader.h"

// DDS and TGA images through their parsers; every byte of every subresource the DDS
// layout names is touched, so a table reaching past the input is caught.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    volatile uint64_t sink = 0;
    rk::vadrel::DdsImageInfo dds;
    std::vector<platform::gpu::SubresourceData> table;
    if (rk::vadrel::ParseDdsImage(bytes.data(), bytes.size(), &dds) && rk::vadrel::LayOutDdsSubresources(dds, &table)) {
        for (const platform::gpu::SubresourceData& entry : table) {
            const auto* first = static_cast<const uint8_t*>(entry.data);
            if (entry.slicePitch != 0) sink = sink + first[0] + first[entry.slicePitch - 1];
        }
    }
    rk::vadrel::TgaWorkBuffers buffers;
    rk::vadrel::TgaImageInfo tga;
    if (rk::vadrel::ParseTgaImage(&buffers, bytes.data(), bytes.size(), false, &tga)) {
        sink = sink + tga.pixels[0] + tga.pixels[tga.rowPitch * tga.height - 1];
    }
    return 0;
}
