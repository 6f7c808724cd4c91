#pragma once

#include "src/game/klotan/operate/klotan_operate.h"
#include "src/game/match/operate/com_operate.h"
#include "src/game/match/operate/klotan_network_operate.h"
#include "src/game/match/operate/network_operate.h"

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

// The operation of a blob side in an online match: as the computer side's at the back (nothing),
// and in front the relay's byte. A slot's bytes reach its side in front through the mode's
// ring of the slot, and only the side in front sends.
class GumoNetwork final : public Operate::Network {
public:
    using Network::Network;
    void FetchOperation() override;

protected:
    bool PopRemoteByte(uint8_t* byte) override;
    void PushLocalByte(uint8_t byte) override;
};

// The four-block side's relay operation: a local side in front sends the byte of its brain or
// pad; a remote side in front plays the bytes its slot's ring gives and stands still without
// one; the side at the back reads nothing.
class KlotanNetwork final : public ::Klotan::Operate::Network {
public:
    using Network::Network;
    void FetchOperation() override;

protected:
    bool PopRemoteByte(uint8_t* byte) override;
    void PushLocalByte(uint8_t byte) override;
};

// The side player's field is the front field of its slot (true without a swap mode).
[[nodiscard]] bool IsSideInFront(const Player::GumoPlayerBase* sidePlayer);

}  // namespace Gumo::GameMode::Swap
