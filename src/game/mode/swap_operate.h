#pragma once

#include "src/game/klotan/operate/klotan_operate.h"
#include "src/game/match/operate/com_operate.h"

namespace Gumo::GameMode::Swap {

// The operation of a computer-controlled side: its brain's byte while the side is in front,
// nothing at the back (the brain may have a move ready; the back side must not take it).
class GumoCom final : public Operate::Com {
public:
    using Com::Com;
    void FetchOperation() override;
};

class KlotanCom final : public ::Klotan::Operate::Com {
public:
    using Com::Com;
    void FetchOperation() override;
};

// The side player's field is the front field of its slot (true without a swap mode).
[[nodiscard]] bool IsSideInFront(const Player::GumoPlayerBase* sidePlayer);

}  // namespace Gumo::GameMode::Swap
