#pragma once
#include <cstdint>

#include "platform/gpu/gpu_device.h"

namespace rk::vadrel::ImplGpu {

// Times whole frames on the GPU with a ring of five timestamp pairs, read back five frames
// later so that the processor does not wait for the GPU.
class GpuFrameTimer {
public:
    static constexpr uint32_t kSlots = 5;
    // How often Collect asks for a result before it gives the frame up as unmeasured.
    static constexpr uint32_t kReadAttempts = 1000;

    GpuFrameTimer() = default;
    ~GpuFrameTimer() { Shutdown(); }
    GpuFrameTimer(const GpuFrameTimer&) = delete;
    GpuFrameTimer& operator=(const GpuFrameTimer&) = delete;

    // Takes the immediate context and makes the timestamp queries; false when any is refused.
    [[nodiscard]] bool Initialize(platform::gpu::Device* device);
    void Shutdown();
    void BeginFrame();
    void EndFrame();
    // Reads the slot used five frames ago.
    void Collect();
    // Milliseconds of the last collected frame; 0 for a frame without a measurement.
    [[nodiscard]] float GetGpuFrameTime() const;
    [[nodiscard]] uint64_t GetTicks() const { return ticks_; }
    [[nodiscard]] uint64_t GetFrequency() const { return frequency_; }

private:
    [[nodiscard]] bool Read(platform::gpu::Query* query, void* data, uint32_t size);

    platform::gpu::Device* device_ = nullptr;
    platform::gpu::DeviceContext* context_ = nullptr;
    uint32_t index_ = 0;
    uint32_t state_ = 0;  // 0 idle, 1 frame begun, 2 frame ended
    bool ended_[kSlots] = {};
    platform::gpu::Query* disjoint_[kSlots] = {};
    platform::gpu::Query* start_[kSlots] = {};
    platform::gpu::Query* end_[kSlots] = {};
    uint64_t frequency_ = 0;
    uint64_t ticks_ = 0;
};

}  // namespace rk::vadrel::ImplGpu
