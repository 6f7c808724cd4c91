#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/memory/allocator.h"
#include "engine/render/vadrel/frame/render_job_base.h"

namespace rk::vadrel {

// One list of draws a model job draws: what it culls and sorts by, the global parameter
// set handed to the draws, its flags (non-zero: punch-through or transparent) and the
// index of its draw-pass list in the frame's pass table.
struct ModelDrawEntry {
    static constexpr uint32_t kUnset = 0xFFFFFFFFu;

    uint32_t ids[4] = {kUnset, kUnset, kUnset, kUnset};
    uint64_t globalParameters = 0;
    uint32_t flags = 0;
    uint32_t passIndex = kUnset;

    [[nodiscard]] bool IsSet() const { return ids[0] != kUnset || ids[1] != kUnset; }
};

// The base of the jobs that draw models: the view they draw for and eight draw entries.
class ModelRenderJob : public RenderJobBase {
public:
    static constexpr uint32_t kEntryCount = 8;

    explicit ModelRenderJob(uint32_t viewIndex) : viewIndex_(viewIndex) {}

    // An index past the last is ignored.
    void SetDrawEntry(uint32_t index, const ModelDrawEntry& entry) {
        if (index < kEntryCount) entries_[index] = entry;
    }
    [[nodiscard]] const ModelDrawEntry& GetDrawEntry(uint32_t index) const { return entries_[index % kEntryCount]; }
    [[nodiscard]] uint32_t GetViewIndex() const { return viewIndex_; }

private:
    uint32_t viewIndex_;
    ModelDrawEntry entries_[kEntryCount];
};

// What an instanced draw reads of a mesh's instance tables and how it draws a range.
class InstanceDrawSource {
public:
    struct Range {
        uint32_t count = 0;
        uint64_t firstRecord = 0;  // byte offset of the first instance record
        uint32_t constantOffset = 0;
    };
    static constexpr uint32_t kRecordBytes = 16;
    static constexpr uint32_t kConstantBytes = 32;
    static constexpr uint32_t kConstantOffsetByte = 24;

    [[nodiscard]] virtual Range GetSubsetRange(uint32_t subset, uint32_t instanceBuffer) const = 0;
    virtual void SetInstanceConstants(void* context, const uint8_t (&block)[kConstantBytes]) = 0;
    virtual void DrawRange(void* context, uint64_t argument, uint64_t drawArgument, const Range& range) = 0;

protected:
    ~InstanceDrawSource() = default;
};

// Draws one subset of a mesh's instances, whole or as one of several parts.
class InstancedDrawCall {
public:
    static constexpr uint32_t kNoSubset = 0xFFFFFFFFu;

    InstancedDrawCall(InstanceDrawSource* source, uint64_t drawArgument, uint32_t instanceBuffer)
        : source_(source), drawArgument_(drawArgument), instanceBuffer_(instanceBuffer) {}
    virtual ~InstancedDrawCall() = default;

    void SelectSubset(const uint32_t* table, uint32_t index) { subset_ = table[index]; }
    void SetSubset(uint32_t subset) { subset_ = subset; }
    void SetPart(uint32_t index, uint32_t count) {
        partIndex_ = index;
        partCount_ = count == 0 ? 1 : count;
    }
    // 32 bytes copied into the instance constants before a whole draw, or null.
    void SetConstantData(const uint8_t* data) { constants_ = data; }

    // The whole subset; nothing for an empty one.
    virtual void Draw(void* context, uint64_t argument);
    // This part's share: count / parts instances, the last part also taking the remainder.
    virtual void DrawPart(void* context, uint64_t argument);
    // The range part `index` of `count` draws of `whole`.
    [[nodiscard]] static InstanceDrawSource::Range PartRange(const InstanceDrawSource::Range& whole, uint32_t index,
                                                             uint32_t count);

private:
    InstanceDrawSource* source_;
    uint64_t drawArgument_;
    uint32_t subset_ = kNoSubset;
    uint32_t instanceBuffer_;
    uint32_t partIndex_ = 0;
    uint32_t partCount_ = 1;
    const uint8_t* constants_ = nullptr;
};

// The draw passes a job needs for a view: two lists of pass ids whose bytes of a 256-byte
// mask it marks when its job runs for the view.
class PassRequest final : public RefCountObject {
public:
    static constexpr uint32_t kMaskBytes = 256;
    static constexpr uint32_t kListBOffset = 128;
    using Mask = uint8_t[kMaskBytes];

    PassRequest(const RenderJobBase* owner, uint32_t threshold) : owner_(owner), threshold_(threshold) {}

    // Ids of 128 or more do not fit a list's half of the mask and are refused.
    bool AddA(uint32_t id);
    bool AddB(uint32_t id);
    // Marks both lists unless the view count does not pass the threshold or the owner does
    // not run for the view.
    void Apply(Mask& mask, uint32_t viewCount, uint32_t viewIndex) const;
    static void MarkA(Mask& mask, uint32_t id);
    static void MarkB(Mask& mask, uint32_t id);
    [[nodiscard]] static uint32_t CountA(const Mask& mask);
    [[nodiscard]] static uint8_t Get(const Mask& mask, uint32_t index) { return mask[index % kMaskBytes]; }

private:
    const RenderJobBase* owner_;
    uint32_t threshold_;
    std::vector<uint32_t> listA_;
    std::vector<uint32_t> listB_;
};

// A first x second grid of 8-byte and 16-byte cells on an allocator.
class GridContainer final : public RefCountObject {
public:
    GridContainer(qel::fnd::IAllocator* allocator, uint32_t first, uint32_t second, uint32_t value);
    ~GridContainer() override;
    GridContainer(const GridContainer&) = delete;
    GridContainer& operator=(const GridContainer&) = delete;

    [[nodiscard]] uint32_t GetFirst() const { return first_; }
    [[nodiscard]] uint32_t GetSecond() const { return second_; }
    [[nodiscard]] uint32_t GetValue() const { return value_; }
    [[nodiscard]] uint64_t* GetSmallCells() const { return small_; }
    [[nodiscard]] uint8_t* GetLargeCells() const { return large_; }

private:
    qel::fnd::IAllocator* allocator_;
    uint32_t first_;
    uint32_t value_;
    uint32_t second_;
    uint64_t* small_ = nullptr;
    uint8_t* large_ = nullptr;
};

}  // namespace rk::vadrel
