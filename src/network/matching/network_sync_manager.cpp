#include "src/network/matching/network_sync_manager.h"

#include "src/network/matching/base_matching.h"
#include "src/network/wire.h"

namespace app::net {

namespace {
constexpr uint8_t kSoloRule = 6;
constexpr uint32_t kSoloMinimum = 1;
constexpr uint32_t kMinimumPlayers = 2;
}  // namespace

NetworkSyncManager::Member* NetworkSyncManager::Find(uint64_t id) {
    for (uint32_t i = 0; i < memberCount_; ++i) {
        if (members_[i].id == id) return &members_[i];
    }
    return nullptr;
}

const NetworkSyncManager::Member* NetworkSyncManager::Find(uint64_t id) const {
    for (uint32_t i = 0; i < memberCount_; ++i) {
        if (members_[i].id == id) return &members_[i];
    }
    return nullptr;
}

void NetworkSyncManager::ClearValues() {
    for (Member& m : members_) {
        m.spare = 0;
        m.ready = 0;
        m.agreed = 0;
        m.present = 0;
    }
    forceFlag_ = 0;
    roomFlag_ = 0;
}

void NetworkSyncManager::Reset(uint32_t expectedReadyTotal) {
    expectedReadyTotal_ = expectedReadyTotal;
    state_ = kIdle;
    memberCount_ = 0;
    members_ = {};
    ClearValues();
}

void NetworkSyncManager::AddMember(uint64_t id) {
    if (Find(id) != nullptr || memberCount_ >= kMaxMembers) return;
    members_[memberCount_++] = Member{id, 0, 0, 0, 0};
    if (ownId_ == 0 || id == ownId_) return;
    const bool ready = IsOwnReady();
    SendCommand(kTellReady, ready ? 1 : 0, 0, 0, false);
    if (ready) SendCommand(kPresent, 1, 0, 0);
    if (room_->IsSyncHost()) SendCommand(kRoomFlag, roomFlag_, 0, 0);
}

void NetworkSyncManager::RemoveMember(uint64_t id) {
    Member* member = Find(id);
    if (member == nullptr) return;
    for (auto* m = member; m + 1 < members_.data() + memberCount_; ++m) *m = *(m + 1);
    members_[--memberCount_] = Member{};
}

void NetworkSyncManager::Begin() {
    collectionTimer_ = 0;
    state_ = kCollecting;
}

void NetworkSyncManager::Stop() {
    ClearValues();
    state_ = kIdle;
}

void NetworkSyncManager::Clear() {
    ownId_ = 0;
    memberCount_ = 0;
    members_ = {};
    ClearValues();
    state_ = kIdle;
}

void NetworkSyncManager::SetReady(uint8_t value) {
    SendCommand(kReady, value, 0, 0);
    if (IsOwnReady()) SendCommand(kPresent, 1, 0, 0);
}

void NetworkSyncManager::AnnounceReady(uint8_t value) {
    SendCommand(kTellReady, value, 0, 0, false);
    SetReady(value);
}

void NetworkSyncManager::ForceStart() {
    agreedCount_ = memberCount_;
    SendCommand(kForce, 0, static_cast<uint8_t>(memberCount_), 0);
}

bool NetworkSyncManager::IsOwnReady() const {
    const Member* own = Find(ownId_);
    return own != nullptr && own->ready != 0;
}

bool NetworkSyncManager::IsPlayerReady(int32_t playerNo) const {
    const Member* member = Find(room_->GetSyncMemberId(playerNo));
    return member != nullptr && member->ready != 0;
}

bool NetworkSyncManager::AllPresent() const {
    if (room_->GetSyncRoomTotal() != memberCount_) return false;
    for (uint32_t i = 0; i < memberCount_; ++i) {
        if (members_[i].present == 0) return false;
    }
    return true;
}

void NetworkSyncManager::SendCommand(uint8_t command, uint8_t a, uint8_t b, uint8_t c, bool applyLocally) {
    uint8_t message[kMessageSize];
    wire::PutU16(message, static_cast<uint16_t>(MessageType::kSyncCommand));
    wire::PutU16(message + 2, kMessageSize - kMessageHeaderSize);
    message[4] = command;
    message[5] = a;
    message[6] = b;
    message[7] = c;
    (void)room_->SendSyncToAll(message, kMessageSize);
    if (applyLocally) Apply(ownId_, command, a, b, c);
}

void NetworkSyncManager::OnMessage(uint64_t sender, const uint8_t* message, uint32_t length) {
    if (message == nullptr || length < kMessageSize) return;
    Apply(sender, message[4], message[5], message[6], message[7]);
}

void NetworkSyncManager::Apply(uint64_t sender, uint8_t command, uint8_t a, uint8_t b, uint8_t c) {
    Member* member = Find(sender);
    if (member == nullptr) return;
    // Starting without everybody ready and the room-wide flag are the host's decisions.
    const bool fromHost = sender != 0 && sender == room_->GetSyncHostId();
    switch (command) {
    case kSpare: member->spare = c; break;
    case kTellReady:
    case kReady: member->ready = a; break;
    case kPropose:
    case kConfirm: member->agreed = b; break;
    case kForce:
        if (fromHost) forceFlag_ = 1;
        break;
    case kPresent: member->present = a; break;
    case kRoomFlag:
        if (fromHost) roomFlag_ = a != 0 ? 1 : 0;
        break;
    default: break;
    }
}

uint32_t NetworkSyncManager::ReadyTotal() const {
    uint32_t total = 0;
    for (uint32_t i = 0; i < memberCount_; ++i) total += members_[i].ready;
    return total;
}

bool NetworkSyncManager::AgreementHolds() const {
    if (memberCount_ != agreedCount_) return false;
    for (uint32_t i = 0; i < memberCount_; ++i) {
        if (members_[i].agreed != 0 && members_[i].agreed != agreedCount_) return false;
    }
    return ReadyTotal() == expectedReadyTotal_ || forceFlag_ != 0;
}

void NetworkSyncManager::FallBack() {
    const uint8_t hostForce = forceFlag_;
    forceFlag_ = 0;
    roomFlag_ = 0;
    for (Member& m : members_) {
        m.spare = 0;
        m.agreed = 0;
    }
    if (room_->IsSyncHost()) forceFlag_ = hostForce;
    collectionTimer_ = 0;
    state_ = kCollecting;
}

void NetworkSyncManager::RepeatSelf(bool agreeing) {
    const Member* own = Find(ownId_);
    if (own != nullptr && own->present != 0) SendCommand(kPresent, 1, 0, 0);
    SendCommand(kReady, own != nullptr ? own->ready : 0, 0, 0);
    if (agreeing) SendCommand(kConfirm, 0, static_cast<uint8_t>(agreedCount_), 0);
    if (room_->IsSyncHost()) {
        SendCommand(kRoomFlag, roomFlag_, 0, 0);
        if (agreeing && forceFlag_ != 0) SendCommand(kForce, 0, static_cast<uint8_t>(agreedCount_), 0);
    }
}

void NetworkSyncManager::UpdateCollecting() {
    if (forceFlag_ != 0) {
        uint32_t listed = 0;
        for (uint32_t n = 0; n < room_->GetSyncMaxPlayers() && n < kMaxMembers; ++n) {
            if (Find(room_->GetSyncMemberId(static_cast<int32_t>(n))) != nullptr) ++listed;
        }
        const uint32_t minimum = room_->GetSyncRoomRule() == kSoloRule ? kSoloMinimum : kMinimumPlayers;
        if (listed < minimum) forceFlag_ = 0;
    }
    if (AllPresent() && (ReadyTotal() == expectedReadyTotal_ || forceFlag_ != 0)) {
        agreedCount_ = memberCount_;
        SendCommand(kPropose, 0, static_cast<uint8_t>(agreedCount_), 0);
        agreementTimer_ = 0;
        state_ = kAgreeing;
        return;
    }
    if (++collectionTimer_ % kRepeatFrames == 0) RepeatSelf(false);
}

void NetworkSyncManager::UpdateAgreeing() {
    if (!AgreementHolds()) {
        FallBack();
        return;
    }
    bool everyoneReports = true;
    for (uint32_t i = 0; i < memberCount_; ++i) everyoneReports &= members_[i].agreed == agreedCount_;
    if (everyoneReports) {
        state_ = kAgreed;
        return;
    }
    if (++agreementTimer_ % kRepeatFrames == 0) RepeatSelf(true);
}

void NetworkSyncManager::Update() {
    switch (state_) {
    case kCollecting: UpdateCollecting(); break;
    case kAgreeing: UpdateAgreeing(); break;
    case kAgreed:
        if (!AgreementHolds()) FallBack();
        break;
    default: break;
    }
}

}  // namespace app::net
