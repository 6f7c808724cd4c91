#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/netplay/net_play.h"
#include "src/game/rules/match_context.h"
#include "src/game/state/game_state.h"
#include "src/system/task_manager.h"

namespace {

using Gumo::NetPlay;

struct SentPacket {
    int32_t member;  // -1: to all
    bool reliable;
    std::vector<uint8_t> bytes;
};

// A channel that keeps what reaches it.
class RelayTestChannel final : public Gumo::LockstepChannel {
public:
    void SetSlotMember(uint8_t slot, uint8_t member) override { members[slot] = member; }
    bool Setup(const Config& c, Gate* g) override {
        config = c;
        gate = g;
        return true;
    }
    void Reset() override { ++resets; }
    void Push(uint8_t slot, uint8_t record) override { pushed.push_back({slot, record}); }
    void SendPending() override { ++flushes; }
    void SetSendNow() override { ++sendNow; }
    bool Pop(uint8_t, uint8_t*) override { return false; }
    bool HasRecord(uint8_t) const override { return false; }
    uint32_t GetUnconfirmedCount(uint8_t) const override { return unconfirmed; }
    bool Receive(const uint8_t* packet, uint32_t length, int32_t sender) override {
        received.push_back({sender, false, std::vector<uint8_t>(packet, packet + length)});
        return true;
    }

    std::array<uint8_t, 8> members{};
    Config config;
    Gate* gate = nullptr;
    uint32_t resets = 0, flushes = 0, sendNow = 0, unconfirmed = 0;
    std::vector<std::pair<uint8_t, uint8_t>> pushed;
    std::vector<SentPacket> received;
};

// The room as one machine sees it: members 0..count-1 connected, member 0 the host.
class RelayTestPort final : public Gumo::NetPlayPort {
public:
    bool IsInternetSession() const override { return true; }
    void SetGamePacketReceiver(PacketReceiver r, void* c) override {
        receiver = r;
        context = c;
    }
    void NotifyTimeout() override { ++timeouts; }
    uint8_t GetConnectedMask() const override { return static_cast<uint8_t>((1u << members) - 1); }
    bool IsHost() const override { return host; }
    int32_t GetHostMember() const override { return 0; }
    uint32_t GetMemberCount() const override { return members; }
    bool SendReliable(int32_t member, const uint8_t* bytes, uint32_t length) override {
        if (refuseSends) return false;
        sent.push_back({member, true, std::vector<uint8_t>(bytes, bytes + length)});
        return true;
    }
    bool SendUnreliable(int32_t member, const uint8_t* bytes, uint32_t length) override {
        sent.push_back({member, false, std::vector<uint8_t>(bytes, bytes + length)});
        return true;
    }
    bool SendToAll(const uint8_t* bytes, uint32_t length) override {
        if (refuseSends) return false;
        sent.push_back({-1, true, std::vector<uint8_t>(bytes, bytes + length)});
        return true;
    }
    std::unique_ptr<Gumo::LockstepChannel> CreateChannel() override {
        auto made = std::make_unique<RelayTestChannel>();
        channel = made.get();
        return made;
    }

    PacketReceiver receiver = nullptr;
    void* context = nullptr;
    uint32_t members = 2;
    bool host = true;
    bool refuseSends = false;
    uint32_t timeouts = 0;
    std::vector<SentPacket> sent;
    RelayTestChannel* channel = nullptr;
};

std::vector<uint8_t> RelayPacket(uint32_t kind, uint32_t slot, uint32_t frame, std::vector<uint8_t> payload,
                                 uint32_t length = 0) {
    std::vector<uint8_t> packet(std::max<size_t>(length, 4 + payload.size()), 0);
    const uint32_t header = (frame << 8) | ((slot & 7) << 4) | (kind & 15);
    for (uint32_t i = 0; i < 4; ++i) packet[i] = static_cast<uint8_t>(header >> (8 * i));
    std::copy(payload.begin(), payload.end(), packet.begin() + 4);
    return packet;
}

uint32_t RelayHeaderFrame(const std::vector<uint8_t>& packet) {
    return static_cast<uint32_t>(packet[1]) | (packet[2] << 8) | (packet[3] << 16);
}

// One machine of a room: its own game-state record with `players` seats (computer ids
// given per seat), this machine playing `local`.
class NetPlayTest : public ::testing::Test {
protected:
    void Make(uint8_t players, uint8_t local, std::vector<uint8_t> computerIds = {}) {
        relay.reset();
        context.gameState = record.get();
        if (!scope) scope = std::make_unique<Gumo::MatchContextScope>(&context);
        GameState::MatchSettings* settings = GetGameState();
        settings->playerCount = players;
        settings->localPlayerIndex = local;
        settings->localNetworkSlot = local;
        for (uint32_t i = 0; i < 4; ++i) {
            const uint8_t id = i < computerIds.size() ? computerIds[i] : 0;
            record->playerSetups[i].control = static_cast<uint16_t>((record->playerSetups[i].control & ~0x78u) | (id << 3));
        }
        port.members = players;
        port.host = local == 0;
        relay.reset(new NetPlay(nullptr, 0, &port));
    }
    void TearDown() override {
        relay.reset();
        if (manager != nullptr) {
            TaskBase::Kill(manager);
            TaskManager::CollectDeadTasks();
            TaskManager::DeleteDeadTasks();
        }
        scope.reset();
    }
    void Receive(int32_t member, const std::vector<uint8_t>& packet) {
        port.receiver(port.context, member, packet.data(), static_cast<uint32_t>(packet.size()));
    }

