#include "engine/render/device/device_object_gpu.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "engine/render/base/scratch_allocator.h"
#include "engine/render/device/rendering_context_gpu.h"

namespace rk::vadrel::ImplGpu {

namespace gpu = platform::gpu;

namespace {

constexpr uint32_t kSamplerNodes = 256;
constexpr uint32_t kDepthNodes = 16;
constexpr uint32_t kBlendNodes = 256;
constexpr uint8_t kWriteMasks[3] = {7, 8, 15};  // colour, alpha, both

template <class Desc>
Desc ZeroedDesc() {
    Desc desc;
    std::memset(static_cast<void*>(&desc), 0, sizeof(desc));
    return desc;
}

// Descriptions with every field set explicitly over zeroed bytes, so that caches can
// hash and compare them as bytes.
gpu::SamplerDesc MakeSamplerDesc(gpu::Filter filter, gpu::AddressMode u, gpu::AddressMode v, gpu::AddressMode w,
                                 float bias, uint32_t anisotropy, float minLod) {
    auto desc = ZeroedDesc<gpu::SamplerDesc>();
    desc.filter = filter;
    desc.addressU = u;
    desc.addressV = v;
    desc.addressW = w;
    desc.mipLodBias = bias;
    desc.maxAnisotropy = anisotropy;
    desc.comparison = gpu::Comparison::kNever;
    desc.minLod = minLod;
    desc.maxLod = 3.402823466e38f;
    return desc;
}

}  // namespace

gpu::Blend BlendFactorOf(uint32_t code) {
    static constexpr gpu::Blend kFactors[10] = {
        gpu::Blend::kZero,        gpu::Blend::kOne,          gpu::Blend::kSrcAlpha,    gpu::Blend::kDestAlpha,
        gpu::Blend::kInvSrcAlpha, gpu::Blend::kInvDestAlpha, gpu::Blend::kDestColor,   gpu::Blend::kSrcColor,
        gpu::Blend::kInvDestColor, gpu::Blend::kInvSrcColor,
    };
    return code < 10 ? kFactors[code] : gpu::Blend::kZero;
}

gpu::Blend AlphaBlendFactorOf(uint32_t code) { return BlendFactorOf(code >= 6 && code < 10 ? code - 4 : code); }

gpu::BlendOp BlendOpOf(uint32_t code) {
    static constexpr gpu::BlendOp kOps[4] = {gpu::BlendOp::kAdd, gpu::BlendOp::kSubtract, gpu::BlendOp::kRevSubtract,
                                             gpu::BlendOp::kMax};
    return kOps[code & 3];
}

gpu::Filter FilterOf(uint32_t mip, uint32_t mag, uint32_t min) {
    return static_cast<gpu::Filter>((mip & 1) * 0x01 + (mag & 1) * 0x04 + (min & 1) * 0x10);
}

gpu::AddressMode AddressOf(uint32_t code) {
    static constexpr gpu::AddressMode kModes[4] = {gpu::AddressMode::kWrap, gpu::AddressMode::kMirror,
                                                   gpu::AddressMode::kClamp, gpu::AddressMode::kBorder};
    return kModes[code & 3];
}

uint32_t SamplerIndexOf(const SamplerDescription& d) {
    return (d.mipFilter & 1) + 2 * (d.magFilter & 1) + 4 * (d.minFilter & 1) + 8 * (d.addressU & 3) +
           32 * (d.addressV & 3) + 128 * (d.addressW & 3);
}

DeviceObjectGpu::DeviceObjectGpu(gpu::Device* device)
    : device_(device),
      samplerCache_(kSamplerNodes, &gpu::Device::CreateSamplerState, kIdleFramesBeforeRelease),
      depthCache_(kDepthNodes, &gpu::Device::CreateDepthStencilState, kIdleFramesBeforeRelease),
      blendCache_(kBlendNodes, &gpu::Device::CreateBlendState) {
    if (device_ != nullptr) device_->AddRef();
    registry_.Reset(new SharedObjectRegistry(device_));
    // Pages for per-frame parameter building, so that it does not reach the heap.
    reservedSmallPages_ = ScratchPagePool::ReserveSmallPages(kReservedSmallPages);
    reservedLargePages_ = ScratchPagePool::ReserveLargePages(kReservedLargePages);
    samplerCache_.SetDevice(device_);
    depthCache_.SetDevice(device_);
    blendCache_.SetDevice(device_);
    BuildSamplerTable(0, 0);
    BuildRasterizerStates();
    BuildDepthStates();
    BuildBlendStates();
    FillMultisampleTable();
    if (!gpuTimer_.Initialize(device_)) {
        std::fprintf(stderr, "Assertion failed: m_gpuTimer.Initialize(device)\n");
    }
    perf_.Reset(new GpuProfilerGpu());
    if (perf_ && !perf_->Initialize(device_)) {
        std::fprintf(stderr, "Assertion failed: m_perf.Initialize(device)\n");
    }
    if (perf_) {
        perf_->SetEnabled(true);
        perf_->SetCapture(1, "Pipeline View", false, false);
    }
}

DeviceObjectGpu::~DeviceObjectGpu() {
    ClearDeferredPool();
    gpuTimer_.Shutdown();
    perf_.Reset();
    uploads_.ReleaseUploads();
    registry_.Reset();
    blendCache_.Purge();
    depthCache_.Purge();
    samplerCache_.Purge();
    for (auto*& state : blendStates_) gpu::ReleaseObject(state);
    for (auto*& state : depthStates_) gpu::ReleaseObject(state);
    for (auto*& state : rasterizers_) gpu::ReleaseObject(state);
    for (auto*& state : samplers_) gpu::ReleaseObject(state);
    (void)ScratchPagePool::FreeLargePages(reservedLargePages_);
    (void)ScratchPagePool::FreeSmallPages(reservedSmallPages_);
    // Objects bound to the immediate context keep the device alive; unbinding them lets
    // this last reference end it.
    if (device_ != nullptr) {
        gpu::DeviceContext* immediate = nullptr;
        device_->GetImmediateContext(&immediate);
        if (immediate != nullptr) {
            immediate->ClearState();
            immediate->Release();
        }
    }
    gpu::ReleaseObject(device_);
}

void DeviceObjectGpu::BuildSamplerTable(uint8_t anisotropy, uint8_t minimumLod) {
    if (device_ == nullptr) return;
    for (uint32_t i = 0; i < kSamplerStateCount; ++i) {
        gpu::ReleaseObject(samplers_[i]);
        const gpu::Filter filter = anisotropy != 0 ? gpu::Filter::kAnisotropic : FilterOf(i & 1, (i >> 1) & 1, (i >> 2) & 1);
        const gpu::SamplerDesc desc = MakeSamplerDesc(filter, AddressOf(i >> 3), AddressOf(i >> 5), AddressOf(i >> 7),
                                                      0.0f, anisotropy, static_cast<float>(minimumLod));
        (void)device_->CreateSamplerState(desc, &samplers_[i]);
    }
}

void DeviceObjectGpu::BuildRasterizerStates() {
    if (device_ == nullptr) return;
    for (uint32_t i = 0; i < kRasterizerStateCount; ++i) {
        const uint32_t mode = i >> 2;
        auto desc = ZeroedDesc<gpu::RasterizerDesc>();
        desc.fillMode = (mode & 1) != 0 ? gpu::FillMode::kSolid : gpu::FillMode::kWireframe;
        desc.cullMode = mode < 2 ? gpu::CullMode::kNone : gpu::CullMode::kBack;
        desc.frontCounterClockwise = mode == 2 || mode == 3;
        desc.depthClipEnable = true;
        desc.scissorEnable = (i & 1) != 0;
        desc.multisampleEnable = ((i >> 1) & 1) != 0;
        desc.antialiasedLineEnable = desc.multisampleEnable;
        (void)device_->CreateRasterizerState(desc, &rasterizers_[i]);
    }
}

void DeviceObjectGpu::BuildDepthStates() {
    if (device_ == nullptr) return;
    for (uint32_t i = 0; i < kDepthStateCount; ++i) {
        auto desc = ZeroedDesc<gpu::DepthStencilDesc>();
        desc.depthEnable = i < kDepthTestOffState;
        desc.depthWriteAll = i >= 8;
        desc.depthFunc = static_cast<gpu::Comparison>((i & 7) + 1);
        if (i == kDepthTestOffState) {
            desc.depthWriteAll = true;
            desc.depthFunc = gpu::Comparison::kAlways;
        }
        desc.stencilEnable = false;
        for (gpu::StencilFaceDesc* face : {&desc.frontFace, &desc.backFace}) {
            face->failOp = face->depthFailOp = face->passOp = gpu::StencilOp::kKeep;
            face->func = gpu::Comparison::kNever;
        }
        (void)device_->CreateDepthStencilState(desc, &depthStates_[i]);
    }
}

void DeviceObjectGpu::BuildBlendStates() {
    if (device_ == nullptr) return;
    for (uint32_t i = 0; i < kBlendStateCount; ++i) {
        auto desc = ZeroedDesc<gpu::BlendDesc>();
        gpu::RenderTargetBlendDesc& rt = desc.renderTarget[0];
        const uint32_t j = i % kBlendGroupSize;
        rt.writeMask = i == kBlendNoWriteState ? 0 : kWriteMasks[std::min(i / kBlendGroupSize, 2u)];
        if (j < kBlendDisabledInGroup && i != kBlendNoWriteState) {
            const uint32_t source = j / 40;
            const uint32_t dest = (j / 4) % 10;
            rt.blendEnable = true;
            rt.srcBlend = BlendFactorOf(source);
            rt.destBlend = BlendFactorOf(dest);
            rt.srcBlendAlpha = AlphaBlendFactorOf(source);
            rt.destBlendAlpha = AlphaBlendFactorOf(dest);
            rt.blendOp = rt.blendOpAlpha = BlendOpOf(j % 4);
        } else {
            rt.blendEnable = false;
            rt.srcBlend = rt.srcBlendAlpha = gpu::Blend::kOne;
            rt.destBlend = rt.destBlendAlpha = gpu::Blend::kZero;
            rt.blendOp = rt.blendOpAlpha = gpu::BlendOp::kAdd;
        }
        for (uint32_t t = 1; t < gpu::kMaxRenderTargets; ++t) desc.renderTarget[t] = rt;
        (void)device_->CreateBlendState(desc, &blendStates_[i]);
    }
}

void DeviceObjectGpu::FillMultisampleTable() {
    gpu::SampleDesc current{1, 0};
    multisample_[0] = current;
    const uint32_t counts[2] = {2, 4};
    for (uint32_t i = 0; i < 2; ++i) {
        uint32_t levels = 0;
        if (device_ != nullptr &&
            gpu::IsOk(device_->CheckMultisampleQualityLevels(gpu::kFormatD24UnormS8Uint, counts[i], &levels)) &&
            levels > 0) {
            current = {counts[i], levels - 1};
        }
        multisample_[i + 1] = current;
    }
}

gpu::SamplerState* DeviceObjectGpu::GetSamplerState(const SamplerDescription& d) {
    if (d.anisotropy == 0 && !(d.mipBias < 0.0f) && !(d.mipBias > 0.0f)) {
        return samplers_[SamplerIndexOf(d)];
    }
    const uint32_t exponent = std::min(d.anisotropy, 4u);
    const gpu::Filter filter = exponent != 0 ? gpu::Filter::kAnisotropic : FilterOf(d.mipFilter, d.magFilter, d.minFilter);
    const gpu::SamplerDesc desc = MakeSamplerDesc(filter, AddressOf(d.addressU), AddressOf(d.addressV),
                                                  AddressOf(d.addressW), d.mipBias, 1u << exponent, -3.402823466e38f);
    return samplerCache_.FindOrMake(desc);
}

void DeviceObjectGpu::SweepStateCaches() {
    samplerCache_.Sweep();
    depthCache_.Sweep();
    uploads_.AdvanceUploadFrame();
}

void DeviceObjectGpu::PurgeStateCaches() {
    samplerCache_.Purge();
    depthCache_.Purge();
    uploads_.ReleaseUploads();
}

void DeviceObjectGpu::ClearDeferredPool() {
    for (uint32_t i = 0; i < kMaxDeferredContexts; ++i) {
        if (pool_[i] != nullptr) pool_[i]->Release();
        pool_[i] = nullptr;
    }
    poolCount_ = 0;
    poolFreeMask_.store(0, std::memory_order_release);
}

bool DeviceObjectGpu::FillDeferredPool(uint32_t count) {
    const uint32_t wanted = std::min(count, kMaxDeferredContexts);
    DeviceContextGpu* made[kMaxDeferredContexts] = {};
    uint32_t madeCount = 0;
    for (; madeCount < wanted; ++madeCount) {
        gpu::DeviceContext* native = nullptr;
        if (device_ == nullptr || !gpu::IsOk(device_->CreateDeferredContext(&native))) break;
        DeviceContextGpu* context = DeviceContextGpu::Create(this, native, 0);
        native->Release();
        if (context == nullptr) break;
        context->AddRef();
        made[madeCount] = context;
    }
    ClearDeferredPool();
    std::copy(made, made + madeCount, pool_);
    poolCount_ = madeCount;
    poolFreeMask_.store(madeCount == 32 ? 0xFFFFFFFFu : (1u << madeCount) - 1, std::memory_order_release);
    return true;
}

DeviceContextGpu* DeviceObjectGpu::TakePooledContext() {
    uint32_t mask = poolFreeMask_.load(std::memory_order_acquire);
    while (mask != 0) {
        const uint32_t lowest = mask & (~mask + 1);
        if (poolFreeMask_.compare_exchange_weak(mask, mask & ~lowest, std::memory_order_acq_rel)) {
            return pool_[std::countr_zero(lowest)];
        }
    }
    return nullptr;
}

void DeviceObjectGpu::GivePooledContext(DeviceContextGpu* context) {
    for (uint32_t i = 0; i < poolCount_; ++i) {
        if (pool_[i] == context) {
            poolFreeMask_.fetch_or(1u << i, std::memory_order_acq_rel);
            return;
        }
    }
}

}  // namespace rk::vadrel::ImplGpu
