#include "engine/render/device/gpu_profiler.h"

#include <algorithm>
#include <cstring>

namespace rk::vadrel::ImplGpu {

namespace gpu = platform::gpu;

namespace {

void CopyName(char* to, const char* from) {
    std::strncpy(to, from != nullptr ? from : "", GpuProfilerGpu::kNameBytes - 1);
    to[GpuProfilerGpu::kNameBytes - 1] = '\0';
}

}  // namespace

GpuProfilerGpu::~GpuProfilerGpu() { ReleaseQueries(); }

void GpuProfilerGpu::ReleaseQueries() {
    for (uint32_t r = kRecords; r-- > 0;) {
        Record& record = records_[r];
        for (uint32_t m = kMarkers; m-- > 0;) gpu::ReleaseObject(record.markers[m].query);
        gpu::ReleaseObject(record.disjoint);
    }
    gpu::ReleaseObject(context_);
}

bool GpuProfilerGpu::Initialize(gpu::Device* device) {
    if (device == nullptr) return false;
    ReleaseQueries();
    device->GetImmediateContext(&context_);
    const gpu::QueryDesc disjoint{gpu::QueryKind::kTimestampDisjoint, 0};
    const gpu::QueryDesc timestamp{gpu::QueryKind::kTimestamp, 0};
    for (Record& record : records_) {
        if (!gpu::IsOk(device->CreateQuery(disjoint, &record.disjoint))) return false;
        for (Marker& marker : record.markers) {
            if (!gpu::IsOk(device->CreateQuery(timestamp, &marker.query))) return false;
        }
    }
    return true;
}

void GpuProfilerGpu::SetCapture(uint32_t mode, const char* name, bool recordAllMarkers, bool secondFlag) {
    captureMode_ = mode;
    CopyName(captureName_, name);
    recordAllMarkers_ = recordAllMarkers;
    secondCaptureFlag_ = secondFlag;
}

void GpuProfilerGpu::RecordMarker(gpu::DeviceContext* context, const char* name) {
    if (name == nullptr || context == nullptr) return;
    if (name[0] != '>' && !recordAllMarkers_) return;
    Record& record = records_[current_];
    if (!record.open) return;
    const uint32_t k = record.markerCount.fetch_add(1, std::memory_order_acq_rel);
    if (k >= kMarkers) return;
    CopyName(record.markers[k].name, name);
    if (record.markers[k].query != nullptr) context->End(record.markers[k].query);
}

void GpuProfilerGpu::BeginFrame() {
    if (!enabled_ && callback_ != nullptr) return;
    frameCounter_ = (frameCounter_ + 1) % std::max(interval_, 1u);
    Record& record = records_[current_];
    if (record.countdown >= 1 || frameCounter_ != 0 || context_ == nullptr || record.disjoint == nullptr) return;
    record.open = true;
    record.countdown = kRecords;
    context_->Begin(record.disjoint);
}

void GpuProfilerGpu::Collect() {
    Record& open = records_[current_];
    if (open.open) {
        RecordMarker(context_, ">LastUpdate");
        context_->End(open.disjoint);
        open.open = false;
        current_ = (current_ + 1) % kRecords;
    }
    for (Record& record : records_) {
        const int32_t countdown = record.countdown;
        if (countdown > -1) record.countdown = countdown - 1;
        if (countdown == 1) ReadBack(record);
    }
}

void GpuProfilerGpu::ReadBack(Record& record) {
    gpu::TimestampDisjointData disjoint;
    if (context_->GetData(record.disjoint, &disjoint, sizeof(disjoint), 0) < 0) return;
    const uint32_t count = std::min(record.markerCount.load(std::memory_order_acquire), kMarkers);
    for (uint32_t j = 0; j < count; ++j) {
        uint64_t timestamp = 0;
        if (context_->GetData(record.markers[j].query, &timestamp, sizeof(timestamp), 0) < 0) timestamp = 0;
        record.markers[j].timestamp = timestamp;
    }
    if (disjoint.disjoint == 0 && callback_ != nullptr && count >= 1) {
        Marker* order[kMarkers];
        for (uint32_t j = 0; j < count; ++j) order[j] = &record.markers[j];
        std::stable_sort(order, order + count, [](const Marker* a, const Marker* b) { return a->timestamp < b->timestamp; });
        const double secondsPerTick = 1.0 / std::max(static_cast<double>(disjoint.frequency), 1.0);
        results_.count = count - 1;
        for (uint32_t j = 0; j + 1 < count; ++j) {
            const double ticks = static_cast<double>(order[j + 1]->timestamp - order[j]->timestamp);
            results_.entries[j] = {order[j]->name, 0, 0, static_cast<float>(ticks * secondsPerTick * 1000.0), 0, {0, 0}};
        }
        callback_(results_, user_);
    }
    record.markerCount.store(0, std::memory_order_release);
}

}  // namespace rk::vadrel::ImplGpu
