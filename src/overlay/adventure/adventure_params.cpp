#include "src/overlay/adventure/adventure_params.h"

#include "engine/resource/resource/res_reflection.h"
#include "engine/resource/resource/resource_manager.h"
#include "src/game/param/adventure_common_param.h"
#include "src/game/param/adventure_manzai_param.h"
#include "src/game/param/adventure_map_param.h"
#include "src/game/param/game_config.h"
#include "src/game/param/parameter_file_check.h"
#include "src/game/save_data.h"
#include "src/game/state/game_state.h"

namespace app::adventure {
namespace {

const void* FindLoadedAdventureRecord(const char* name, const rk::fnd::RflTypeRecord& type) {
    rk::fnd::ResourceManager* manager = rk::fnd::ResourceManager::GetInstance();
    if (manager == nullptr) return nullptr;
    const rk::fnd::ManagedResource* found = manager->GetResource(name, rk::fnd::ResReflection::GetTypeInfo());
    return app::game::CheckedParameterData(found, type);
}

}  // namespace

const app::rfl::AdventureCommonParam* FindAdventureCommonParam() {
    if (const app::game::GameConfig* config = app::game::GameConfig::GetInstance()) {
        if (const app::rfl::AdventureCommonParam* own = config->GetAdventureCommonParam()) return own;
    }
    return static_cast<const app::rfl::AdventureCommonParam*>(
        FindLoadedAdventureRecord("adventure_common_param", app::rfl::AdventureCommonParam::GetRflClass()));
}

const app::rfl::AdventureManzaiParam* FindAdventureManzaiParam() {
    if (const app::game::GameConfig* config = app::game::GameConfig::GetInstance()) {
        if (const app::rfl::AdventureManzaiParam* own = config->GetAdventureManzaiParam()) return own;
    }
    return static_cast<const app::rfl::AdventureManzaiParam*>(
        FindLoadedAdventureRecord("adventure_manzai_param", app::rfl::AdventureManzaiParam::GetRflClass()));
}

const app::rfl::AdventureMapParam* FindAdventureMapParam() {
    if (const app::game::GameConfig* config = app::game::GameConfig::GetInstance()) {
        if (const app::rfl::AdventureMapParam* own = config->GetAdventureMapParam()) return own;
    }
    return static_cast<const app::rfl::AdventureMapParam*>(
        FindLoadedAdventureRecord("adventure_map_param", app::rfl::AdventureMapParam::GetRflClass()));
}

bool WritePrimaryMainRecord() {
    constexpr uint32_t kMainBlock = 0;
    SaveMainBlock* main = GetPrimarySaveMain();
    return main != nullptr && SaveData::WriteBlock(kMainBlock, main, sizeof(SaveMainBlock), true) == SaveData::kOk;
}

}  // namespace app::adventure
