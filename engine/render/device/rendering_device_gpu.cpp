#include "engine/render/device/rendering_device_gpu.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/render/device/device_object_gpu.h"
#include "engine/render/device/device_tags.h"
#include "engine/render/device/output_gpu.h"
#include "platform/gpu/display_adapters.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/surface_format_table.h"
#include "engine/render/device/texture_file_loader.h"
#include "engine/render/device/packed_texture_file.h"

namespace rk::vadrel::ImplGpu {

namespace gpu = platform::gpu;

namespace {

// A reference the creator owns, dropped at the end of the scope unless handed on.
template <class T>
struct Owned {
    T* object = nullptr;
    ~Owned() {
        if (object != nullptr) object->Release();
    }
    T** operator&() { return &object; }
    T* get() const { return object; }
};

bool IsTextureKind(uint32_t dimension) {
    return dimension >= kDimensionTexture1D && dimension <= kDimensionTextureCubeArray;
}

TextureInfo InfoOfDesc(const TextureDesc& desc) {
    TextureInfo info;
    info.dimension = desc.dimension;
    info.arraySize = desc.arraySize;
    info.mipLevels = desc.mipLevels;
    info.width = desc.width;
    info.height = desc.height;
    info.depth = desc.depth;
    info.surfaceFormat = desc.surfaceFormat;
    info.multisampleLevel = static_cast<uint32_t>(desc.multisampleLevel);
    info.srgb = desc.srgb != 0 ? 1 : 0;
    return info;
}

// The view over a whole description-made texture.
ViewDesc WholeView(const TextureDesc& desc) {
    ViewDesc view;
    view.surfaceFormat = desc.surfaceFormat;
    view.kind = desc.dimension;
    view.mip = 0;
    view.mipCount = desc.mipLevels;
    view.firstSlice = 0;
    view.sliceCount = desc.arraySize;
    view.srgb = desc.srgb;
    view.fallbackFormat = desc.width == 0 && (desc.miscFlags & kEngineMiscDrawIndirect) != 0 ? gpu::kFormatR32Typeless : 0;
    return view;
}

}  // namespace

OutputGpu* CreateOutputGpu(RenderingDeviceGpu& device, const RenderingDeviceDesc& desc) {
    gpu::SwapChain* swapChain = nullptr;
    if (desc.window != nullptr) {
        const SurfaceFormatInfo& format = GetSurfaceFormatInfo(desc.surfaceFormat);
        gpu::SwapChainDesc chain;
        chain.width = desc.width;
        chain.height = desc.height;
        chain.format = desc.srgb != 0 && format.renderTargetSrgbFormat != 0 ? format.renderTargetSrgbFormat
                                                                             : format.renderTargetFormat;
        if (!gpu::IsOk(device.GetNativeDevice()->CreateSwapChain(chain, &swapChain))) return nullptr;
    }
    auto* output = new OutputGpu(device.GetDeviceObject(), gpu::EnumerateAdapters(*device.GetNativeDevice()),
                                 PresentIntervalForRefreshRate(desc.refreshRate), swapChain);
    gpu::ReleaseObject(swapChain);
    return output;
}

uint32_t PresentIntervalForRefreshRate(uint32_t refreshRate) {
    return refreshRate == 0 ? 0 : std::min(60u / refreshRate, 4u);
}

RenderingDeviceGpu::RenderingDeviceGpu(DeviceObjectGpu* device) : device_(device) { device_->AddRef(); }

RenderingDeviceGpu::~RenderingDeviceGpu() { device_->Release(); }

void* RenderingDeviceGpu::QueryInterface(uint64_t tag) {
    return tag == kTagRenderingDeviceGpu || tag == kTagRenderingDevice ? this : nullptr;
}

gpu::Device* RenderingDeviceGpu::GetNativeDevice() const { return device_->GetNative(); }

RenderingContextGpu* RenderingDeviceGpu::CreateRenderingContext(uint32_t flags) {
    DeviceContextGpu* implementation = nullptr;
    if (!(device_->GetPoolCount() != 0 && (flags & kContextFromPool) != 0)) {
        Owned<gpu::DeviceContext> native;
        if (!gpu::IsOk(device_->GetNative()->CreateDeferredContext(&native))) return nullptr;
        implementation = DeviceContextGpu::Create(device_, native.get(), flags);
        if (implementation == nullptr) return nullptr;
    }
    if (implementation != nullptr) implementation->AddRef();
    auto* context = new RenderingContextGpu(device_, implementation);
    if (implementation != nullptr) implementation->Release();
    return context;
}

bool RenderingDeviceGpu::CreateDeferredContexts(uint32_t count) { return device_->FillDeferredPool(count); }

void RenderingDeviceGpu::ReturnUploads(UploadList& list) { device_->Uploads().ReturnUploads(list); }

gpu::Resource* RenderingDeviceGpu::CreateResource(const TextureDesc& desc) {
    const SurfaceFormatInfo& format = GetSurfaceFormatInfo(desc.surfaceFormat);
    const UsageTranslation usage = TranslateUsage(desc.usage);
    gpu::Device* native = device_->GetNative();
    if (desc.dimension == kDimensionBuffer) {
        if (desc.multisampleLevel != 0 || desc.height != 1 || desc.depth != 1) return nullptr;
        gpu::BufferDesc buffer;
        buffer.byteWidth = desc.arraySize;
        buffer.structureByteStride = desc.width;
        if (desc.usage != kEngineUsageDefault) {
            buffer.usage = gpu::Usage::kStaging;
            buffer.cpuAccessFlags = gpu::kCpuAccessRead | gpu::kCpuAccessWrite;
        } else {
            buffer.bindFlags = TranslateBindFlags(desc.bindFlags);
            buffer.miscFlags = TranslateMiscFlags(desc.miscFlags);
        }
        gpu::SubresourceData initial{};
        if (desc.initialData != nullptr) {
            initial.data = reinterpret_cast<const void*>(static_cast<uintptr_t>(desc.initialData[0].data));
        }
        gpu::Buffer* created = nullptr;
        (void)native->CreateBuffer(buffer, desc.initialData != nullptr ? &initial : nullptr, &created);
        return created;
    }
    gpu::TextureDesc texture;
    switch (desc.dimension) {
    case kDimensionTexture1D:
    case kDimensionTexture1DArray:
        if (desc.multisampleLevel != 0 || desc.height != 1 || desc.depth != 1) return nullptr;
        texture.dimension = gpu::ResourceDimension::kTexture1D;
        break;
    case kDimensionTexture3D:
        if (desc.arraySize != 1 || desc.multisampleLevel != 0) return nullptr;
        texture.dimension = gpu::ResourceDimension::kTexture3D;
        break;
    default:
        if (!IsTextureKind(desc.dimension) || desc.depth != 1) return nullptr;
        texture.dimension = gpu::ResourceDimension::kTexture2D;
        break;
    }
    texture.width = desc.width;
    texture.height = desc.height;
    texture.depth = desc.depth;
    texture.mipLevels = desc.mipLevels;
    texture.arraySize = desc.arraySize;
    texture.format = format.resourceFormat;
    texture.usage = usage.usage;
    texture.cpuAccessFlags = usage.cpuAccess;
    texture.bindFlags = TranslateBindFlags(desc.bindFlags);
    texture.miscFlags = TranslateMiscFlags(desc.miscFlags);
    if (desc.multisampleLevel < 0) return nullptr;
    texture.sample = device_->GetMultisample(static_cast<uint32_t>(desc.multisampleLevel));

    std::vector<gpu::SubresourceData> initial;
    if (desc.initialData != nullptr && desc.mipLevels != 0) {
        const uint32_t slices = desc.dimension == kDimensionTexture3D ? 1 : desc.arraySize;
        initial.resize(static_cast<size_t>(desc.mipLevels) * slices);
        for (size_t i = 0; i < initial.size(); ++i) {
            const SubresourceEntry& entry = desc.initialData[i];
            initial[i].data = reinterpret_cast<const void*>(static_cast<uintptr_t>(entry.data));
            initial[i].rowPitch = entry.rowPitch;
            initial[i].slicePitch = (desc.height >> (i % desc.mipLevels)) * entry.rowPitch;
        }
    }
    gpu::Texture* created = nullptr;
    (void)native->CreateTexture(texture, initial.empty() ? nullptr : initial.data(), &created);
    return created;
}

template <class Object>
static bool AttachView(gpu::Device& native, Object& object, gpu::Resource* resource, ViewClass viewClass,
                       const ViewDesc& view) {
    gpu::ViewDesc nativeView;
    if (!MakeViewDesc(viewClass, view, ReadResourceInfo(*resource), &nativeView)) return false;
    gpu::View* made = nullptr;
    int32_t result = gpu::kErrorInvalidArgument;
    switch (viewClass) {
    case ViewClass::kShaderResource:
        result = native.CreateShaderResourceView(resource, &nativeView, reinterpret_cast<gpu::ShaderResourceView**>(&made));
        break;
    case ViewClass::kRenderTarget:
        result = native.CreateRenderTargetView(resource, &nativeView, reinterpret_cast<gpu::RenderTargetView**>(&made));
        break;
    case ViewClass::kDepthStencil:
        result = native.CreateDepthStencilView(resource, &nativeView, reinterpret_cast<gpu::DepthStencilView**>(&made));
        break;
    case ViewClass::kUnorderedAccess:
        result = native.CreateUnorderedAccessView(resource, &nativeView,
                                                  reinterpret_cast<gpu::UnorderedAccessView**>(&made));
        break;
    }
    if (!gpu::IsOk(result)) return false;
    object.SetNative(resource, made);
    made->Release();
    object.Info() = TextureInfoFromView(viewClass, made->GetDesc(), ReadResourceInfo(*resource));
    return true;
}

template <class Object>
Object* RenderingDeviceGpu::MakeFromDesc(const TextureDesc& desc, uint32_t viewBind, ViewClass viewClass) {
    Owned<gpu::Resource> resource;
    resource.object = CreateResource(desc);
    if (resource.get() == nullptr) return nullptr;
    auto* object = new Object();
    if (object == nullptr) return nullptr;
    object->SetNative(resource.get(), nullptr);
    if ((desc.bindFlags & viewBind) != 0 &&
        !AttachView(*device_->GetNative(), *object, resource.get(), viewClass, WholeView(desc))) {
        object->DestroyThis();
        return nullptr;
    }
    object->Info() = InfoOfDesc(desc);
    if (desc.info != nullptr) *desc.info = object->Info();
    if (desc.debugName != nullptr) object->SetDebugName(desc.debugName);
    return object;
}

// Views of a resource that another object owns: without a surface format the format of a
// view the object already has is taken.
template <class Object>
Object* RenderingDeviceGpu::MakeOverObject(const ViewDesc& desc, IRenderResource* object, ViewClass viewClass) {
    if (object == nullptr) return nullptr;
    auto* pair = static_cast<NativeViewPair*>(object->QueryInterface(kTagNativeResource));
    if (pair == nullptr || pair->resource == nullptr) return nullptr;
    ViewDesc view = desc;
    view.fallbackFormat = 0;
    if (view.surfaceFormat == 0) {
        for (uint64_t tag : {kTagTextureView, kTagRenderTargetView, kTagDepthTargetView, kTagUnorderedAccessView}) {
            if (auto* existing = static_cast<gpu::View*>(object->QueryInterface(tag))) {
                view.fallbackFormat = existing->GetDesc().format;
                break;
            }
        }
    }
    auto* made = new Object();
    if (made == nullptr) return nullptr;
    if (!AttachView(*device_->GetNative(), *made, pair->resource, viewClass, view)) {
        made->DestroyThis();
        return nullptr;
    }
    return made;
}

TextureViewGpu* RenderingDeviceGpu::CreateTexture(const TextureDesc& desc) {
    if (desc.fileData != nullptr) return CreateTextureFromFile(desc);
    return MakeFromDesc<TextureViewGpu>(desc, kEngineBindShaderResource, ViewClass::kShaderResource);
}

TextureViewGpu* RenderingDeviceGpu::CreateTextureFromFile(const TextureDesc& desc) {
    gpu::Texture* texture = nullptr;
    gpu::ShaderResourceView* view = nullptr;
    const uint32_t bind = TranslateBindFlags(desc.bindFlags);
    const bool srgb = desc.srgb != 0;
    gpu::Device* native = device_->GetNative();
    bool made = false;
    if (IsTgaImage(desc.fileData, desc.fileSize)) {
        made = CreateTextureFromTga(native, desc.fileData, desc.fileSize, gpu::Usage::kDefault, bind, 0, 0, srgb,
                                    &texture, &view) == gpu::kOk;
    } else if (IsDdsImage(desc.fileData, desc.fileSize)) {
        made = CreateTextureFromDds(native, desc.fileData, desc.fileSize, gpu::Usage::kDefault, bind, 0, 0, srgb,
                                    &texture, &view);
    } else if (IsPackedTextureFile(desc.fileData, desc.fileSize)) {
        // Unpacked only for the upload: the device keeps the texture, the packed bytes stay
        // with their owner, and the plain file goes again at once.
        std::vector<uint8_t> file;
        made = UnpackTextureFile(desc.fileData, desc.fileSize, &file) &&
               CreateTextureFromDds(native, file.data(), file.size(), gpu::Usage::kDefault, bind, 0, 0, srgb, &texture,
                                    &view);
    }
    TextureViewGpu* object = made ? new TextureViewGpu() : nullptr;
    if (object != nullptr) {
        object->SetNative(texture, view);
        object->Info() = TextureInfoFromView(ViewClass::kShaderResource, view->GetDesc(), ReadResourceInfo(*texture));
        if (desc.info != nullptr) *desc.info = object->Info();
        if (desc.debugName != nullptr) object->SetDebugName(desc.debugName);
    }
    gpu::ReleaseObject(view);
    gpu::ReleaseObject(texture);
    return object;
}

TextureViewGpu* RenderingDeviceGpu::CreateTextureView(const ViewDesc& desc, IRenderResource* object) {
    TextureViewGpu* texture = MakeOverObject<TextureViewGpu>(desc, object, ViewClass::kShaderResource);
    if (texture == nullptr) return nullptr;
    if (auto* target = static_cast<RenderTargetGpu*>(object->QueryInterface(kTagRenderTarget))) {
        texture->Info() = target->Info();
        // A target whose texels are compressed blocks is sampled as the compressed texture.
        if (desc.surfaceFormat >= kSurfaceFormatFirstBlock && desc.surfaceFormat <= kSurfaceFormatLastBlock) {
            texture->Info().width *= 4;
            texture->Info().height *= 4;
            texture->Info().surfaceFormat = desc.surfaceFormat;
        }
    } else if (auto* depth = static_cast<DepthStencilGpu*>(object->QueryInterface(kTagDepthTarget))) {
        texture->Info() = depth->Info();
    }
    return texture;
}

RenderTargetGpu* RenderingDeviceGpu::CreateRenderTarget(const TextureDesc& desc) {
    return MakeFromDesc<RenderTargetGpu>(desc, kEngineBindRenderTarget, ViewClass::kRenderTarget);
}

RenderTargetGpu* RenderingDeviceGpu::CreateRenderTargetView(const ViewDesc& desc, IRenderResource* object) {
    return MakeOverObject<RenderTargetGpu>(desc, object, ViewClass::kRenderTarget);
}

DepthStencilGpu* RenderingDeviceGpu::CreateDepthStencil(const TextureDesc& desc) {
    return MakeFromDesc<DepthStencilGpu>(desc, kEngineBindDepthStencil, ViewClass::kDepthStencil);
}

DepthStencilGpu* RenderingDeviceGpu::CreateDepthStencilView(const ViewDesc& desc, IRenderResource* object) {
    return MakeOverObject<DepthStencilGpu>(desc, object, ViewClass::kDepthStencil);
}

UnorderedAccessGpu* RenderingDeviceGpu::CreateUnorderedAccessView(const ViewDesc& desc, IRenderResource* object) {
    return MakeOverObject<UnorderedAccessGpu>(desc, object, ViewClass::kUnorderedAccess);
}

BufferObjectGpu* RenderingDeviceGpu::CreateBuffer(const BufferDesc& desc, BufferObjectGpu::Kind kind,
                                                  uint32_t bindFlags) {
    const void* data = reinterpret_cast<const void*>(static_cast<uintptr_t>(desc.initialData));
    if (desc.usage == kEngineUsageSharedConstant && data == nullptr) return nullptr;
    const UsageTranslation usage = TranslateUsage(desc.usage);
    gpu::BufferDesc buffer;
    buffer.byteWidth = desc.size;
    buffer.usage = usage.usage;
    buffer.cpuAccessFlags = usage.cpuAccess;
    buffer.bindFlags = TranslateBindFlags(desc.bindFlags) | bindFlags;
    const gpu::SubresourceData initial{data, 0, 0};
    Owned<gpu::Buffer> native;
    if (!gpu::IsOk(device_->GetNative()->CreateBuffer(buffer, data != nullptr ? &initial : nullptr, &native))) {
        return nullptr;
    }
    auto* object = new BufferObjectGpu(kind);
    if (object == nullptr) return nullptr;
    object->SetNative(native.get(), GetSurfaceFormatInfo(static_cast<uint8_t>(desc.elementFormat)).shaderResourceFormat);
    if (desc.usage == kEngineUsageDynamicWithCopy && kind != BufferObjectGpu::Kind::kConstant) {
        BlobObject* copy = BlobObject::Create(desc.size);
        if (copy == nullptr) {
            object->DestroyThis();
            return nullptr;
        }
        if (data != nullptr) std::memcpy(copy->Data(), data, desc.size);
        object->SetCpuCopy(copy);
    }
    return object;
}

BufferObjectGpu* RenderingDeviceGpu::CreateVertexBuffer(const BufferDesc& desc) {
    return CreateBuffer(desc, BufferObjectGpu::Kind::kVertex, 0);
}

BufferObjectGpu* RenderingDeviceGpu::CreateIndexBuffer(const BufferDesc& desc) {
    return CreateBuffer(desc, BufferObjectGpu::Kind::kIndex, 0);
}

BufferObjectGpu* RenderingDeviceGpu::CreateConstantBuffer(const BufferDesc& desc) {
    return CreateBuffer(desc, BufferObjectGpu::Kind::kConstant, 0);
}

QueryArrayGpu* RenderingDeviceGpu::CreateQueries(uint32_t count, uint32_t kind) {
    auto* array = new QueryArrayGpu(count, kind);
    if (array == nullptr) return nullptr;
    if (array->GetCount() != count) {
        array->DestroyThis();
        return nullptr;
    }
    gpu::QueryDesc desc;
    desc.kind = kind == 0 ? gpu::QueryKind::kOcclusionPredicate : gpu::QueryKind::kOcclusion;
    desc.miscFlags = kind == 0 ? gpu::kQueryMiscPredicateHint : 0;
    for (uint32_t i = 0; i < count; ++i) {
        Owned<gpu::Query> query;
        if (!gpu::IsOk(device_->GetNative()->CreateQuery(desc, &query))) {
            array->DestroyThis();
            return nullptr;
        }
        array->SetQuery(i, query.get());
    }
    return array;
}

gpu::InputLayout* RenderingDeviceGpu::CreateVertexLayout(const gpu::InputElementDesc* elements, uint32_t count) {
    gpu::InputLayout* layout = nullptr;
    (void)device_->GetNative()->CreateInputLayout(elements, count, &layout);
    return layout;
}

ShaderObjectGpu* RenderingDeviceGpu::CreateVertexShader(const void* data, uint64_t size) {
    return ReadShaderContainer(*device_->GetNative(), ShaderKind::kVertex, data, size);
}

ShaderObjectGpu* RenderingDeviceGpu::CreatePixelShader(const void* data, uint64_t size) {
    return ReadShaderContainer(*device_->GetNative(), ShaderKind::kPixel, data, size);
}

ShaderObjectGpu* RenderingDeviceGpu::CreateComputeShader(const void* data, uint64_t size) {
    return ReadShaderContainer(*device_->GetNative(), ShaderKind::kCompute, data, size);
}

gpu::Shader* RenderingDeviceGpu::CreateShader(gpu::ShaderStage stage, const void* code, uint64_t size) {
    gpu::Shader* shader = nullptr;
    (void)device_->GetNative()->CreateShader(stage, code, size, &shader);
    return shader;
}

bool CreateRenderingDeviceGpu(gpu::Device* native, RenderingDeviceGpu** outDevice, RenderingContextGpu** outContext) {
    if (native == nullptr) return false;
    auto* deviceObject = new DeviceObjectGpu(native);
    if (deviceObject == nullptr) return false;
    deviceObject->AddRef();
    auto* device = new RenderingDeviceGpu(deviceObject);
    gpu::DeviceContext* immediate = nullptr;
    native->GetImmediateContext(&immediate);
    DeviceContextGpu* implementation = DeviceContextGpu::Create(deviceObject, immediate, 0);
    gpu::ReleaseObject(immediate);
    RenderingContextGpu* context = nullptr;
    if (implementation != nullptr) {
        implementation->AddRef();
        context = new RenderingContextGpu(deviceObject, implementation);
        implementation->Release();
    }
    deviceObject->Release();
    if (device == nullptr || context == nullptr) {
        if (device != nullptr) device->DestroyThis();
        if (context != nullptr) context->DestroyThis();
        return false;
    }
    if (outDevice != nullptr) {
        device->AddRef();
        if (*outDevice != nullptr) (*outDevice)->Release();
        *outDevice = device;
    }
    if (outContext != nullptr) {
        context->AddRef();
        if (*outContext != nullptr) (*outContext)->Release();
        *outContext = context;
    }
    // Objects nobody asked for go now.
    if (outDevice == nullptr) device->DestroyThis();
    if (outContext == nullptr) context->DestroyThis();
    return true;
}

}  // namespace rk::vadrel::ImplGpu
