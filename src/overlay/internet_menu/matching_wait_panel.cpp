#include "src/overlay/internet_menu/matching_wait_panel.h"

#include "engine/framework/game/game_manager.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/network_manager.h"
#include "src/overlay/internet_menu/menu_panel_steps.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui::matching_wait_panel {
namespace {

constexpr uint8_t kMatchingWaitPriority = 40;
constexpr const char* kMatchingWaitProject = "ui_int_matching";
constexpr const char* kMatchingWaitScene = "ui_int_matching";
constexpr const char* kMatchingWaitLayer = "matching_panel";
constexpr const char* kMatchingWaitTextElement = "sysf_matching";

}  // namespace

MatchingWaitPanel OpenMatchingWaitPanel(rk::game::GameObject* owner, const char* textKey) {
    MatchingWaitPanel window;
    window.sprite = menu_layers::MakeSprite(owner, kMatchingWaitProject, kMatchingWaitPriority);
    window.panel = menu_layers::MakeLayer(window.sprite, kMatchingWaitScene, kMatchingWaitLayer, 0, true);
    window.composition = menu_layers::MakeComposition(owner, window.sprite);
    if (window.composition != nullptr) window.composition->StartElements();
    if (textKey != nullptr) menu_layers::SetText(window.composition, kMatchingWaitTextElement, textKey);
    menu_layers::PlaySequence(window.panel, "in", "loop");
    return window;
}

net::MatchingInet_Win* RunningInternetMatching() {
    const net::NetworkManager* network = net::NetworkManager::GetInstance();
    return network != nullptr ? dynamic_cast<net::MatchingInet_Win*>(network->GetMatching()) : nullptr;
}

rk::game::GameObject* LivePopup(const rk::game::GameObjectHandle& handle) {
    rk::game::GameObject* popup = handle.Get();
    return popup != nullptr && !popup->IsKilled() ? popup : nullptr;
}

}  // namespace app::ui::matching_wait_panel
