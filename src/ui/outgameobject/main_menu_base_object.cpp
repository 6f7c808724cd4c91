#include "src/ui/outgameobject/main_menu_base_object.h"

#include <cstring>

namespace app::ui {

MainMenuBaseObject::MainMenuBaseObject(qel::fnd::IAllocator* allocator) : CommonMenuObject(allocator) {
    SetState(kStateStart);
}

void MainMenuBaseObject::SetSetupRecord(const void* record) {
    if (record != nullptr) std::memcpy(setupRecord_.data(), record, kSetupRecordSize);
}

}  // namespace app::ui
