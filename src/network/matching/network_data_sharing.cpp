#include "src/network/matching/network_data_sharing.h"

#include <algorithm>
#include <cstring>

#include "src/network/matching/base_matching.h"
#include "src/network/network_manager.h"
#include "src/network/network_result.h"
#include "src/network/wire.h"

namespace app::net {

namespace {
constexpr uint32_t kHandshakeLength = 2;
constexpr uint8_t kAllReceived = 0xFF;
constexpr uint16_t kAllEqual = 1;
constexpr uint16_t kEqualToPrevious = 2;
constexpr uint32_t kNoPlayerByte = 255;

uint32_t UsedLength(const uint8_t* record) {
    for (uint32_t i = NetworkDataSharing::kRecordSize; i > 0; --i) {
        if (record[i - 1] != 0) return i;
    }
    return 0;
}

uint32_t RoundUp4(uint32_t n) { return (n + 3u) & ~3u; }
}  // namespace

uint8_t NetworkDataSharing::ConnectedMask() const {
    if (maskSource_ != nullptr) return maskSource_(maskContext_);
    const NetworkManager* manager = NetworkManager::GetInstance();
    return manager != nullptr ? manager->GetConnectedPlayerMask() : 0;
}

int32_t NetworkDataSharing::OwnPlayer() const {
    const int32_t own = owner_->GetOwnPlayerNo();
    return own >= 0 && own < static_cast<int32_t>(kMaxPlayers) ? own : -1;
}

bool NetworkDataSharing::ErrorPending() const {
    return owner_->GetResult() != nullptr && owner_->GetResult()->HasPending();
}

void NetworkDataSharing::Start(uint8_t maxMembers, uint8_t maxPlayers, uint8_t playerCount,
                               uint8_t spectatorCount) {
    if (state_ != kIdle) return;
    startParameters_ = {maxMembers, maxPlayers, playerCount, spectatorCount};
    const int32_t own = OwnPlayer();
    ownBit_ = own >= 0 ? static_cast<uint8_t>(1u << own) : 0;
    connectedMask_ = ConnectedMask();
    handshakeTimer_ = kRepeatFrames - 1;  // the first handshake goes out at once
    flags_ &= ~kRunningBit;
    state_ = kStarting;
}

void NetworkDataSharing::Initialise(uint8_t maxMembers) {
    flags_ = 0;
    const bool local = owner_->IsLocal();
    if (maxMembers == 2) framesPerPacket_ = local ? 1 : 3;
    else framesPerPacket_ = local ? 3 : 5;
    for (Outgoing& buffer : outgoing_) buffer = Outgoing{{}, 0, 0, kAllEqual | kEqualToPrevious};
    currentIndex_ = 0;
    frameCounters_.fill(kNotStarted);
    lastWritten_.fill(framesPerPacket_ - 1);
    nextWrite_.fill(framesPerPacket_);
    readFrame_ = 0;
    std::memset(ring_, 0, sizeof ring_);
    received_.fill(0);
    for (uint32_t f = 0; f < framesPerPacket_; ++f) received_[f] = kAllReceived;
    acknowledgedMask_ = ownBit_;
    agreementPending_ = 0;
}

void NetworkDataSharing::Update() {
    switch (state_) {
    case kStarting:
        Initialise(startParameters_[0]);
        state_ = kHandshaking;
        break;
    case kHandshaking: UpdateHandshake(); break;
    case kRunning: UpdateRunning(); break;
    case kStopping:
        flags_ &= ~(kRunningBit | kHeldBit | kStalledBit | kTakenBit);
        state_ = kIdle;
        break;
    default: break;
    }
}

void NetworkDataSharing::RefreshConnected() {
    const uint8_t mask = ConnectedMask();
    const uint8_t changed = mask ^ connectedMask_;
    connectedMask_ = mask;
    acknowledgedMask_ &= static_cast<uint8_t>(~changed | ownBit_);
}

void NetworkDataSharing::UpdateHandshake() {
    if (++handshakeTimer_ >= kRepeatFrames) {
        handshakeTimer_ = 0;
        for (int32_t p = 0; p < static_cast<int32_t>(kMaxPlayers); ++p) {
            const uint8_t bit = static_cast<uint8_t>(1u << p);
            if ((connectedMask_ & bit) != 0 && (acknowledgedMask_ & bit) == 0) SendHandshake(p, true);
        }
    }
    if ((acknowledgedMask_ & connectedMask_) == connectedMask_) {
        flags_ |= kRunningBit;
        state_ = kRunning;
        return;
    }
    if (++memberTimer_ >= kRepeatFrames) {
        memberTimer_ = 0;
        RefreshConnected();
    }
}

void NetworkDataSharing::SendHandshake(int32_t player, bool answerRequested) {
    uint8_t message[kMessageHeaderSize + kHandshakeLength];
    wire::PutU16(message, static_cast<uint16_t>(MessageType::kShareHandshake));
    wire::PutU16(message + 2, kHandshakeLength);
    message[4] = acknowledgedMask_;
    message[5] = answerRequested ? 1 : 0;
    (void)owner_->SendReliable(player, message, sizeof message);
}

void NetworkDataSharing::UpdateRunning() {
    const int32_t own = OwnPlayer();
    const bool active = IsShareRunning() && (flags_ & kHeldBit) == 0 && !ErrorPending();
    if (active && own >= 0 && (flags_ & kTakenBit) == 0) SendStep(own);
    if (!active || (flags_ & kTakenBit) == 0) return;
    const uint32_t next = (readFrame_ + 1) % kRingFrames;
    if ((received_[next] & connectedMask_) == connectedMask_) {
        flags_ &= ~kStalledBit;
        received_[readFrame_] = 0;
        readFrame_ = next;
        ++frameCounters_[static_cast<uint32_t>(own)];
        flags_ &= ~kTakenBit;
    } else {
        flags_ |= kStalledBit;
    }
}

void NetworkDataSharing::WriteFrames(int32_t player, const uint8_t* records, uint32_t count,
                                     uint32_t stride, uint32_t length) {
    const auto p = static_cast<uint32_t>(player);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t* slot = Slot(nextWrite_[p] + i, player);
        std::memset(slot, 0, kRecordSize);
        if (records != nullptr && length != 0) std::memcpy(slot, records + i * stride, length);
        received_[(nextWrite_[p] + i) % kRingFrames] |= static_cast<uint8_t>(1u << p);
    }
    nextWrite_[p] = (nextWrite_[p] + count) % kRingFrames;
    lastWritten_[p] = (lastWritten_[p] + count) % kRingFrames;
}

