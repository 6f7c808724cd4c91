#include "engine/resource/load/load_operation.h"

#include <cstring>
#include <thread>

#include "engine/resource/load/load_cancel_state.h"
#include "engine/resource/load/load_command_dispatcher.h"
#include "engine/resource/load/load_operation_steps.h"
#include "engine/resource/load/open_file_command.h"

namespace rk::fnd {

const LoadOperationClass LoadOperation::ClassRecord{"LoadOperation", nullptr};

LoadOperation::LoadOperation(qel::fnd::IAllocator* allocator)
    : ReferencedObject(allocator),
      allocator_(allocator),
      name_(nullptr, allocator),
      path_(allocator),
      requests_(inlineRequests_, 0, kInlineRequests, allocator),
      listeners_(allocator) {
    cancelState_ = new (allocator) LoadCancelState(allocator);
    if (cancelState_ != nullptr) {
        cancelState_->AddRef();
    }
}

LoadOperation::~LoadOperation() {
    listeners_.Clear();
    if (cancelState_ != nullptr) {
        cancelState_->Release();
    }
}

bool LoadOperation::IsKindOf(const LoadOperationClass& record) const {
    for (const LoadOperationClass* at = GetClass(); at != nullptr; at = at->parent) {
        if (at == &record) {
            return true;
        }
    }
    return false;
}

void LoadOperation::Lock() {
    while (lock_.exchange(1, std::memory_order_acquire) != 0) {
        std::this_thread::yield();
    }
}

void LoadOperation::Unlock() { lock_.store(0, std::memory_order_release); }

uint32_t LoadOperation::AddRequest() {
    const uint32_t id = nextRequestId_.fetch_add(1, std::memory_order_relaxed);
    Lock();
    (void)requests_.PushBack(RequestRecord{id, 1, 0});
    Unlock();
    return id;
}

void LoadOperation::RemoveRequest(uint32_t id) {
    Lock();
    for (RequestRecord& record : requests_) {
        if (record.id == id) {
            record.active = 0;
        }
    }
    Unlock();
}

void LoadOperation::CancelRequest(uint32_t id) {
    Lock();
    bool liveLeft = false;
    for (RequestRecord& record : requests_) {
        if (record.id == id) {
            record.cancelled = 1;
        }
        liveLeft = liveLeft || (record.active != 0 && record.cancelled == 0);
    }
    Unlock();
    if (!liveLeft) {
        Cancel();
    }
}

bool LoadOperation::IsCancelled() {
    Lock();
    bool liveLeft = false;
    for (const RequestRecord& record : requests_) {
        liveLeft = liveLeft || (record.active != 0 && record.cancelled == 0);
    }
    Unlock();
    return !liveLeft;
}

bool LoadOperation::HasActiveRequests() {
    Lock();
    bool active = false;
    for (const RequestRecord& record : requests_) {
        active = active || record.active != 0;
    }
    Unlock();
    return active;
}

void LoadOperation::Cancel() {
    if (cancelState_ != nullptr) {
        cancelState_->Cancel();
    }
}

bool LoadOperation::IsCancelFlagSet() const { return cancelState_ != nullptr && cancelState_->IsCancelled(); }

bool LoadOperation::AddCompletionListener(void* target, CompletionFunction function) {
    Lock();
    const bool added = listeners_.AddFront(target, function);
    Unlock();
    return added;
}

bool LoadOperation::RemoveCompletionListener(void* target, CompletionFunction function) {
    Lock();
    const bool removed = listeners_.Remove(target, function);
    Unlock();
    return removed;
}

void LoadOperation::Complete() {
    AddRef();
    Lock();
    finished_.store(1, std::memory_order_release);
    listeners_.ForEach([this](const auto& record) { record.function(record.target, this); });
    Unlock();
    Release();
}

void LoadOperation::AttachCommand(LoadCommand* command) {
    command->SetCancelState(cancelState_);
    command->SetPriority(priority_);
}

bool LoadOperation::AddStep(LoadCommand* command, StepFunction step) {
    return command->AddCompletionStep(this, step);
}

bool LoadOperation::Submit(LoadCommandDispatcher* dispatcher, LoadCommand* command, StepFunction step) {
    if (command == nullptr) {
        return false;
    }
    AttachCommand(command);
    if (!AddStep(command, step)) {
        command->Release();
        return false;
    }
    // The dispatcher and the worker hold their own references; the one made with the
    // command goes here.
    dispatcher->Dispatch(command);
    command->Release();
    return true;
}

bool LoadOperation::IsNvmePath() const { return std::strncmp(path_.GetText(), "nvme:", 5) == 0; }

void LoadOperation::StartByOpening(LoadCommandDispatcher* dispatcher, StepFunction onOpened) {
    if (IsCancelled()) {
        Cancel();
        Complete();
        return;
    }
    auto* open = load_steps::MakeCommand<OpenFileCommand>(GetOperationAllocator(), GetPath().GetText(), GetCheckFirst());
    if (!Submit(dispatcher, open, onOpened)) {
        Complete();
    }
}

}  // namespace rk::fnd
