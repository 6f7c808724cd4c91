#include "src/overlay/gumo8p/menu_match_player.h"

#include "src/game/match_setup_presets.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/overlay/gumo2p/match_menu.h"
#include "src/overlay/gumo8p/menu_match_scene.h"

namespace Gumo::P2P {
namespace {

// The match scenes find the player the program made through the scene sequence's creators,
// which carry nothing of their own.
MenuMatchPlayer* g_installedMenuMatchPlayer = nullptr;

}  // namespace

MenuMatchPlayer::MenuMatchPlayer(MenuMatchHost& host, uint32_t firstSeed)
    : host_(host), previous_(g_installedMenuMatchPlayer), nextSeed_(firstSeed) {
    g_installedMenuMatchPlayer = this;
}

MenuMatchPlayer::~MenuMatchPlayer() {
    if (scene_ != nullptr) scene_->Drop();
    if (g_installedMenuMatchPlayer == this) g_installedMenuMatchPlayer = previous_;
}

MenuMatchPlayer* MenuMatchPlayer::GetInstalled() { return g_installedMenuMatchPlayer; }

HeadlessMatch* MenuMatchPlayer::GetMatch() const { return scene_ != nullptr ? scene_->GetMatch() : nullptr; }

bool MenuMatchPlayer::IsInPlay() const { return scene_ != nullptr && scene_->IsInPlay(); }

bool MenuMatchPlayer::IsDemo() const {
    HeadlessMatch* match = GetMatch();
    return match != nullptr && match->GetGameStateRecord().matchSettings.playContext == MatchSetupPresets::kDemoPlayContext;
}

bool MenuMatchPlayer::IsGameDecided() const { return scene_ != nullptr && scene_->IsGameDecided(); }

MenuMatchPlayer::ShownMenu MenuMatchPlayer::GetShownMenu() const {
    const HeadlessMatch* match = GetMatch();
    const MatchMenu* menu = match != nullptr ? match->GetMenu() : nullptr;
    if (menu == nullptr || !menu->TakesKeys()) return ShownMenu::kNone;
    return menu->IsResultKind(menu->GetKind()) ? ShownMenu::kResult : ShownMenu::kPause;
}

}  // namespace Gumo::P2P
