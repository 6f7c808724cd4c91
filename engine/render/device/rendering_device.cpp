#include "engine/render/device/rendering_device.h"

namespace rk::vadrel {
namespace {

std::atomic<uint32_t> g_liveObjects{0};

DeviceObject* MakeObject(DeviceObjectKind kind, const void* data, uint64_t size) {
    if (data == nullptr || size == 0) {
        return nullptr;
    }
    return new DeviceObject(kind);
}

}  // namespace

DeviceObject::DeviceObject(DeviceObjectKind kind) : kind_(kind) {
    g_liveObjects.fetch_add(1, std::memory_order_relaxed);
}

DeviceObject::~DeviceObject() { g_liveObjects.fetch_sub(1, std::memory_order_relaxed); }

DeviceObject* RenderingDevice::CreateTexture(const TextureDescription& description) {
    return MakeObject(DeviceObjectKind::kTexture, description.fileBytes, description.byteSize);
}

DeviceObject* RenderingDevice::CreateVertexShader(const void* data, uint64_t size) {
    return MakeObject(DeviceObjectKind::kVertexShader, data, size);
}

DeviceObject* RenderingDevice::CreatePixelShader(const void* data, uint64_t size) {
    return MakeObject(DeviceObjectKind::kPixelShader, data, size);
}

DeviceObject* RenderingDevice::CreateComputeShader(const void* data, uint64_t size) {
    return MakeObject(DeviceObjectKind::kComputeShader, data, size);
}

uint32_t RenderingDevice::GetLiveObjectCount() {
    return g_liveObjects.load(std::memory_order_relaxed);
}

}  // namespace rk::vadrel
