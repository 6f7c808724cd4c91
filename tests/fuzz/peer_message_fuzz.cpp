// Fuzz target of every message a peer sends: the matching's packets (member announcements,
// game data and the data sharing's handshakes and frames), the standby sync's commands and
// the sequential channel's packets. Each input is a list of messages (see
// peer_fuzz_support.h) delivered to one machine of a two-member room in the order given, with
// a frame of the room's work after each.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/fuzz/peer_fuzz_support.h"

namespace {

using namespace fuzz::peer;

struct Receiver {
    Machine machine{1};
    SyncNode node{1};
    ChannelGate gate;
    std::unique_ptr<app::net::NetworkSequentialRUDP> channel = MakeChannel(0b10, &gate);
    uint32_t gameBytes = 0;

    Receiver() {
        machine.SetGamePacketCallback(
            [](void* context, int32_t, const uint8_t*, uint32_t length) {
                static_cast<Receiver*>(context)->gameBytes += length;
            },
            this);
        machine.BeginMatch();
        node.sync.Begin();
    }

    void Deliver(uint8_t kind, uint8_t sender, const uint8_t* bytes, uint32_t length) {
        switch (kind % kKindCount) {
            case kMatchingPacket:
                machine.OnReceivePacket(static_cast<int32_t>(sender % NetworkDataSharingPlayers()), bytes, length);
                break;
            case kSyncCommand:
                // Commands from members and from ids nobody knows.
                node.sync.OnMessage(sender < 0x80 ? kMemberIds[sender % kRoomSize] : 0x2200000000000000ull | sender,
                                    bytes, length);
                break;
            default: {
                if (channel == nullptr) break;
                (void)channel->OnReceive(bytes, length, static_cast<int32_t>(sender % 16));
                uint8_t record = 0;
                for (uint8_t slot = 0; slot < kChannelConfig.slotCount; ++slot) {
                    while (channel->Pop(slot, &record)) {
                    }
                }
                break;
            }
        }
    }

    void Frame() {
        machine.Frame();
        machine.Update();
        machine.outbox.clear();
        node.sync.Update();
        node.outbox.clear();
        if (channel != nullptr) {
            channel->sendNow = 1;
            channel->Flush();
        }
        gate.outbox.clear();
    }

    static uint32_t NetworkDataSharingPlayers() { return app::net::NetworkDataSharing::kMaxPlayers; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Receiver receiver;
    ForEachMessage(data, size, [&receiver](uint8_t kind, uint8_t sender, const uint8_t* bytes, uint32_t length) {
        // Exactly the message's bytes: a read past its end is caught.
        const std::vector<uint8_t> message(bytes, bytes + length);
        receiver.Deliver(kind, sender, message.data(), length);
        receiver.Frame();
    });
    return 0;
}
