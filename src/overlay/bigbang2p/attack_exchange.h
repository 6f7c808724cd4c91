#pragma once
#include <cstdint>

namespace BigBang::P2P {

inline constexpr uint32_t kAttackSeats = 4;

// What one player brings to the exchange of attacks.
struct AttackSeat {
    bool present = false;
    bool fieldOver = false;
    uint32_t team = 0;
    uint32_t attacksTotal = 0;
};

// The opponents (a bit per player) that the attacker's attack number `landed` (from 0) gets
// through to: attacks cancel one by one, so it reaches only those with fewer attacks than
// that; a player never hits its own team or a field that is over.
[[nodiscard]] uint32_t AttackTargets(const AttackSeat (&seats)[kAttackSeats], uint32_t attacker, uint32_t landed);

}  // namespace BigBang::P2P
