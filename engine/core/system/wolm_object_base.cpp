#include "engine/core/system/wolm_object_base.h"

#include "engine/core/system/wolm_object.h"

namespace rk::wolm {

bool WolmObjectBase::Release() {
    const bool releasable = IsReleasable();
    this->~WolmObjectBase();
    WolmObjectDelete(this);
    return releasable;
}

bool WolmReleaseIfNotNull(WolmObjectBase* object) {
    return object != nullptr ? object->Release() : false;
}

bool WolmJoinIfNotNull(WolmObjectBase* object, uint32_t timeoutMs) {
    return object != nullptr ? object->Join(timeoutMs) : false;
}

}  // namespace rk::wolm
