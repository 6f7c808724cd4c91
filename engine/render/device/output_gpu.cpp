#include "engine/render/device/output_gpu.h"

#include <cstdlib>

#include "engine/render/device/device_object_gpu.h"

namespace rk::vadrel::ImplGpu {

namespace gpu = platform::gpu;

namespace {

const std::vector<OutputGpu::Resolution>& NoResolutions() {
    static const std::vector<OutputGpu::Resolution> none;
    return none;
}

}  // namespace

OutputGpu::OutputGpu(DeviceObjectGpu* device, std::vector<gpu::AdapterInfo> adapters, uint32_t presentInterval)
    : device_(device), adapters_(std::move(adapters)), presentInterval_(presentInterval) {
    device_->AddRef();
    EnumerateOutputs();
}

OutputGpu::~OutputGpu() { device_->Release(); }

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
    (void)flags;
    device_->Timer().Collect();
    GpuProfilerGpu* profiler = device_->Profiler();
    if (profiler != nullptr) profiler->Collect();
    ++presentedFrames_;
    device_->SweepStateCaches();
    if (profiler != nullptr) profiler->BeginFrame();
    return true;
}

}  // namespace rk::vadrel::ImplGpu
