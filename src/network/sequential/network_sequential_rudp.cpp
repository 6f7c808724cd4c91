#include "src/network/sequential/network_sequential_rudp.h"

#include <algorithm>
#include <cstring>

#include "src/network/matching/base_matching.h"
#include "src/network/network_manager.h"
#include "src/network/sequential/packet_mediator.h"
#include "src/network/wire.h"

namespace app::net {

namespace {
constexpr uint32_t kRingWindows = 3;
constexpr uint32_t kSlotBits = 4;
constexpr uint8_t kSlotMask = 0x0F;

uint8_t ManagerMask(void*) {
    const NetworkManager* manager = NetworkManager::GetInstance();
    return manager != nullptr ? manager->GetConnectedPlayerMask() : 0;
}
}  // namespace

NetworkSequentialRUDP::NetworkSequentialRUDP(BaseMatching* matching) : matching_(matching) {
    if (matching_ == nullptr) {
        if (const NetworkManager* manager = NetworkManager::GetInstance()) matching_ = manager->GetMatching();
        matchingFromManager_ = matching_ != nullptr;
    }
    if (matching_ != nullptr) matching_->AddListener(this);
}

NetworkSequentialRUDP::~NetworkSequentialRUDP() {
    // The matching object may have gone with its connection; only a live one still lists us.
    if (matching_ == nullptr) return;
    const NetworkManager* manager = NetworkManager::GetInstance();
    const bool alive = !matchingFromManager_ || (manager != nullptr && manager->GetMatching() == matching_);
    if (alive) matching_->RemoveListener(this);
}

void NetworkSequentialRUDP::SetMaskSource(MaskSource source, void* context) {
    maskSource_ = source;
    maskContext_ = context;
}

void NetworkSequentialRUDP::SetSlotMember(uint8_t slot, uint8_t member) {
    if (slot < kMaxSlots) slotMembers_[slot] = member;
}

uint8_t NetworkSequentialRUDP::ConnectedMask() const {
    return maskSource_ != nullptr ? maskSource_(maskContext_) : ManagerMask(nullptr);
}

bool NetworkSequentialRUDP::Setup(const ChannelConfig& config, PacketMediator* mediator) {
    const uint32_t maxCount = 0xFFFF;
    if (config.slotCount == 0 || config.slotCount > kMaxSlots || config.recordSize == 0 ||
        config.window == 0 || config.window > maxCount || config.sendInterval == 0 ||
        mediator == nullptr) {
        return false;
    }
    config_ = config;
    mediator_ = mediator;
    const uint32_t slotCount = config.slotCount;
    pushCounters_.assign(slotCount, 0);
    ringSize_ = kRingWindows * (config.sendInterval + config.window) * config.recordSize;
    rings_.assign(static_cast<size_t>(ringSize_) * slotCount, 0);
    slots_.assign(slotCount, Slot{});
    for (uint32_t s = 0; s < slotCount; ++s) slots_[s].ringOffset = s * ringSize_;
    ackOwed_.assign(static_cast<size_t>(slotCount) * slotCount, 0);
    acknowledged_.assign(static_cast<size_t>(slotCount) * slotCount, 0);
    // Room for a whole window of records behind the header.
    sendBuffer_.assign((static_cast<uint32_t>(config.window) * config.recordSize + 15u) & ~3u, 0);
    mediator->receiveFunction = &NetworkSequentialRUDP::ReceiveThunk;
    mediator->receiveContext = this;
    std::lock_guard<std::mutex> lock(lock_);
    ClearSlotsLocked();
    return true;
}

void NetworkSequentialRUDP::ClearSlotsLocked() {
    const uint8_t mask = ConnectedMask();
    for (uint32_t s = 0; s < slots_.size(); ++s) {
        Slot& slot = slots_[s];
        slot.last = 0;
        slot.popped = 0;
        slot.timer = 0;
        slot.resetMark = resetCount_;
        slot.connected = (mask >> s) & 1u;
    }
    std::fill(ackOwed_.begin(), ackOwed_.end(), 0);
    std::fill(acknowledged_.begin(), acknowledged_.end(), 0);
}

void NetworkSequentialRUDP::Reset() {
    std::fill(pushCounters_.begin(), pushCounters_.end(), 0);
    ++resetCount_;
    std::lock_guard<std::mutex> lock(lock_);
    ClearSlotsLocked();
    sendNow = 0;
}

uint8_t* NetworkSequentialRUDP::RecordAt(uint32_t slot, uint32_t sequence) {
    const uint64_t offset = (static_cast<uint64_t>(sequence) * config_.recordSize) % ringSize_;
    return rings_.data() + slots_[slot].ringOffset + offset;
}

void NetworkSequentialRUDP::Push(uint8_t slot, const uint8_t* record) {
    if (slot >= slots_.size() || record == nullptr) return;
    const uint32_t sequence = ++pushCounters_[slot];
    std::memcpy(RecordAt(slot, sequence), record, config_.recordSize);
    Slot& own = slots_[slot];
    if (sequence > own.last) {
        own.last = sequence;
        acknowledged_[PairIndex(slot, slot)] = sequence;
    }
}

bool NetworkSequentialRUDP::Pop(uint8_t slot, uint8_t* record) {
    if (slot >= slots_.size() || record == nullptr) return false;
    Slot& entry = slots_[slot];
    if (entry.popped >= entry.last) return false;
    ++entry.popped;
    std::memcpy(record, RecordAt(slot, entry.popped), config_.recordSize);
    return true;
}

bool NetworkSequentialRUDP::HasRecord(uint8_t slot) const {
    return slot < slots_.size() && slots_[slot].popped < slots_[slot].last;
}

uint32_t NetworkSequentialRUDP::GetPendingCount(uint8_t slot) const {
    return slot < slots_.size() ? slots_[slot].last - slots_[slot].popped : 0;
}

uint32_t NetworkSequentialRUDP::GetUnconfirmedCount(uint8_t slot) const {
    if (slot >= slots_.size() || !IsLocal(slot)) return 0;
    uint32_t most = 0;
    for (uint32_t d = 0; d < slots_.size(); ++d) {
        if (IsLocal(d) || slots_[d].connected == 0) continue;
        most = std::max(most, slots_[slot].last - acknowledged_[PairIndex(slot, d)]);
    }
    return most;
}

bool NetworkSequentialRUDP::IsSlotConnected(uint8_t slot) const {
    return slot < slots_.size() && slots_[slot].connected != 0;
}

void NetworkSequentialRUDP::SendTo(uint32_t source, uint32_t destination, uint32_t outstanding) {
    const size_t pair = PairIndex(source, destination);
    ackOwed_[pair] = 0;
    std::fill(sendBuffer_.begin(), sendBuffer_.end(), 0);
    uint8_t* out = sendBuffer_.data();
    const uint32_t firstSequence = acknowledged_[pair] + 1;
    wire::PutU32(out, outstanding > 0 ? firstSequence : 0);
    wire::PutU32(out + 4, slots_[destination].last);
    wire::PutU16(out + 8, static_cast<uint16_t>(outstanding));
    out[10] = slots_[destination].resetMark;
    out[11] = static_cast<uint8_t>(source | (destination << kSlotBits));
    const uint32_t recordSize = config_.recordSize;
    for (uint32_t i = 0; i < outstanding; ++i) {
        std::memcpy(out + kHeaderSize + i * recordSize, RecordAt(source, firstSequence + i), recordSize);
    }
    const uint32_t length = (kHeaderSize + outstanding * recordSize + 3u) & ~3u;
    (void)mediator_->Send(static_cast<uint8_t>(source), static_cast<uint8_t>(destination), out, length);
}

void NetworkSequentialRUDP::Flush() {
    if (mediator_ == nullptr) return;
    for (uint32_t s = 0; s < slots_.size(); ++s) {
        if (!IsLocal(s)) continue;
        Slot& source = slots_[s];
        ++source.timer;
        if (source.timer >= config_.sendInterval) source.timer = 0;
        else if (sendNow == 0) continue;
        sendNow = 0;
        for (uint32_t d = 0; d < slots_.size(); ++d) {
            if (IsLocal(d) || slots_[d].connected == 0) continue;
            const uint32_t outstanding = source.last - acknowledged_[PairIndex(s, d)];
            if (outstanding >= config_.window) {
                // The peer has stopped answering: cut it off until the members change.
                slots_[d].connected = 0;
                continue;
            }
            if (outstanding == 0 && ackOwed_[PairIndex(s, d)] == 0) continue;
            SendTo(s, d, outstanding);
        }
    }
}

bool NetworkSequentialRUDP::OnReceive(const uint8_t* packet, uint32_t length, int32_t senderMember) {
    if (packet == nullptr || length < kHeaderSize || slots_.empty()) return false;
    const uint32_t first = wire::GetU32(packet);
    const uint32_t acknowledgement = wire::GetU32(packet + 4);
    const uint32_t count = wire::GetU16(packet + 8);
    const uint8_t resetMark = packet[10];
    const uint32_t src = packet[11] & kSlotMask;
    const uint32_t dst = packet[11] >> kSlotBits;
    if (src >= slots_.size() || dst >= slots_.size() || IsLocal(src) || !IsLocal(dst)) return false;
    if (senderMember < 0 || static_cast<uint32_t>(senderMember) != slotMembers_[src]) return false;
    const uint64_t recordBytes = static_cast<uint64_t>(count) * config_.recordSize;
    if (recordBytes > length - kHeaderSize || count > config_.window) return false;
    if ((first == 0) != (count == 0)) return false;
    if (resetMark != slots_[src].resetMark) return false;
    {
        std::lock_guard<std::mutex> lock(lock_);
        // Confirming records this machine never pushed would make it believe the peer is
        // ahead of it; such an acknowledgement is refused with its packet.
        if (acknowledgement > slots_[dst].last) return false;
        Slot& source = slots_[src];
        for (uint32_t i = 0; i < count; ++i) {
            if (first + i != source.last + 1) continue;
            std::memcpy(RecordAt(src, first + i), packet + kHeaderSize + i * config_.recordSize,
                        config_.recordSize);
            ++source.last;
        }
        acknowledged_[PairIndex(dst, src)] = acknowledgement;
    }
    if (first != 0) ackOwed_[PairIndex(dst, src)] = 1;
    return true;
}

void NetworkSequentialRUDP::ReceiveThunk(const uint8_t* packet, uint32_t length, int32_t senderMember,
                                         void* context) {
    (void)static_cast<NetworkSequentialRUDP*>(context)->OnReceive(packet, length, senderMember);
}

void NetworkSequentialRUDP::OnMembersChanged() {
    const uint8_t mask = ConnectedMask();
    for (uint32_t s = 0; s < slots_.size(); ++s) slots_[s].connected = (mask >> s) & 1u;
}

}  // namespace app::net
