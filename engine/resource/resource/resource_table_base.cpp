#include "engine/resource/resource/resource_table_base.h"

namespace rk::fnd {

const ResourceTableClass ResourceTableBase::ClassRecord{nullptr};

bool ResourceTableBase::IsKindOf(const ResourceTableClass& record) const {
    for (const ResourceTableClass* c = GetClass(); c != nullptr; c = c->parent) {
        if (c == &record) {
            return true;
        }
    }
    return false;
}

}  // namespace rk::fnd
