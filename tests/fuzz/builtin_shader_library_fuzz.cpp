#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/render/device/shader_object_gpu.h"
#include "engine/render/gfx/engine/builtin_shader_library.h"
#include "platform/gpu/recording/recording_device.h"
#include "tests/fuzz/scratch_folder.h"

// The built-in shader containers as the program reads them at start-up: the input is one
// "<name>.shader" file of the library's folder, read by the library and then handed to the
// shader reader as the render manager hands it on, over a device without a GPU.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::ScratchFolder& folder = fuzz::Scratch();
    folder.Write("copy_rect.shader", data, size);
    rk::gfx::BuiltinShaderLibrary library;
    const uint32_t read = library.LoadDirectory(folder.File(""));
    if (read > 1 || (read == 1 && library.GetName(0) != "copy_rect")) __builtin_trap();
    static platform::gpu::RecordingDevice* device = new platform::gpu::RecordingDevice();
    device->ClearCalls();
    for (uint32_t i = 0; i < read; ++i) {
        // The bytes as the library kept them: the file's, so the reader sees exactly the input.
        std::unique_ptr<uint8_t[]> copy(new uint8_t[size == 0 ? 1 : size]);
        if (size != 0) std::memcpy(copy.get(), data, size);
        for (const auto kind : {rk::vadrel::ImplGpu::ShaderKind::kVertex, rk::vadrel::ImplGpu::ShaderKind::kPixel}) {
            if (auto* shader = rk::vadrel::ImplGpu::ReadShaderContainer(*device, kind, copy.get(), size)) {
                shader->AddRef();
                for (uint32_t mask = 0; mask < (1u << shader->GetFlagCount()); ++mask) (void)shader->GetShader(mask);
                shader->Release();
            }
        }
    }
    folder.Empty();
    return 0;
}
