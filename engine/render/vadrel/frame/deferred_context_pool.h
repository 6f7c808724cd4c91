#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/render/base/ref_count_object.h"

namespace rk::wolm {
struct MTSimpleJobJoint;
}

namespace rk::vadrel {

namespace ImplGpu {
class CommandListGpu;
class RenderingContextGpu;
class RenderingDeviceGpu;
}  // namespace ImplGpu

// One deferred context of the pool with the command list it last recorded.
class DeferredContextEntry final : public RefCountObject {
public:
    explicit DeferredContextEntry(ImplGpu::RenderingContextGpu* context);
    ~DeferredContextEntry() override;

    [[nodiscard]] ImplGpu::RenderingContextGpu* GetContext() const { return context_; }
    [[nodiscard]] ImplGpu::CommandListGpu* GetCommandList() const { return commandList_; }
    [[nodiscard]] bool IsRecording() const { return recording_; }
    [[nodiscard]] bool HasCommandList() const { return hasCommandList_; }
    // A joint the list must wait for before it runs (the worker that records it fires it).
    void SetJoint(wolm::MTSimpleJobJoint* joint) { joint_ = joint; }
    [[nodiscard]] wolm::MTSimpleJobJoint* GetJoint() const { return joint_; }

    // Starts recording; false when the context has nothing to record into.
    bool BeginRecording();
    // Ends the recording into the entry's command list; false when no list came of it.
    bool FinishRecording();
    void Reset();
    void MarkExecuted() { hasCommandList_ = false; }
    void ClearJoint() { joint_ = nullptr; }

private:
    ImplGpu::RenderingContextGpu* context_;
    wolm::MTSimpleJobJoint* joint_ = nullptr;
    ImplGpu::CommandListGpu* commandList_ = nullptr;
    bool recording_ = false;
    bool hasCommandList_ = false;
};

// A fixed set of deferred contexts handed out for recording, any thread at a time; the
// command lists recorded into them run in submission order on the immediate context.
class DeferredContextPool final : public RefCountObject {
public:
    // Creates `count` entries; fewer when the device cannot make more contexts.
    DeferredContextPool(ImplGpu::RenderingDeviceGpu* device, uint32_t count);
    ~DeferredContextPool() override;

    [[nodiscard]] uint32_t GetEntryCount() const { return static_cast<uint32_t>(entries_.size()); }
    [[nodiscard]] uint32_t GetSubmittedCount() const { return static_cast<uint32_t>(submitted_.size()); }
    [[nodiscard]] DeferredContextEntry* GetCurrent() const { return current_; }
    [[nodiscard]] bool IsActive() const { return active_; }

    // The next free entry, or null when every entry of this frame is taken. Any thread.
    [[nodiscard]] DeferredContextEntry* TakeNext();
    // Takes the next entry, makes its context this thread's current one and starts
    // recording into it. False, changing nothing, when the pool is exhausted or the entry
    // cannot record: the caller must record elsewhere.
    bool BeginNext() { return Begin(true); }
    bool BeginNextKeepActive() { return Begin(false); }
    // Ends the current entry's recording and makes `restore` this thread's context.
    void EndCurrent(ImplGpu::RenderingContextGpu* restore);
    void EndCurrentAndSubmit();
    void Submit(DeferredContextEntry* entry);
    // Runs every submitted command list in order on `immediate` (waiting for each entry's
    // joint first), then starts the next frame's hand-out.
    void ExecuteAll(ImplGpu::RenderingContextGpu* immediate, wolm::MTSimpleJobJoint* joint);
    void ResetEntries();

private:
    bool Begin(bool setActive);

    ImplGpu::RenderingDeviceGpu* device_;
    std::atomic<uint32_t> nextIndex_{0};
    DeferredContextEntry* current_ = nullptr;
    std::vector<DeferredContextEntry*> entries_;
    std::vector<DeferredContextEntry*> submitted_;
    bool active_ = false;
    bool currentOpen_ = false;
};

}  // namespace rk::vadrel
