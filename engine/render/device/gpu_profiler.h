#pragma once
#include <atomic>
#include <cstdint>

#include "engine/render/base/ref_count_object.h"
#include "platform/gpu/gpu_device.h"

namespace rk::vadrel {

// The durations between consecutive markers of one profiled frame. Getters take the index
// modulo 128.
class GpuProfileResults {
public:
    virtual ~GpuProfileResults() = default;
    [[nodiscard]] virtual uint32_t GetCount() const = 0;
    [[nodiscard]] virtual const char* GetMarkerName(uint32_t i) const = 0;
    [[nodiscard]] virtual uint32_t GetVertexShaderInvocations(uint32_t i) const = 0;
    [[nodiscard]] virtual uint32_t GetClipperInvocations(uint32_t i) const = 0;
    [[nodiscard]] virtual float GetMilliseconds(uint32_t i) const = 0;
    [[nodiscard]] virtual uint32_t GetClipperPrimitives(uint32_t i) const = 0;
    [[nodiscard]] virtual uint32_t GetReserved0(uint32_t i) const = 0;
    [[nodiscard]] virtual uint32_t GetReserved1(uint32_t i) const = 0;
};

using GpuProfileCallback = void (*)(const GpuProfileResults& results, void* user);

}  // namespace rk::vadrel

namespace rk::vadrel::ImplGpu {

// Records named timestamp markers for sampled frames and hands the durations between
// consecutive markers to a callback, five frames later so that the processor never waits.
// Marker names beginning with '>' are always recorded, others only when asked for.
// Pipeline statistics have no query in the GPU layer: their counts stay 0.
class GpuProfilerGpu final : public RefCountObject {
public:
    static constexpr uint32_t kRecords = 5;
    static constexpr uint32_t kMarkers = 128;
    static constexpr uint32_t kNameBytes = 128;

    GpuProfilerGpu() = default;
    ~GpuProfilerGpu() override;

    // Takes the immediate context and makes every record's queries; false when one is refused.
    [[nodiscard]] bool Initialize(platform::gpu::Device* device);
    // On any recording thread, ending the marker's timestamp on that thread's context.
    void RecordMarker(platform::gpu::DeviceContext* context, const char* name);
    // After the present: opens the current record on sampled frames.
    void BeginFrame();
    // Before the present: closes the open record and reads back the one closed five frames ago.
    void Collect();

    void SetEnabled(bool enabled) { enabled_ = enabled; }
    void SetSamplingInterval(uint32_t frames) { interval_ = frames; }
    void SetCallback(GpuProfileCallback callback, void* user) {
        callback_ = callback;
        user_ = user;
    }
    // Mode, name and the second flag are kept for whoever asks; the record-all flag lets
    // every marker name through.
    void SetCapture(uint32_t mode, const char* name, bool recordAllMarkers, bool secondFlag);
    [[nodiscard]] uint32_t GetCaptureMode() const { return captureMode_; }
    [[nodiscard]] const char* GetCaptureName() const { return captureName_; }
    [[nodiscard]] bool IsRecordOpen(uint32_t record) const { return records_[record % kRecords].open; }
    [[nodiscard]] uint32_t GetCurrentRecord() const { return current_; }

private:
    struct Marker {
        char name[kNameBytes];
        platform::gpu::Query* query;
        uint64_t timestamp;
    };
    struct Record {
        platform::gpu::Query* disjoint = nullptr;
        Marker markers[kMarkers] = {};
        std::atomic<uint32_t> markerCount{0};
        bool open = false;
        int32_t countdown = -1;
    };
    class ResultView final : public GpuProfileResults {
    public:
        struct Entry {
            const char* marker;
            uint32_t vertexInvocations;
            uint32_t clipperInvocations;
            float milliseconds;
            uint32_t clipperPrimitives;
            uint32_t reserved[2];
        };
        uint32_t GetCount() const override { return count; }
        const char* GetMarkerName(uint32_t i) const override { return entries[i & 127].marker; }
        uint32_t GetVertexShaderInvocations(uint32_t i) const override { return entries[i & 127].vertexInvocations; }
        uint32_t GetClipperInvocations(uint32_t i) const override { return entries[i & 127].clipperInvocations; }
        float GetMilliseconds(uint32_t i) const override { return entries[i & 127].milliseconds; }
        uint32_t GetClipperPrimitives(uint32_t i) const override { return entries[i & 127].clipperPrimitives; }
        uint32_t GetReserved0(uint32_t i) const override { return entries[i & 127].reserved[0]; }
        uint32_t GetReserved1(uint32_t i) const override { return entries[i & 127].reserved[1]; }

        uint32_t count = 0;
        Entry entries[kMarkers] = {};
    };

    void ReadBack(Record& record);
    void ReleaseQueries();

    Record records_[kRecords];
    platform::gpu::DeviceContext* context_ = nullptr;
    GpuProfileCallback callback_ = nullptr;
    void* user_ = nullptr;
    ResultView results_;
    uint32_t captureMode_ = 0;
    uint32_t interval_ = 0;
    uint32_t frameCounter_ = 0;
    uint32_t current_ = 0;
    bool enabled_ = false;
    char captureName_[kNameBytes] = {};
    bool recordAllMarkers_ = false;
    bool secondCaptureFlag_ = false;
};

}  // namespace rk::vadrel::ImplGpu
