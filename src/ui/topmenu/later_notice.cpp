#include "src/ui/topmenu/later_notice.h"

#include "engine/framework/game/game_manager.h"
#include "src/ui/popup/obj_popup.h"

namespace app::ui {

rk::game::GameObject* CreateLaterNotice(rk::game::GameObject* owner) {
    rk::game::GameManager* manager = owner != nullptr ? owner->GetManager() : nullptr;
    if (manager == nullptr) return nullptr;
    auto* notice = static_cast<ObjPopup*>(ObjPopup::Create(owner->GetAllocator()));
    if (notice == nullptr) return nullptr;
    notice->SetHelpText(kLaterNoticeKey);
    notice->SetInputSlot(0);
    manager->AddGameObject(notice);
    return notice;
}

}  // namespace app::ui
