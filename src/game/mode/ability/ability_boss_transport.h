#pragma once

#include <cstdint>

#include "src/game/mode/ability/ability_boss_netplay.h"

namespace Gumo {
class NetPlayPort;
}

namespace Gumo::GameMode {

// Carries the boss relay's events between the machines of a room when every machine plays
// its own boss battle, with no operation lockstep between them: each event goes to every
// member as one packet that names its sender, and a packet is taken only from the member it
// names. Packets arrive on the thread that updates the network; the relay queues them under
// its lock.
class AbilityBossTransport {
public:
    static constexpr uint32_t kPacketSize = 16;
    static constexpr uint8_t kPacketKind = 14;

    AbilityBossTransport(NetPlayPort* port, int32_t ownMember, app::ability::AbilityBossNetplay* relay);
    ~AbilityBossTransport();
    AbilityBossTransport(const AbilityBossTransport&) = delete;
    AbilityBossTransport& operator=(const AbilityBossTransport&) = delete;

    bool Send(const app::ability::BossRelayEvent& event);
    // A game packet of the room; false when it was refused.
    bool Receive(int32_t member, const uint8_t* bytes, uint32_t length);

    [[nodiscard]] NetPlayPort* GetPort() const { return port_; }

private:
    static void ReceiveThunk(void* context, int32_t member, const uint8_t* bytes, uint32_t length);

    NetPlayPort* port_;
    int32_t ownMember_;
    app::ability::AbilityBossNetplay* relay_;
};

}  // namespace Gumo::GameMode
