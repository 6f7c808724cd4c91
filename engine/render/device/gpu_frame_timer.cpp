#include "engine/render/device/gpu_frame_timer.h"

#include <algorithm>

namespace rk::vadrel::ImplGpu {

namespace gpu = platform::gpu;

bool GpuFrameTimer::Initialize(gpu::Device* device) {
    if (device == nullptr) return false;
    Shutdown();
    device_ = device;
    device->GetImmediateContext(&context_);
    const gpu::QueryDesc timestamp{gpu::QueryKind::kTimestamp, 0};
    const gpu::QueryDesc disjoint{gpu::QueryKind::kTimestampDisjoint, 0};
    // Every query is made here, so that the frames themselves never allocate.
    for (uint32_t i = 0; i < kSlots; ++i) {
        if (!gpu::IsOk(device->CreateQuery(timestamp, &start_[i])) || !gpu::IsOk(device->CreateQuery(timestamp, &end_[i])) ||
            !gpu::IsOk(device->CreateQuery(disjoint, &disjoint_[i]))) {
            return false;
        }
    }
    return true;
}

void GpuFrameTimer::Shutdown() {
    for (uint32_t i = 0; i < kSlots; ++i) {
        gpu::ReleaseObject(disjoint_[i]);
        gpu::ReleaseObject(start_[i]);
        gpu::ReleaseObject(end_[i]);
        ended_[i] = false;
    }
    gpu::ReleaseObject(context_);
    device_ = nullptr;
    state_ = 0;
}

void GpuFrameTimer::BeginFrame() {
    if (context_ == nullptr || start_[index_] == nullptr || disjoint_[index_] == nullptr) return;
    context_->Begin(disjoint_[index_]);
    context_->End(start_[index_]);
    ended_[index_] = false;
    state_ = 1;
}

void GpuFrameTimer::EndFrame() {
    if (state_ != 1) return;
    context_->End(end_[index_]);
    context_->End(disjoint_[index_]);
    ended_[index_] = true;
    state_ = 2;
}

bool GpuFrameTimer::Read(gpu::Query* query, void* data, uint32_t size) {
    for (uint32_t attempt = 0; attempt < kReadAttempts; ++attempt) {
        const int32_t result = context_->GetData(query, data, size, 0);
        if (result == gpu::kOk) return true;
        if (!gpu::IsOk(result)) return false;
        context_->Flush();
    }
    return false;
}

void GpuFrameTimer::Collect() {
    index_ = (index_ + 1) % kSlots;
    state_ = 0;
    // A slot begun but never ended has nothing to read; waiting for it would never end.
    if (context_ == nullptr || disjoint_[index_] == nullptr || !ended_[index_]) return;
    ended_[index_] = false;
    uint64_t start = 0;
    uint64_t end = 0;
    gpu::TimestampDisjointData disjoint;
    if (!Read(start_[index_], &start, sizeof(start)) || !Read(end_[index_], &end, sizeof(end)) ||
        !Read(disjoint_[index_], &disjoint, sizeof(disjoint)) || disjoint.disjoint != 0 || end < start) {
        ticks_ = 0;
        frequency_ = 0;
        return;
    }
    ticks_ = end - start;
    frequency_ = disjoint.frequency;
}

float GpuFrameTimer::GetGpuFrameTime() const {
    const double ticks = static_cast<double>(ticks_);
    const double frequency = std::max(static_cast<double>(frequency_), 1.0);
    return static_cast<float>(ticks / frequency * 1000.0);
}

}  // namespace rk::vadrel::ImplGpu
