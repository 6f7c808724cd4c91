#include "src/overlay/internet_menu/matching_wait_panel.h"

#include "engine/framework/game/game_manager.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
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
constexpr const char* kMessageWindowLayer = "matching_massagewindow";
constexpr const char* kCharacterLayer = "matching_character";
constexpr const char* kTipTextElement = "sysf_mess";
constexpr const char* kSpeakerCast = "matching_character1";
// The sprite tells its layers' controllers apart by id.
constexpr uint16_t kPanelId = 0;
constexpr uint16_t kMessageWindowId = 1;
constexpr uint16_t kCharacterId = 2;

}  // namespace

MatchingWaitPanel OpenMatchingWaitPanel(rk::game::GameObject* owner, const char* textKey) {
    MatchingWaitPanel window;
    window.sprite = menu_layers::MakeSprite(owner, kMatchingWaitProject, kMatchingWaitPriority);
    window.panel = menu_layers::MakeLayer(window.sprite, kMatchingWaitScene, kMatchingWaitLayer, kPanelId, true);
    window.composition = menu_layers::MakeComposition(owner, window.sprite);
    if (window.composition != nullptr) window.composition->StartElements();
    if (textKey != nullptr) menu_layers::SetText(window.composition, kMatchingWaitTextElement, textKey);
    menu_layers::PlaySequence(window.panel, "in", "loop");
    window.messageWindow = menu_layers::MakeLayer(window.sprite, kMatchingWaitScene, kMessageWindowLayer, kMessageWindowId, true);
    window.character = menu_layers::MakeLayer(window.sprite, kMatchingWaitScene, kCharacterLayer, kCharacterId, true);
    menu_layers::Play(window.messageWindow, "in");
    menu_layers::Play(window.character, "in");
    return window;
}

void ShowTip(const MatchingWaitPanel& window, const char* key, int32_t pattern) {
    menu_layers::SetText(window.composition, kTipTextElement, key);
    if (window.character != nullptr) (void)window.character->SetCastCropIndex(kSpeakerCast, 0, pattern);
}

void PlayTipOut(const MatchingWaitPanel& window) {
    menu_layers::Play(window.messageWindow, "out");
    menu_layers::Play(window.character, "out");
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
