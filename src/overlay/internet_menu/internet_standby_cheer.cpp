#include "src/overlay/internet_menu/internet_standby_cheer.h"

#include <string>

#include "engine/framework/game/game_object_class.h"
#include "src/overlay/internet_menu/internet_standby_cheer_panel.h"

namespace app::ui {
namespace {

const rk::game::GameObjectClass kStandbyCheerClass("InternetStandbyCheer", sizeof(InternetStandbyCheer),
                                                   &InternetStandbyCheer::Create);

}  // namespace

rk::game::GameObject* InternetStandbyCheer::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) InternetStandbyCheer(allocator);
}

const rk::game::GameObjectClass* InternetStandbyCheer::GetStaticClass() { return &kStandbyCheerClass; }

GreetingNavEntry InternetStandbyCheer::Neighbours(int32_t item) const {
    return GreetingGridTable()[static_cast<size_t>(item)];
}

void InternetStandbyCheer::RefreshSlots() {
    std::string key;
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        PlayIconLook(slot, slot == cursor_, false);
        (void)FormatCheerStampKey(&key, slot);
        menu_layers::SetText(Composition(), IconTextName(slot).c_str(), key.c_str());
    }
}

}  // namespace app::ui
