#include "engine/render/gfx/resource/res_texture.h"

#include "engine/render/base/ref_count_object.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/device_types.h"
#include "engine/render/device/packed_texture_file.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/device/texture_file_loader.h"
#include "engine/render/gfx/graphics.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/resource/resource/resource_table.h"
#include "engine/resource/resource/resource_type_info.h"
#include "engine/resource/resource/resource_type_registry.h"
#include "platform/gpu/gpu_object.h"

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

ResTexture* ResTexture::CreateFromTexture(const char* name, platform::gpu::Texture* texture,
                                          platform::gpu::ShaderResourceView* view, qel::fnd::IAllocator* allocator) {
    fnd::ResourceManager* manager = fnd::ResourceManager::GetInstance();
    if (manager == nullptr) return nullptr;
    fnd::ManagedResource* made =
        fnd::ManagedResource::CreateSimple(&kResTextureType, name, allocator != nullptr ? allocator : manager->GetAllocator());
    if (made == nullptr) return nullptr;
    made->AddRef();
    auto* resource = static_cast<ResTexture*>(made);
    resource->SetRunTimeTexture(texture, view);
    manager->AddResource(made, &kResTextureType);
    return resource;
}

void ResTexture::SetRunTimeTexture(platform::gpu::Texture* texture, platform::gpu::ShaderResourceView* view) {
    if (texture == nullptr || view == nullptr) {
        SetTexture(nullptr);
        return;
    }
    vadrel::RefPtr<vadrel::ImplGpu::TextureViewGpu> made(new vadrel::ImplGpu::TextureViewGpu());
    made->SetNative(texture, view);
    vadrel::TextureInfo& info = made->Info();
    info.dimension = vadrel::kDimensionTexture2D;
    info.arraySize = 1;
    info.mipLevels = texture->GetDesc().mipLevels;
    info.width = texture->GetDesc().width;
    info.height = texture->GetDesc().height;
    info.depth = 1;
    SetTexture(made.Get());
}

void ResTexture::SetTexture(vadrel::IRenderResource* texture) {
    if (texture != nullptr) texture->AddRef();
    if (texture_ != nullptr) texture_->Release();
    texture_ = texture;
}

vadrel::IRenderResource* ResTexture::MakeTexture(void* data, uint64_t size) const {
    gfx::Graphics* graphics = gfx::Graphics::GetInstance();
    vadrel::ImplGpu::RenderingDeviceGpu* device = graphics != nullptr ? graphics->GetRenderingDevice() : nullptr;
    if (data == nullptr || size == 0) return nullptr;
    if (device == nullptr) {
        uint32_t width = 0;
        uint32_t height = 0;
        const bool deviceComesLater = graphics != nullptr && !graphics->IsDeviceAttempted();
        return deviceComesLater && ReadTextureFileSize(data, size, &width, &height) ? MakeEmptyTexture(width, height)
                                                                                    : nullptr;
    }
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

bool ResTexture::MakeMissingTexture() {
    if (texture_ != nullptr && !IsEmptyTexture(texture_)) return true;
    vadrel::RefPtr<vadrel::IRenderResource> made(MakeTexture(GetData(), GetSize()));
    if (!made || IsEmptyTexture(made.Get())) return false;
    // The empty texture keeps its identity, so that whoever took it shows the image.
    if (texture_ == nullptr || !FillTexture(texture_, made.Get())) SetTexture(made.Get());
    return true;
}

uint32_t ResTexture::GetWidth() const {
    const auto* view = TextureViewOf(texture_);
    return view != nullptr ? view->Info().width : 0;
}

uint32_t ResTexture::GetHeight() const {
    const auto* view = TextureViewOf(texture_);
    return view != nullptr ? view->Info().height : 0;
}

uint32_t MakeMissingPackTextures() {
    fnd::ResourceManager* manager = fnd::ResourceManager::GetInstance();
    fnd::ResourceTable* packs = manager != nullptr ? manager->GetResourceTable(fnd::Packfile::GetTypeInfo()) : nullptr;
    if (packs == nullptr) return 0;
    uint32_t made = 0;
    const uint32_t packCount = packs->GetResourceCount();
    for (uint32_t p = 0; p < packCount; ++p) {
        const auto* pack = static_cast<const fnd::Packfile*>(packs->GetResourceAt(static_cast<int32_t>(p)));
        if (pack == nullptr) continue;
        for (uint32_t r = 0; r < pack->GetContainedResourceCount(); ++r) {
            fnd::ManagedResource* resource = pack->GetContainedResource(r);
            if (resource == nullptr || resource->GetTypeInfo() != ResTexture::GetTypeInfo()) continue;
            auto* texture = static_cast<ResTexture*>(resource);
            const bool missing = texture->GetTexture() == nullptr || IsEmptyTexture(texture->GetTexture());
            if (missing && texture->MakeMissingTexture()) ++made;
        }
    }
    return made;
}

bool ReadTextureFileSize(const void* data, uint64_t size, uint32_t* width, uint32_t* height) {
    constexpr uint64_t kTgaHeaderSize = 18;
    constexpr uint64_t kTgaWidthOffset = 12;
    constexpr uint64_t kTgaHeightOffset = 14;
    if (data == nullptr) return false;
    if (vadrel::IsPackedTextureFile(data, size)) return vadrel::ReadPackedTextureSize(data, size, width, height);
    if (vadrel::IsDdsImage(data, size)) {
        vadrel::DdsImageInfo info;
        if (!vadrel::ParseDdsImage(data, size, &info)) return false;
        *width = info.width;
        *height = info.height;
        return *width != 0 && *height != 0;
    }
    if (size < kTgaHeaderSize || !vadrel::IsTgaImage(data, size)) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    *width = static_cast<uint32_t>(bytes[kTgaWidthOffset] | (bytes[kTgaWidthOffset + 1] << 8));
    *height = static_cast<uint32_t>(bytes[kTgaHeightOffset] | (bytes[kTgaHeightOffset + 1] << 8));
    return *width != 0 && *height != 0;
}

vadrel::IRenderResource* MakeEmptyTexture(uint32_t width, uint32_t height) {
    auto* texture = new vadrel::ImplGpu::TextureViewGpu();
    if (texture == nullptr) return nullptr;
    texture->Info().dimension = vadrel::kDimensionTexture2D;
    texture->Info().arraySize = 1;
    texture->Info().mipLevels = 1;
    texture->Info().width = width;
    texture->Info().height = height;
    texture->Info().depth = 1;
    return texture;
}

bool IsEmptyTexture(const vadrel::IRenderResource* texture) {
    const auto* view = dynamic_cast<const vadrel::ImplGpu::TextureViewGpu*>(texture);
    return view != nullptr && view->GetView() == nullptr;
}

bool FillTexture(vadrel::IRenderResource* empty, vadrel::IRenderResource* made) {
    auto* target = dynamic_cast<vadrel::ImplGpu::TextureViewGpu*>(empty);
    const auto* source = TextureViewOf(made);
    if (target == nullptr || source == nullptr || !target->CopyFrom(made)) return false;
    target->Info() = source->Info();
    return true;
}

}  // namespace rk::gfnd
