#include "engine/render/device/output_gpu.h"

#include <cstdlib>

#include "engine/render/device/device_object_gpu.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/device_types.h"

namespace rk::vadrel::ImplGpu {

namespace gpu = platform::gpu;

namespace {

const std::vector<OutputGpu::Resolution>& NoResolutions() {
    static const std::vector<OutputGpu::Resolution> none;
    return none;
}

// Refresh rates closer than this count as the same mode.
constexpr uint32_t kOutputRefreshSlackHz = 3;

uint32_t WholeHertz(uint32_t numerator, uint32_t denominator) {
    return denominator == 0 ? 0 : numerator / denominator;
}

}  // namespace

OutputGpu::OutputGpu(DeviceObjectGpu* device, std::vector<gpu::AdapterInfo> adapters, uint32_t presentInterval,
                     gpu::SwapChain* swapChain)
    : device_(device), swapChain_(swapChain), adapters_(std::move(adapters)), presentInterval_(presentInterval) {
    device_->AddRef();
    if (swapChain_ != nullptr) {
        swapChain_->AddRef();
        (void)WrapBackBuffer();
    }
    EnumerateOutputs();
}

OutputGpu::~OutputGpu() {
    // Only a fullscreen this output took is given back.
    if (swapChain_ != nullptr && fullscreen_) (void)swapChain_->SetFullscreenState(false);
    if (backBuffer_ != nullptr) backBuffer_->Release();
    gpu::ReleaseObject(swapChain_);
    device_->Release();
}

bool OutputGpu::WrapBackBuffer() {
    gpu::Texture* texture = nullptr;
    if (!gpu::IsOk(swapChain_->GetBuffer(&texture))) return false;
    gpu::RenderTargetView* view = nullptr;
    const bool made = gpu::IsOk(device_->GetNative()->CreateRenderTargetView(texture, nullptr, &view));
    auto* target = made ? new RenderTargetGpu() : nullptr;
    if (target != nullptr) {
        target->SetNative(texture, view);
        target->Info() = TextureInfoFromView(ViewClass::kRenderTarget, view->GetDesc(), ReadResourceInfo(*texture));
        target->AddRef();
        backBuffer_ = target;
    }
    gpu::ReleaseObject(view);
    gpu::ReleaseObject(texture);
    return target != nullptr;
}

bool OutputGpu::ResizeBuffers(uint32_t width, uint32_t height) {
    if (swapChain_ == nullptr) return false;
    const gpu::SwapChainDesc& desc = swapChain_->GetDesc();
    if (backBuffer_ != nullptr && desc.width == width && desc.height == height) return true;
    // GL keeps a texture's storage while a framebuffer still uses it, so the old back
    // buffer needs no unbinding before it goes.
    if (backBuffer_ != nullptr) {
        backBuffer_->Release();
        backBuffer_ = nullptr;
    }
    if (!swapChain_->ResizeBuffers(width, height)) return false;
    return WrapBackBuffer();
}

void OutputGpu::ResizeTarget(uint32_t outputIndex, uint32_t width, uint32_t height, bool fullscreen) {
    if (swapChain_ != nullptr) {
        const gpu::SwapChainDesc& current = swapChain_->GetDesc();
        gpu::SwapChainDesc target = current;
        target.width = width;
        target.height = height;
        if (fullscreen) AdjustToClosestMode(outputIndex, &target.width, &target.height);
        const uint32_t before = WholeHertz(current.refreshNumerator, current.refreshDenominator);
        const uint32_t after = WholeHertz(target.refreshNumerator, target.refreshDenominator);
        const uint32_t refreshDistance = before > after ? before - after : after - before;
        if (target.width != current.width || target.height != current.height || target.format != current.format ||
            refreshDistance > kOutputRefreshSlackHz) {
            (void)swapChain_->ResizeTarget(target);
        }
    }
    currentOutput_ = outputIndex;
}

int32_t OutputGpu::SetFullscreen(bool fullscreen) {
    if (swapChain_ == nullptr) return 0;
    bool state = false;
    int32_t result = swapChain_->GetFullscreenState(&state);
    if (gpu::IsOk(result) && state != fullscreen) {
        result = swapChain_->SetFullscreenState(fullscreen);
        if (gpu::IsOk(result)) fullscreen_ = fullscreen;
    }
    return result;
}

bool OutputGpu::IsFullscreen() const {
    bool state = false;
    return swapChain_ != nullptr && gpu::IsOk(swapChain_->GetFullscreenState(&state)) && state;
}

uint32_t OutputGpu::GetRefreshRate() const {
    if (swapChain_ == nullptr) return 0;
    const gpu::SwapChainDesc& desc = swapChain_->GetDesc();
    return WholeHertz(desc.refreshNumerator, desc.refreshDenominator);
}

uint32_t OutputGpu::RetestPresent() {
    if (status_ != kOccluded) return status_;
    const int32_t result = swapChain_ != nullptr ? swapChain_->Present(presentInterval_, gpu::kPresentTest) : gpu::kOk;
    status_ = result == gpu::kOk ? kPresented : result == gpu::kStatusOccluded ? kOccluded : kPresentFailed;
    return status_;
}

uint64_t OutputGpu::GetDedicatedVideoMemoryMB() const {
    return adapters_.empty() ? 0 : adapters_[currentAdapter_].dedicatedVideoMemory >> 20;
}

uint64_t OutputGpu::GetDedicatedSystemMemoryMB() const {
    return adapters_.empty() ? 0 : adapters_[currentAdapter_].dedicatedSystemMemory >> 20;
}

uint32_t OutputGpu::GetVendorClass() const {
    if (adapters_.empty()) return kVendorOther;
    switch (adapters_[currentAdapter_].vendorId) {
    case 0x1002:
    case 0x1022: return kVendorAmd;
    case 0x8086:
    case 0x8087: return kVendorIntel;
    case 0x10DE: return kVendorNvidia;
    default: return kVendorOther;
    }
}

uint32_t OutputGpu::GetOutputCount() const {
    return adapters_.empty() ? 0 : static_cast<uint32_t>(adapters_[currentAdapter_].outputs.size());
}

const std::vector<OutputGpu::Resolution>& OutputGpu::GetResolutionList(uint32_t outputIndex) const {
    if (resolutions_.empty()) return NoResolutions();
    return resolutions_[std::min<size_t>(outputIndex, resolutions_.size() - 1)];
}

void OutputGpu::SetSamplerQuality(uint8_t anisotropy, uint8_t minimumLod) {
    device_->BuildSamplerTable(anisotropy, minimumLod);
}

uint32_t OutputGpu::SelectAdapter(uint32_t index) {
    if (index < adapters_.size()) currentAdapter_ = index;
    return index;
}

void OutputGpu::EnumerateOutputs() {
    resolutions_.clear();
    if (adapters_.empty()) return;
    for (const gpu::OutputInfo& output : adapters_[currentAdapter_].outputs) {
        // The modes come sorted: a size that repeats the one before it (another refresh
        // rate of the same size) is listed once.
        std::vector<Resolution> list;
        for (const gpu::DisplayMode& mode : output.modes) {
            const Resolution resolution{mode.width, mode.height};
            if (list.empty() || !(list.back() == resolution)) list.push_back(resolution);
        }
        resolutions_.push_back(std::move(list));
    }
}

void OutputGpu::AdjustToClosestMode(uint32_t outputIndex, uint32_t* width, uint32_t* height) const {
    const uint32_t outputs = GetOutputCount();
    if (outputs == 0) return;
    const gpu::OutputInfo& output = adapters_[currentAdapter_].outputs[std::min(outputIndex, outputs - 1)];
    const gpu::DisplayMode* best = nullptr;
    uint64_t bestDistance = UINT64_MAX;
    for (const gpu::DisplayMode& mode : output.modes) {
        const uint64_t distance = static_cast<uint64_t>(std::llabs(int64_t{mode.width} - *width)) +
                                  static_cast<uint64_t>(std::llabs(int64_t{mode.height} - *height));
        // Equal distances keep the later mode, which has the higher refresh rate.
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = &mode;
        }
    }
    if (best == nullptr) return;
    *width = best->width;
    *height = best->height;
}

