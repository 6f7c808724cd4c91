#pragma once
#include <cstring>
#include <vector>

#include "platform/gpu/gpu_device.h"
#include "tests/engine/render/device/picture_check.h"

namespace rk::ui::test {

// Holds one reference on a device object and gives it back at the end.
template <class T>
struct UiHeld {
    T* object = nullptr;
    UiHeld() = default;
    UiHeld(const UiHeld&) = delete;
    UiHeld& operator=(const UiHeld&) = delete;
    ~UiHeld() {
        if (object != nullptr) object->Release();
    }
    T** operator&() { return &object; }
    operator T*() const { return object; }
};

// A colour target of the picture tests: made on the device, cleared, read back.
class UiPictureTarget {
public:
    bool Create(platform::gpu::Device* device, uint32_t width, uint32_t height) {
        namespace gpu = platform::gpu;
        device_ = device;
        desc_.width = width;
        desc_.height = height;
        desc_.format = gpu::kFormatR8G8B8A8Unorm;
        desc_.bindFlags = gpu::kBindRenderTarget | gpu::kBindShaderResource;
        return gpu::IsOk(device->CreateTexture(desc_, nullptr, &texture_)) &&
               gpu::IsOk(device->CreateRenderTargetView(texture_, nullptr, &view_));
    }

    // Clears to the palette's top background colour.
    void ClearToBackground(platform::gpu::DeviceContext* context) const {
        const float background[4] = {0x1B / 255.0f, 0x24 / 255.0f, 0x40 / 255.0f, 1.0f};
        context->ClearRenderTargetView(view_, background);
    }

    [[nodiscard]] picture_test::Image ReadBack(platform::gpu::DeviceContext* context) const {
        return ReadTexture(device_, context, texture_, desc_.width, desc_.height);
    }

    // Reads an RGBA texture of that size back; an empty image when it cannot.
    [[nodiscard]] static picture_test::Image ReadTexture(platform::gpu::Device* device,
                                                         platform::gpu::DeviceContext* context,
                                                         platform::gpu::Texture* texture, uint32_t width,
                                                         uint32_t height) {
        namespace gpu = platform::gpu;
        gpu::TextureDesc stagingDesc;
        stagingDesc.width = width;
        stagingDesc.height = height;
        stagingDesc.format = gpu::kFormatR8G8B8A8Unorm;
        stagingDesc.usage = gpu::Usage::kStaging;
        stagingDesc.bindFlags = 0;
        stagingDesc.cpuAccessFlags = gpu::kCpuAccessRead;
        UiHeld<gpu::Texture> staging;
        picture_test::Image image;
        if (!gpu::IsOk(device->CreateTexture(stagingDesc, nullptr, &staging))) return image;
        context->CopyResource(staging, texture);
        gpu::MappedSubresource mapped;
        if (!gpu::IsOk(context->Map(staging, 0, gpu::MapMode::kRead, 0, &mapped))) return image;
        image.width = width;
        image.height = height;
        const size_t rowBytes = size_t{width} * 4;
        image.texels.resize(rowBytes * height);
        for (uint32_t y = 0; y < height; ++y) {
            std::memcpy(&image.texels[y * rowBytes], static_cast<const uint8_t*>(mapped.data) + y * mapped.rowPitch,
                        rowBytes);
        }
        context->Unmap(staging, 0);
        return image;
    }

    [[nodiscard]] platform::gpu::RenderTargetView* GetView() const { return view_; }

private:
    platform::gpu::Device* device_ = nullptr;
    platform::gpu::TextureDesc desc_;
    UiHeld<platform::gpu::Texture> texture_;
    UiHeld<platform::gpu::RenderTargetView> view_;
};

}  // namespace rk::ui::test