void NetworkDataSharing::SendPacket(const Outgoing& packet) {
    uint32_t length = 0;
    MessageType type = MessageType::kShareFrames;
    if ((packet.flags & kEqualToPrevious) != 0) {
        type = MessageType::kShareFramesRepeat;
    } else if ((packet.flags & kAllEqual) != 0) {
        type = MessageType::kShareFramesEqual;
        length = packet.used;
        std::memcpy(sendBuffer_ + kMessageHeaderSize, packet.records[0], length);
    } else {
        for (uint32_t i = 0; i < framesPerPacket_; ++i) {
            std::memcpy(sendBuffer_ + kMessageHeaderSize + i * packet.used, packet.records[i], packet.used);
        }
        length = framesPerPacket_ * packet.used;
    }
    wire::PutU16(sendBuffer_, static_cast<uint16_t>(type));
    wire::PutU16(sendBuffer_ + 2, static_cast<uint16_t>(length));
    if (startParameters_[2] > 1) (void)owner_->SendReliableToAll(sendBuffer_, kMessageHeaderSize + length);
}

void NetworkDataSharing::SendStep(int32_t own) {
    const auto ownIndex = static_cast<uint32_t>(own);
    if (frameCounters_[ownIndex] == kNotStarted) {
        if (!owner_->CanSend()) {
            flags_ |= kStalledBit;
            return;
        }
        wire::PutU16(sendBuffer_, static_cast<uint16_t>(MessageType::kShareFramesEqual));
        wire::PutU16(sendBuffer_ + 2, 0);
        if (startParameters_[2] > 1) (void)owner_->SendReliableToAll(sendBuffer_, kMessageHeaderSize);
        WriteFrames(own, nullptr, framesPerPacket_, 0, 0);
        frameCounters_[ownIndex] = 0;
        return;
    }
    Outgoing& current = outgoing_[currentIndex_];
    uint8_t* record = current.records[current.count];
    current.used = static_cast<uint16_t>(std::max<uint32_t>(current.used, UsedLength(record)));
    if (current.count == 0) {
        if (std::memcmp(record, Slot(lastWritten_[ownIndex], own), kRecordSize) != 0) current.flags &= ~kEqualToPrevious;
    } else if ((current.flags & kAllEqual) != 0 &&
               std::memcmp(record, current.records[current.count - 1], RoundUp4(current.used)) != 0) {
        current.flags &= ~(kAllEqual | kEqualToPrevious);
    }
    if (current.count + 1u == framesPerPacket_) {
        SendPacket(current);
        WriteFrames(own, &current.records[0][0], framesPerPacket_, kRecordSize, kRecordSize);
        currentIndex_ ^= 1u;
        Outgoing& next = outgoing_[currentIndex_];
        next.count = 0;
        next.used = 0;
        next.flags = kAllEqual | kEqualToPrevious;
        std::memcpy(next.records[0], current.records[framesPerPacket_ - 1], kRecordSize);
    } else {
        ++current.count;
        std::memcpy(current.records[current.count], record, kRecordSize);
    }
    flags_ |= kTakenBit;
}

