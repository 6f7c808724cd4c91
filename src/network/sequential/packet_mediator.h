#pragma once
#include <cstdint>

namespace app::net {

// What the sequenced reliable channel sends through: its owner's packet gate. The owner
// calls the receive function for every channel packet that arrives, with the member (the
// player number of the machine) that sent it, so the channel can check the packet's slots
// against the member that plays them.
class PacketMediator {
public:
    using ReceiveFunction = void (*)(const uint8_t* packet, uint32_t length, int32_t senderMember,
                                     void* context);

    virtual ~PacketMediator() = default;
    virtual bool Send(uint8_t sourceSlot, uint8_t destinationSlot, const uint8_t* bytes,
                      uint32_t length) = 0;
    [[nodiscard]] virtual uint32_t GetMaxPayload() const = 0;

    ReceiveFunction receiveFunction = nullptr;
    void* receiveContext = nullptr;
};

}  // namespace app::net
