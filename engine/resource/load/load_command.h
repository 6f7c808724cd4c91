#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"
#include "engine/resource/load/load_callback_list.h"

namespace rk::fnd {

class LoadCancelState;
class LoadCommandDispatcher;

// Where a command runs.
enum class LoadCommandKind : uint8_t {
    kIo = 0,        // "WorkerIO": opening, reading, pack heads, cache stores
    kResource = 1,  // "WorkerResource": creating resources from loaded buffers
    kNvme = 2,      // "WorkerNVMe" where it runs, otherwise WorkerIO
    kJob = 3,       // a "LoadCommand" job on the job pool: decompression, reference resolution
};

// The static record of a command class; its address is the class's identity, and the parent
// link answers whether a command is of a class or one derived from it.
struct LoadCommandClass {
    const char* name;
    const LoadCommandClass* parent;
};

// What a command is executed with. A command that cannot proceed now (no buffer memory, the
// device not ready) sets retry and is queued again instead of being completed.
struct LoadCommandContext {
    LoadCommandDispatcher* dispatcher = nullptr;
    uint8_t retry = 0;
};

// One unit of loading work, executed once (or again after a retry) by the thread of its
// kind; afterwards its completion steps run on that same thread, oldest step first. The
// shared cancel state lets an operation call off commands it has already handed out.
class LoadCommand : public ReferencedObject {
public:
    using StepFunction = void (*)(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command);

    static const LoadCommandClass ClassRecord;

    LoadCommand(qel::fnd::IAllocator* allocator, LoadCommandKind kind);
    ~LoadCommand() override;

    [[nodiscard]] virtual const LoadCommandClass* GetClass() const { return &ClassRecord; }
    virtual void Execute(LoadCommandContext& context) = 0;

    [[nodiscard]] bool IsKindOf(const LoadCommandClass& record) const;

    // Adds a step that runs when the command is complete; steps added later run later.
    // False when no record could be allocated.
    bool AddCompletionStep(void* target, StepFunction step);
    // Calls every completion step with (dispatcher, this), oldest first.
    void RunCompletion(LoadCommandDispatcher* dispatcher);

    [[nodiscard]] bool IsCancelled() const;
    // Holds a reference to the new state and releases the old one; null clears it.
    void SetCancelState(LoadCancelState* state);
    [[nodiscard]] LoadCancelState* GetCancelState() const { return cancelState_; }

    [[nodiscard]] uint32_t GetPriority() const { return priority_; }
    void SetPriority(uint32_t priority) { priority_ = priority; }
    [[nodiscard]] LoadCommandKind GetKind() const { return static_cast<LoadCommandKind>(kind_); }
    void SetKind(LoadCommandKind kind) { kind_ = static_cast<uint8_t>(kind); }
    [[nodiscard]] bool IsSuccessful() const { return success_ != 0; }
    void SetSuccess(bool success) { success_ = success ? 1 : 0; }

private:
    LoadCallbackList<StepFunction> steps_;
    LoadCancelState* cancelState_ = nullptr;
    uint32_t priority_ = 0;
    uint8_t kind_;
    uint8_t success_ = 1;
};

// Whether `command` is non-null and of class `Command` (or derived from it).
template <class Command>
[[nodiscard]] Command* LoadCommandCast(LoadCommand* command) {
    return command != nullptr && command->IsKindOf(Command::ClassRecord) ? static_cast<Command*>(command)
                                                                          : nullptr;
}

}  // namespace rk::fnd
