#include "src/game/state/app_static_registrations.h"

#include "src/game/state/app_resource_manager.h"
#include "src/game/state/camera_service.h"
#include "src/game/state/chart_view_service.h"
#include "src/game/state/content_item_manager.h"
#include "src/game/state/dev_processing_manager.h"
#include "src/game/state/dev_text_manager.h"
#include "src/game/state/game_state.h"
#include "src/game/state/res_narc.h"
#include "src/game/state/res_pss.h"
#include "src/game/param/game_config.h"
#include "src/game/param/param_type_list.h"
#include "src/system/game/bridge_utility_service.h"
#include "src/system/game/pause_manager.h"

namespace app {
namespace {

const rk::game::GameServiceClass* const kServiceClasses[] = {
    camera::CameraService::GetClassRecordStatic(),
    content::ContentItemManager::GetClassRecordStatic(),
    dbg::ChartViewService::GetClassRecordStatic(),
    dbg::DevProcessingManager::GetClassRecordStatic(),
    dbg::DevTextManager::GetClassRecordStatic(),
    fnd::AppResourceManager::GetClassRecordStatic(),
    game::BridgeUtilityService::GetClassRecordStatic(),
    PauseManager::GetClassRecordStatic(),
};

}  // namespace

std::span<const rk::game::GameServiceClass* const> GetApplicationServiceClasses() { return kServiceClasses; }

void LinkApplicationStatics() {
    (void)rfl::GetParamTypeRecords();
    (void)game::GameConfig::GetSingletonNode();
    (void)GameState::Get();
    (void)GetApplicationServiceClasses();
    (void)ResNarc::GetTypeInfo();
    (void)ResPss::GetTypeInfo();
}

}  // namespace app
