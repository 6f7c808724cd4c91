#include "src/game/match/netplay/net_play.h"

#include <algorithm>
#include <cstring>

#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/manager_base.h"
#include "src/game/match/operate/network_operate.h"
#include "src/game/rules/match_context.h"
#include "src/game/state/game_state.h"

namespace Gumo {
namespace {

constexpr uint32_t kKindMask = 0xF;
constexpr uint32_t kSlotShift = 4;
constexpr uint32_t kSlotMask = 0x7;
constexpr uint32_t kRequestBit = 0x80;
constexpr uint32_t kFrameShift = 8;
constexpr uint32_t kFrameMask = 0xFFFFFF;
constexpr uint16_t kComputerIdShift = 3;
constexpr uint16_t kComputerIdMask = 0xF;
constexpr uint32_t kAllMembers = 0xFF;
constexpr uint32_t kRuleRecordPacketSize = 28;

// The least length of each kind's packet: a shorter one is dropped unread.
constexpr uint32_t kMinimumLength[16] = {8, 8, 25, NetPlay::kPieceStateSize, 4, 4, 16, 4,
                                         8, 4, 8, 8, 12, 8, 16, 4};

uint32_t ReadU32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

void WriteU32(uint8_t* bytes, uint32_t value) {
    for (uint32_t i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t HeaderKind(const uint8_t* packet) { return packet[0] & kKindMask; }
uint32_t HeaderSlot(const uint8_t* packet) { return (packet[0] >> kSlotShift) & kSlotMask; }
uint32_t HeaderFrame(const uint8_t* packet) { return ReadU32(packet) >> kFrameShift; }

uint32_t MakeHeader(uint32_t kind, uint32_t slot, uint32_t frame) {
    return ((frame & kFrameMask) << kFrameShift) | ((slot & kSlotMask) << kSlotShift) | (kind & kKindMask);
}

uint32_t PopCount(uint32_t bits) {
    uint32_t count = 0;
    for (; bits != 0; bits &= bits - 1) ++count;
    return count;
}

}  // namespace

// --- Construction --------------------------------------------------------------------------

NetPlay::NetPlay(TaskBase* owner, uint32_t mode, NetPlayPort* port) : TaskBase::WorkClass(owner), mode_(mode), port_(port) {
    channel_ = port_ ? port_->CreateChannel() : nullptr;
    MatchContext::Current().netPlay = this;
    {
        std::lock_guard<std::mutex> guard(lock_);
        barrierState_ = 0;
        barrierRound_ = 0;
        ackMask_ = nextMask_ = readyMask_ = barrierWait_ = 0;
    }
    AssignSlotMembers();
    if (!port_) return;
    port_->Notice(0);
    port_->SetGamePacketReceiver(&NetPlay::ReceiveThunk, this);
    if (!channel_) return;
    for (uint32_t slot = 0; slot < kMaxSlots; ++slot) channel_->SetSlotMember(static_cast<uint8_t>(slot), slotMember_[slot]);
    LockstepChannel::Config config;
    config.window = kChannelWindow;
    config.slotCount = kMaxSlots;
    config.localMask = localMask_;
    (void)channel_->Setup(config, &gate_);
}

NetPlay::~NetPlay() {
    if (port_) {
        port_->Notice(0);
        port_->SetGamePacketReceiver(nullptr, nullptr);
        if (port_->IsMatchingRunning()) port_->StopMatching();
    }
    if (MatchContext::Current().netPlay == this) MatchContext::Current().netPlay = nullptr;
    channel_.reset();
}

bool NetPlay::IsOnlineMatch() { return GetCurrent() && GetCurrent()->mode_ < 2; }
bool NetPlay::IsLargeGroupMode() { return GetCurrent() && GetCurrent()->mode_ == 1; }
bool NetPlay::IsSmallGroupMode() { return GetCurrent() && GetCurrent()->mode_ == 0; }

// Human players play their own slot; the computer players are spread over the humans in
// turn, so that each is stepped (and its bytes sent) by exactly one machine.
void NetPlay::AssignSlotMembers() {
    uint8_t humans[kMaxSlots] = {};
    uint32_t humanCount = 0;
    for (uint32_t slot = 0; slot < kMaxSlots; ++slot) {
        if (IsPresent(slot) && !IsComputer(slot)) {
            slotMember_[slot] = static_cast<uint8_t>(slot);
            humans[humanCount++] = static_cast<uint8_t>(slot);
        }
    }
    uint32_t computers = 0;
    for (uint32_t slot = 0; slot < kMaxSlots; ++slot) {
        if (!IsPresent(slot) || !IsComputer(slot)) continue;
        slotMember_[slot] = humanCount == 0 ? 0 : humans[computers % humanCount];
        ++computers;
    }
    const uint32_t local = LocalPlayerIndex();
    localMask_ = 0;
    for (uint32_t slot = 0; slot < kMaxSlots; ++slot) {
        if (!IsPresent(slot)) continue;
        if (slot == local || (IsComputer(slot) && slotMember_[slot] == local)) {
            localMask_ = static_cast<uint8_t>(localMask_ | (1u << slot));
        }
    }
}

// --- Small queries -------------------------------------------------------------------------

uint32_t NetPlay::LocalPlayerIndex() const { return GetGameState()->localPlayerIndex; }
uint32_t NetPlay::OwnMember() const { return GetGameState()->localNetworkSlot; }
uint32_t NetPlay::MemberCount() const { return port_ ? std::min<uint32_t>(port_->GetMemberCount(), kMaxSlots) : 0; }
uint32_t NetPlay::PlayerMemberCount() const {
    return port_ ? std::min<uint32_t>(port_->GetPlayerMemberCount(), kMaxSlots) : 0;
}

bool NetPlay::IsPresent(uint32_t slot) const {
    if (slot >= kMaxSlots || slot >= GetGameState()->playerCount) return false;
    return GetPlayerSetup(&slot) != nullptr;
}

bool NetPlay::IsComputer(uint32_t slot) const {
    const GameState::PlayerSetup* setup = GetPlayerSetup(&slot);
    return setup && ((setup->control >> kComputerIdShift) & kComputerIdMask) != 0;
}

bool NetPlay::IsPlayedBy(uint32_t slot, int32_t member) const {
    return slot < kMaxSlots && member >= 0 && IsPresent(slot) && slotMember_[slot] == static_cast<uint32_t>(member);
}

bool NetPlay::IsLocalPlayer(uint32_t slot) const {
    if (slot >= MemberCount() || !IsPresent(slot)) return false;
    if (IsComputer(slot)) return slotMember_[slot] == LocalPlayerIndex();
    return slot == LocalPlayerIndex();
}

bool NetPlay::IsRemotePlayer(uint32_t slot) const {
    if (GetGameState()->gameKind == kGameKindSkillBoss) return false;
    if (slot >= MemberCount() || !IsPresent(slot)) return false;
    return !IsLocalPlayer(slot);
}

uint32_t NetPlay::SlotFrame(uint32_t slot) const {
    IManager* manager = IManager::GetCurrent();
    Player::GumoPlayerBase* player = manager ? manager->GetPlayer(slot, 2) : nullptr;
    return player ? player->GetFrameCount() : 0;
}

uint32_t NetPlay::GetRingCount(uint32_t slot) const {
    std::lock_guard<std::mutex> guard(lock_);
    return slot < kMaxSlots ? slotRings_[slot].count : 0;
}

// --- The step and the send queue --------------------------------------------------------------

void NetPlay::Exec() {
    if (channel_) channel_->SendPending();
    if (!port_) return;
    for (uint32_t sent = 0; sent < kSendsPerFrame && queueCount_ > 0; ++sent) {
        const QueueEntry& entry = sendQueue_[queueHead_];
        if (!port_->SendReliable(entry.member, entry.data, entry.length)) break;
        queueHead_ = (queueHead_ + 1) % kSendQueueSize;
        --queueCount_;
    }
}

bool NetPlay::QueueToPeers(const uint8_t* data, uint32_t length) {
    if (length > kMaxPacket || !port_) return false;
    const uint32_t own = LocalPlayerIndex();
    const uint32_t peers = port_->GetConnectedMask() & ~(1u << own) & kAllMembers;
    if (queueCount_ + PopCount(peers) > kSendQueueSize) return false;
    for (uint32_t member = 0; member < kMaxSlots; ++member) {
        if (!(peers & (1u << member))) continue;
        QueueEntry& entry = sendQueue_[(queueHead_ + queueCount_) % kSendQueueSize];
        entry.member = static_cast<uint8_t>(member);
        entry.length = length;
        std::memcpy(entry.data, data, length);
        ++queueCount_;
    }
    return true;
}

bool NetPlay::PacketGate::Send(uint8_t slot, uint8_t target, const uint8_t* bytes, uint32_t length) {
    NetPlayPort* port = relay_->port_;
    if (!port || length > kMaxPayload) return false;
    const uint32_t members = relay_->MemberCount();
    uint32_t frame = 0;
    if (slot >= members) {
        if (!port->IsSpectatorRelay() || slot >= kMaxSlots) return false;
        frame = relay_->SlotFrame(0);
    } else {
        IManager* manager = IManager::GetCurrent();
        Player::GumoPlayerBase* player = manager ? manager->GetPlayer(slot, 2) : nullptr;
        if (!player) return false;
        frame = player->GetFrameCount();
    }
    uint8_t packet[kMaxPacket];
    WriteU32(packet, MakeHeader(kKindChannel, slot, frame));
    std::memcpy(packet + kHeaderSize, bytes, length);
    uint32_t member = target;
    if (target < members && relay_->IsComputer(target)) member = target < 4 ? relay_->slotMember_[target] : 0;
    return port->SendUnreliable(static_cast<int32_t>(member), packet, length + kHeaderSize);
}

// --- Operation bytes -----------------------------------------------------------------------

void NetPlay::PushInput(uint32_t slot, uint8_t byte) {
    if (!channel_ || slot >= kMaxSlots || !(localMask_ & (1u << slot))) return;
    if (byte == kSendNowByte) {
        channel_->SetSendNow();
        return;
    }
    channel_->Push(static_cast<uint8_t>(slot), byte);
}

void NetPlay::PushMarker(uint32_t slot) {
    if (slot < kMaxSlots && (localMask_ & (1u << slot))) ++markers_;
    PushInput(slot, kMarker);
}
void NetPlay::MarkLocalEnded(uint32_t slot) { PushInput(slot, kSendNowByte); }

bool NetPlay::PopInput(uint32_t slot, uint8_t* out) {
    return channel_ && slot < kMaxSlots && channel_->Pop(static_cast<uint8_t>(slot), out);
}

bool NetPlay::HasInput(uint32_t slot) const { return channel_ && slot < kMaxSlots && channel_->HasRecord(static_cast<uint8_t>(slot)); }

uint32_t NetPlay::GetUnconfirmedCount(uint32_t slot) const {
    return channel_ && slot < kMaxSlots ? channel_->GetUnconfirmedCount(static_cast<uint8_t>(slot)) : 0;
}

void NetPlay::ResetChannel() {
    if (channel_) channel_->Reset();
}

void NetPlay::ClearRelayState() {
    std::lock_guard<std::mutex> guard(lock_);
    queueHead_ = queueCount_ = 0;
    for (FrameRing& ring : slotRings_) ring = FrameRing{};
    shortRing_ = FrameRing{};
    shortLatest_ = Record{};
    latestPieceState_ = {};
    pieceStateFresh_ = {};
    requestMask_ = {};
    requestedFrame_ = {};
}

// --- Receiving ------------------------------------------------------------------------------

void NetPlay::ReceiveThunk(void* context, int32_t member, const uint8_t* data, uint32_t length) {
    static_cast<NetPlay*>(context)->OnReceivePacket(member, data, length);
}

void NetPlay::OnReceivePacket(int32_t member, const uint8_t* data, uint32_t length) {
    if (data == nullptr || member < 0 || member >= static_cast<int32_t>(kMaxSlots)) return;
    if (length < kHeaderSize || length > kMaxPacket) return;
    if (length < kMinimumLength[HeaderKind(data)]) return;
    // A machine never speaks to itself through the room: its own number from outside is
    // someone else's claim.
    if (static_cast<uint32_t>(member) == LocalPlayerIndex()) return;
    Record copy{};
    std::memcpy(copy.bytes, data, length);
    {
        std::lock_guard<std::mutex> guard(lock_);
        ReceiveLocked(member, copy.bytes, length);
    }
    DispatchToReceivers(member, copy.bytes);
}

void NetPlay::ReceiveLocked(int32_t member, const uint8_t* packet, uint32_t length) {
    const uint32_t kind = HeaderKind(packet);
    const uint32_t slot = HeaderSlot(packet);
    const uint16_t bit = static_cast<uint16_t>(1u << member);
    switch (kind) {
        case kKindBarrier:
            if (packet[5] != 0) readyMask_ = static_cast<uint16_t>(readyMask_ | bit);
            else if (packet[4] == barrierRound_) ReceiveBarrierWord(bit);
            else if (packet[4] == static_cast<uint8_t>(barrierRound_ + 1)) nextMask_ = static_cast<uint16_t>(nextMask_ | bit);
            break;
        case kKindSeed:
            // Only the host seeds the match; a seed from anyone else would split the machines.
            if (port_ && member == port_->GetHostMember()) ApplySeed(ReadU32(packet + 4));
            break;
        case kKindRuleRecord:
            if (!port_ || member != port_->GetHostMember()) break;
            ruleRecord_[0] = 0;
            ruleRecord_[1] = packet[24];
            std::memcpy(ruleRecord_ + 2, packet + 4, 10);
            std::memcpy(ruleRecord_ + 12, packet + 14, 10);
            ruleRecordFresh_ = 1;
            break;
        case kKindPieceState:
            if (!IsPlayedBy(slot, member)) break;
            std::memcpy(latestPieceState_[slot].bytes, packet, kPieceStateSize);
            pieceStateFresh_[slot] = 1;
            break;
        case kKindPieceEnd:
        case kKindOrdered:
            if (!IsPlayedBy(slot, member)) break;
            if (packet[0] & kRequestBit) ReceiveFrameRequest(slot, packet);
            InsertOrTimeout(&slotRings_[slot], packet, length);
            break;
        case kKindFrameAck:
            // An acknowledgement speaks for its sender's slot and names a slot of ours.
            if (!IsPlayedBy(slot, member) || packet[4] >= kMaxSlots) break;
            if (packet[0] & kRequestBit) ReceiveFrameRequest(slot, packet);
            InsertOrTimeout(&slotRings_[slot], packet, length);
            break;
        case kKindShortMessage: {
            // The host byte is what the room says of the sender, not what the sender says.
            Record message{};
            std::memcpy(message.bytes, packet, 8);
            message.bytes[6] = port_ && member == port_->GetHostMember() ? 1 : 0;
            if (packet[5] == 0) shortLatest_ = message;
            else InsertOrTimeout(&shortRing_, message.bytes, 8);
            break;
        }
        case kKindStatus:
            if (!IsPlayedBy(slot, member)) break;
            KeepStatus(slot, packet[4], ReadU32(packet + 8), HeaderFrame(packet));
            break;
        case kKindSyncCheck:
        case kKindFlagNotice:
        case kKindDataEvent:
            // Handed on outside the lock (DispatchToReceivers).
            break;
        case kKindChannel:
            if (channel_) channel_->Receive(packet + kHeaderSize, length - kHeaderSize, member);
            break;
        default:
            break;
    }
}

// A member's first word of the round we have announced may come from a machine that missed
// ours: packets that reach it before its relay exists are dropped, and the regular resend
// comes only as late as the sequence's time-out. Ours goes out again at the next step.
void NetPlay::ReceiveBarrierWord(uint16_t bit) {
    const bool announced = barrierState_ >= 2 && barrierState_ <= 4;
    if (announced && (ackMask_ & bit) == 0) barrierAnswerOwed_ = 1;
    ackMask_ = static_cast<uint16_t>(ackMask_ | bit);
}

void NetPlay::ReceiveFrameRequest(uint32_t slot, const uint8_t* packet) {
    requestMask_[slot] = 0;
    const uint32_t connected = port_ ? port_->GetConnectedMask() : 0;
    const uint32_t members = MemberCount();
    for (uint32_t k = 0; k < kMaxSlots; ++k) {
        if (!(connected & (1u << k)) || k >= members || !IsPresent(k) || !IsLocalPlayer(k)) continue;
        requestedFrame_[k][slot] = HeaderFrame(packet);
        requestMask_[slot] = static_cast<uint16_t>(requestMask_[slot] | (1u << k));
    }
}

// The packets that belong to the modes and the developer tools. They are handed on outside
// the relay's lock, so that a receiver may send through the relay.
void NetPlay::DispatchToReceivers(int32_t member, const uint8_t* packet) {
    const uint32_t kind = HeaderKind(packet);
    const uint32_t slot = HeaderSlot(packet);
    NetPlayModeReceiver* receiver = nullptr;
    NetPlaySyncCheck* syncCheck = nullptr;
    uint8_t record[NetPlayModeReceiver::kRecordSize] = {};
    {
        std::lock_guard<std::mutex> guard(lock_);
        receiver = modeReceiver_;
        syncCheck = syncCheck_;
        if (kind == kKindRuleRecord) std::memcpy(record, ruleRecord_, sizeof(record));
    }
    switch (kind) {
        case kKindRuleRecord:
            if (receiver && port_ && member == port_->GetHostMember()) receiver->ApplyStartRecord(record);
            break;
        case kKindSyncCheck:
            if (syncCheck) syncCheck->TakeSyncCheck(member, packet);
            break;
        case kKindFlagNotice:
            if (receiver && packet[4] != 0 && IsPlayedBy(slot, member)) receiver->ClearPlayerFlag(slot);
            break;
        case kKindDataEvent:
            // Events of this machine's own slots were applied when they were sent; a member
            // speaks only for the slots it plays.
            if (!IsPlayedBy(slot, member)) break;
            if (packet[4] == kStartParameter) ApplyStartParameters(slot, packet);
            else if (receiver) receiver->OnDataEvent(slot, packet + kHeaderSize);
            break;
        default:
            break;
    }
}

// A player's two start parameters go into its entry of the team table (players 0 to 3); the
// entry's values are 16-bit, as the only mode that sends them keeps them.
void NetPlay::ApplyStartParameters(uint32_t slot, const uint8_t* packet) {
    if (slot >= GameState::kPlayerCount) return;
    GameState::TeamTable table = *GetTeamDataTable();
    table.teams[slot].values[0] = static_cast<uint16_t>(ReadU32(packet + 8));
    table.teams[slot].values[1] = static_cast<uint16_t>(ReadU32(packet + 12));
    SetTeamDataTable(&table);
}

void NetPlay::SetModeReceiver(NetPlayModeReceiver* receiver) {
    std::lock_guard<std::mutex> guard(lock_);
    modeReceiver_ = receiver;
}

void NetPlay::SetSyncCheck(NetPlaySyncCheck* syncCheck) {
    std::lock_guard<std::mutex> guard(lock_);
    syncCheck_ = syncCheck;
}

bool NetPlay::SendRuleRecord(uint8_t sequence) {
    if (!port_ || !port_->IsHost()) return true;
    NetPlayModeReceiver* receiver = nullptr;
    {
        std::lock_guard<std::mutex> guard(lock_);
        receiver = modeReceiver_;
    }
    uint8_t record[NetPlayModeReceiver::kRecordSize] = {};
    const bool complete = receiver == nullptr || receiver->FillStartRecord(record);
    // The mode's 20 bytes travel at 4..23 and the sequence at 24; the record's type byte is
    // the kind itself.
    uint8_t packet[kRuleRecordPacketSize] = {};
    WriteU32(packet, MakeHeader(kKindRuleRecord, 0, 0));
    std::memcpy(packet + kHeaderSize, record + 2, NetPlayModeReceiver::kRecordSize - 2);
    packet[24] = sequence;
    return port_->SendToAll(packet, sizeof(packet)) && complete;
}

void NetPlay::InsertOrTimeout(FrameRing* ring, const uint8_t* packet, uint32_t length) {
    if (ring->count >= kRingSize) {
        if (port_) port_->NotifyTimeout();
        return;
    }
    InsertByFrame(ring, packet, length);
}

void NetPlay::InsertByFrame(FrameRing* ring, const uint8_t* packet, uint32_t length) {
    const uint32_t frame = HeaderFrame(packet);
    const uint32_t last = ring->count;
    uint32_t point = 0;
    while (point < last) {
        const uint8_t* record = ring->records[(ring->head + point) % kRingSize].bytes;
        if (ReadU32(record) < 256 || HeaderFrame(record) > frame) break;
        ++point;
    }
    for (uint32_t i = last; i > point; --i) {
        ring->records[(ring->head + i) % kRingSize] = ring->records[(ring->head + i - 1) % kRingSize];
    }
    Record& target = ring->records[(ring->head + point) % kRingSize];
    target = Record{};
    std::memcpy(target.bytes, packet, std::min(length, kMaxPacket));
    ++ring->count;
}

bool NetPlay::TakeFromRing(FrameRing* ring, uint8_t kind, Record* out) {
    if (ring->count == 0) return false;
    Record& head = ring->records[ring->head];
    if (HeaderKind(head.bytes) != kind) return false;
    if (out) *out = head;
    head = Record{};
    ring->head = (ring->head + 1) % kRingSize;
    --ring->count;
    return true;
}

bool NetPlay::TakeRuleRecord(uint8_t out[22]) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!ruleRecordFresh_) return false;
    std::memcpy(out, ruleRecord_, sizeof(ruleRecord_));
    ruleRecordFresh_ = 0;
    return true;
}

// --- Seed -------------------------------------------------------------------------------------

void NetPlay::ApplySeed(uint32_t seed) {
    sharedSeed_ = seed;
    seedShared_ = true;
    if (ManagerBase* manager = ManagerBase::GetCurrent()) manager->SetSeed(seed);
}

bool NetPlay::SendSeed(uint32_t seed) {
    if (!port_ || !port_->IsHost()) return true;
    {
        std::lock_guard<std::mutex> guard(lock_);
        ApplySeed(seed);
        seedRepeat_ = 1;
    }
    return SendSeedPacket(seed);
}

bool NetPlay::SendSeedPacket(uint32_t seed) {
    uint8_t packet[8] = {};
    WriteU32(packet, MakeHeader(kKindSeed, 0, 0));
    WriteU32(packet + 4, seed);
    return port_ && port_->SendToAll(packet, sizeof(packet));
}

// --- Step barrier ------------------------------------------------------------------------------

uint16_t NetPlay::BarrierMembers() const {
    const uint32_t connected = port_ ? port_->GetConnectedMask() : 0;
    const uint32_t members = MemberCount();
    const uint32_t second = PlayerMemberCount();
    uint16_t mask = 0;
    for (uint32_t k = 0; k < kMaxSlots; ++k) {
        if (k == OwnMember() || !(connected & (1u << k))) continue;
        if (k < members || k >= second) mask = static_cast<uint16_t>(mask | (1u << k));
    }
    return mask;
}

// Until this machine says it is ready, no member can pass the round: the host's seed goes
// ahead of each of its first words, so that a member that missed the seed has it before it
// may start the game. After the ready word a repeat could reach a machine already playing.
bool NetPlay::AnnounceBarrier(uint8_t phase) {
    if (MemberCount() < 2) return true;
    if (phase == 0 && seedRepeat_ != 0) (void)SendSeedPacket(sharedSeed_.load());
    uint8_t packet[8] = {};
    WriteU32(packet, MakeHeader(kKindBarrier, 0, 0));
    packet[4] = barrierRound_;
    packet[5] = phase;
    const bool sent = port_ && port_->SendToAll(packet, sizeof(packet));
    if (sent && phase == 0) barrierAnswerOwed_ = 0;
    if (sent && phase != 0) seedRepeat_ = 0;
    return sent;
}

bool NetPlay::StepBarrier() {
    std::lock_guard<std::mutex> guard(lock_);
    if (barrierState_ == 0) {
        ++barrierRound_;
        ackMask_ = nextMask_;
        nextMask_ = readyMask_ = 0;
        barrierState_ = 1;
    }
    const uint16_t needed = BarrierMembers();
    if (barrierAnswerOwed_ != 0 && barrierState_ >= 2) (void)AnnounceBarrier(0);
    switch (barrierState_) {
        case 1:
            if (AnnounceBarrier(0)) {
                barrierWait_ = 0;
                barrierState_ = 2;
            }
            return false;
        case 2:
            if ((ackMask_ & needed) == needed) {
                barrierState_ = 3;
                if (AnnounceBarrier(1)) {
                    barrierWait_ = 0;
                    barrierState_ = 4;
                }
                return false;
            }
            break;
        case 3:
            if (AnnounceBarrier(1)) {
                barrierWait_ = 0;
                barrierState_ = 4;
            }
            return false;
        case 4:
            if ((readyMask_ & needed) == needed) {
                barrierState_ = 0;
                ackMask_ = readyMask_ = barrierWait_ = 0;
                return true;
            }
            break;
        default:
            barrierState_ = 0;
            return false;
    }
    if (++barrierWait_ >= kBarrierResend) barrierState_ = 1;
    return false;
}

// --- Senders ------------------------------------------------------------------------------------

bool NetPlay::SendFlagNotice(uint32_t slot) {
    uint8_t packet[8] = {};
    WriteU32(packet, MakeHeader(kKindFlagNotice, slot, 0));
    packet[4] = 1;
    return port_ && port_->SendToAll(packet, sizeof(packet));
}

bool NetPlay::SendStartParameters(int32_t a, int32_t b) {
    uint8_t event[kDataEventSize] = {kStartParameter};
    WriteU32(event + 4, static_cast<uint32_t>(a));
    WriteU32(event + 8, static_cast<uint32_t>(b));
    uint8_t packet[16] = {};
    WriteU32(packet, MakeHeader(kKindDataEvent, LocalPlayerIndex(), 0));
    std::memcpy(packet + 4, event, kDataEventSize);
    if (MemberCount() < 2) return true;
    return port_ && port_->SendToAll(packet, sizeof(packet));
}

bool NetPlay::SendDataEvent(uint32_t slot, const uint8_t event[kDataEventSize]) {
    uint8_t packet[16] = {};
    WriteU32(packet, MakeHeader(kKindDataEvent, slot, SlotFrame(0)));
    std::memcpy(packet + 4, event, kDataEventSize);
    if (MemberCount() < 2) return true;
    return port_ && port_->SendToAll(packet, sizeof(packet));
}

void NetPlay::KeepStatus(uint32_t slot, uint8_t state, uint32_t value, uint32_t round) {
    if (slot >= kMaxSlots) return;
    if (state != 0) {
        const bool empty = statusState_[slot] == 0;
        const bool lower = round < statusRound_[slot];
        const bool sameNotBelow = round == statusRound_[slot] && statusState_[slot] >= state;
        if (empty || lower || sameNotBelow) {
            statusRound_[slot] = round;
            statusState_[slot] = state;
        }
    }
    if (value != 0) {
        const uint32_t kept = value + 1;
        if (statusValue_[slot] == 0 || statusValue_[slot] >= kept) statusValue_[slot] = kept;
    }
}

bool NetPlay::SendStatus(uint32_t slot, uint8_t state, uint32_t value, uint32_t round) {
    uint8_t packet[12] = {};
    WriteU32(packet, MakeHeader(kKindStatus, slot, round));
    packet[4] = state;
    WriteU32(packet + 8, value);
    {
        std::lock_guard<std::mutex> guard(lock_);
        KeepStatus(slot & kSlotMask, state, value, round & kFrameMask);
    }
    return QueueToPeers(packet, sizeof(packet));
}

uint8_t NetPlay::TakeAgreedStatus() {
    std::lock_guard<std::mutex> guard(lock_);
    const uint32_t count = PlayerMemberCount();
    uint8_t state = 0;
    uint32_t round = 0;
    for (uint32_t slot = 0; slot < count; ++slot) {
        if (!IsPresent(slot) || IsComputer(slot)) continue;
        if (statusState_[slot] == 0) return 0;
        if (state == 0 || statusRound_[slot] < round || (statusRound_[slot] == round && statusState_[slot] < state)) {
            state = statusState_[slot];
            round = statusRound_[slot];
        }
    }
    for (uint32_t slot = 0; slot < count; ++slot) {
        if (!IsPresent(slot) || IsComputer(slot)) continue;
        statusState_[slot] = 0;
        statusRound_[slot] = 0;
    }
    return state;
}

uint32_t NetPlay::TakeAgreedValue() {
    std::lock_guard<std::mutex> guard(lock_);
    const uint32_t count = PlayerMemberCount();
    uint32_t lowest = 0;
    for (uint32_t slot = 0; slot < count; ++slot) {
        if (!IsPresent(slot) || IsComputer(slot)) continue;
        if (statusValue_[slot] == 0) return 0;
        if (lowest == 0 || statusValue_[slot] < lowest) lowest = statusValue_[slot];
    }
    for (uint32_t slot = 0; slot < count; ++slot) {
        if (IsPresent(slot) && !IsComputer(slot)) statusValue_[slot] = 0;
    }
    return lowest;
}

uint8_t NetPlay::PeekStatusState() const {
    std::lock_guard<std::mutex> guard(lock_);
    for (uint32_t slot = 0; slot < PlayerMemberCount(); ++slot) {
        if (statusState_[slot] != 0) return statusState_[slot];
    }
    return 0;
}

uint32_t NetPlay::PeekStatusValue() const {
    std::lock_guard<std::mutex> guard(lock_);
    for (uint32_t slot = 0; slot < PlayerMemberCount(); ++slot) {
        if (statusValue_[slot] != 0) return statusValue_[slot];
    }
    return 0;
}

// The record's first word is the packet's header: its bits 0-1 and 7 stay, the rest become
// the kind, the slot and the slot's frame.
bool NetPlay::SendPieceState(uint32_t slot, const uint8_t record[kPieceStateSize]) {
    if (slot >= kMaxSlots || !port_) return false;
    uint8_t packet[kPieceStateSize] = {};
    std::memcpy(packet, record, kPieceStateSize);
    const uint32_t kept = ReadU32(record) & 0x83u;
    WriteU32(packet, (SlotFrame(slot) << kFrameShift) | kept | (slot << kSlotShift) | kKindPieceState);
    return port_->SendToAllAndSpectators(packet, sizeof(packet));
}

bool NetPlay::SendPieceEnd(uint32_t slot, const uint8_t record[kPieceStateSize]) {
    if (slot >= kMaxSlots) return false;
    uint8_t packet[kPieceStateSize] = {};
    std::memcpy(packet, record, kPieceStateSize);
    WriteU32(packet, MakeHeader(kKindPieceEnd, slot, HeaderFrame(record)));
    return QueueToPeers(packet, sizeof(packet));
}

bool NetPlay::ApplyPieceState(uint32_t slot) {
    Record record{};
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (slot >= kMaxSlots || !TakeFromRing(&slotRings_[slot], kKindPieceEnd, &record)) return false;
    }
    IManager* manager = IManager::GetCurrent();
    Player::GumoPlayerBase* player = manager ? manager->GetPlayer(slot, 2) : nullptr;
    auto* operate = player ? dynamic_cast<Operate::Network*>(player->GetOperate()) : nullptr;
    if (!operate) return false;
    operate->ApplyPieceEnd(record.bytes);
    return true;
}

