#include "engine/resource/load/load_command.h"

#include "engine/core/memory/global_allocator.h"
#include "engine/resource/load/load_cancel_state.h"

namespace rk::fnd {

const LoadCommandClass LoadCommand::ClassRecord{"LoadCommand", nullptr};

LoadCommand::LoadCommand(qel::fnd::IAllocator* allocator, LoadCommandKind kind)
    : ReferencedObject(allocator),
      steps_(allocator != nullptr ? allocator : GetGlobalAllocator()),
      kind_(static_cast<uint8_t>(kind)) {}

LoadCommand::~LoadCommand() { SetCancelState(nullptr); }

bool LoadCommand::IsKindOf(const LoadCommandClass& record) const {
    for (const LoadCommandClass* type = GetClass(); type != nullptr; type = type->parent) {
        if (type == &record) {
            return true;
        }
    }
    return false;
}

bool LoadCommand::AddCompletionStep(void* target, StepFunction step) {
    return step != nullptr && steps_.AddFront(target, step);
}

void LoadCommand::RunCompletion(LoadCommandDispatcher* dispatcher) {
    steps_.ForEachOldestFirst([&](const auto& record) { record.function(record.target, dispatcher, this); });
}

bool LoadCommand::IsCancelled() const { return cancelState_ != nullptr && cancelState_->IsCancelled(); }

void LoadCommand::SetCancelState(LoadCancelState* state) {
    if (state != nullptr) {
        state->AddRef();
    }
    if (cancelState_ != nullptr) {
        cancelState_->Release();
    }
    cancelState_ = state;
}

}  // namespace rk::fnd
