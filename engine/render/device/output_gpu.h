#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/base/ref_count_object.h"
#include "platform/gpu/display_adapters.h"
#include "platform/gpu/gpu_device.h"

namespace rk::vadrel::ImplGpu {

class DeviceObjectGpu;
class RenderTargetGpu;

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

    // What the last present did.
    enum PresentStatus : uint32_t { kPresented = 0, kOccluded = 1, kPresentFailed = 2 };

    // `swapChain` (may be null: nothing is shown) gets a reference; its back buffer becomes
    // the output's back-buffer target.
    OutputGpu(DeviceObjectGpu* device, std::vector<platform::gpu::AdapterInfo> adapters,
              uint32_t presentInterval = 1, platform::gpu::SwapChain* swapChain = nullptr);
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
    [[nodiscard]] bool IsFullscreen() const;
    [[nodiscard]] uint32_t GetPresentInterval() const { return presentInterval_; }
    // 1 to 4 vertical blanks per frame; other values are refused.
    bool SetPresentInterval(int32_t interval);
    [[nodiscard]] bool GetOutputDesktopRect(uint32_t outputIndex, DesktopRect* rect) const;
    // The frame's end: reads back the GPU timer, shows the back buffer, then steps the
    // caches and the upload pool. An occluded window counts as presented.
    bool Present(uint32_t flags);
    [[nodiscard]] uint64_t GetPresentedFrames() const { return presentedFrames_; }
    [[nodiscard]] uint32_t GetPresentStatus() const { return status_; }
    // After an occluded present: asks whether a present would be shown now, drawing nothing.
    uint32_t RetestPresent();

    [[nodiscard]] platform::gpu::SwapChain* GetSwapChain() const { return swapChain_; }
    // Index 0: the back-buffer render target (null without a swap chain).
    [[nodiscard]] RenderTargetGpu* GetBuffer(uint32_t index) const { return index == 0 ? backBuffer_ : nullptr; }
    // Gives the back buffer the size; true when it has it afterwards. A failed resize
    // leaves the output without a back-buffer target.
    bool ResizeBuffers(uint32_t width, uint32_t height);
    // Sizes the window (windowed) or picks the closest display mode of the output
    // (fullscreen); the swap chain is only asked when size, format or refresh rate (by more
    // than 3 Hz) change. The output becomes the current one.
    void ResizeTarget(uint32_t outputIndex, uint32_t width, uint32_t height, bool fullscreen);
    // The swap chain's answer; 0 without a swap chain.
    int32_t SetFullscreen(bool fullscreen);
    // The swap chain's refresh rate in whole hertz (0 without one or with a 0 denominator).
    [[nodiscard]] uint32_t GetRefreshRate() const;

private:
    [[nodiscard]] bool WrapBackBuffer();

    DeviceObjectGpu* device_;
    platform::gpu::SwapChain* swapChain_ = nullptr;
    RenderTargetGpu* backBuffer_ = nullptr;
    uint32_t status_ = kPresented;
    std::vector<platform::gpu::AdapterInfo> adapters_;
    std::vector<std::vector<Resolution>> resolutions_;  // per output of the current adapter
    uint32_t currentAdapter_ = 0;
    uint32_t currentOutput_ = kCurrentOutput;
    uint32_t presentInterval_ = 1;
    bool fullscreen_ = false;
    uint64_t presentedFrames_ = 0;
};

}  // namespace rk::vadrel::ImplGpu
