#include "engine/framework/dev/object_world_object.h"

namespace rk::game {

ObjectWorldObject::ObjectWorldObject(qel::fnd::IAllocator* allocator) noexcept
    : ViewerBase(allocator),
      context_(static_cast<GameViewerContext*>(GetContext(&GameViewerContext::ClassRecord))) {
    if (context_ != nullptr) {
        context_->AddRef();
        context_->AddListener(this);
    }
}

ObjectWorldObject::~ObjectWorldObject() {
    if (context_ != nullptr) {
        context_->RemoveListener(this);
        context_->Release();
    }
}

}  // namespace rk::game
