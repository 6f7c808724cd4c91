#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/base/ref_count_object.h"
#include "engine/render/base/render_resource.h"

namespace rk::vadrel {

namespace ImplGpu {
class RenderingDeviceGpu;
}

// The renderer of a world's scattered density instances: the GPU buffers the density system
// creates and fills, and the two per-frame arrays of its instance batches. It keeps them;
// the density system's frame work decides what they hold.
class DensityRenderer final : public RefCountObject {
public:
    static constexpr uint32_t kBufferRecordCount = 10;
    static constexpr uint32_t kDefaultLevelCount = 31;
    static constexpr int32_t kNoSelection = -1;
    static constexpr float kFrameTimeStep = 1.0f / 60.0f;
    static constexpr uint32_t kInstanceCapacity = 2048;
    static constexpr float kFadeRange = 0.2f;

    // One GPU buffer with the view it is read through and its element count.
    struct BufferRecord {
        IRenderResource* buffer = nullptr;
        IRenderResource* view = nullptr;
        uint32_t elementCount = 0;
    };
    // 16 bytes of one instance batch's frame record.
    struct alignas(16) BatchRecord {
        uint32_t words[4] = {};
    };

    DensityRenderer(ImplGpu::RenderingDeviceGpu* device, uint32_t batchCount);
    ~DensityRenderer() override;
    DensityRenderer(const DensityRenderer&) = delete;
    DensityRenderer& operator=(const DensityRenderer&) = delete;

    // Lets go of every buffer and view, zeroes the element counts, empties the lists and
    // frees the per-frame arrays; safe to call again.
    void ReleaseResources();
    // Makes the two per-frame arrays, zero-filled, when they are missing: batch count + 1
    // records and batch count records.
    void AllocateFrameData();

    // Holds both (the old pair let go) in record `index`; false past the last record.
    bool SetBuffer(uint32_t index, IRenderResource* buffer, IRenderResource* view, uint32_t elementCount);
    [[nodiscard]] const BufferRecord* GetBuffer(uint32_t index) const {
        return index < kBufferRecordCount ? &buffers_[index] : nullptr;
    }
    [[nodiscard]] std::vector<uint64_t>& GetInstanceLists() { return instanceLists_; }
    [[nodiscard]] const std::vector<BatchRecord>& GetBatchOffsets() const { return batchOffsets_; }
    [[nodiscard]] const std::vector<BatchRecord>& GetBatchCounts() const { return batchCounts_; }
    [[nodiscard]] bool HasFrameData() const { return !batchOffsets_.empty(); }
    [[nodiscard]] ImplGpu::RenderingDeviceGpu* GetDevice() const { return device_; }
    [[nodiscard]] uint32_t GetBatchCount() const { return batchCount_; }
    [[nodiscard]] uint32_t GetLevelCount() const { return levelCount_; }
    [[nodiscard]] int32_t GetSelection() const { return selection_; }
    [[nodiscard]] float GetTimeStep() const { return timeStep_; }
    [[nodiscard]] uint32_t GetInstanceCapacity() const { return instanceCapacity_; }
    [[nodiscard]] float GetFadeRange() const { return fadeRange_; }

private:
    ImplGpu::RenderingDeviceGpu* device_;
    std::vector<uint64_t> instanceLists_;
    std::vector<uint64_t> visibleLists_;
    std::vector<uint64_t> pendingLists_;
    uint32_t levelCount_ = kDefaultLevelCount;
    int32_t selection_ = kNoSelection;
    BufferRecord buffers_[kBufferRecordCount];
    float timeStep_ = kFrameTimeStep;
    uint32_t instanceCapacity_ = kInstanceCapacity;
    float fadeRange_ = kFadeRange;
    uint32_t batchCount_;
    std::vector<BatchRecord> batchOffsets_;
    std::vector<BatchRecord> batchCounts_;
};

}  // namespace rk::vadrel
