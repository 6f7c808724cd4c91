#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/resource/effect_resource.h"
#include "platform/gpu/recording/recording_device.h"

// Effect containers counted without a device and read on a device without a GPU. The
// input is copied so that a read past its end is caught.
namespace {

// A rendering device over the recording device, given back at exit.
struct FuzzRenderingDevice {
    FuzzRenderingDevice() {
        native = new platform::gpu::RecordingDevice();
        (void)rk::vadrel::ImplGpu::CreateRenderingDeviceGpu(native, &device, &context);
    }
    ~FuzzRenderingDevice() {
        if (context != nullptr) context->Release();
        if (device != nullptr) device->Release();
        native->Release();
    }
    platform::gpu::RecordingDevice* native = nullptr;
    rk::vadrel::ImplGpu::RenderingDeviceGpu* device = nullptr;
    rk::vadrel::ImplGpu::RenderingContextGpu* context = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rk::vadrel;
    static const FuzzRenderingDevice gpu;
    ImplGpu::RenderingDeviceGpu* device = gpu.device;
    const std::vector<uint8_t> bytes(data, data + size);
    (void)ReadEffectValues(nullptr, bytes.data(), bytes.size(), nullptr, nullptr);
    if (EffectResource* effect = EffectResource::Create(device, bytes.data(), bytes.size())) {
        effect->AddRef();
        for (uint32_t i = 0; i < effect->GetPassCount(); ++i) (void)effect->GetPass(i);
        effect->Release();
    }
    return 0;
}
