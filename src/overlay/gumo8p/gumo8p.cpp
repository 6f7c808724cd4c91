#include "src/overlay/gumo8p/gumo8p.h"

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/overlay/gumo2p/standin/klotan_field_2p.h"
#include "src/overlay/gumo8p/gumo8p_field.h"

namespace Gumo::P8P {

void cGumo8P::CreateField(uint32_t player, int32_t value) {
    Manager* manager = GetManager();
    Player::GumoPlayerBase* rules = manager != nullptr ? manager->GetPlayer(player, 2) : nullptr;
    if (player >= kMaxFields || rules == nullptr) return;
    const uint8_t seat = manager->GetDisplayPosition(player);
    P2P::Field2PBase* field = rules->IsGumoPlayer() ? static_cast<P2P::Field2PBase*>(new Field8P(rules, player, seat, value))
                                                    : new Klotan::P2P::Field2P(rules, player, seat, value);
    field->Setup();
    SetFieldReference(player, field);
}

}  // namespace Gumo::P8P
