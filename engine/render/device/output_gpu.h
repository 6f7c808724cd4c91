#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/base/ref_count_object.h"
#include "platform/gpu/display_adapters.h"

namespace rk::vadrel::ImplGpu {

class DeviceObjectGpu;

// What the game knows about the display hardware and the presenting of frames: the
// adapters with their outputs and display modes, a list of distinct resolutions per
// output for the options screen, the present interval, and the per-frame steps that run
// at each present (the GPU timer's read-back, the sweep of the state caches and the
// upload pool's frame step).
class OutputGpu final : public RefCountObject {
public:
    struct Resolution {
        uint32_t width;
        uint32_t height;
        friend bool operator==(const Resolution&, const Resolution&) = default;
    };
    struct DesktopRect {
        int32_t left = 0;
        int32_t top = 0;
        int32_t right = 0;
        int32_t bottom = 0;
    };
    static constexpr uint32_t kCurrentOutput = 0xFFFFFFFFu;
    enum VendorClass : uint32_t { kVendorAmd = 0, kVendorIntel = 1, kVendorNvidia = 2, kVendorOther = 3 };

    OutputGpu(DeviceObjectGpu* device, std::vector<platform::gpu::AdapterInfo> adapters,
              uint32_t presentInterval = 1);
    ~OutputGpu() override;

    [[nodiscard]] uint64_t GetDedicatedVideoMemoryMB() const;
    [[nodiscard]] uint64_t GetDedicatedSystemMemoryMB() const;
    [[nodiscard]] uint32_t GetVendorClass() const;
    // The distinct resolutions of an output (the last one for an index beyond them); empty
    // when the adapter has no outputs.
    [[nodiscard]] const std::vector<Resolution>& GetResolutionList(uint32_t outputIndex) const;
    void SetSamplerQuality(uint8_t anisotropy, uint8_t minimumLod);
    [[nodiscard]] uint32_t GetAdapterCount() const { return static_cast<uint32_t>(adapters_.size()); }
    uint32_t SelectAdapter(uint32_t index);
    [[nodiscard]] uint32_t GetOutputCount() const;
    // Replaces the size by the closest display mode of the output (unchanged without modes).
    void AdjustToClosestMode(uint32_t outputIndex, uint32_t* width, uint32_t* height) const;
    void EnumerateOutputs();
    [[nodiscard]] bool IsFullscreen() const { return fullscreen_; }
    [[nodiscard]] uint32_t GetPresentInterval() const { return presentInterval_; }
    // 1 to 4 vertical blanks per frame; other values are refused.
    bool SetPresentInterval(int32_t interval);
    [[nodiscard]] bool GetOutputDesktopRect(uint32_t outputIndex, DesktopRect* rect) const;
    // The frame's end: reads back the GPU timer, then steps the caches and the upload pool.
    bool Present(uint32_t flags);
    [[nodiscard]] uint64_t GetPresentedFrames() const { return presentedFrames_; }

private:
    DeviceObjectGpu* device_;
    std::vector<platform::gpu::AdapterInfo> adapters_;
    std::vector<std::vector<Resolution>> resolutions_;  // per output of the current adapter
    uint32_t currentAdapter_ = 0;
    uint32_t currentOutput_ = kCurrentOutput;
    uint32_t presentInterval_ = 1;
    bool fullscreen_ = false;
    uint64_t presentedFrames_ = 0;
};

}  // namespace rk::vadrel::ImplGpu
