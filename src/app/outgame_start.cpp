#include "src/app/outgame_start.h"

#include "engine/core/memory/global_allocator.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_service_class.h"
#include "src/game/color_universal_manager.h"
#include "src/game/state/app_heap_manager.h"
#include "src/system/game/game_modes.h"
#include "src/ui/outgameobject/device_disconnection_manager.h"
#include "src/ui/outgameobject/network_connecting_icon.h"
#include "src/ui/outgameobject/trick_disp.h"
#include "src/ui/mouse/ui_mouse_cursor.h"

namespace app::ui {
namespace {

// The indicators live for the whole run: they go on the resident heap where there is one.
qel::fnd::IAllocator* IndicatorAllocator() {
    qel::fnd::IAllocator* resident = app::fnd::GetResidentAllocator();
    return resident != nullptr ? resident : rk::fnd::GetGlobalAllocator();
}

void StartConnectingIcon(rk::game::GameManager* manager) {
    if (HasNetworkConnectingIcon(manager)) return;
    qel::fnd::IAllocator* allocator = IndicatorAllocator();
    if (allocator == nullptr) return;
    if (rk::game::GameObject* icon = TNetworkConnectingIcon::Create(allocator)) manager->AddGameObject(icon);
}

void StartMouseCursor(rk::game::GameManager* manager) {
    if (FindMouseCursor(manager) != nullptr) return;
    qel::fnd::IAllocator* allocator = IndicatorAllocator();
    if (allocator == nullptr) return;
    if (rk::game::GameObject* cursor = UIMouseCursor::Create(allocator)) manager->AddGameObject(cursor);
}

}  // namespace

void StartOutgameServices(rk::game::GameManager* manager, qel::fnd::IAllocator* allocator) {
    if (manager == nullptr || allocator == nullptr) return;
    if (DeviceDisconnectionManager::Find(manager) == nullptr) {
        if (rk::game::GameService* service =
                rk::game::GameServiceClass::Instantiate(DeviceDisconnectionManager::GetClassRecordStatic(), allocator)) {
            manager->AddService(service);
        }
    }
    game::GameModeLegacyFramework::SetServicesStart(&StartLegacyOutgame);
}

void StartLegacyOutgame(rk::game::GameManager* manager) {
    if (manager == nullptr) return;
    if (DeviceDisconnectionManager* devices = DeviceDisconnectionManager::Find(manager)) {
        devices->CreateNotice();
        devices->SetNoticeEnabled(true);
    }
    StartConnectingIcon(manager);
    StartMouseCursor(manager);
    (void)TrickDisp::Create(manager, IndicatorAllocator());
    if (ColorUniversalManager* colours = ColorUniversalManager::GetInstance()) {
        colours->AttachIndicator(manager, IndicatorAllocator());
    }
}

}  // namespace app::ui
