#include "engine/resource/load/load_request.h"

#include <cstring>

#include "engine/core/thread/time_stamp.h"
#include "engine/resource/load/file_loader.h"
#include "engine/resource/load/load_operation.h"
#include "engine/resource/load/load_operation_table.h"
#include "platform/os/semaphore.h"

namespace rk::fnd {
namespace {

LoadOperation* LookupOperation(FileLoader* owner, const LoadRequestHandle& handle) {
    if (owner == nullptr || handle.valid == 0 || owner->GetOperationTable() == nullptr) {
        return nullptr;
    }
    return owner->GetOperationTable()->Lookup(handle);
}

void ReleaseWaiter(void* target, LoadOperation* operation) {
    (void)operation;
    platform::os::ReleaseSemaphore(static_cast<platform::os::SemaphoreHandle>(target), 1, nullptr);
}

void WaitForOperation(LoadOperation* operation) {
    if (operation == nullptr || operation->IsFinished()) {
        return;
    }
    platform::os::SemaphoreHandle semaphore = platform::os::CreateSemaphore(0, 1);
    if (semaphore != nullptr && operation->AddCompletionListener(semaphore, &ReleaseWaiter)) {
        // A listener added before completion is always called, so an unfinished operation
        // will release the semaphore.
        if (!operation->IsFinished()) {
            (void)platform::os::WaitForSemaphore(semaphore, platform::os::kInfinite);
        }
        (void)operation->RemoveCompletionListener(semaphore, &ReleaseWaiter);
    } else {
        // No memory for a listener: fall back to looking now and then.
        while (!operation->IsFinished()) {
            qel::fnd::Sleep(1);
        }
    }
    platform::os::CloseSemaphore(semaphore);
}

}  // namespace

void LoadRequest::SetSecondary(const char* languageCode, const LoadRequest& other) {
    std::memset(language, 0, sizeof(language));
    if (languageCode != nullptr) {
        std::strncpy(language, languageCode, kLanguageCapacity - 1);
    }
    secondary = other.primary;
}

LoadOperation* LoadRequest::GetPrimaryOperation() const { return LookupOperation(owner, primary); }

LoadOperation* LoadRequest::GetSecondaryOperation() const { return LookupOperation(owner, secondary); }

bool LoadRequest::IsDone() const {
    if (const LoadOperation* operation = GetPrimaryOperation(); operation != nullptr && !operation->IsFinished()) {
        return false;
    }
    if (secondary.valid != 0) {
        if (const LoadOperation* operation = GetSecondaryOperation(); operation != nullptr && !operation->IsFinished()) {
            return false;
        }
    }
    return true;
}

void LoadRequest::Cancel() {
    if (cancelled != 0 || finished != 0) {
        return;
    }
    cancelled = 1;
    if (LoadOperation* operation = GetPrimaryOperation(); operation != nullptr) {
        operation->CancelRequest(primary.requesterId);
    }
    if (secondary.valid != 0) {
        if (LoadOperation* operation = GetSecondaryOperation(); operation != nullptr) {
            operation->CancelRequest(secondary.requesterId);
        }
    }
}

void LoadRequest::Finish() {
    if (finished != 0) {
        return;
    }
    finished = 1;
    if (owner == nullptr || owner->GetOperationTable() == nullptr) {
        return;
    }
    if (secondary.valid != 0) {
        owner->GetOperationTable()->Release(secondary);
    }
    owner->GetOperationTable()->Release(primary);
}

void LoadRequest::Wait() const {
    if (!IsValid() || finished != 0 || IsDone()) {
        return;
    }
    WaitForOperation(GetPrimaryOperation());
    if (secondary.valid != 0) {
        WaitForOperation(GetSecondaryOperation());
    }
}

}  // namespace rk::fnd