bool NetPlay::TakePieceState(uint32_t slot, uint8_t out[kPieceStateSize]) {
    std::lock_guard<std::mutex> guard(lock_);
    if (slot >= kMaxSlots || !pieceStateFresh_[slot]) return false;
    std::memcpy(out, latestPieceState_[slot].bytes, kPieceStateSize);
    pieceStateFresh_[slot] = 0;
    return true;
}

bool NetPlay::TakePieceEnd(uint32_t slot, Record* out) {
    std::lock_guard<std::mutex> guard(lock_);
    return slot < kMaxSlots && TakeFromRing(&slotRings_[slot], kKindPieceEnd, out);
}

// --- Frame requests -------------------------------------------------------------------------

bool NetPlay::AcknowledgeRequests(uint32_t slot, uint32_t k) {
    FrameRing& ring = slotRings_[k];
    if (ring.count > 0) {
        const uint8_t* head = ring.records[ring.head].bytes;
        if (HeaderKind(head) == kKindFrameAck && head[4] == slot) {
            requestMask_[slot] = static_cast<uint16_t>(requestMask_[slot] & ~(1u << k));
            (void)TakeFromRing(&ring, kKindFrameAck, nullptr);
            return false;
        }
    }
    const uint32_t requested = requestedFrame_[slot][k];
    if (requested == 0) return false;
    if (ring.count > 0 && HeaderFrame(ring.records[ring.head].bytes) < requested) return false;
    IManager* manager = IManager::GetCurrent();
    Player::GumoPlayerBase* player = manager ? manager->GetPlayer(slot, 2) : nullptr;
    if (!player) return false;
    if (player->GetInputFrame() < requested && !player->IsFieldOver()) return false;
    return true;
}

