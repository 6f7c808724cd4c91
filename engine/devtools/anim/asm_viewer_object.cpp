#include "engine/devtools/anim/asm_viewer_object.h"

#include "engine/anim/component/goc_animator.h"
#include "engine/framework/game/game_object_class.h"

namespace rk::anim {

namespace {

game::GameObject* CreateViewerObject(qel::fnd::IAllocator* allocator) {
    return new (allocator) AsmViewerObject(allocator);
}

const game::GameObjectClass kViewerObjectClass("AsmViewerObject", sizeof(AsmViewerObject), &CreateViewerObject);

}  // namespace

const game::GameObjectClass* AsmViewerObject::GetObjectClass() { return &kViewerObjectClass; }

bool AsmViewerObject::OnMessage(fnd::Message& message) {
    if (message.GetId() == MsgAnimationEvent::kId) return true;
    if (message.GetId() == kQueryMessage) {
        message.SetFlag(1);
        flags_ |= kFlagQueried;
        return true;
    }
    return game::GameObject::OnMessage(message);
}

void AsmViewerObject::OnLayerUpdated(AsmInstance* instance, int32_t layer) {
    (void)instance;
    (void)layer;
    ++layerUpdates_;
}

}  // namespace rk::anim
