#include "src/overlay/gumo8p/menu_match_player.h"

#include "src/game/match_setup_presets.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/overlay/gumo2p/match_menu.h"
#include "src/overlay/gumo8p/menu_match_scene.h"
#include "src/ui/outgame_context.h"

namespace Gumo::P2P {

MenuMatchPlayer::MenuMatchPlayer(MenuMatchHost& host, uint32_t firstSeed)
    : host_(host), previous_(app::ui::OutgameContext::Current().menuMatchPlayer), nextSeed_(firstSeed) {
    app::ui::OutgameContext::Current().menuMatchPlayer = this;
}

MenuMatchPlayer::~MenuMatchPlayer() {
    if (scene_ != nullptr) scene_->Drop();
    MenuMatchPlayer*& installed = app::ui::OutgameContext::Current().menuMatchPlayer;
    if (installed == this) installed = previous_;
}

MenuMatchPlayer* MenuMatchPlayer::GetInstalled() { return app::ui::OutgameContext::Current().menuMatchPlayer; }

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