void NetPlay::ProcessPlayerPackets(uint32_t slot) {
    if (slot >= kMaxSlots) return;
    if (port_ && port_->IsSpectatorRelay() && GetUnconfirmedCount(slot) > kChannelWindow) {
        port_->NotifyTimeout();
        return;
    }
    if (!IsLocalPlayer(slot)) return;
    const uint32_t connected = port_ ? port_->GetConnectedMask() : 0;
    const uint32_t members = GetGameState()->gameKind == kGameKindSkillBoss ? 0 : MemberCount();
    for (uint32_t k = 0; k < members; ++k) {
        if (k == slot || !(connected & (1u << k)) || !IsPresent(k) || IsLocalPlayer(k)) continue;
        uint32_t requested = 0;
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (!AcknowledgeRequests(slot, k)) continue;
            requested = requestedFrame_[slot][k];
        }
        uint8_t packet[8] = {};
        WriteU32(packet, MakeHeader(kKindFrameAck, slot, requested));
        packet[4] = static_cast<uint8_t>(k);
        if (!QueueToPeers(packet, sizeof(packet))) continue;
        std::lock_guard<std::mutex> guard(lock_);
        requestedFrame_[slot][k] = 0;
        requestMask_[k] = static_cast<uint16_t>(requestMask_[k] & ~(1u << slot));
    }
}

