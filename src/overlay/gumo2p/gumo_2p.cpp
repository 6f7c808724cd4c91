#include "src/overlay/gumo2p/gumo_2p.h"

#include "src/game/match/main/main_services.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/game_mode_factory.h"
#include "src/overlay/gumo2p/effect_2p.h"

namespace Gumo::P2P {

cGumo2P::cGumo2P(TaskBase* parent, rk::game::GameManager* gameManager)
    : Main::Base(parent, gameManager) {
    // The menus' stage list comes with the selection lists of the displays; without one a
    // random choice falls to the first stage the list lookup answers.
    ChooseStage(nullptr);
}

cGumo2P::~cGumo2P() {
    // The manager, the mode and the effect are tasks and works under the scene and die with
    // it (the child tasks are deleted first).
    SetManagerPort(nullptr);
}

cGumo2P* cGumo2P::GetInstance() { return static_cast<cGumo2P*>(Main::Base::GetCurrent()); }

void cGumo2P::Exec() { Sequence(); }

void cGumo2P::CreateMatch() {
    const GameState::MatchSettings* settings = GetGameState();
    effect_ = new Effect2P(this);
    auto* manager = new Manager(this, static_cast<uint32_t>(settings->gameKind),
                                settings->playerCount, 0);
    if (manager == nullptr) {
        return;
    }
    manager->SetEffect(effect_);
    manager->SetLink(this);
    mode_ = GameMode::CreateGameMode(this, settings->gameKind);
    port_.Bind(manager);
    SetManagerPort(&port_);
}

GameState::PlayerSetup* cGumo2P::GetPlayerSetup(uint32_t index) {
    return Main::Base::GetPlayerSetup(index);
}

bool cGumo2P::IsPauseMenuOpen() const { return Main::Services::Get().IsPauseMenuOpen(); }

bool cGumo2P::HasSetCounter() const { return Main::Services::Get().HasSetCounter(); }

uint16_t cGumo2P::GetSavedSetCount(uint32_t index) const {
    const uint32_t wins = Main::Services::Get().GetSetCounterWins(index);
    return static_cast<uint16_t>(wins > 0xFFFF ? 0xFFFF : wins);
}

void cGumo2P::ResetSetCounter() {
    Main::Services& services = Main::Services::Get();
    if (services.HasSetCounter()) services.ResetSetCounter();
}

void cGumo2P::ResetStarsForRound(bool /*fourPlayer*/) { Main::Services::Get().ResetWinStars(); }

}  // namespace Gumo::P2P
