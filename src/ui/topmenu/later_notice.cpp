#include "src/ui/topmenu/later_notice.h"

#include "engine/framework/game/game_manager.h"
#include "src/ui/popup/obj_popup.h"

namespace app::ui {

namespace {
rk::game::GameObject* AddLaterNotice(rk::game::GameManager* manager, qel::fnd::IAllocator* allocator) {
    auto* notice = static_cast<ObjPopup*>(ObjPopup::Create(allocator));
    if (notice == nullptr) return nullptr;
    notice->SetHelpText(kLaterNoticeKey);
    notice->SetInputSlot(0);
    manager->AddGameObject(notice);
    return notice;
}
}  // namespace

rk::game::GameObject* CreateLaterNotice(rk::game::GameObject* owner) {
    rk::game::GameManager* manager = owner != nullptr ? owner->GetManager() : nullptr;
    return manager != nullptr ? AddLaterNotice(manager, owner->GetAllocator()) : nullptr;
}

rk::game::GameObject* CreateLaterNotice(rk::game::GameManager* manager) {
    return manager != nullptr ? AddLaterNotice(manager, manager->GetAllocator()) : nullptr;
}

}  // namespace app::ui
