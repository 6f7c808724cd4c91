#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/render/resource/resource_archive.h"
#include "platform/gpu/recording/recording_device.h"

// Resource archives read into their tables on a device without a GPU, and their first
// model. The input is copied so that a read past its end is caught.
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
    ResourceArchive* archive = ResourceArchive::Create();
    archive->AddRef();
    (void)archive->Load(device, bytes.data(), bytes.size(), false, nullptr);
    archive->Release();
    MeshResource* model = nullptr;
    if (LoadModelFromArchive(nullptr, bytes.data(), bytes.size(), true, &model, nullptr)) model->Release();
    return 0;
}
