#include "engine/resource/load/nvme_load_worker.h"

#include "engine/resource/file/nvme_file_device.h"
#include "engine/resource/load/load_command.h"

namespace rk::fnd {

NvmeLoadWorker::~NvmeLoadWorker() { Stop(); }

void NvmeLoadWorker::Start(LoadCommandDispatcher* dispatcher, LoadBufferHeap* bufferHeap, int32_t priority,
                           NvmeFileDevice* device, const char* name) {
    if (IsStarted() || device == nullptr) {
        return;
    }
    device->AddRef();
    device_ = device;
    started_.store(1, std::memory_order_release);
    StartThread(dispatcher, bufferHeap, priority, name, false);
    AwaitStart();
}

void NvmeLoadWorker::Stop() {
    uint8_t expected = 0;
    if (!IsStarted() || !stopped_.compare_exchange_strong(expected, 1, std::memory_order_acq_rel)) {
        return;
    }
    StopThread();
    if (device_ != nullptr) {
        device_->Release();
        device_ = nullptr;
    }
}

void NvmeLoadWorker::FinishBatch(LoadCommand** commands, uint64_t count) {
    const uint32_t token = device_->BeginBatch();
    if (device_->HasBatchFailed() != 0) {
        for (uint64_t i = 0; i < count; ++i) {
            commands[i]->SetSuccess(false);
        }
    }
    (void)device_->EndBatch(token);
    LoadWorker::FinishBatch(commands, count);
}

}  // namespace rk::fnd
