#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/base/chunk_reader.h"
#include "engine/render/device/shader_object_gpu.h"
#include "platform/gpu/recording/recording_device.h"

// Shader containers through the chunk reader and the shader reader, on a device without a
// GPU; the input is copied so that a read past its end is caught.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    static platform::gpu::RecordingDevice* device = new platform::gpu::RecordingDevice();
    device->ClearCalls();
    if (auto* shader = rk::vadrel::ImplGpu::ReadShaderContainer(*device, rk::vadrel::ImplGpu::ShaderKind::kVertex,
                                                                bytes.data(), bytes.size())) {
        shader->AddRef();
        for (uint32_t mask = 0; mask < (1u << shader->GetFlagCount()); ++mask) {
            (void)shader->GetShader(mask);
            if (const auto* table = shader->GetBindingTable(mask)) {
                for (uint32_t group = 0; group < rk::vadrel::ImplGpu::kBindingGroupCount; ++group) {
                    if (table->GroupSize(group) != 0) (void)table->Find(group, table->GroupBegin(group)->key);
                }
            }
        }
        shader->Release();
    }
    // The primitives over the same bytes.
    rk::vadrel::ChunkReader reader;
    reader.Init(bytes.data(), bytes.size());
    uint64_t end = 0;
    const char* name = nullptr;
    while (reader.EnterChunk("RKVADREL", &end, &name)) {
    }
    uint32_t length = 0;
    const uint8_t* blob = nullptr;
    const char* text = nullptr;
    while (reader.ReadBlob(&length, &blob) || reader.ReadString(&text)) {
    }
    return 0;
}
