#include "platform/gpu/recording/recording_device.h"

#include <cstring>

#include "platform/gpu/deferred_context.h"
#include "platform/gpu/format_info.h"
#include "platform/gpu/recording/recording_context.h"

namespace platform::gpu {

RecordingDevice::RecordingDevice() : limits_(RequiredDeviceLimits()) {
    immediate_ = new RecordingContext(*this);
}

RecordingDevice::~RecordingDevice() { immediate_->Release(); }

const RecordedBindings& RecordingDevice::GetBindings() const { return immediate_->GetBindings(); }

uint32_t RecordingDevice::CountCalls(const char* name) const {
    uint32_t count = 0;
    for (const std::string& call : calls_) count += call == name ? 1 : 0;
    return count;
}

bool RecordingDevice::LogAndFail(const char* call) {
    Log(call);
    if (failCountdown_ == 0) return false;
    return --failCountdown_ == 0;
}

namespace {

class RecordingSwapChain final : public SwapChain {
public:
    RecordingSwapChain(RecordingDevice& device, const SwapChainDesc& desc)
        : SwapChain(&device), device_(device), desc_(desc) {}
    ~RecordingSwapChain() override { ReleaseObject(backBuffer_); }

    int32_t GetBuffer(Texture** buffer) override {
        if (buffer == nullptr) return kErrorInvalidArgument;
        device_.Log("GetBuffer");
        *buffer = backBuffer_;
        if (backBuffer_ != nullptr) backBuffer_->AddRef();
        return backBuffer_ != nullptr ? kOk : kErrorFail;
    }
    int32_t Present(uint32_t syncInterval, uint32_t flags) override {
        (void)syncInterval;
        device_.Log((flags & kPresentTest) != 0 ? "PresentTest" : "Present");
        return device_.GetPresentResult();
    }
    bool ResizeBuffers(uint32_t width, uint32_t height) override {
        device_.Log("ResizeBuffers");
        if (width == 0 || height == 0) return false;
        TextureDesc desc;
        desc.width = width;
        desc.height = height;
        desc.format = desc_.format;
        desc.bindFlags = kBindRenderTarget | kBindShaderResource;
        Texture* made = nullptr;
        if (!IsOk(device_.CreateTexture(desc, nullptr, &made))) return false;
        ReleaseObject(backBuffer_);
        backBuffer_ = made;
        desc_.width = width;
        desc_.height = height;
        return true;
    }
    const SwapChainDesc& GetDesc() const override { return desc_; }
    int32_t ResizeTarget(const SwapChainDesc& mode) override {
        device_.Log("ResizeTarget");
        return mode.width != 0 && mode.height != 0 ? kOk : kErrorInvalidArgument;
    }
    int32_t SetFullscreenState(bool fullscreen) override {
        device_.Log("SetFullscreenState");
        fullscreen_ = fullscreen;
        return kOk;
    }
    int32_t GetFullscreenState(bool* fullscreen) const override {
        if (fullscreen == nullptr) return kErrorInvalidArgument;
        *fullscreen = fullscreen_;
        return kOk;
    }

private:
    RecordingDevice& device_;
    SwapChainDesc desc_;
    Texture* backBuffer_ = nullptr;
    bool fullscreen_ = false;
};

}  // namespace

int32_t RecordingDevice::CreateSwapChain(const SwapChainDesc& desc, SwapChain** swapChain) {
    if (swapChain == nullptr) return kErrorInvalidArgument;
    *swapChain = nullptr;
    if (LogAndFail("CreateSwapChain")) return kErrorFail;
    auto* made = new RecordingSwapChain(*this, desc);
    if (!made->ResizeBuffers(desc.width, desc.height)) {
        made->Release();
        return kErrorInvalidArgument;
    }
    *swapChain = made;
    return kOk;
}

void RecordingDevice::OnObjectCreated() {
    ++liveObjects_;
    AddRef();
}

void RecordingDevice::OnObjectDestroyed(Object& object) {
    if (object.GetKind() == ObjectKind::kDeviceContext) return;
    --liveObjects_;
    Release();
}

int32_t RecordingDevice::CreateBuffer(const BufferDesc& desc, const SubresourceData* initial, Buffer** buffer) {
    if (buffer == nullptr) return kErrorInvalidArgument;
    *buffer = nullptr;
    if (LogAndFail("CreateBuffer")) return kErrorOutOfMemory;
    if (desc.byteWidth == 0) return kErrorInvalidArgument;
    auto* created = new Buffer(this, desc);
    created->bytes.assign(desc.byteWidth, 0);
    if (initial != nullptr && initial->data != nullptr) std::memcpy(created->bytes.data(), initial->data, desc.byteWidth);
    *buffer = created;
    return kOk;
}

int32_t RecordingDevice::CreateTexture(const TextureDesc& desc, const SubresourceData* initial, Texture** texture) {
    if (texture == nullptr) return kErrorInvalidArgument;
    *texture = nullptr;
    if (LogAndFail("CreateTexture")) return kErrorOutOfMemory;
    if (GetFormatInfo(desc.format).bytesPerElement == 0 || desc.width == 0 || desc.height == 0 ||
        desc.depth == 0 || desc.mipLevels == 0 || desc.arraySize == 0 || desc.width > limits_.maxTextureSize ||
        desc.height > limits_.maxTextureSize) {
        return kErrorInvalidArgument;
    }
    auto* created = new Texture(this, desc);
    const uint32_t count = created->GetSubresourceCount();
    created->bytes.assign(MemorySubresourceOffset(*created, count), 0);
    for (uint32_t i = 0; initial != nullptr && i < count; ++i) {
        if (initial[i].data == nullptr) continue;
        const uint32_t pitch = MemoryRowPitch(*created, i);
        const uint64_t rows = pitch != 0 ? MemorySubresourceSize(*created, i) / pitch : 0;
        uint8_t* to = created->bytes.data() + MemorySubresourceOffset(*created, i);
        for (uint64_t row = 0; row < rows; ++row) {
            std::memcpy(to + row * pitch, static_cast<const uint8_t*>(initial[i].data) + row * initial[i].rowPitch, pitch);
        }
    }
    *texture = created;
    return kOk;
}

template <class ViewT>
static int32_t MakeView(RecordingDevice& device, const char* call, Resource* resource, const ViewDesc* desc,
                        ViewT** view) {
    if (view == nullptr) return kErrorInvalidArgument;
    *view = nullptr;
    if (device.LogAndFail(call)) return kErrorOutOfMemory;
    if (resource == nullptr) return kErrorInvalidArgument;
    ViewDesc viewDesc;
    if (desc != nullptr) {
        viewDesc = *desc;
    } else if (resource->GetKind() == ObjectKind::kTexture) {
        const TextureDesc& own = static_cast<const Texture&>(*resource).GetDesc();
        viewDesc.format = own.format;
        viewDesc.dimension = ViewDimension::kTexture2D;
        viewDesc.mipLevels = own.mipLevels;
        viewDesc.arraySize = own.arraySize;
    }
    *view = new ViewT(&device, resource, viewDesc);
    return kOk;
}

int32_t RecordingDevice::CreateShaderResourceView(Resource* resource, const ViewDesc* desc, ShaderResourceView** view) {
    return MakeView(*this, "CreateShaderResourceView", resource, desc, view);
}

int32_t RecordingDevice::CreateRenderTargetView(Resource* resource, const ViewDesc* desc, RenderTargetView** view) {
    return MakeView(*this, "CreateRenderTargetView", resource, desc, view);
}

int32_t RecordingDevice::CreateDepthStencilView(Resource* resource, const ViewDesc* desc, DepthStencilView** view) {
    return MakeView(*this, "CreateDepthStencilView", resource, desc, view);
}

int32_t RecordingDevice::CreateUnorderedAccessView(Resource* resource, const ViewDesc* desc,
                                                   UnorderedAccessView** view) {
    return MakeView(*this, "CreateUnorderedAccessView", resource, desc, view);
}

template <class StateT, class DescT>
static int32_t MakeState(RecordingDevice& device, const char* call, const DescT& desc, StateT** state) {
    if (state == nullptr) return kErrorInvalidArgument;
    *state = nullptr;
    if (device.LogAndFail(call)) return kErrorOutOfMemory;
    *state = new StateT(&device, desc);
    return kOk;
}

int32_t RecordingDevice::CreateSamplerState(const SamplerDesc& desc, SamplerState** state) {
    return MakeState(*this, "CreateSamplerState", desc, state);
}

int32_t RecordingDevice::CreateRasterizerState(const RasterizerDesc& desc, RasterizerState** state) {
    return MakeState(*this, "CreateRasterizerState", desc, state);
}

int32_t RecordingDevice::CreateDepthStencilState(const DepthStencilDesc& desc, DepthStencilState** state) {
    return MakeState(*this, "CreateDepthStencilState", desc, state);
}

int32_t RecordingDevice::CreateBlendState(const BlendDesc& desc, BlendState** state) {
    return MakeState(*this, "CreateBlendState", desc, state);
}

int32_t RecordingDevice::CreateShader(ShaderStage stage, const void* code, uint64_t size, Shader** shader) {
    if (shader == nullptr) return kErrorInvalidArgument;
    *shader = nullptr;
    if (LogAndFail("CreateShader")) return kErrorOutOfMemory;
    if (code == nullptr || size == 0) return kErrorInvalidArgument;
    *shader = new Shader(this, stage, std::string(static_cast<const char*>(code), size));
    return kOk;
}

int32_t RecordingDevice::CreateInputLayout(const InputElementDesc* elements, uint32_t count, InputLayout** layout) {
    if (layout == nullptr) return kErrorInvalidArgument;
    *layout = nullptr;
    if (LogAndFail("CreateInputLayout")) return kErrorOutOfMemory;
    if (elements == nullptr && count != 0) return kErrorInvalidArgument;
    *layout = new InputLayout(this, elements, count);
    return kOk;
}

int32_t RecordingDevice::CreateQuery(const QueryDesc& desc, Query** query) {
    return MakeState(*this, "CreateQuery", desc, query);
}

int32_t RecordingDevice::CreateDeferredContext(DeviceContext** context) {
    if (context == nullptr) return kErrorInvalidArgument;
    *context = nullptr;
    if (LogAndFail("CreateDeferredContext")) return kErrorOutOfMemory;
    *context = new DeferredContext(nullptr);
    return kOk;
}

int32_t RecordingDevice::CheckMultisampleQualityLevels(Format format, uint32_t sampleCount, uint32_t* levels) {
    (void)format;
    Log("CheckMultisampleQualityLevels");
    if (levels == nullptr) return kErrorInvalidArgument;
    *levels = sampleCount >= 1 && sampleCount <= 4 ? 1 : 0;
    return kOk;
}

void RecordingDevice::GetImmediateContext(DeviceContext** context) {
    if (context == nullptr) return;
    immediate_->AddRef();
    *context = immediate_;
}

}  // namespace platform::gpu
