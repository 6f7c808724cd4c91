#include "src/ui/persistent_menu_bg.h"

#include "src/ui/outgame_context.h"

namespace app::ui {

std::unique_ptr<PersistentMenuBg> CreatePersistentMenuBg() {
    if (auto make = OutgameContext::Current().makePersistentMenuBg) {
        if (std::unique_ptr<PersistentMenuBg> made = make()) return made;
    }
    return std::make_unique<PersistentMenuBg>();
}

}  // namespace app::ui
