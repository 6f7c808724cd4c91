#include "src/network/matching/base_matching.h"

#include <algorithm>
#include <cstring>

#include "src/network/network_result.h"
#include "src/network/wire.h"

namespace app::net {

namespace {
constexpr uint32_t kAnnounceIdOffset = 8;
constexpr uint32_t kAnnounceAddOffset = 16;
constexpr uint32_t kAnnounceFlagOffset = 17;
constexpr uint32_t kAnnounceOrderOffset = 19;
constexpr uint8_t kOrderMark = 1;
constexpr uint8_t kOrderMarkSwappedRead = 255;
constexpr uint8_t kErrorBitSpectatorOwner = 0x01;
constexpr uint8_t kErrorBitSecond = 0x02;
}  // namespace

BaseMatching::BaseMatching() : dataSharing_(std::make_unique<NetworkDataSharing>(this)) {
    AddListener(dataSharing_.get());
}

BaseMatching::~BaseMatching() = default;

void BaseMatching::BeginMatch(uint8_t /*saveFlag*/) {
    dataSharing_->Start(static_cast<uint8_t>(GetMaxMembers()), static_cast<uint8_t>(GetMaxPlayers()),
                        static_cast<uint8_t>(GetRoomPlayerCount()), static_cast<uint8_t>(GetRoomSpectatorCount()));
    announcedCount_ = 0;
}

void BaseMatching::Update() {
    std::lock_guard<std::mutex> lock(errorLock_);
    if (errorLatch_ != 0 || errorBits_ == 0 || IsBusy()) return;
    const int32_t code =
        (errorBits_ & kErrorBitSpectatorOwner) != 0 ? error::kSpectatorOwnsRoom : error::kSecondLatchBit;
    if (GetResult() != nullptr) GetResult()->Post(code, level::kMatchingFailed);
    errorLatch_ = 1;
}

void BaseMatching::RaiseErrorBit(uint8_t bit) {
    std::lock_guard<std::mutex> lock(errorLock_);
    errorBits_ |= bit;
}

void BaseMatching::SetRoomMode(uint8_t spectatorMode, uint8_t invitationMode) {
    {
        std::lock_guard<std::mutex> lock(errorLock_);
        errorLatch_ = 0;
        errorBits_ = 0;
    }
    lastWinnerId_ = 0;
    spectatorMode_ = spectatorMode;
    invitationMode_ = invitationMode;
}

void BaseMatching::CheckSpectatorOwner() {
    if (IsHost() && spectatorMode_ != 0) RaiseErrorBit(kErrorBitSpectatorOwner);
}

bool BaseMatching::SendReliableToAll(const uint8_t* bytes, uint32_t length) {
    for (int32_t number = 0; number < static_cast<int32_t>(kMaxPlayerNumbers); ++number) {
        (void)SendReliable(number, bytes, length);
    }
    return true;
}

bool BaseMatching::SendUnreliableToAllWithSpectators(const uint8_t* bytes, uint32_t length) {
    const auto players = static_cast<int32_t>(GetRoomPlayerCount());
    for (int32_t number = 0; number < players; ++number) (void)SendUnreliable(number, bytes, length);
    if (GetMaxMembers() > GetMaxPlayers()) {
        const auto first = static_cast<int32_t>(GetMaxPlayers());
        const auto spectators = static_cast<int32_t>(GetRoomSpectatorCount());
        for (int32_t number = first; number < first + spectators; ++number) (void)SendUnreliable(number, bytes, length);
    }
    return true;
}

namespace {
// Wraps a game-data payload in its envelope; false when it does not fit the buffer.
bool WrapGameData(const uint8_t* payload, uint32_t length, uint8_t (&buffer)[kGameDataBufferSize]) {
    if (length > kMaxGameDataPayload || (payload == nullptr && length != 0)) return false;
    wire::PutU16(buffer, static_cast<uint16_t>(MessageType::kGameData));
    wire::PutU16(buffer + 2, static_cast<uint16_t>(length));
    if (length != 0) std::memcpy(buffer + kMessageHeaderSize, payload, length);
    return true;
}
}  // namespace

bool BaseMatching::SendGameDataReliable(int32_t playerNo, const uint8_t* payload, uint32_t length) {
    uint8_t buffer[kGameDataBufferSize];
    return WrapGameData(payload, length, buffer) &&
           SendReliable(playerNo, buffer, length + kMessageHeaderSize);
}

bool BaseMatching::SendGameDataUnreliable(int32_t playerNo, const uint8_t* payload, uint32_t length) {
    uint8_t buffer[kGameDataBufferSize];
    return WrapGameData(payload, length, buffer) &&
           SendUnreliable(playerNo, buffer, length + kMessageHeaderSize);
}

bool BaseMatching::SendGameDataReliableToAll(const uint8_t* payload, uint32_t length) {
    uint8_t buffer[kGameDataBufferSize];
    return WrapGameData(payload, length, buffer) &&
           SendReliableToAll(buffer, length + kMessageHeaderSize);
}

bool BaseMatching::SendGameDataUnreliableToAllWithSpectators(const uint8_t* payload, uint32_t length) {
    uint8_t buffer[kGameDataBufferSize];
    return WrapGameData(payload, length, buffer) &&
           SendUnreliableToAllWithSpectators(buffer, length + kMessageHeaderSize);
}

void BaseMatching::OnReceivePacket(int32_t sender, const uint8_t* bytes, uint32_t length) {
    if (bytes == nullptr) return;
    uint32_t offset = 0;
    while (length - offset >= kMessageHeaderSize) {
        const uint32_t payload = wire::GetU16(bytes + offset + 2);
        const uint32_t whole = payload + kMessageHeaderSize;
        if (whole > length - offset) return;
        OnReceiveMessage(sender, bytes + offset, whole);
        offset += whole;
    }
}

void BaseMatching::OnReceiveMessage(int32_t sender, const uint8_t* message, uint32_t length) {
    const auto type = static_cast<MessageType>(wire::GetU16(message));
    switch (type) {
    case MessageType::kGameData:
        if (gamePacketCallback_ != nullptr) {
            gamePacketCallback_(gamePacketContext_, sender, message + kMessageHeaderSize,
                                length - kMessageHeaderSize);
        }
        break;
    case MessageType::kShareHandshake:
    case MessageType::kShareFrames:
    case MessageType::kShareFramesEqual:
    case MessageType::kShareFramesRepeat: dataSharing_->OnMessage(sender, message, length); break;
    case MessageType::kMemberAnnouncement: ApplyAnnouncement(message, length); break;
    case MessageType::kCharacterSelect:
        if (teamRecordCallback_ != nullptr) teamRecordCallback_(teamRecordContext_, sender, message, length);
        break;
    default: break;
    }
}

void BaseMatching::BuildAnnouncement(uint64_t platformId, bool add, bool flag,
                                     uint8_t out[kAnnouncementSize]) {
    std::memset(out, 0, kAnnouncementSize);
    wire::PutU16(out, static_cast<uint16_t>(MessageType::kMemberAnnouncement));
    wire::PutU16(out + 2, kAnnouncementSize - kMessageHeaderSize);
    wire::PutU64(out + kAnnounceIdOffset, platformId);
    out[kAnnounceAddOffset] = add ? 1 : 0;
    out[kAnnounceFlagOffset] = flag ? 1 : 0;
    out[kAnnounceOrderOffset] = kOrderMark;
}

void BaseMatching::ApplyAnnouncement(const uint8_t* message, uint32_t length) {
    if (length < kAnnouncementSize) return;
    uint64_t id = wire::GetU64(message + kAnnounceIdOffset);
    const uint8_t order = message[kAnnounceOrderOffset];
    if (order != kOrderMark && order != kOrderMarkSwappedRead) id = wire::SwapU64(id);
    const auto first = announcedIds_.begin();
    const auto last = first + announcedCount_;
    const auto found = std::find(first, last, id);
    if (message[kAnnounceAddOffset] != 0) {
        if (found != last || announcedCount_ >= static_cast<int8_t>(kMaxPlayerNumbers)) return;
        announcedIds_[static_cast<size_t>(announcedCount_)] = id;
        announcedFlags_[static_cast<size_t>(announcedCount_)] = message[kAnnounceFlagOffset] != 0 ? 1 : 0;
        ++announcedCount_;
        return;
    }
    if (found == last) return;
    const auto index = static_cast<size_t>(found - first);
    for (size_t i = index; i + 1 < static_cast<size_t>(announcedCount_); ++i) {
        announcedIds_[i] = announcedIds_[i + 1];
        announcedFlags_[i] = announcedFlags_[i + 1];
    }
    --announcedCount_;
    announcedIds_[static_cast<size_t>(announcedCount_)] = 0;
    announcedFlags_[static_cast<size_t>(announcedCount_)] = 0;
}

uint32_t BaseMatching::GetAnnouncedFlagCount() const {
    uint32_t count = 0;
    for (int8_t i = 0; i < announcedCount_; ++i) count += announcedFlags_[static_cast<size_t>(i)] != 0;
    return count;
}

void BaseMatching::AddListener(MatchingListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
    auto free = std::find(listeners_.begin(), listeners_.end(), nullptr);
    if (free != listeners_.end()) *free = listener;
}

void BaseMatching::RemoveListener(MatchingListener* listener) {
    std::replace(listeners_.begin(), listeners_.end(), listener, static_cast<MatchingListener*>(nullptr));
}

void BaseMatching::NotifyMembersChanged() {
    for (MatchingListener* listener : listeners_) {
        if (listener != nullptr) listener->OnMembersChanged();
    }
}

void BaseMatching::NotifyMemberEvent(int32_t event, int32_t playerNo, const UserRecord* record) {
    if (memberEventCallback_ != nullptr) memberEventCallback_(event, playerNo, record, memberEventContext_);
}

}  // namespace app::net
