#pragma once
#include <utility>

#include "engine/resource/load/load_command.h"
#include "engine/resource/load/load_operation.h"

// What every step of a load operation begins with, and how commands are made for it.
namespace rk::fnd::load_steps {

// A new command from the allocator holding one reference, which submitting hands over.
template <class Command, class... Args>
[[nodiscard]] Command* MakeCommand(qel::fnd::IAllocator* allocator, Args&&... args) {
    Command* command = new (allocator) Command(allocator, std::forward<Args>(args)...);
    if (command != nullptr) {
        command->AddRef();
    }
    return command;
}

// The completed command as the class the step expects, or null when the step must not go
// on: the operation was cancelled by all its requesters (the shared flag is then set), the
// command is of another class, or it failed.
template <class Command>
[[nodiscard]] Command* Proceed(LoadOperation* operation, LoadCommand* command) {
    if (operation->IsCancelled()) {
        operation->Cancel();
        return nullptr;
    }
    Command* typed = LoadCommandCast<Command>(command);
    return typed != nullptr && typed->IsSuccessful() ? typed : nullptr;
}

[[nodiscard]] constexpr uint64_t Align64(uint64_t value) { return (value + 63) & ~uint64_t{63}; }

}  // namespace rk::fnd::load_steps
