// The sequenced reliable channel in a two-machine lockstep at 60 frames a second: bytes per
// second each machine sends, the cost of one frame's network work, the frames a machine
// waits for its peer's operation under loss, and the allocations of a frame once set up.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/network/sequential/network_sequential_rudp.h"
#include "src/network/sequential/packet_mediator.h"
#include "tests/support/allocation_counter.h"

namespace {

using app::net::ChannelConfig;
using app::net::NetworkSequentialRUDP;
using app::net::PacketMediator;
namespace online = platform::online;

constexpr double kFramesPerSecond = 60.0;
// Operations are pushed this many frames ahead of the frame that applies them, so that a
// peer's operation normally arrives before it is needed.
constexpr uint64_t kInputDelayFrames = 4;
uint8_t AllConnected(void*) { return 0xFF; }

// One machine of the lockstep: it plays `slot`, its peer plays the other one, and its gate
// sends through the hub.
class Machine final : public PacketMediator {
public:
    Machine(online::OnlineHub* hub, online::UserId id, uint8_t slot, online::UserId peer)
        : client_(hub, id), slot_(slot), peer_(peer) {
        (void)hub->SignIn(id, "bench");
        client_.AcceptP2PSessionWithUser(peer);
        channel.SetMaskSource(&AllConnected, nullptr);
        (void)channel.Setup(ChannelConfig{1, 240, 2, static_cast<uint8_t>(1u << slot), 2, 0}, this);
        channel.Reset();
    }
    bool Send(uint8_t, uint8_t, const uint8_t* bytes, uint32_t length) override {
        bytesSent += length;
        return client_.SendP2PPacket(peer_, bytes, length, online::SendType::kUnreliable);
    }
    [[nodiscard]] uint32_t GetMaxPayload() const override { return 256; }

    // One frame: push the operation when the lockstep may run that far ahead, flush, read,
    // and advance when the peer's operation of the frame is there.
    void Frame() {
        if (pushedFrames_ < gameFrames_ + kInputDelayFrames) {
            const auto op = static_cast<uint8_t>(gameFrames_);
            channel.Push(slot_, &op);
            channel.sendNow = 1;
            ++pushedFrames_;
        }
        channel.Flush();
        client_.RunCallbacks();
        uint32_t size = 0;
        online::UserId from = 0;
        while (client_.ReadP2PPacket(buffer_, sizeof buffer_, &size, &from)) {
            receiveFunction(buffer_, size, 1 - slot_, receiveContext);
        }
        uint8_t op = 0;
        uint8_t own = 0;
        if (channel.HasRecord(static_cast<uint8_t>(1 - slot_)) && channel.HasRecord(slot_)) {
            (void)channel.Pop(static_cast<uint8_t>(1 - slot_), &op);
            (void)channel.Pop(slot_, &own);
            ++gameFrames_;
        } else {
            ++stallFrames;
        }
    }

    NetworkSequentialRUDP channel;
    uint64_t bytesSent = 0;
    uint64_t stallFrames = 0;

private:
    online::OnlineClient client_;
    uint8_t slot_;
    online::UserId peer_;
    uint64_t gameFrames_ = 0;
    uint64_t pushedFrames_ = 0;
    uint8_t buffer_[512];
};

void BM_LockstepOverTheHub(benchmark::State& state) {
    const auto lossPercent = static_cast<uint32_t>(state.range(0));
    online::OnlineHub hub;
    hub.SetLinkConditions(online::LinkConditions{lossPercent, 0, lossPercent, 2, 7});
    Machine a(&hub, 1, 0, 2);
    Machine b(&hub, 2, 1, 1);
    uint64_t frames = 0;
    for (auto _ : state) {
        a.Frame();
        b.Frame();
        ++frames;
    }
    const double perFrame = frames > 0 ? static_cast<double>(a.bytesSent) / static_cast<double>(frames) : 0.0;
    state.counters["bytes_per_s_per_peer"] = perFrame * kFramesPerSecond;
    state.counters["stall_frames_per_1000"] =
        frames > 0 ? 1000.0 * static_cast<double>(a.stallFrames + b.stallFrames) / (2.0 * static_cast<double>(frames)) : 0.0;
}
BENCHMARK(BM_LockstepOverTheHub)->Arg(0)->Arg(5)->Arg(20);

// Two channels joined directly, so that only the channel's own work and allocations count.
class DirectGate final : public PacketMediator {
public:
    bool Send(uint8_t, uint8_t, const uint8_t* bytes, uint32_t length) override {
        peer->receiveFunction(bytes, length, member, peer->receiveContext);
        return true;
    }
    [[nodiscard]] uint32_t GetMaxPayload() const override { return 256; }
    PacketMediator* peer = nullptr;
    int32_t member = 0;
};

void BM_ChannelFrame(benchmark::State& state) {
    DirectGate gateA, gateB;
    gateA.peer = &gateB;
    gateA.member = 0;
    gateB.peer = &gateA;
    gateB.member = 1;
    NetworkSequentialRUDP a, b;
    a.SetMaskSource(&AllConnected, nullptr);
    b.SetMaskSource(&AllConnected, nullptr);
    (void)a.Setup(ChannelConfig{1, 240, 2, 0b01, 2, 0}, &gateA);
    (void)b.Setup(ChannelConfig{1, 240, 2, 0b10, 2, 0}, &gateB);
    a.Reset();
    b.Reset();
    uint8_t op = 0;
    const uint64_t allocationsBefore = test_support::GlobalNewCount();
    for (auto _ : state) {
        a.Push(0, &op);
        b.Push(1, &op);
        a.sendNow = 1;
        b.sendNow = 1;
        a.Flush();
        b.Flush();
        uint8_t got = 0;
        while (a.Pop(0, &got) || a.Pop(1, &got)) benchmark::DoNotOptimize(got);
        while (b.Pop(0, &got) || b.Pop(1, &got)) benchmark::DoNotOptimize(got);
        ++op;
    }
    state.counters["allocations_per_frame"] = benchmark::Counter(
        static_cast<double>(test_support::GlobalNewCount() - allocationsBefore),
        benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ChannelFrame);

}  // namespace
