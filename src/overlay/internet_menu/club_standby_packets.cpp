#include "src/overlay/internet_menu/club_standby_packets.h"

namespace app::ui {
namespace {

constexpr float kStandbyMillisecondsPerSecond = 1000.0f;
// Frame rates above which a slow machine's answers get each allowance.
constexpr float kStandbyFullRate = 59.0f;
constexpr float kStandbyFairRate = 50.0f;
constexpr float kStandbySlowRate = 40.0f;
constexpr int32_t kStandbyFairAllowance = 150000;
constexpr int32_t kStandbySlowAllowance = 300000;
constexpr int32_t kStandbyCrawlAllowance = 500000;
// Round trips below which each signal level holds, in microseconds.
constexpr uint32_t kStandbyLevel4Below = 150000;
constexpr uint32_t kStandbyLevel3Below = 200000;
constexpr uint32_t kStandbyLevel2Below = 450000;
constexpr uint8_t kStandbyLevelBits = 0x30;
constexpr uint32_t kStandbyLevelShift = 4;

bool IsStandbyPlayerNo(int32_t playerNo) { return playerNo >= 0 && playerNo < ClubStandbyPackets::kPlayerNumbers; }

bool IsStandbyGreeting(int32_t number) { return number >= 0 && number < ClubStandbyPackets::kGreetingCount; }

}  // namespace

bool ClubStandbyPackets::OnStandbyPacket(int32_t sender, const uint8_t* bytes, uint32_t length) {
    StandbyPacket packet;
    if (!IsStandbyPlayerNo(sender) || !ReadStandbyPacket(bytes, length, &packet)) return false;
    if (leavingOrStarting_) {
        if (packet.value == 0) return false;
        TakeGreeting(sender, packet.value);
        return true;
    }
    switch (static_cast<StandbyPacketKind>(packet.kind)) {
        case StandbyPacketKind::kMemberState: TakeMemberState(sender, packet); return true;
        case StandbyPacketKind::kKeepAliveOn: keepAlive_ = KeepAlive::kAsked; break;
        case StandbyPacketKind::kKeepAliveOff: keepAlive_ = KeepAlive::kEnded; break;
        case StandbyPacketKind::kPing: TakePing(sender, packet); return true;
        case StandbyPacketKind::kGreeting:
        case StandbyPacketKind::kKeepAlive: break;
    }
    TakeGreeting(sender, packet.value);
    return true;
}

// Values carry the greeting's number plus one: 0 carries none.
void ClubStandbyPackets::TakeGreeting(int32_t sender, int32_t value) {
    const int32_t number = value - 1;
    if (!IsStandbyGreeting(number)) return;
    if (host_->IsPlayerSlot(sender)) {
        host_->ShowPanelGreeting(sender, number);
        return;
    }
    host_->ShowSpectatorCheer(sender, number);
}

void ClubStandbyPackets::TakeMemberState(int32_t sender, const StandbyPacket& packet) {
    if (!host_->IsPlayerSlot(sender) || host_->IsPanelBusy(sender)) return;
    const bool ready = packet.readyMarkHidden != StandbyPacket::kFlagSet;
    if (ready != host_->IsReadyMarkShown(sender)) host_->SetReadyMark(sender, ready);
    const bool type = packet.typeIconHidden != StandbyPacket::kFlagSet;
    if (type != host_->IsTypeIconShown(sender)) host_->SetTypeIconShown(sender, type);
    const int32_t number = packet.value - 1;
    if (IsStandbyGreeting(number) && number != host_->GetPanelGreeting(sender)) host_->ShowPanelGreeting(sender, number);
}

// A request is answered with its stamp less our allowances; an answer's age is a sample.
void ClubStandbyPackets::TakePing(int32_t sender, const StandbyPacket& packet) {
    if (packet.reply == StandbyPacket::kFlagSet) {
        Ring& ring = rings_[static_cast<size_t>(sender)];
        ring.samples[ring.position] = host_->NowMicroseconds() - static_cast<uint32_t>(packet.value);
        ring.position = (ring.position + 1) % kRingSize;
        return;
    }
    const uint32_t answered = static_cast<uint32_t>(packet.value) - static_cast<uint32_t>(host_->GetRoundTripOffset()) -
                              static_cast<uint32_t>(GetFrameRateCompensation());
    StandbyPacket reply = MakeStandbyPacket(StandbyPacketKind::kPing, static_cast<int32_t>(answered));
    reply.reply = StandbyPacket::kFlagSet;
    host_->SendReliable(sender, reply);
}

void ClubStandbyPackets::SendGreeting(int32_t greeting) {
    if (!IsStandbyGreeting(greeting)) return;
    host_->SendReliableToAll(MakeStandbyPacket(StandbyPacketKind::kGreeting, greeting + 1));
}

void ClubStandbyPackets::SendPingRequests(int32_t localPlayerNo, uint32_t frameCounter) {
    if (leavingOrStarting_ || frameCounter % kPingInterval != 0) return;
    const StandbyPacket request =
        MakeStandbyPacket(StandbyPacketKind::kPing, static_cast<int32_t>(host_->NowMicroseconds()));
    for (int32_t playerNo = 0; playerNo < kPlayerNumbers; ++playerNo) {
        if (playerNo != localPlayerNo) host_->SendReliable(playerNo, request);
    }
}

void ClubStandbyPackets::BroadcastKeepAlive(int32_t localPlayerNo) {
    const StandbyPacket keepAlive = MakeStandbyPacket(StandbyPacketKind::kKeepAlive, 0);
    host_->SendUnreliableToAllWithSpectators(keepAlive);
    uint8_t bytes[StandbyPacket::kSize];
    WriteStandbyPacket(keepAlive, bytes);
    (void)OnStandbyPacket(localPlayerNo, bytes, sizeof bytes);
}

uint32_t ClubStandbyPackets::GetAverageRoundTrip(int32_t playerNo) const {
    if (!IsStandbyPlayerNo(playerNo)) return 0;
    const Ring& ring = rings_[static_cast<size_t>(playerNo)];
    // Position 0 is written first after a clear and is left out of the average.
    uint64_t sum = 0;
    uint32_t count = 0;
    for (uint32_t position = 1; position < kRingSize; ++position) {
        if (ring.samples[position] == 0) continue;
        sum += ring.samples[position];
        ++count;
    }
    return count >= kSamplesNeeded ? static_cast<uint32_t>(sum / count) : 0;
}

void ClubStandbyPackets::ClearRoundTrips(int32_t playerNo) {
    if (IsStandbyPlayerNo(playerNo)) rings_[static_cast<size_t>(playerNo)] = Ring{};
}

void ClubStandbyPackets::ClearAllRoundTrips() { rings_.fill(Ring{}); }

int32_t ClubStandbyPackets::GetFrameRateCompensation() const {
    return FrameRateCompensation(host_->GetAverageFrameTime());
}

int32_t ClubStandbyPackets::FrameRateCompensation(float averageFrameTime) {
    if (!(averageFrameTime > 0.0f)) return 0;
    const float framesPerSecond = kStandbyMillisecondsPerSecond / averageFrameTime;
    if (framesPerSecond > kStandbyFullRate) return 0;
    if (framesPerSecond > kStandbyFairRate) return kStandbyFairAllowance;
    if (framesPerSecond > kStandbySlowRate) return kStandbySlowAllowance;
    return kStandbyCrawlAllowance;
}

int32_t ClubStandbyPackets::SignalLevel(uint32_t roundTrip) {
    if (roundTrip == 0) return 0;
    if (roundTrip < kStandbyLevel4Below) return 4;
    if (roundTrip < kStandbyLevel3Below) return 3;
    if (roundTrip < kStandbyLevel2Below) return 2;
    return 1;
}

int32_t ClubStandbyPackets::MinimumSignalLevel(uint8_t roomFlags) {
    const int32_t bits = (roomFlags & kStandbyLevelBits) >> kStandbyLevelShift;
    return bits == 0 ? 0 : bits + 1;
}

// The tested round trip carries this machine's own allowances too, as its answers would.
bool ClubStandbyPackets::StepMinimumConnection(uint8_t roomFlags) {
    const int32_t minimum = MinimumSignalLevel(roomFlags);
    const uint32_t average = GetAverageRoundTrip(kHostPlayerNo);
    if (minimum == 0 || average == 0) return false;
    const uint32_t tested = average + static_cast<uint32_t>(GetFrameRateCompensation()) +
                            static_cast<uint32_t>(host_->GetRoundTripOffset());
    if (SignalLevel(tested) >= minimum) {
        poorConnectionFrames_ = 0;
        return false;
    }
    if (++poorConnectionFrames_ <= kPoorConnectionLimit) return false;
    poorConnectionFrames_ = 0;
    return true;
}

}  // namespace app::ui