    std::unique_ptr<GameState> record = Gumo::MakeMatchRecord();
    Gumo::MatchContext context;
    std::unique_ptr<Gumo::MatchContextScope> scope;
    RelayTestPort port;
    std::unique_ptr<NetPlay> relay;
    Gumo::Manager* manager = nullptr;
};

TEST_F(NetPlayTest, TheRelayIsTheMatchsCurrentOneAndSetsUpItsChannelForItsOwnSlots) {
    Make(4, 1, {0, 0, 3, 5});
    EXPECT_EQ(NetPlay::GetCurrent(), relay.get());
    EXPECT_TRUE(NetPlay::IsOnlineMatch());
    EXPECT_TRUE(NetPlay::IsSmallGroupMode());
    // Humans play their own slots; the computers go to the humans in turn.
    EXPECT_EQ(relay->GetSlotMember(2), 0);
    EXPECT_EQ(relay->GetSlotMember(3), 1);
    EXPECT_EQ(relay->GetLocalSlotMask(), 0b1010);
    ASSERT_NE(port.channel, nullptr);
    EXPECT_EQ(port.channel->config.window, 240);
    EXPECT_EQ(port.channel->config.localMask, 0b1010);
    EXPECT_EQ(port.channel->members[3], 1);
    EXPECT_TRUE(relay->IsLocalPlayer(3));
    EXPECT_TRUE(relay->IsRemotePlayer(2));
    EXPECT_FALSE(relay->IsLocalPlayer(4)) << "beyond the room's members";
    relay.reset();
    EXPECT_EQ(NetPlay::GetCurrent(), nullptr);
    EXPECT_EQ(port.receiver, nullptr);
}

TEST_F(NetPlayTest, TheSeedIsTakenOnlyFromTheHost) {
    Make(3, 2);
    manager = new Gumo::Manager(nullptr, 11, 3, 0);
    manager->SetSeed(5);
    Receive(1, RelayPacket(NetPlay::kKindSeed, 0, 0, {0x44, 0x33, 0x22, 0x11}));
    EXPECT_EQ(manager->GetSeed(), 5u) << "a member that is not the host";
    Receive(0, RelayPacket(NetPlay::kKindSeed, 0, 0, {0x44, 0x33, 0x22, 0x11}));
    EXPECT_EQ(manager->GetSeed(), 0x11223344u);
    // A machine that is not the host sends nothing and goes on.
    EXPECT_TRUE(relay->SendSeed(9));
    EXPECT_TRUE(port.sent.empty());
    EXPECT_EQ(manager->GetSeed(), 0x11223344u);
}

TEST_F(NetPlayTest, TheHostTakesItsOwnSeedAtOnceAndSendsItToAll) {
    Make(2, 0);
    manager = new Gumo::Manager(nullptr, 11, 2, 0);
    EXPECT_TRUE(relay->SendSeed(0xABCDEF));
    EXPECT_EQ(manager->GetSeed(), 0xABCDEFu);
    ASSERT_EQ(port.sent.size(), 1u);
    EXPECT_EQ(port.sent[0].member, -1);
    EXPECT_EQ(port.sent[0].bytes, RelayPacket(NetPlay::kKindSeed, 0, 0, {0xEF, 0xCD, 0xAB, 0}));
    port.refuseSends = true;
    EXPECT_FALSE(relay->SendSeed(1)) << "a send that fails keeps the sequence asking";
}

struct RefusedCase {
    const char* name;
    int32_t member;
    std::vector<uint8_t> packet;
};

class NetPlayRefusalTest : public NetPlayTest, public ::testing::WithParamInterface<RefusedCase> {};

// Nothing a refused packet says reaches the relay's records: not the piece state, the
// ring, the status, the barrier or the channel.
TEST_P(NetPlayRefusalTest, APacketThatDoesNotSpeakForItsSenderIsDroppedUnread) {
    Make(3, 0);
    const RefusedCase& c = GetParam();
    Receive(c.member, c.packet);
    uint8_t state[NetPlay::kPieceStateSize];
    for (uint32_t slot = 0; slot < 3; ++slot) {
        EXPECT_FALSE(relay->TakePieceState(slot, state)) << slot;
        EXPECT_EQ(relay->GetRingCount(slot), 0u) << slot;
    }
    EXPECT_EQ(relay->PeekStatusState(), 0);
    EXPECT_EQ(relay->PeekStatusValue(), 0u);
    EXPECT_TRUE(port.channel->received.empty());
    EXPECT_EQ(port.timeouts, 0u);
    uint8_t rule[22];
    EXPECT_FALSE(relay->TakeRuleRecord(rule));
}

INSTANTIATE_TEST_SUITE_P(
    Table, NetPlayRefusalTest,
    ::testing::Values(
        RefusedCase{"PieceStateOfAnotherSlot", 1, RelayPacket(NetPlay::kKindPieceState, 2, 9, {}, 32)},
        RefusedCase{"PieceStateOfOurOwnSlot", 1, RelayPacket(NetPlay::kKindPieceState, 0, 9, {}, 32)},
        RefusedCase{"ShortPieceState", 1, RelayPacket(NetPlay::kKindPieceState, 1, 9, {}, 27)},
        RefusedCase{"PieceEndOfAnotherSlot", 2, RelayPacket(NetPlay::kKindPieceEnd, 1, 9, {}, 28)},
        RefusedCase{"StatusOfAnotherSlot", 2, RelayPacket(NetPlay::kKindStatus, 1, 3, {2, 0, 0, 0, 7, 0, 0, 0})},
        RefusedCase{"ShortStatus", 1, RelayPacket(NetPlay::kKindStatus, 1, 3, {2, 0, 0, 0})},
        RefusedCase{"AcknowledgementNamingNoSlot", 1, RelayPacket(NetPlay::kKindFrameAck, 1, 3, {9, 0, 0, 0})},
        RefusedCase{"RuleRecordFromAGuest", 1, RelayPacket(NetPlay::kKindRuleRecord, 0, 0, {}, 25)},
        RefusedCase{"OurOwnMemberNumber", 0, RelayPacket(NetPlay::kKindPieceState, 0, 9, {}, 32)},
        RefusedCase{"MemberOutOfRange", 8, RelayPacket(NetPlay::kKindChannel, 0, 0, {1, 2, 3, 4})},
        RefusedCase{"NegativeMember", -1, RelayPacket(NetPlay::kKindChannel, 0, 0, {1, 2, 3, 4})},
        RefusedCase{"LongerThanAnyPacket", 1, RelayPacket(NetPlay::kKindChannel, 1, 0, {}, 261)},
        RefusedCase{"ShorterThanAHeader", 1, std::vector<uint8_t>{0x3F, 0}}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(NetPlayTest, PacketsOfTheSendersOwnSlotAreKept) {
    Make(3, 0);
    std::vector<uint8_t> piece = RelayPacket(NetPlay::kKindPieceState, 1, 9, {}, 32);
    piece[4] = 0x5A;
    Receive(1, piece);
    uint8_t state[NetPlay::kPieceStateSize];
    ASSERT_TRUE(relay->TakePieceState(1, state));
    EXPECT_EQ(state[4], 0x5A);
    EXPECT_FALSE(relay->TakePieceState(1, state)) << "taken once";

    Receive(2, RelayPacket(NetPlay::kKindStatus, 2, 3, {2, 0, 0, 0, 7, 0, 0, 0}));
    EXPECT_EQ(relay->PeekStatusState(), 2);
    EXPECT_EQ(relay->PeekStatusValue(), 8u);

    Receive(2, RelayPacket(NetPlay::kKindChannel, 2, 0, {1, 2, 3, 4}));
    ASSERT_EQ(port.channel->received.size(), 1u);
    EXPECT_EQ(port.channel->received[0].member, 2) << "the channel checks the slots against the sender";
    EXPECT_EQ(port.channel->received[0].bytes, (std::vector<uint8_t>{1, 2, 3, 4}));

    std::vector<uint8_t> rule = RelayPacket(NetPlay::kKindRuleRecord, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 25);
    rule[24] = 0x77;
    relay.reset();
    Make(3, 1);
    Receive(0, rule);
    uint8_t taken[22];
    ASSERT_TRUE(relay->TakeRuleRecord(taken));
    EXPECT_EQ(taken[0], 0);
    EXPECT_EQ(taken[1], 0x77);
    EXPECT_EQ(taken[2], 1);
    EXPECT_EQ(taken[11], 10);
}

TEST_F(NetPlayTest, RingsKeepFrameOrderAndAFullRingReportsATimeout) {
    NetPlay::FrameRing ring;
    for (const uint32_t frame : {5u, 9u, 5u, 2u}) {
        std::vector<uint8_t> packet = RelayPacket(NetPlay::kKindPieceEnd, 1, frame, {static_cast<uint8_t>(ring.count)});
        NetPlay::InsertByFrame(&ring, packet.data(), static_cast<uint32_t>(packet.size()));
    }
    std::vector<std::pair<uint32_t, uint8_t>> order;
    for (uint32_t i = 0; i < ring.count; ++i) {
        const NetPlay::Record& r = ring.records[(ring.head + i) % NetPlay::kRingSize];
        order.push_back({RelayHeaderFrame(std::vector<uint8_t>(r.bytes, r.bytes + 4)), r.bytes[4]});
    }
    // Equal frames keep their arrival order; a frame below all goes to the head.
    EXPECT_EQ(order, (std::vector<std::pair<uint32_t, uint8_t>>{{2, 3}, {5, 0}, {5, 2}, {9, 1}}));

    Make(2, 0);
    for (uint32_t i = 0; i < NetPlay::kRingSize; ++i) Receive(1, RelayPacket(NetPlay::kKindPieceEnd, 1, 100 + i, {}, 28));
    EXPECT_EQ(relay->GetRingCount(1), NetPlay::kRingSize);
    EXPECT_EQ(port.timeouts, 0u);
    Receive(1, RelayPacket(NetPlay::kKindPieceEnd, 1, 50, {}, 28));
    EXPECT_EQ(port.timeouts, 1u) << "a 17th record is not written over another";
    EXPECT_EQ(relay->GetRingCount(1), NetPlay::kRingSize);
    NetPlay::Record head;
    ASSERT_TRUE(relay->TakePieceEnd(1, &head));
    EXPECT_EQ(RelayHeaderFrame(std::vector<uint8_t>(head.bytes, head.bytes + 4)), 100u);
}

TEST_F(NetPlayTest, TheStepBarrierPassesOnceEveryMemberIsReadyAndAnnouncesAgainAfter600Calls) {
    Make(3, 0);
    EXPECT_FALSE(relay->StepBarrier());
    ASSERT_EQ(port.sent.size(), 1u);
    EXPECT_EQ(port.sent[0].bytes, RelayPacket(NetPlay::kKindBarrier, 0, 0, {1, 0, 0, 0}));
    Receive(1, RelayPacket(NetPlay::kKindBarrier, 0, 0, {1, 0, 0, 0}));
    EXPECT_FALSE(relay->StepBarrier()) << "member 2 has not announced";
    Receive(2, RelayPacket(NetPlay::kKindBarrier, 0, 0, {1, 0, 0, 0}));
    EXPECT_FALSE(relay->StepBarrier());
    // Each member's first word is answered with ours, then the ready word goes out.
    ASSERT_EQ(port.sent.size(), 4u);
    EXPECT_EQ(port.sent[1].bytes, port.sent[0].bytes);
    EXPECT_EQ(port.sent[2].bytes, port.sent[0].bytes);
    EXPECT_EQ(port.sent[3].bytes, RelayPacket(NetPlay::kKindBarrier, 0, 0, {1, 1, 0, 0})) << "ready";
    Receive(1, RelayPacket(NetPlay::kKindBarrier, 0, 0, {1, 1, 0, 0}));
    Receive(2, RelayPacket(NetPlay::kKindBarrier, 0, 0, {1, 1, 0, 0}));
    EXPECT_TRUE(relay->StepBarrier());
    EXPECT_EQ(relay->GetBarrierState(), 0);

    // An announcement of the next round that arrives early counts for it.
    Receive(1, RelayPacket(NetPlay::kKindBarrier, 0, 0, {2, 0, 0, 0}));
    port.sent.clear();
    EXPECT_FALSE(relay->StepBarrier());
    EXPECT_EQ(relay->GetBarrierRound(), 2);
    // Member 2 never answers: the announcement goes out again every 600 calls.
    for (uint32_t i = 0; i < 2 * (NetPlay::kBarrierResend + 1); ++i) EXPECT_FALSE(relay->StepBarrier());
    uint32_t announcements = 0;
    for (const SentPacket& p : port.sent) announcements += p.bytes[5] == 0 ? 1 : 0;
    EXPECT_EQ(announcements, 3u);
}

// A machine whose relay came up late never saw the host's seed nor its first word of the
// barrier: each machine answers a member's first word of the round with its own at once, and
// the host sends its seed ahead of every first word until it says it is ready.
TEST_F(NetPlayTest, AMemberThatMissedTheFirstWordsGetsTheSeedAndTheWordAgainBeforeTheReadyWord) {
    Make(2, 0);
    manager = new Gumo::Manager(nullptr, 11, 2, 0);
    const std::vector<uint8_t> seed = RelayPacket(NetPlay::kKindSeed, 0, 0, {0x44, 0x33, 0x22, 0x11});
    const std::vector<uint8_t> word = RelayPacket(NetPlay::kKindBarrier, 0, 0, {1, 0, 0, 0});
    const std::vector<uint8_t> ready = RelayPacket(NetPlay::kKindBarrier, 0, 0, {1, 1, 0, 0});
    ASSERT_TRUE(relay->SendSeed(0x11223344));
    EXPECT_FALSE(relay->StepBarrier());
    EXPECT_FALSE(relay->StepBarrier());
    auto sentBytes = [&] {
        std::vector<std::vector<uint8_t>> out;
        for (const SentPacket& p : port.sent) out.push_back(p.bytes);
        port.sent.clear();
        return out;
    };
    EXPECT_EQ(sentBytes(), (std::vector<std::vector<uint8_t>>{seed, seed, word})) << "one word while nobody answers";

    // The late member's first word: the seed and our word go again, ahead of our ready word.
    Receive(1, word);
    EXPECT_FALSE(relay->StepBarrier());
    EXPECT_EQ(sentBytes(), (std::vector<std::vector<uint8_t>>{seed, word, ready}));
    // The same word again is no first word: nothing more is owed.
    Receive(1, word);
    EXPECT_FALSE(relay->StepBarrier());
    EXPECT_TRUE(sentBytes().empty());
    // After the ready word no seed goes out, even with the regular resend.
    for (uint32_t i = 0; i < NetPlay::kBarrierResend + 1; ++i) EXPECT_FALSE(relay->StepBarrier());
    for (const std::vector<uint8_t>& bytes : sentBytes()) EXPECT_EQ(bytes[0] & 15, NetPlay::kKindBarrier);
    Receive(1, ready);
    EXPECT_TRUE(relay->StepBarrier());

    // A guest answers the same way and never sends a seed.
    Make(2, 1);
    EXPECT_FALSE(relay->StepBarrier());
    EXPECT_EQ(sentBytes(), (std::vector<std::vector<uint8_t>>{word}));
    Receive(0, ready);
    Receive(0, word);
    EXPECT_TRUE(relay->StepBarrier() || relay->StepBarrier()) << "the host was ready already";
    EXPECT_EQ(sentBytes(), (std::vector<std::vector<uint8_t>>{word, ready}));
}

struct StatusCase {
    uint32_t keptRound;
    uint8_t keptState;
    bool replaced;
};

TEST_F(NetPlayTest, AStatusReportKeepsTheLowestRoundAndStateAndTheLowestValue) {
    const StatusCase cases[] = {{5, 3, true}, {6, 1, true}, {4, 1, false}, {5, 1, false}, {5, 2, true}};
    for (const StatusCase& c : cases) {
        relay.reset();
        Make(2, 0);
        Receive(1, RelayPacket(NetPlay::kKindStatus, 1, c.keptRound, {c.keptState, 0, 0, 0, 0, 0, 0, 0}));
        Receive(1, RelayPacket(NetPlay::kKindStatus, 1, 5, {2, 0, 0, 0, 0, 0, 0, 0}));
        // Both slots must have reported before the agreed state is taken.
        EXPECT_EQ(relay->TakeAgreedStatus(), 0);
        ASSERT_TRUE(relay->SendStatus(0, 9, 0, 99));
        EXPECT_EQ(relay->TakeAgreedStatus(), c.replaced ? 2 : c.keptState)
            << "kept round " << c.keptRound << " state " << int{c.keptState};
    }
    Receive(1, RelayPacket(NetPlay::kKindStatus, 1, 0, {0, 0, 0, 0, 40, 0, 0, 0}));
    EXPECT_EQ(relay->TakeAgreedValue(), 0u);
    ASSERT_TRUE(relay->SendStatus(0, 0, 30, 0));
    EXPECT_EQ(relay->TakeAgreedValue(), 31u);
    EXPECT_EQ(relay->TakeAgreedValue(), 0u) << "taken once";
}

TEST_F(NetPlayTest, AShortMessageSaysWhetherTheHostSentItFromTheRoomNotFromThePacket) {
    Make(3, 2);
    // A guest claims to be the host.
    Receive(1, RelayPacket(NetPlay::kKindShortMessage, 1, 4, {7, 1, 1, 0}));
    Receive(0, RelayPacket(NetPlay::kKindShortMessage, 0, 5, {8, 1, 0, 0}));
    uint8_t a = 0;
    bool b = false;
    bool c = true;
    ASSERT_TRUE(relay->TakeShortMessage(&a, &b, &c));
    EXPECT_EQ(a, 7);
    EXPECT_FALSE(c);
    ASSERT_TRUE(relay->TakeShortMessage(&a, &b, &c));
    EXPECT_EQ(a, 8);
    EXPECT_TRUE(c);
    EXPECT_FALSE(relay->TakeShortMessage(&a, &b, &c));
    // A latest message whose round bits are zero is never taken.
    Receive(0, RelayPacket(NetPlay::kKindShortMessage, 0, 0, {9, 0, 0, 0}));
    EXPECT_FALSE(relay->TakeShortMessage(&a, &b, &c));
    Receive(0, RelayPacket(NetPlay::kKindShortMessage, 0, 3, {9, 0, 0, 0}));
    EXPECT_TRUE(relay->TakeShortMessage(&a, &b, &c));
    EXPECT_FALSE(relay->TakeShortMessage(&a, &b, &c));
}

TEST_F(NetPlayTest, QueuedPacketsGoToEachPeerAtFourPerFrameAndAFullQueueRefuses) {
    Make(3, 0);
    const uint8_t packet[8] = {11};
    for (uint32_t i = 0; i < NetPlay::kSendQueueSize / 2; ++i) ASSERT_TRUE(relay->QueueToPeers(packet, 8));
    EXPECT_FALSE(relay->QueueToPeers(packet, 8)) << "two more entries do not fit";
    EXPECT_EQ(relay->GetQueuedCount(), NetPlay::kSendQueueSize);
    relay->Exec();
    ASSERT_EQ(port.sent.size(), 4u);
    EXPECT_EQ(port.sent[0].member, 1);
    EXPECT_EQ(port.sent[1].member, 2);
    EXPECT_EQ(port.channel->flushes, 1u);
    port.refuseSends = true;
    relay->Exec();
    EXPECT_EQ(relay->GetQueuedCount(), NetPlay::kSendQueueSize - 4) << "an entry that could not go stays";
}

TEST_F(NetPlayTest, OnlyOwnSlotsPushAndA255AsksForTheNextFlushAtOnce) {
    Make(2, 1);
    relay->PushInput(0, 0x21);
    relay->PushInput(1, 0x22);
    relay->PushMarker(1);
    relay->MarkLocalEnded(1);
    EXPECT_EQ(port.channel->pushed, (std::vector<std::pair<uint8_t, uint8_t>>{{1, 0x22}, {1, NetPlay::kMarker}}));
    EXPECT_EQ(port.channel->sendNow, 1u);
}

TEST_F(NetPlayTest, TheGateFramesTheChannelsPacketAndRefusesPayloadsOverItsLimitOrWithoutAPlayer) {
    Make(2, 0);
    const uint8_t payload[3] = {1, 2, 3};
    EXPECT_FALSE(port.channel->gate->Send(0, 1, payload, 3)) << "no player yet";
    std::vector<uint8_t> big(NetPlay::kMaxPayload + 1, 0);
    EXPECT_FALSE(port.channel->gate->Send(0, 1, big.data(), static_cast<uint32_t>(big.size())));
    EXPECT_TRUE(port.sent.empty());
}

TEST_F(NetPlayTest, AFrameRequestOfARemoteSlotIsAcknowledgedOnceOurPlayerReachesTheFrame) {
    Make(2, 0);
    std::vector<uint8_t> request = RelayPacket(NetPlay::kKindOrdered, 1, 0, {}, 8);
    request[0] |= 0x80;
    Receive(1, request);
    EXPECT_EQ(relay->GetRequestMask(1), 0b01) << "our slot 0 owes slot 1 an answer";
    EXPECT_EQ(relay->GetRingCount(1), 1u);
}

// What the running mode and the developer tools hear of the relay.
class RecordingModeReceiver final : public Gumo::NetPlayModeReceiver, public Gumo::NetPlaySyncCheck {
public:
    bool FillStartRecord(uint8_t record[kRecordSize]) override {
        record[0] = 17;
        for (uint32_t i = 2; i < kRecordSize; ++i) record[i] = static_cast<uint8_t>(i);
        return complete;
    }
    void ApplyStartRecord(const uint8_t record[kRecordSize]) override { applied.emplace_back(record, record + kRecordSize); }
    void ClearPlayerFlag(uint32_t slot) override { cleared.push_back(slot); }
    void OnDataEvent(uint32_t slot, const uint8_t event[kEventSize]) override {
        events.push_back({slot, std::vector<uint8_t>(event, event + kEventSize)});
        // A mode answers an event through the relay at once.
        if (relay) (void)relay->SendStatus(slot, 1, 0, 1);
    }
    void TakeSyncCheck(int32_t member, const uint8_t packet[kPacketSize]) override {
        syncChecks.push_back({member, std::vector<uint8_t>(packet, packet + kPacketSize)});
    }

    NetPlay* relay = nullptr;
    bool complete = true;
    std::vector<std::vector<uint8_t>> applied;
    std::vector<uint32_t> cleared;
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> events;
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> syncChecks;
};

TEST_F(NetPlayTest, ModePacketsReachTheRegisteredReceiverOnlyFromTheirRightfulSenders) {
    Make(3, 1);
    // Without a receiver the packets are dropped after their checks.
    Receive(2, RelayPacket(NetPlay::kKindFlagNotice, 2, 0, {1, 0, 0, 0}));
    Receive(0, RelayPacket(NetPlay::kKindDataEvent, 0, 4, {NetPlay::kUseSkill}, 16));

    RecordingModeReceiver mode;
    mode.relay = relay.get();
    relay->SetModeReceiver(&mode);
    relay->SetSyncCheck(&mode);

    std::vector<uint8_t> rule = RelayPacket(NetPlay::kKindRuleRecord, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 25);
    rule[24] = 6;
    Receive(2, rule);
    EXPECT_TRUE(mode.applied.empty()) << "only the host's record counts";
    Receive(0, rule);
    ASSERT_EQ(mode.applied.size(), 1u);
    EXPECT_EQ(mode.applied[0], (std::vector<uint8_t>{0, 6, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));

    Receive(2, RelayPacket(NetPlay::kKindFlagNotice, 0, 0, {1, 0, 0, 0}));
    Receive(2, RelayPacket(NetPlay::kKindFlagNotice, 2, 0, {0, 0, 0, 0}));
    Receive(2, RelayPacket(NetPlay::kKindFlagNotice, 2, 0, {1, 0, 0, 0}));
    EXPECT_EQ(mode.cleared, (std::vector<uint32_t>{2})) << "another's slot and a zero flag change nothing";

    Receive(2, RelayPacket(NetPlay::kKindDataEvent, 0, 4, {NetPlay::kUseSkill, 0, 0, 0, 1}, 16));
    Receive(0, RelayPacket(NetPlay::kKindDataEvent, 0, 4, {NetPlay::kUseSkill, 0, 0, 0, 2}, 16));
    ASSERT_EQ(mode.events.size(), 1u);
    EXPECT_EQ(mode.events[0].first, 0u);
    EXPECT_EQ(mode.events[0].second, (std::vector<uint8_t>{NetPlay::kUseSkill, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(relay->GetQueuedCount(), 2u) << "the receiver sent through the relay from its handler";

    Receive(2, RelayPacket(NetPlay::kKindSyncCheck, 0, 0, {1, 0, 0, 0, 2, 0, 0, 0, 3}, 16));
    ASSERT_EQ(mode.syncChecks.size(), 1u);
    EXPECT_EQ(mode.syncChecks[0].first, 2);
    EXPECT_EQ(mode.syncChecks[0].second[12], 3);
    Receive(2, RelayPacket(NetPlay::kKindSyncCheck, 0, 0, {1, 0, 0, 0}));
    EXPECT_EQ(mode.syncChecks.size(), 1u) << "a short sync check is dropped";

    relay->SetModeReceiver(nullptr);
    Receive(0, rule);
    EXPECT_EQ(mode.applied.size(), 1u);
}

TEST_F(NetPlayTest, StartParametersOfAnotherPlayerGoIntoItsTeamEntry) {
    Make(3, 1);
    RecordingModeReceiver mode;
    relay->SetModeReceiver(&mode);
    Receive(2, RelayPacket(NetPlay::kKindDataEvent, 2, 0, {NetPlay::kStartParameter, 0, 0, 0, 0x2C, 0x01, 0, 0, 0x90, 0x01, 0, 0}));
    EXPECT_EQ(GetTeamDataTable()->teams[2].values[0], 300);
    EXPECT_EQ(GetTeamDataTable()->teams[2].values[1], 400);
    EXPECT_TRUE(mode.events.empty()) << "start parameters are not a skill event";
    // Our own slot's values are ours: another member cannot write them.
    Receive(2, RelayPacket(NetPlay::kKindDataEvent, 1, 0, {NetPlay::kStartParameter, 0, 0, 0, 9, 0, 0, 0, 9, 0, 0, 0}));
    EXPECT_EQ(GetTeamDataTable()->teams[1].values[0], 0);
    // A round trip from the sender's packet.
    port.sent.clear();
    ASSERT_TRUE(relay->SendStartParameters(7, 8));
    ASSERT_EQ(port.sent.size(), 1u);
    const std::vector<uint8_t> sent = port.sent[0].bytes;
    Make(3, 0);
    Receive(1, sent);
    EXPECT_EQ(GetTeamDataTable()->teams[1].values[0], 7);
    EXPECT_EQ(GetTeamDataTable()->teams[1].values[1], 8);
}

TEST_F(NetPlayTest, TheHostSendsTheModesStartRecordAndAGuestHandsItToItsMode) {
    Make(2, 0);
    RecordingModeReceiver hostMode;
    relay->SetModeReceiver(&hostMode);
    hostMode.complete = false;
    EXPECT_FALSE(relay->SendRuleRecord(3)) << "an incomplete record keeps the host asking";
    hostMode.complete = true;
    EXPECT_TRUE(relay->SendRuleRecord(4));
    ASSERT_EQ(port.sent.size(), 2u);
    const std::vector<uint8_t> packet = port.sent[1].bytes;
    ASSERT_EQ(packet.size(), 28u);
    EXPECT_EQ(packet[0], NetPlay::kKindRuleRecord);
    EXPECT_EQ(packet[4], 2);
    EXPECT_EQ(packet[23], 21);
    EXPECT_EQ(packet[24], 4);
    port.refuseSends = true;
    EXPECT_FALSE(relay->SendRuleRecord(5));
    port.refuseSends = false;

    Make(2, 1);
    RecordingModeReceiver guestMode;
    relay->SetModeReceiver(&guestMode);
    port.sent.clear();
    EXPECT_TRUE(relay->SendRuleRecord(0)) << "a guest sends nothing and goes on";
    EXPECT_TRUE(port.sent.empty());
    Receive(0, packet);
    ASSERT_EQ(guestMode.applied.size(), 1u);
    std::vector<uint8_t> expected(22);
    expected[1] = 4;
    for (uint32_t i = 2; i < 22; ++i) expected[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(guestMode.applied[0], expected);
}

}  // namespace
