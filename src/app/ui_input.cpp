#include "src/app/ui_input.h"

#include <cstdint>

#include "engine/core/config/builtin_config_file.h"
#include "engine/core/config/config_store.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/framework/game/input_manager.h"
#include "src/system/win/input_action_tables.h"

namespace app {
namespace {

// A player at a computer has a keyboard: the menus take its keys as well as the pads' buttons.
constexpr char kPlatformConfig[] = "configurations = { app = { use_keyboard = true } }\n";

rk::fnd::BuiltinConfigFile g_platformConfig{"platform configuration", kPlatformConfigFile,
                                            reinterpret_cast<const uint8_t*>(kPlatformConfig),
                                            static_cast<uint32_t>(sizeof(kPlatformConfig) - 1)};
const rk::fnd::BuiltinConfigFileRegistrar g_platformConfigRegistrar(g_platformConfig);

}  // namespace

bool StartUiInput(rk::game::GameManager* manager, qel::fnd::IAllocator* allocator) {
    if (manager == nullptr || allocator == nullptr) return false;
    auto* input = static_cast<rk::game::InputManager*>(
        rk::game::GameServiceClass::Instantiate(rk::game::InputManager::GetStaticClass(), allocator));
    if (input == nullptr) return false;
    input->SetInputMaps({kUiInputPlayers, kUiInputMapSlots, nullptr});
    manager->AddService(input);
    input::SetupActionMap(manager, static_cast<int32_t>(input::ActionMapKind::kEmpty));
    input::SetupActionMap(manager, static_cast<int32_t>(input::ActionMapKind::kInterface));
    if (rk::fnd::GetConfigBool("app", "enable_game_mouse", false)) {
        input::SetupActionMap(manager, static_cast<int32_t>(input::ActionMapKind::kMouse));
    }
    return true;
}

void StopUiInput(rk::game::GameManager* manager) { input::ReleaseActionMaps(manager); }

}  // namespace app
