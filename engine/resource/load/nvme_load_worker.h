#pragma once
#include <atomic>
#include <cstdint>

#include "engine/resource/load/load_worker.h"

namespace rk::fnd {

class NvmeFileDevice;

// The worker of "nvme:" reads. It completes the commands of a pass together, after asking
// the device whether the batch they belonged to failed. It runs only where the device says
// it is usable.
class NvmeLoadWorker final : public LoadWorker {
public:
    explicit NvmeLoadWorker(qel::fnd::IAllocator* allocator) : LoadWorker(allocator) {}
    ~NvmeLoadWorker() override;

    void Start(LoadCommandDispatcher* dispatcher, LoadBufferHeap* bufferHeap, int32_t priority,
               NvmeFileDevice* device, const char* name);
    // Acts only when started and not stopped yet; lets go of the device.
    void Stop();

    [[nodiscard]] bool IsStarted() const { return started_.load(std::memory_order_acquire) != 0; }

protected:
    [[nodiscard]] bool BatchesCompletions() const override { return true; }
    void FinishBatch(LoadCommand** commands, uint64_t count) override;

private:
    std::atomic<uint8_t> started_{0};
    std::atomic<uint8_t> stopped_{0};
    NvmeFileDevice* device_ = nullptr;
};

}  // namespace rk::fnd
