#include "src/overlay/gumo8p/gumo8p.h"

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/overlay/gumo8p/gumo8p_field.h"

namespace Gumo::P8P {

void cGumo8P::CreateField(uint32_t player, int32_t value) {
    Manager* manager = GetManager();
    Player::GumoPlayerBase* rules = manager != nullptr ? manager->GetPlayer(player, 2) : nullptr;
    if (player >= kMaxFields || rules == nullptr) return;
    const uint8_t seat = manager->GetDisplayPosition(player);
    P2P::Field2PBase* field = CreateMixedField(rules, player, seat, true);
    if (field == nullptr && rules->IsGumoPlayer()) {
        field = new Field8P(rules, player, seat, value);
        if (field != nullptr) field->Setup();
    } else if (field == nullptr) {
        field = CreateKlotanField(rules, player, seat, value, true);
    }
    if (field == nullptr) return;
    SetFieldReference(player, field);
}

bool cGumo8P::ShowsLinkLevel(int32_t link) const {
    return link == kLinkOnline || link == kLinkOnlineRoom;
}

}  // namespace Gumo::P8P
