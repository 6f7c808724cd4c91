#include "engine/render/gfx/resource/res_texture.h"

#include "engine/render/base/ref_count_object.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/device_types.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/gfx/graphics.h"
#include "engine/resource/resource/resource_type_info.h"
#include "engine/resource/resource/resource_type_registry.h"

namespace rk::gfnd {
namespace {

const fnd::ResourceTypeInfo kResTextureType{"ResTexture", "ResTexture", sizeof(ResTexture), 0,
                                            &fnd::CreateResourceObject<ResTexture>};
fnd::ResourceTypeRegistration g_resTextureRegistration{&kResTextureType, nullptr};
fnd::ResourceTypeRegistrationEntry g_resTextureEntry(g_resTextureRegistration);

const vadrel::ImplGpu::ViewObjectGpu* TextureViewOf(const vadrel::IRenderResource* texture) {
    return dynamic_cast<const vadrel::ImplGpu::ViewObjectGpu*>(texture);
}

}  // namespace

const fnd::ResourceTypeInfo* ResTexture::GetTypeInfo() { return &kResTextureType; }

ResTexture::~ResTexture() { SetTexture(nullptr); }

void ResTexture::SetTexture(vadrel::IRenderResource* texture) {
    if (texture != nullptr) texture->AddRef();
    if (texture_ != nullptr) texture_->Release();
    texture_ = texture;
}

vadrel::IRenderResource* ResTexture::MakeTexture(void* data, uint64_t size) const {
    gfx::Graphics* graphics = gfx::Graphics::GetInstance();
    vadrel::ImplGpu::RenderingDeviceGpu* device = graphics != nullptr ? graphics->GetRenderingDevice() : nullptr;
    if (device == nullptr || data == nullptr || size == 0) return nullptr;
    vadrel::TextureDesc desc;
    desc.dimension = vadrel::kDimensionTexture2D;
    desc.arraySize = 1;
    desc.fileData = data;
    desc.fileSize = size;
    desc.debugName = GetName();
    return device->CreateTexture(desc);
}

void ResTexture::OnLoad(void* data, uint64_t size, void* context) {
    (void)context;
    vadrel::RefPtr<vadrel::IRenderResource> made(MakeTexture(data, size));
    SetTexture(made.Get());
}

void ResTexture::OnReload(void* data, uint64_t size) {
    vadrel::RefPtr<vadrel::IRenderResource> made(MakeTexture(data, size));
    if (!made) return;
    auto* current = dynamic_cast<vadrel::ImplGpu::ViewObjectGpu*>(texture_);
    const auto* replacement = TextureViewOf(made.Get());
    if (current == nullptr || replacement == nullptr || !current->CopyFrom(made.Get())) {
        SetTexture(made.Get());
        return;
    }
    current->Info() = replacement->Info();
}

void ResTexture::OnUnload(void* data, uint64_t size) {
    (void)data;
    (void)size;
    SetTexture(nullptr);
}

uint32_t ResTexture::GetWidth() const {
    const auto* view = TextureViewOf(texture_);
    return view != nullptr ? view->Info().width : 0;
}

uint32_t ResTexture::GetHeight() const {
    const auto* view = TextureViewOf(texture_);
    return view != nullptr ? view->Info().height : 0;
}

}  // namespace rk::gfnd
