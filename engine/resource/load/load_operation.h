#pragma once
#include <atomic>
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/object/referenced_object.h"
#include "engine/core/string/dynamic_string.h"
#include "engine/resource/load/load_callback_list.h"
#include "engine/resource/load/load_command.h"
#include "engine/resource/uri/uri.h"

namespace rk::fnd {

class LoadCancelState;
class LoadCommandDispatcher;

// The static record of an operation class; its address is the class's identity.
struct LoadOperationClass {
    const char* name;
    const LoadOperationClass* parent;
};

// One shared load: a chain of steps, each submitting one load command and naming the step
// that continues when the command completes. Every load request for the same name attaches
// to the operation as one requester; the operation stops early only when all of its active
// requesters have cancelled. It ends with Complete, which tells its completion listeners.
class LoadOperation : public ReferencedObject {
public:
    using CompletionFunction = void (*)(void* target, LoadOperation* operation);
    // A step of the chain, called with the operation as its target on the thread that
    // completed the command.
    using StepFunction = LoadCommand::StepFunction;

    static const LoadOperationClass ClassRecord;
    static constexpr uint32_t kInlineRequests = 4;

    explicit LoadOperation(qel::fnd::IAllocator* allocator);
    ~LoadOperation() override;

    [[nodiscard]] virtual const LoadOperationClass* GetClass() const { return &ClassRecord; }
    // Submits the first command.
    virtual void Start(LoadCommandDispatcher* dispatcher) = 0;

    [[nodiscard]] bool IsKindOf(const LoadOperationClass& record) const;

    // Requesters.
    [[nodiscard]] uint32_t AddRequest();
    void RemoveRequest(uint32_t id);
    void CancelRequest(uint32_t id);
    // No requester active, or every active one cancelled.
    [[nodiscard]] bool IsCancelled();
    [[nodiscard]] bool HasActiveRequests();
    // Sets the shared cancelled flag at once.
    void Cancel();
    // The shared flag every command of the operation sees.
    [[nodiscard]] bool IsCancelFlagSet() const;
    [[nodiscard]] LoadCancelState* GetCancelState() const { return cancelState_; }

    // Completion listeners, called once when the operation completes, under its lock. They
    // are added and removed under the same lock, so a caller that adds one and then finds
    // the operation finished knows the listener will not be called.
    bool AddCompletionListener(void* target, CompletionFunction function);
    bool RemoveCompletionListener(void* target, CompletionFunction function);
    // Sets finished and tells every listener, under the operation's lock.
    void Complete();
    [[nodiscard]] bool IsFinished() const { return finished_.load(std::memory_order_acquire) != 0; }

    // Gives the command the operation's cancel state and priority.
    void AttachCommand(LoadCommand* command);
    // Puts {this, step} in front of the command's completion list.
    bool AddStep(LoadCommand* command, StepFunction step);
    // Attaches, adds the step, dispatches and drops the caller's one reference to the
    // command; false (nothing dispatched, the command released) for a null command or when
    // the step could not be added.
    bool Submit(LoadCommandDispatcher* dispatcher, LoadCommand* command, StepFunction step);

    [[nodiscard]] const char* GetName() const { return name_.GetCString(); }
    void SetName(const char* name) { name_.Assign(name); }
    [[nodiscard]] const Uri& GetPath() const { return path_; }
    bool SetPath(const Uri& path) { return path_.SetText(path.GetText()); }
    bool SetPath(const char* path) { return path_.SetText(path); }
    [[nodiscard]] uint32_t GetPriority() const { return priority_; }
    void SetPriority(uint32_t priority) { priority_ = priority; }
    [[nodiscard]] bool GetCheckFirst() const { return checkFirst_ != 0; }
    void SetCheckFirst(bool check) { checkFirst_ = check ? 1 : 0; }
    [[nodiscard]] qel::fnd::IAllocator* GetOperationAllocator() const { return allocator_; }

protected:
    [[nodiscard]] bool IsNvmePath() const;
    // The first step of an operation that reads its own file: open it, unless every
    // requester cancelled before the operation started; completes at once when it cannot go on.
    void StartByOpening(LoadCommandDispatcher* dispatcher, StepFunction onOpened);

private:
    struct RequestRecord {
        uint32_t id;
        uint8_t active;
        uint8_t cancelled;
    };
    void Lock();
    void Unlock();

    qel::fnd::IAllocator* allocator_;
    qel::ut::DynamicString name_;
    Uri path_;
    uint8_t checkFirst_ = 0;
    uint32_t priority_ = 0;
    std::atomic<uint32_t> nextRequestId_{0};
    std::atomic<uint8_t> finished_{0};
    std::atomic<uint32_t> lock_{0};
    LoadCancelState* cancelState_ = nullptr;
    RequestRecord inlineRequests_[kInlineRequests] = {};
    qel::ut::Array<RequestRecord> requests_;
    LoadCallbackList<CompletionFunction> listeners_;
};

// Whether `operation` is non-null and of class `Operation` (or derived from it).
template <class Operation>
[[nodiscard]] Operation* LoadOperationCast(LoadOperation* operation) {
    return operation != nullptr && operation->IsKindOf(Operation::ClassRecord) ? static_cast<Operation*>(operation)
                                                                              : nullptr;
}

}  // namespace rk::fnd