void NetworkDataSharing::OnMessage(int32_t sender, const uint8_t* message, uint32_t length) {
    if (state_ < kHandshaking || state_ > kRunning || message == nullptr || length < kMessageHeaderSize) return;
    // The sender's number indexes the ring: only another player's number is taken.
    if (sender < 0 || sender >= static_cast<int32_t>(kMaxPlayers) || sender == OwnPlayer()) return;
    const auto type = static_cast<MessageType>(wire::GetU16(message));
    const uint32_t payload = length - kMessageHeaderSize;
    const uint8_t* data = message + kMessageHeaderSize;
    switch (type) {
    case MessageType::kShareHandshake:
        if (payload != kHandshakeLength) return;
        acknowledgedMask_ |= static_cast<uint8_t>(1u << sender);
        if (data[1] != 0) SendHandshake(sender, false);
        return;
    case MessageType::kShareFrames: {
        if (payload % framesPerPacket_ != 0 || payload / framesPerPacket_ > kRecordSize) return;
        const uint32_t part = payload / framesPerPacket_;
        WriteFrames(sender, data, framesPerPacket_, part, part);
        break;
    }
    case MessageType::kShareFramesEqual:
        if (payload > kRecordSize) return;
        WriteFrames(sender, data, framesPerPacket_, 0, payload);
        break;
    case MessageType::kShareFramesRepeat: {
        if (payload != 0) return;
        uint8_t last[kRecordSize];
        std::memcpy(last, Slot(lastWritten_[static_cast<uint32_t>(sender)], sender), kRecordSize);
        WriteFrames(sender, last, framesPerPacket_, 0, kRecordSize);
        break;
    }
    default: return;
    }
    frameCounters_[static_cast<uint32_t>(sender)] += framesPerPacket_;
}

uint8_t* NetworkDataSharing::GetLocalShareData() {
    if (!IsShareRunning()) return nullptr;
    Outgoing& current = outgoing_[currentIndex_];
    return current.records[current.count];
}

const uint8_t* NetworkDataSharing::GetPlayerShareData(int32_t player) const {
    if (!IsShareRunning() || player < 0 || player >= static_cast<int32_t>(kMaxPlayers)) return nullptr;
    const uint8_t bit = static_cast<uint8_t>(1u << player);
    if (player != OwnPlayer() && (connectedMask_ & bit) == 0) return nullptr;
    return ring_[readFrame_][static_cast<uint32_t>(player)];
}

const uint8_t* NetworkDataSharing::GetShareData(int32_t player, uint32_t frameCounter) const {
    if (!IsShareRunning() || player < 0 || player >= static_cast<int32_t>(kMaxPlayers)) return nullptr;
    if (GetShareFrameCounter() != frameCounter) return nullptr;
    if ((received_[readFrame_] & (1u << player)) == 0) return nullptr;
    return ring_[readFrame_][static_cast<uint32_t>(player)];
}

uint32_t NetworkDataSharing::GetShareFrameCounter() const {
    const int32_t own = owner_->GetOwnPlayerNo();
    if (own < 0 || own >= static_cast<int32_t>(kMaxPlayers) || static_cast<uint32_t>(own) == kNoPlayerByte) return 0;
    return frameCounters_[static_cast<uint32_t>(own)];
}

void NetworkDataSharing::ClearLocalShareData() {
    if (uint8_t* record = GetLocalShareData()) std::memset(record, 0, kRecordSize);
    agreementPending_ = 0;
}

bool NetworkDataSharing::AgreeShareValue(uint8_t value) {
    uint8_t* record = GetLocalShareData();
    if (agreementPending_ != 0 && record != nullptr && record[0] == agreedValue_) {
        record[0] = 0;
        memberTimer_ = 0;
        agreementPending_ = 0;
        return true;
    }
    if (!IsShareRunning()) return false;
    if (++memberTimer_ >= kRepeatFrames) {
        memberTimer_ = 0;
        RefreshConnected();
    }
    const int32_t own = OwnPlayer();
    if (owner_->IsHost()) {
        for (int32_t p = 0; p < static_cast<int32_t>(kMaxPlayers); ++p) {
            if (p == own || (connectedMask_ & (1u << p)) == 0) continue;
            const uint8_t* other = GetPlayerShareData(p);
            if (other == nullptr || other[0] != value) return false;
        }
    }
    if (record != nullptr) record[0] = value;
    const int32_t host = owner_->IsHost() ? own : owner_->GetHostPlayerNo();
    const uint8_t* hostRecord = GetPlayerShareData(host);
    if (hostRecord != nullptr && hostRecord[0] == value) {
        agreedValue_ = value;
        agreementPending_ = 1;
    }
    return false;
}

void NetworkDataSharing::OnMembersChanged() { RefreshConnected(); }

}  // namespace app::net
