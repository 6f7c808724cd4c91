#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "src/network/matching/matching_listener.h"

namespace app::net {

class BaseMatching;
class PacketMediator;

// The channel's configuration as its owner hands it over (8 bytes).
struct ChannelConfig {
    uint16_t recordSize;
    uint16_t window;        // most records a slot may have unacknowledged by one peer
    uint8_t slotCount;      // at most 16: packets hold slot numbers in 4 bits
    uint8_t localMask;      // bit s: this machine owns slot s
    uint8_t sendInterval;   // in flushes
    uint8_t spare;
};
static_assert(sizeof(ChannelConfig) == 8);
static_assert(offsetof(ChannelConfig, slotCount) == 4);
static_assert(offsetof(ChannelConfig, sendInterval) == 6);

// The header of every channel packet, little-endian; `count` records follow.
struct ChannelPacketHeader {
    uint32_t first;          // sequence of the first record; 0 when only acknowledging
    uint32_t acknowledgement;
    uint16_t count;
    uint8_t resetMark;
    uint8_t slots;           // source slot in bits 0-3, destination slot in bits 4-7
};
static_assert(sizeof(ChannelPacketHeader) == 12);
static_assert(offsetof(ChannelPacketHeader, count) == 8);
static_assert(offsetof(ChannelPacketHeader, slots) == 11);

// Carries fixed-size records per slot from the machine that owns the slot to every other
// machine of the room, in order and without loss, over an unreliable packet path: sequence
// numbers, cumulative acknowledgements and resending of everything not yet acknowledged.
// Every machine pops the records of every slot, local and remote, in sequence order.
//
// A packet is accepted only from the member that plays its source slot, only for a slot
// this machine does not own and only into a slot it does own, and only when its records
// lie inside it: no peer can write another player's records.
class NetworkSequentialRUDP final : public MatchingListener {
public:
    static constexpr uint32_t kMaxSlots = 16;
    static constexpr uint32_t kHeaderSize = sizeof(ChannelPacketHeader);
    using MaskSource = uint8_t (*)(void* context);

    // Registers with the matching object, when one is given (it must outlive the channel), or
    // else with the network manager's when one exists, so that member changes reconnect the
    // slots.
    explicit NetworkSequentialRUDP(BaseMatching* matching = nullptr);
    ~NetworkSequentialRUDP() override;
    NetworkSequentialRUDP(const NetworkSequentialRUDP&) = delete;
    NetworkSequentialRUDP& operator=(const NetworkSequentialRUDP&) = delete;

    // Where the connected player mask comes from; the network manager's when not set.
    void SetMaskSource(MaskSource source, void* context);
    // The member that plays each slot (default: slot s by member s). Packets of a slot are
    // taken only from its member.
    void SetSlotMember(uint8_t slot, uint8_t member);

    // False when the configuration cannot be carried (no slots, more than 16, no record
    // size, a window that does not fit the header's count, no interval).
    [[nodiscard]] bool Setup(const ChannelConfig& config, PacketMediator* mediator);
    void Reset();
    void Push(uint8_t slot, const uint8_t* record);
    void Flush();
    [[nodiscard]] bool Pop(uint8_t slot, uint8_t* record);
    [[nodiscard]] bool HasRecord(uint8_t slot) const;
    [[nodiscard]] uint32_t GetPendingCount(uint8_t slot) const;
    // Records of a local slot that a connected peer has not acknowledged yet (the most of
    // any peer).
    [[nodiscard]] uint32_t GetUnconfirmedCount(uint8_t slot) const;
    [[nodiscard]] bool IsSlotConnected(uint8_t slot) const;

    // The reader installed in the mediator. False when the packet was refused.
    bool OnReceive(const uint8_t* packet, uint32_t length, int32_t senderMember);
    static void ReceiveThunk(const uint8_t* packet, uint32_t length, int32_t senderMember,
                             void* context);

    void OnMembersChanged() override;

    // Set by the owner after a push so that the next flush sends at once.
    uint8_t sendNow = 0;

private:
    struct Slot {
        uint32_t ringOffset = 0;  // into rings_
        uint32_t last = 0;
        uint32_t popped = 0;
        uint8_t timer = 0;
        uint8_t resetMark = 0;
        uint8_t connected = 0;
    };

    [[nodiscard]] bool IsLocal(uint32_t slot) const { return (config_.localMask >> slot) & 1u; }
    [[nodiscard]] uint8_t* RecordAt(uint32_t slot, uint32_t sequence);
    [[nodiscard]] uint8_t ConnectedMask() const;
    void ClearSlotsLocked();
    void SendTo(uint32_t source, uint32_t destination, uint32_t outstanding);
    // ack owed and acknowledged arrays: entry [s * slotCount + d]
    [[nodiscard]] size_t PairIndex(uint32_t s, uint32_t d) const { return s * config_.slotCount + d; }

    BaseMatching* matching_ = nullptr;
    bool matchingFromManager_ = false;
    MaskSource maskSource_ = nullptr;
    void* maskContext_ = nullptr;
    std::mutex lock_;
    ChannelConfig config_{};
    PacketMediator* mediator_ = nullptr;
    std::vector<Slot> slots_;
    std::vector<uint8_t> rings_;
    uint32_t ringSize_ = 0;
    std::vector<uint8_t> ackOwed_;
    std::vector<uint32_t> acknowledged_;
    std::vector<uint8_t> sendBuffer_;
    std::vector<uint32_t> pushCounters_;
    uint8_t slotMembers_[kMaxSlots] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    uint8_t resetCount_ = 0;
};

}  // namespace app::net
