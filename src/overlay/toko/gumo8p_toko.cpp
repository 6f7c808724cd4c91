#include "src/overlay/toko/gumo8p_toko.h"

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/gumo8p/gumo8p.h"
#include "src/overlay/gumo8p/gumo8p_field.h"

namespace Gumo::P8P {
namespace {

// The list of a four-field game has a column per field.
constexpr uint32_t kFourFieldColumns = 4;
// The selector of the manager's player query that answers a present player.
constexpr uint32_t kPresentPlayer = 2;

}  // namespace

cGumoToko8P::cGumoToko8P(TaskBase* parent, rk::game::GameManager* gameManager, const Toko::EndlessHud& hud)
    : P2P::cGumoToko(parent, gameManager, hud) {}

// No one-player list and no streak; the fever rule still hides the score of whoever loses.
void cGumoToko8P::BeginGame() {
    P2P::cGumoToko::BeginGame();
    if (GetGameState()->playContext == kContextTeamBattle) SetEveryFallLevel(Toko::GetFallLevelForBand(0));
}

// Every game of the match gets a fresh list.
void cGumoToko8P::Restart() {
    P2P::cGumoToko::Restart();
    MakeList(kFourFieldColumns);
}

// As on the four-player scene: a four-block player (by the seat's rules) gets the four-block
// four-player field, a blob player the blob one.
void cGumoToko8P::CreateField(uint32_t player, int32_t value) {
    Manager* manager = GetManager();
    Player::GumoPlayerBase* rules = manager != nullptr ? manager->GetPlayer(player, kPresentPlayer) : nullptr;
    if (player >= kMaxFields || rules == nullptr) return;
    const uint8_t seat = manager->GetDisplayPosition(player);
    P2P::Field2PBase* field = CreateMixedField(rules, player, seat, true);
    if (field == nullptr && rules->IsGumoPlayer()) {
        field = new Field8P(rules, player, seat, value);
        if (field != nullptr) field->Setup();
    } else if (field == nullptr) {
        field = CreateKlotanField(rules, player, seat, value, true);
    }
    if (field != nullptr) SetFieldReference(player, field);
}

bool cGumoToko8P::ShowsLinkLevel(int32_t link) const { return link == kLinkOnline || link == kLinkOnlineRoom; }

P2P::Bg2P* cGumoToko8P::MakeBackground() { return new Bg8P(this, P2P::CurrentMatchPartMakers().stagePacks); }

GameMode::Base* cGumoToko8P::MakeFeverDisplays() { return new FeverMode8P(this); }

}  // namespace Gumo::P8P
