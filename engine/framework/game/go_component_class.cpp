#include "engine/framework/game/go_component_class.h"

namespace rk::game {

const GOComponentFamily kEngineComponentFamily{"rk::game"};

GOComponent* GOComponentClass::Create(qel::fnd::IAllocator* allocator) const {
    return factory_ != nullptr ? factory_(allocator) : nullptr;
}

bool GOComponentClass::Matches(const GOComponentClass* candidate) const {
    if (candidate == nullptr || candidate->family_ != family_) {
        return false;
    }
    return IsClassOnChain(candidate->classNode_, classNode_);
}

}  // namespace rk::game
