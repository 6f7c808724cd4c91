#include "engine/resource/load/release_command.h"

namespace rk::fnd {

const LoadCommandClass ReleaseCommand::ClassRecord{"ReleaseCommand", &LoadCommand::ClassRecord};

ReleaseCommand::ReleaseCommand(qel::fnd::IAllocator* allocator, ReferencedObject* object)
    : LoadCommand(allocator, LoadCommandKind::kIo), object_(object) {}

ReleaseCommand::~ReleaseCommand() {
    // A command dropped unrun still lets go of what it was given.
    if (object_ != nullptr) {
        object_->Release();
    }
}

void ReleaseCommand::Execute(LoadCommandContext& context) {
    (void)context;
    if (object_ != nullptr) {
        ReferencedObject* object = object_;
        object_ = nullptr;
        object->Release();
    }
}

}  // namespace rk::fnd