bool OutputGpu::SetPresentInterval(int32_t interval) {
    if (interval < 1 || interval > 4) return false;
    presentInterval_ = static_cast<uint32_t>(interval);
    return true;
}

bool OutputGpu::GetOutputDesktopRect(uint32_t outputIndex, DesktopRect* rect) const {
    *rect = {};
    uint32_t index = outputIndex;
    if (index == kCurrentOutput) {
        if (!fullscreen_ || currentOutput_ == kCurrentOutput) return true;
        index = currentOutput_;
    }
    if (index >= GetOutputCount()) return false;
    const gpu::OutputInfo& output = adapters_[currentAdapter_].outputs[index];
    *rect = {output.left, output.top, output.right, output.bottom};
    return true;
}

bool OutputGpu::Present(uint32_t flags) {
    device_->Timer().Collect();
    GpuProfilerGpu* profiler = device_->Profiler();
    if (profiler != nullptr) profiler->Collect();
    const int32_t result = swapChain_ != nullptr ? swapChain_->Present(presentInterval_, flags) : gpu::kOk;
    ++presentedFrames_;
    device_->SweepStateCaches();
    if (profiler != nullptr) profiler->BeginFrame();
    status_ = result == gpu::kOk ? kPresented : result == gpu::kStatusOccluded ? kOccluded : kPresentFailed;
    return status_ != kPresentFailed;
}

}  // namespace rk::vadrel::ImplGpu
