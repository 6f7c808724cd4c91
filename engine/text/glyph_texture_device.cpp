#include "engine/text/glyph_texture_device.h"

#include "platform/gpu/gpu_device.h"

namespace rk::font {

namespace gpu = platform::gpu;

GlyphTexture::~GlyphTexture() {
    if (view != nullptr) view->Release();
    if (texture != nullptr) texture->Release();
}

std::shared_ptr<GlyphTexture> GpuGlyphTextureDevice::CreateTexture(const GlyphTextureDescription& description) {
    if (device_ == nullptr || description.pixels == nullptr || description.width == 0 || description.height == 0 ||
        description.rowPitch < description.width) {
        return nullptr;
    }
    gpu::TextureDesc desc;
    desc.width = description.width;
    desc.height = description.height;
    desc.format = gpu::kFormatR8Unorm;
    desc.usage = gpu::Usage::kImmutable;
    desc.bindFlags = gpu::kBindShaderResource;
    const gpu::SubresourceData data{description.pixels, description.rowPitch,
                                    description.rowPitch * description.height};
    auto made = std::make_shared<GlyphTexture>();
    if (!gpu::IsOk(device_->CreateTexture(desc, &data, &made->texture)) ||
        !gpu::IsOk(device_->CreateShaderResourceView(made->texture, nullptr, &made->view))) {
        return nullptr;
    }
    made->width = description.width;
    made->height = description.height;
    ++created_;
    return made;
}

}  // namespace rk::font
