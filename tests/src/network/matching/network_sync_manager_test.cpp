#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "src/network/matching/network_sync_manager.h"

namespace app::net {
namespace {

// Several machines of one room whose sync commands travel through a shared queue.
struct SyncRoom;

struct Node final : ISyncRoom {
    Node(SyncRoom* room, uint64_t id) : room(room), id(id), sync(this) {}
    bool SendSyncToAll(const uint8_t* message, uint32_t length) override;
    [[nodiscard]] uint64_t GetSyncMemberId(int32_t playerNo) const override;
    [[nodiscard]] uint32_t GetSyncRoomTotal() const override;
    [[nodiscard]] uint32_t GetSyncMaxPlayers() const override;
    [[nodiscard]] uint8_t GetSyncRoomRule() const override;
    [[nodiscard]] bool IsSyncHost() const override;
    [[nodiscard]] uint64_t GetSyncHostId() const override;
    SyncRoom* room;
    uint64_t id;
    NetworkSyncManager sync;
    uint32_t sent = 0;
};

struct SyncRoom {
    struct InFlight {
        uint64_t from;
        std::vector<uint8_t> message;
    };
    explicit SyncRoom(std::vector<uint64_t> ids, uint32_t maxPlayers = 4, uint8_t rule = 1)
        : ids(ids), maxPlayers(maxPlayers), rule(rule) {
        for (uint64_t id : ids) nodes.push_back(std::make_unique<Node>(this, id));
        for (auto& node : nodes) {
            node->sync.Reset(static_cast<uint32_t>(ids.size()));
            node->sync.SetOwnId(node->id);
            for (uint64_t id : ids) node->sync.AddMember(id);
        }
        Deliver();
    }
    void Deliver() {
        while (!inFlight.empty()) {
            InFlight f = std::move(inFlight.front());
            inFlight.pop_front();
            for (auto& node : nodes) {
                if (node->id != f.from) node->sync.OnMessage(f.from, f.message.data(), static_cast<uint32_t>(f.message.size()));
            }
        }
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            for (auto& node : nodes) node->sync.Update();
            Deliver();
        }
    }
    std::vector<uint64_t> ids;  // index = player number; ids[0] hosts
    uint32_t maxPlayers;
    uint8_t rule;
    std::vector<std::unique_ptr<Node>> nodes;
    std::deque<InFlight> inFlight;
};

bool Node::SendSyncToAll(const uint8_t* message, uint32_t length) {
    ++sent;
    room->inFlight.push_back({id, std::vector<uint8_t>(message, message + length)});
    return true;
}
uint64_t Node::GetSyncMemberId(int32_t playerNo) const {
    return playerNo >= 0 && static_cast<size_t>(playerNo) < room->ids.size() ? room->ids[static_cast<size_t>(playerNo)] : ~0ull;
}
uint32_t Node::GetSyncRoomTotal() const { return static_cast<uint32_t>(room->ids.size()); }
uint32_t Node::GetSyncMaxPlayers() const { return room->maxPlayers; }
uint8_t Node::GetSyncRoomRule() const { return room->rule; }
bool Node::IsSyncHost() const { return id == room->ids[0]; }
uint64_t Node::GetSyncHostId() const { return room->ids[0]; }

void BeginAll(SyncRoom& room) {
    for (auto& node : room.nodes) {
        node->sync.Begin();
        node->sync.SendPresent();
    }
    room.Deliver();
}

TEST(NetworkSyncManagerTest, EverybodyReadyLeadsEveryMachineToAgreementAndALeaverBreaksIt) {
    SyncRoom room({1, 2, 3});
    BeginAll(room);
    for (auto& node : room.nodes) node->sync.SetReady(1);
    room.Deliver();
    room.Frames(3);
    for (auto& node : room.nodes) {
        EXPECT_EQ(node->sync.GetState(), NetworkSyncManager::kAgreed) << node->id;
        EXPECT_EQ(node->sync.GetAgreedCount(), 3u);
    }
    room.nodes[0]->sync.RemoveMember(3);
    room.Frames(1);
    EXPECT_EQ(room.nodes[0]->sync.GetState(), NetworkSyncManager::kCollecting);
}

TEST(NetworkSyncManagerTest, ForceStartAndTheRoomFlagAreTakenOnlyFromTheHost) {
    SyncRoom room({1, 2, 3});
    BeginAll(room);
    Node& host = *room.nodes[0];
    Node& guest = *room.nodes[1];
    guest.sync.ForceStart();
    guest.sync.SetRoomFlag(1);
    room.Deliver();
    EXPECT_EQ(host.sync.GetForceFlag(), 0);
    EXPECT_EQ(room.nodes[2]->sync.GetRoomFlag(), 0);
    room.Frames(2);
    EXPECT_EQ(room.nodes[2]->sync.GetState(), NetworkSyncManager::kCollecting) << "nobody is ready";

    host.sync.ForceStart();
    host.sync.SetRoomFlag(1);
    room.Deliver();
    EXPECT_EQ(guest.sync.GetForceFlag(), 1);
    EXPECT_EQ(guest.sync.GetRoomFlag(), 1);
    room.Frames(3);
    EXPECT_EQ(guest.sync.GetState(), NetworkSyncManager::kAgreed);
}

TEST(NetworkSyncManagerTest, AForcedStartNeedsTwoListedPlayersOrOneInTheSoloRule) {
    struct Case { uint8_t rule; uint32_t expectedForce; };
    for (const Case c : {Case{6, 1}, Case{1, 0}}) {
        SyncRoom room({1}, 4, c.rule);
        BeginAll(room);
        room.nodes[0]->sync.ForceStart();
        room.Frames(1);
        EXPECT_EQ(room.nodes[0]->sync.GetForceFlag(), c.expectedForce) << "rule " << int(c.rule);
    }
}

TEST(NetworkSyncManagerTest, AMemberReportingAnotherCountSendsEverybodyBackToCollecting) {
    SyncRoom room({1, 2});
    BeginAll(room);
    for (auto& node : room.nodes) node->sync.SetReady(1);
    room.Deliver();
    room.Frames(1);
    ASSERT_EQ(room.nodes[0]->sync.GetState(), NetworkSyncManager::kAgreeing);
    const uint8_t otherCount[8] = {6, 0, 4, 0, 4, 0, 3, 0};
    room.nodes[0]->sync.OnMessage(2, otherCount, sizeof otherCount);
    room.nodes[0]->sync.Update();
    EXPECT_EQ(room.nodes[0]->sync.GetState(), NetworkSyncManager::kCollecting);
}

TEST(NetworkSyncManagerTest, AddingOthersRepeatsTheReadyValueAndTheListHoldsEight) {
    SyncRoom room({1});
    Node& node = *room.nodes[0];
    const uint32_t before = node.sent;
    node.sync.AddMember(1);
    EXPECT_EQ(node.sent, before) << "the own id sends nothing";
    node.sync.AddMember(2);
    EXPECT_GT(node.sent, before);
    for (uint64_t id = 3; id <= 9; ++id) node.sync.AddMember(id);
    EXPECT_EQ(node.sync.GetMemberCount(), 8u);
    const uint8_t cut[5] = {6, 0, 1, 0, 2};
    node.sync.OnMessage(2, cut, sizeof cut);  // shorter than a command: ignored
    EXPECT_FALSE(node.sync.IsPlayerReady(1));
}

}  // namespace
}  // namespace app::net
