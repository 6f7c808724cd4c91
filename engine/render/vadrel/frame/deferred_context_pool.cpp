#include "engine/render/vadrel/frame/deferred_context_pool.h"

#include "engine/core/job/simple_job.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/resource/thread_context_slot.h"

namespace rk::vadrel {

DeferredContextEntry::DeferredContextEntry(ImplGpu::RenderingContextGpu* context) : context_(context) {
    if (context_ != nullptr) context_->AddRef();
}

DeferredContextEntry::~DeferredContextEntry() {
    if (commandList_ != nullptr) commandList_->Release();
    if (context_ != nullptr) context_->Release();
}

bool DeferredContextEntry::BeginRecording() {
    recording_ = context_ != nullptr && context_->Begin();
    return recording_;
}

bool DeferredContextEntry::FinishRecording() {
    recording_ = false;
    ImplGpu::CommandListGpu* list = context_ != nullptr ? context_->FinishCommandList() : nullptr;
    if (commandList_ != nullptr) commandList_->Release();
    commandList_ = list;  // FinishCommandList hands over one reference
    hasCommandList_ = list != nullptr;
    return hasCommandList_;
}

void DeferredContextEntry::Reset() {
    if (commandList_ != nullptr) commandList_->Release();
    commandList_ = nullptr;
    recording_ = false;
    hasCommandList_ = false;
    joint_ = nullptr;
}

DeferredContextPool::DeferredContextPool(ImplGpu::RenderingDeviceGpu* device, uint32_t count) : device_(device) {
    if (device_ != nullptr) device_->AddRef();
    entries_.reserve(count);
    for (uint32_t i = 0; i < count && device_ != nullptr; ++i) {
        ImplGpu::RenderingContextGpu* context = device_->CreateRenderingContext(ImplGpu::kContextFromPool);
        if (context == nullptr) break;
        auto* entry = new DeferredContextEntry(context);
        if (entry == nullptr) {
            context->DestroyThis();
            break;
        }
        entry->AddRef();
        entries_.push_back(entry);
    }
}

DeferredContextPool::~DeferredContextPool() {
    for (DeferredContextEntry* entry : submitted_) entry->Release();
    for (DeferredContextEntry* entry : entries_) entry->Release();
    if (device_ != nullptr) device_->Release();
}

DeferredContextEntry* DeferredContextPool::TakeNext() {
    const uint32_t index = nextIndex_.fetch_add(1, std::memory_order_relaxed);
    if (index >= entries_.size()) {
        // Keep the cursor at the end so it cannot wrap around after many refusals.
        nextIndex_.store(static_cast<uint32_t>(entries_.size()), std::memory_order_relaxed);
        return nullptr;
    }
    return entries_[index];
}

bool DeferredContextPool::Begin(bool setActive) {
    DeferredContextEntry* entry = TakeNext();
    if (entry == nullptr || !entry->BeginRecording()) return false;
    current_ = entry;
    SetCurrentThreadContext(entry->GetContext());
    Submit(entry);
    if (setActive) active_ = true;
    currentOpen_ = true;
    return true;
}

void DeferredContextPool::EndCurrent(ImplGpu::RenderingContextGpu* restore) {
    active_ = false;
    if (currentOpen_ && current_ != nullptr) {
        current_->FinishRecording();
        currentOpen_ = false;
        current_ = nullptr;
    }
    SetCurrentThreadContext(restore);
}

void DeferredContextPool::EndCurrentAndSubmit() {
    DeferredContextEntry* entry = current_;
    currentOpen_ = false;
    current_ = nullptr;
    if (entry == nullptr) return;
    entry->FinishRecording();
    Submit(entry);
}

void DeferredContextPool::Submit(DeferredContextEntry* entry) {
    if (entry == nullptr) return;
    entry->AddRef();
    submitted_.push_back(entry);
}

void DeferredContextPool::ExecuteAll(ImplGpu::RenderingContextGpu* immediate, wolm::MTSimpleJobJoint* joint) {
    if (submitted_.empty()) return;
    for (DeferredContextEntry* entry : submitted_) {
        if (!entry->HasCommandList()) continue;
        if (wolm::MTSimpleJobJoint* wait = entry->GetJoint()) {
            wolm::rkMTSimpleJobBlockUntilSignal(wait);
            wolm::rkMTSimpleJobJointRelease(wait);
            entry->ClearJoint();
        }
        if (immediate != nullptr) immediate->ExecuteCommandList(entry->GetCommandList());
        entry->MarkExecuted();
    }
    if (immediate != nullptr) immediate->InvalidateStates();
    for (DeferredContextEntry* entry : submitted_) entry->Release();
    submitted_.clear();
    nextIndex_.store(0, std::memory_order_relaxed);
    // The entries are reset on the calling thread whether or not a joint was given: the
    // releases are few (one list per entry) and nothing records before the next frame.
    (void)joint;
    ResetEntries();
}

void DeferredContextPool::ResetEntries() {
    for (DeferredContextEntry* entry : entries_) entry->Reset();
}

}  // namespace rk::vadrel
