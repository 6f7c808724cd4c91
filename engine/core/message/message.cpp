#include "engine/core/message/message.h"

namespace rk::fnd {

MessageAsyncHandler* Message::Clone(qel::fnd::IAllocator* allocator) const {
    return CloneMessage(*this, allocator);
}

}  // namespace rk::fnd
