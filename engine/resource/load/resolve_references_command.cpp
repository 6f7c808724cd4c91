#include "engine/resource/load/resolve_references_command.h"

#include "engine/resource/pack/packfile.h"

namespace rk::fnd {

const LoadCommandClass ResolveReferencesCommand::ClassRecord{"ResolveReferencesCommand", &LoadCommand::ClassRecord};

ResolveReferencesCommand::ResolveReferencesCommand(qel::fnd::IAllocator* allocator, Packfile* pack,
                                                   ResourceResolver* resolver)
    : LoadCommand(allocator, LoadCommandKind::kJob), pack_(pack), resolver_(resolver) {
    if (pack_ != nullptr) {
        pack_->AddRef();
    }
}

ResolveReferencesCommand::~ResolveReferencesCommand() {
    if (pack_ != nullptr) {
        pack_->Release();
    }
}

void ResolveReferencesCommand::Execute(LoadCommandContext& context) {
    (void)context;
    if (pack_ == nullptr) {
        SetSuccess(false);
        return;
    }
    const int32_t result = pack_->ResolveAllReferences(resolver_);
    result_ = result == 0 ? kResultNone : result == 1 ? kResultResolved : kResultOther;
}

}  // namespace rk::fnd
