#include "engine/core/anim/anim_support.h"

namespace rk::anim {

const math::Transform* GetIdentityTransform() {
    // The language's guarded initialisation serialises the first callers.
    static const math::Transform identity = math::Transform::Identity();
    return &identity;
}

bool AnimatorLogChannel::Send(const LogRecordPair* pairs, uint64_t count, uint32_t kind) const {
    if (enabled_ == 0 || sink_ == nullptr) {
        return false;
    }
    return sink_->ReceiveRecord(name_.GetCString(), pairs, count, kind);
}

}  // namespace rk::anim
