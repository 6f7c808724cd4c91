#pragma once
#include <atomic>
#include <cstdint>

#include "engine/render/base/ref_count_object.h"
#include "engine/render/base/sampler_description.h"
#include "engine/render/device/gpu_frame_timer.h"
#include "engine/render/device/gpu_profiler.h"
#include "engine/render/device/shared_object_registry.h"
#include "engine/render/device/state_cache.h"
#include "engine/render/device/upload_buffer_pool.h"
#include "platform/gpu/gpu_device.h"

namespace rk::vadrel::ImplGpu {

class DeviceContextGpu;

// What every context of one device shares: the native device, the predefined state
// tables that contexts index by arithmetic on state-key fields, the caches for other
// states, the multisample table and the pool of deferred contexts renderer jobs borrow.
class DeviceObjectGpu final : public RefCountObject {
public:
    static constexpr uint32_t kSamplerStateCount = 512;
    static constexpr uint32_t kRasterizerStateCount = 24;
    static constexpr uint32_t kDepthStateCount = 17;
    static constexpr uint32_t kDepthTestOffState = 16;
    static constexpr uint32_t kBlendStateCount = 1204;
    static constexpr uint32_t kBlendGroupSize = 401;
    static constexpr uint32_t kBlendDisabledInGroup = 400;
    static constexpr uint32_t kBlendNoWriteState = 1203;
    static constexpr uint32_t kMultisampleLevels = 3;
    static constexpr uint32_t kMaxDeferredContexts = 32;
    static constexpr uint32_t kReservedSmallPages = 256;
    static constexpr uint32_t kReservedLargePages = 6;
    // Frames without a lookup after which a cached depth-stencil or sampler state is
    // released: a state that returns after a pause (a mask drawn only now and then) is found
    // again, not made again.
    static constexpr uint32_t kIdleFramesBeforeRelease = 60;

    // Takes a reference on the native device and builds every table.
    explicit DeviceObjectGpu(platform::gpu::Device* device);
    ~DeviceObjectGpu() override;

    [[nodiscard]] platform::gpu::Device* GetNative() const { return device_; }
    [[nodiscard]] platform::gpu::SamplerState* GetPredefinedSampler(uint32_t index) const {
        return index < kSamplerStateCount ? samplers_[index] : nullptr;
    }
    [[nodiscard]] platform::gpu::RasterizerState* GetRasterizerState(uint32_t index) const {
        return index < kRasterizerStateCount ? rasterizers_[index] : nullptr;
    }
    [[nodiscard]] platform::gpu::DepthStencilState* GetDepthState(uint32_t index) const {
        return index < kDepthStateCount ? depthStates_[index] : nullptr;
    }
    [[nodiscard]] platform::gpu::BlendState* GetBlendState(uint32_t index) const {
        return index < kBlendStateCount ? blendStates_[index] : nullptr;
    }

    // A sampler for the description: predefined unless anisotropy or a bias is asked for.
    [[nodiscard]] platform::gpu::SamplerState* GetSamplerState(const SamplerDescription& description);
    [[nodiscard]] platform::gpu::DepthStencilState* FindDepthStencilState(const platform::gpu::DepthStencilDesc& desc) {
        return depthCache_.FindOrMake(desc);
    }
    [[nodiscard]] platform::gpu::BlendState* FindBlendState(const platform::gpu::BlendDesc& desc) {
        return blendCache_.FindOrMake(desc);
    }
    // Rebuilds the 512 predefined samplers for an anisotropy level and a lowest mip.
    void BuildSamplerTable(uint8_t anisotropy, uint8_t minimumLod);
    // Once per presented frame: releases cached states no lookup used in the last
    // kIdleFramesBeforeRelease frames.
    void SweepStateCaches();
    void PurgeStateCaches();

    [[nodiscard]] UploadBufferPool& Uploads() { return uploads_; }
    // Vertex formats, input layouts and immutable constant buffers shared by content; null
    // when memory ran out at creation.
    [[nodiscard]] SharedObjectRegistry* Registry() const { return registry_.Get(); }
    [[nodiscard]] GpuFrameTimer& Timer() { return gpuTimer_; }
    // Null only when memory ran out at creation.
    [[nodiscard]] GpuProfilerGpu* Profiler() const { return perf_.Get(); }
    // Milliseconds the GPU spent on the last measured frame.
    [[nodiscard]] float GetGpuFrameTime() const { return gpuTimer_.GetGpuFrameTime(); }

    [[nodiscard]] const platform::gpu::SampleDesc& GetMultisample(uint32_t level) const {
        return multisample_[level < kMultisampleLevels ? level : 0];
    }

    // The deferred-context pool: Fill replaces its contents; Take and Give move one
    // context out and back by atomic changes of the free mask.
    bool FillDeferredPool(uint32_t count);
    [[nodiscard]] DeviceContextGpu* TakePooledContext();
    void GivePooledContext(DeviceContextGpu* context);
    [[nodiscard]] uint32_t GetPoolCount() const { return poolCount_; }
    [[nodiscard]] uint32_t GetPoolFreeMask() const { return poolFreeMask_.load(std::memory_order_acquire); }

    [[nodiscard]] const StateCache<platform::gpu::DepthStencilDesc, platform::gpu::DepthStencilState>&
    DepthCache() const {
        return depthCache_;
    }

private:
    void BuildRasterizerStates();
    void BuildDepthStates();
    void BuildBlendStates();
    void FillMultisampleTable();
    void ClearDeferredPool();

    platform::gpu::Device* device_;
    platform::gpu::SamplerState* samplers_[kSamplerStateCount] = {};
    platform::gpu::RasterizerState* rasterizers_[kRasterizerStateCount] = {};
    platform::gpu::DepthStencilState* depthStates_[kDepthStateCount] = {};
    platform::gpu::BlendState* blendStates_[kBlendStateCount] = {};
    StateCache<platform::gpu::SamplerDesc, platform::gpu::SamplerState> samplerCache_;
    StateCache<platform::gpu::DepthStencilDesc, platform::gpu::DepthStencilState> depthCache_;
    StateCache<platform::gpu::BlendDesc, platform::gpu::BlendState> blendCache_;
    UploadBufferPool uploads_;
    RefPtr<SharedObjectRegistry> registry_;
    GpuFrameTimer gpuTimer_;
    RefPtr<GpuProfilerGpu> perf_;
    platform::gpu::SampleDesc multisample_[kMultisampleLevels];
    uint32_t reservedSmallPages_ = 0;
    uint32_t reservedLargePages_ = 0;
    uint32_t poolCount_ = 0;
    std::atomic<uint32_t> poolFreeMask_{0};
    DeviceContextGpu* pool_[kMaxDeferredContexts] = {};
};

// Translations of the engine's state codes, shared with the contexts.
[[nodiscard]] platform::gpu::Blend BlendFactorOf(uint32_t code);
[[nodiscard]] platform::gpu::Blend AlphaBlendFactorOf(uint32_t code);
[[nodiscard]] platform::gpu::BlendOp BlendOpOf(uint32_t code);
[[nodiscard]] platform::gpu::Filter FilterOf(uint32_t mip, uint32_t mag, uint32_t min);
[[nodiscard]] platform::gpu::AddressMode AddressOf(uint32_t code);
[[nodiscard]] uint32_t SamplerIndexOf(const SamplerDescription& description);

}  // namespace rk::vadrel::ImplGpu
