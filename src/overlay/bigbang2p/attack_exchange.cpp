#include "src/overlay/bigbang2p/attack_exchange.h"

namespace BigBang::P2P {

uint32_t AttackTargets(const AttackSeat (&seats)[kAttackSeats], uint32_t attacker, uint32_t landed) {
    if (attacker >= kAttackSeats || !seats[attacker].present) return 0;
    uint32_t targets = 0;
    for (uint32_t q = 0; q < kAttackSeats; ++q) {
        const AttackSeat& seat = seats[q];
        if (q == attacker || !seat.present || seat.fieldOver || seat.team == seats[attacker].team) continue;
        if (landed >= seat.attacksTotal) targets |= 1u << q;
    }
    return targets;
}

}  // namespace BigBang::P2P
