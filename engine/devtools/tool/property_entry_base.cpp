#include "engine/devtools/tool/property_entry_base.h"

namespace rk::dbg {

PropertyEntryBase::~PropertyEntryBase() {
    items_.Release();
    if (target_ != nullptr) target_->Release();
}

void PropertyEntryBase::SetTarget(rk::fnd::ReferencedObject* target) {
    if (target != nullptr) target->AddRef();
    if (target_ != nullptr) target_->Release();
    target_ = target;
}

}  // namespace rk::dbg