// --- Short messages ---------------------------------------------------------------------------

bool NetPlay::SendShortMessage(uint32_t slot, uint8_t a, uint8_t b, uint32_t round) {
    uint8_t packet[8] = {};
    WriteU32(packet, MakeHeader(kKindShortMessage, slot, round));
    packet[4] = a;
    packet[5] = b;
    packet[6] = port_ && port_->IsHost() ? 1 : 0;
    if (b != 0) return QueueToPeers(packet, sizeof(packet));
    return port_ && port_->SendToAll(packet, sizeof(packet));
}

bool NetPlay::TakeShortMessage(uint8_t* a, bool* b, bool* c) {
    std::lock_guard<std::mutex> guard(lock_);
    Record record{};
    if (TakeFromRing(&shortRing_, kKindShortMessage, &record)) {
        *a = record.bytes[4];
        *b = record.bytes[5] != 0;
        *c = record.bytes[6] != 0;
        WriteU32(shortLatest_.bytes, ReadU32(shortLatest_.bytes) & 0xFFu);
        return true;
    }
    if (HeaderFrame(shortLatest_.bytes) != 0) {
        *a = shortLatest_.bytes[4];
        *b = shortLatest_.bytes[5] != 0;
        WriteU32(shortLatest_.bytes, ReadU32(shortLatest_.bytes) & 0xFFu);
        return true;
    }
    return false;
}

void NetPlay::ClearShortMessages() {
    std::lock_guard<std::mutex> guard(lock_);
    shortRing_ = FrameRing{};
    shortLatest_ = Record{};
}

void NetPlay::SetPendingPause(uint32_t player) {
    if (player >= kMaxSlots) return;
    std::lock_guard<std::mutex> guard(lock_);
    pendingPause_ = player + 1;
}

uint32_t NetPlay::TakePendingPause() {
    std::lock_guard<std::mutex> guard(lock_);
    const uint32_t pending = pendingPause_;
    pendingPause_ = 0;
    return pending;
}

}  // namespace Gumo
