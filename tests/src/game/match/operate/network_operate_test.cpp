#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/input_interface.h"
#include "src/game/gumo/next/next_interface.h"
#include "src/game/gumo/player/gumo_player.h"
#include "src/game/match/netplay/net_play.h"
#include "src/game/klotan/player/klotan_player.h"
#include "src/game/match/operate/klotan_network_operate.h"
#include "src/game/match/operate/network_operate.h"
#include "src/game/rules/operation_input.h"
#include "src/game/state/game_state.h"
#include "src/system/task_base.h"
#include "src/system/task_manager.h"
#include "tests/src/game/klotan/support/klotan_match.h"

namespace {

// Records pushed by this machine; records of the other slots handed out in order.
class NetworkOperateChannel final : public Gumo::LockstepChannel {
public:
    void SetSlotMember(uint8_t, uint8_t) override {}
    bool Setup(const Config&, Gate*) override { return true; }
    void Reset() override {}
    void Push(uint8_t slot, uint8_t record) override { pushed.push_back({slot, record}); }
    void SendPending() override {}
    void SetSendNow() override { ++sendNow; }
    bool Pop(uint8_t slot, uint8_t* record) override {
        if (slot != 1 || incoming.empty()) return false;
        *record = incoming.front();
        incoming.pop_front();
        return true;
    }
    bool HasRecord(uint8_t slot) const override { return slot == 1 && !incoming.empty(); }
    uint32_t GetUnconfirmedCount(uint8_t) const override { return 0; }
    bool Receive(const uint8_t*, uint32_t, int32_t) override { return true; }

    std::vector<std::pair<uint8_t, uint8_t>> pushed;
    std::deque<uint8_t> incoming;
    uint32_t sendNow = 0;
};

class NetworkOperatePort final : public Gumo::NetPlayPort {
public:
    bool IsInternetSession() const override { return true; }
    void SetGamePacketReceiver(PacketReceiver, void*) override {}
    void NotifyTimeout() override { ++timeouts; }
    uint8_t GetConnectedMask() const override { return static_cast<uint8_t>((1u << members) - 1); }
    bool IsHost() const override { return true; }
    int32_t GetHostMember() const override { return 0; }
    uint32_t GetMemberCount() const override { return members; }
    bool SendReliable(int32_t, const uint8_t*, uint32_t) override { return true; }
    bool SendUnreliable(int32_t, const uint8_t*, uint32_t) override { return true; }
    bool SendToAll(const uint8_t* bytes, uint32_t length) override {
        sentToAll.emplace_back(bytes, bytes + length);
        return true;
    }
    std::unique_ptr<Gumo::LockstepChannel> CreateChannel() override {
        auto made = std::make_unique<NetworkOperateChannel>();
        channel = made.get();
        return made;
    }

    uint32_t timeouts = 0;
    uint32_t members = 2;
    std::vector<std::vector<uint8_t>> sentToAll;
    NetworkOperateChannel* channel = nullptr;
};

class NetworkOperateNext : public Gumo::Next::IBase {
public:
    void Reset() override {}
    void Update() override {}
    void StartShift(bool) override {}
    bool IsShifting() const override { return false; }
    float GetShiftProgress() const override { return 0.0f; }
    void SetColorCount(uint8_t) override {}
    uint8_t GetColorCount() const override { return 4; }
    const Gumo::Next::Piece* GetNextPiece(int32_t) const override { return &piece; }
    void SetReadPosition(uint16_t, uint8_t) override {}
    void SetColorBuf(Gumo::ColorBuf::Base*) override {}
    const Gumo::Next::Piece* GetCurrentPiece() const override { return &piece; }
    Gumo::ColorBuf::Base* GetColorBuf() const override { return nullptr; }
    void SetShapeRing(const uint32_t*) override {}
    Gumo::Next::Piece piece;
};

class NetworkOperatePad : public Gumo::Input::IInput, public Klotan::Operate::IOperationInput {
public:
    void Update() override {}
    Klotan::Operate::OperationWords GetOperationWords() const override { return words; }
    Klotan::Operate::OperationWords words;
};

// Two seats online: seat 0 is this machine's, seat 1 the other machine's.
class NetworkOperateTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameState::Reset();
        GetGameState()->playerCount = 2;
        GetGameState()->localPlayerIndex = 0;
        relay_.reset(new Gumo::NetPlay(nullptr, 0, &port_));
        root_ = new TaskBase(2, nullptr);
        next_.piece.word = 0x200;
        next_.piece.colour[0] = 1;
        next_.piece.colour[1] = 2;
    }
    void TearDown() override {
        operate_.reset();
        TaskBase::Kill(root_);
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        relay_.reset();
    }
    void MakeSeat(uint8_t index) {
        player_ = new Gumo::Player::GumoPlayer(root_, index, 0, 0);
        field_ = new Gumo::Field::GumoFieldBase(player_, 6, 12, 0);
        player_->SetField(field_);
        player_->SetNext(&next_);
        player_->SetInput(&pad_);
        operate_ = std::make_unique<Gumo::Operate::Network>(player_, field_);
        player_->SetOperate(operate_.get());
        operate_->StartPiece();
    }

    NetworkOperatePort port_;
    std::unique_ptr<Gumo::NetPlay> relay_;
    TaskBase* root_ = nullptr;
    Gumo::Player::GumoPlayer* player_ = nullptr;
    Gumo::Field::GumoFieldBase* field_ = nullptr;
    NetworkOperateNext next_;
    NetworkOperatePad pad_;
    std::unique_ptr<Gumo::Operate::Network> operate_;
};

TEST_F(NetworkOperateTest, TheLocalSeatSendsTheByteItPlaysAndAsksForASendWhenThePieceEnds) {
    MakeSeat(0);
    pad_.words.held = pad_.words.repeat = pad_.words.pressed = 0x02;
    const uint8_t column = operate_->GetColumn();
    (void)operate_->Update();
    ASSERT_FALSE(port_.channel->pushed.empty());
    EXPECT_EQ(port_.channel->pushed[0], (std::pair<uint8_t, uint8_t>{0, 0x02}));
    EXPECT_NE(operate_->GetColumn(), column) << "the byte it sends is the one it plays";
    operate_->FinishPiece();
    EXPECT_EQ(port_.channel->sendNow, 1u);
}

TEST_F(NetworkOperateTest, TheRemoteSeatPlaysTheArrivedBytesAndNeverMovesOnAMarker) {
    MakeSeat(1);
    // The pad of this machine must not steer the other machine's seat.
    pad_.words.held = pad_.words.repeat = pad_.words.pressed = 0x01;
    port_.channel->incoming = {Gumo::NetPlay::kMarker, 0x02};
    const uint8_t column = operate_->GetColumn();
    const float y = operate_->GetPosition().y;
    EXPECT_FALSE(operate_->Update());
    EXPECT_EQ(operate_->GetColumn(), column);
    EXPECT_EQ(operate_->GetPosition().y, y) << "a marker frame moves nothing";
    (void)operate_->Update();
    EXPECT_EQ(operate_->GetReceivedOperation(), 0x02);
    EXPECT_GT(operate_->GetColumn(), column) << "moved right as the other machine did";
    EXPECT_TRUE(port_.channel->pushed.empty()) << "nothing of a remote seat is sent";
}

TEST_F(NetworkOperateTest, ASilentSeatStandsStillAndTimesOutAtTheStallLimit) {
    MakeSeat(1);
    const uint32_t limit = relay_->GetStallLimit();
    for (uint32_t i = 1; i < limit; ++i) EXPECT_FALSE(operate_->Update());
    EXPECT_EQ(operate_->GetStallCount(), static_cast<int32_t>(limit - 1));
    EXPECT_EQ(port_.timeouts, 0u) << "1,799 silent frames are waited out";
    port_.channel->incoming = {0};
    (void)operate_->Update();
    EXPECT_EQ(operate_->GetStallCount(), 0) << "a byte ends the stall";
    for (uint32_t i = 0; i < limit; ++i) (void)operate_->Update();
    EXPECT_EQ(port_.timeouts, 1u) << "the 1,800th silent frame reports the time-out";
}

// A four-block match online: seat 0 is this machine's, seat 1 the other machine's. Both seats
// play through the four-block relay operation.
class KlotanNetworkOperateTest : public ::testing::Test {
protected:
    static KlotanTest::MatchOptions Options() {
        KlotanTest::MatchOptions options;
        options.realOperate = true;
        options.makeOperate = [](Gumo::Player::GumoPlayerBase* player) { return new Klotan::Operate::Network(player); };
        return options;
    }
    KlotanNetworkOperateTest() : match_(Options()) {
        GetGameState()->localPlayerIndex = 0;
        relay_ = std::make_unique<Gumo::NetPlay>(nullptr, 0, &port_);
    }
    ~KlotanNetworkOperateTest() override { relay_.reset(); }
    Klotan::Operate::Network& Seat(uint32_t seat) { return static_cast<Klotan::Operate::Network&>(*match_[seat].operate); }
    // Brings the seat's field to its first piece without stepping the other seat.
    void ToControl(uint32_t seat) {
        Klotan::Field::KlotanFieldClassic* field = match_[seat].field;
        for (int i = 0; i < 400 && !(field->GetTurnStage() == 2 && field->GetCurrentPiece()); ++i) {
            ++match_.manager.ticks;
            (void)match_[seat].player->Step();
        }
        ASSERT_TRUE(Seat(seat).IsPieceActive());
    }

    KlotanTest::Match match_;
    NetworkOperatePort port_;
    std::unique_ptr<Gumo::NetPlay> relay_;
};

TEST_F(KlotanNetworkOperateTest, TheLocalSeatSendsTheByteItPlaysAndAsksForASendWhenThePieceEnds) {
    ToControl(0);
    match_[0].input.words = Klotan::Operate::OperationWords{0x02, 0x02, 0x02};
    const int32_t column = Seat(0).GetColumn();
    (void)Seat(0).Update();
    ASSERT_FALSE(port_.channel->pushed.empty());
    EXPECT_EQ(port_.channel->pushed.back(), (std::pair<uint8_t, uint8_t>{0, 0x02}));
    EXPECT_GT(Seat(0).GetColumn(), column) << "the byte it sends is the one it plays";
    EXPECT_EQ(port_.channel->sendNow, 0u);
    Seat(0).FinishPiece();
    EXPECT_EQ(port_.channel->sendNow, 1u);
}

TEST_F(KlotanNetworkOperateTest, TheRemoteSeatPlaysTheArrivedBytesAndNeverMovesOnAMarker) {
    ToControl(1);
    // The pad of this machine must not steer the other machine's seat.
    match_[1].input.words = Klotan::Operate::OperationWords{0x01, 0x01, 0x01};
    port_.channel->incoming = {Gumo::NetPlay::kMarker, 0x02};
    const int32_t column = Seat(1).GetColumn();
    const float y = Seat(1).GetPosition().y;
    EXPECT_FALSE(Seat(1).Update());
    EXPECT_EQ(Seat(1).GetColumn(), column);
    EXPECT_EQ(Seat(1).GetPosition().y, y) << "a marker frame moves nothing";
    (void)Seat(1).Update();
    EXPECT_EQ(Seat(1).GetReceivedOperation(), 0x02);
    EXPECT_GT(Seat(1).GetColumn(), column) << "moved right as the other machine did";
    EXPECT_TRUE(port_.channel->pushed.empty()) << "nothing of a remote seat is sent";
    EXPECT_EQ(port_.channel->sendNow, 0u);
}

TEST_F(KlotanNetworkOperateTest, ASilentSeatHoldsItsFieldAndTimesOutAtTheStallLimit) {
    ToControl(1);
    const uint32_t limit = relay_->GetStallLimit();
    const uint32_t frame = match_[1].player->GetFrameCount();
    for (uint32_t i = 1; i < limit; ++i) {
        ++match_.manager.ticks;
        (void)match_[1].player->Step();
    }
    EXPECT_EQ(match_[1].player->GetFrameCount(), frame) << "the field waits for the other machine's bytes";
    EXPECT_EQ(Seat(1).GetStallCount(), static_cast<int32_t>(limit - 1));
    EXPECT_EQ(port_.timeouts, 0u);
    (void)Seat(1).Update();
    EXPECT_EQ(Seat(1).GetStallCount(), static_cast<int32_t>(limit - 1)) << "a second try in one tick counts once";
    port_.channel->incoming = {0};
    (void)Seat(1).Update();
    EXPECT_EQ(Seat(1).GetStallCount(), 0) << "a byte ends the stall";
    for (uint32_t i = 0; i < limit; ++i) {
        ++match_.manager.ticks;
        (void)Seat(1).Update();
    }
    EXPECT_EQ(port_.timeouts, 1u) << "the 1,800th silent frame reports the time-out";
}

// Outside the lockstep: the relay in its mirrored mode, three seats.
class MirroredOperateTest : public NetworkOperateTest {
protected:
    void Mirror(uint8_t local) {
        relay_.reset();
        GetGameState()->playerCount = 3;
        GetGameState()->localPlayerIndex = local;
        GetGameState()->localNetworkSlot = local;
        port_.members = 3;
        relay_.reset(new Gumo::NetPlay(nullptr, Gumo::NetPlay::kModeMirrored, &port_));
    }
    // A second seat beside the fixture's, on its own field.
    std::unique_ptr<Gumo::Operate::Network> MakeOtherSeat(uint8_t index) {
        auto* player = new Gumo::Player::GumoPlayer(root_, index, 0, 0);
        auto* field = new Gumo::Field::GumoFieldBase(player, 6, 12, 0);
        player->SetField(field);
        player->SetNext(&next_);
        auto operate = std::make_unique<Gumo::Operate::Network>(player, field);
        player->SetOperate(operate.get());
        operate->StartPiece();
        return operate;
    }
};

TEST_F(MirroredOperateTest, ALocalSeatSendsItsPieceStateEverySixthFrameStartingAfterItsIndex) {
    Mirror(2);
    MakeSeat(2);
    std::vector<uint32_t> sentOnFrames;
    for (uint32_t frame = 1; frame <= 16; ++frame) {
        ASSERT_FALSE(operate_->Update()) << "the piece is still falling on frame " << frame;
        if (!port_.sentToAll.empty()) sentOnFrames.push_back(frame);
        for (const std::vector<uint8_t>& packet : port_.sentToAll) {
            ASSERT_EQ(packet.size(), Gumo::Operate::Network::kRecordSize);
            EXPECT_EQ(packet[0] & 0xF, Gumo::NetPlay::kKindPieceState);
            EXPECT_EQ((packet[0] >> 4) & 7, 2);
        }
        port_.sentToAll.clear();
    }
    EXPECT_EQ(sentOnFrames, (std::vector<uint32_t>{3, 9, 15}));
    EXPECT_TRUE(port_.channel->pushed.empty()) << "no operation bytes outside the lockstep";
}

TEST_F(MirroredOperateTest, ARemoteSeatTakesTheStateOfItsOwnPieceOnlyAndEndsWhereThePieceEndSays) {
    Mirror(1);
    MakeSeat(0);  // the other machine's seat, shown here
    auto owner = MakeOtherSeat(1);
    // The owner's piece moves right twice and turns.
    next_.piece.word = 0x200;
    owner->InjectOperation(0x02);
    for (uint32_t i = 0; i < 12; ++i) (void)owner->Update();
    uint8_t state[Gumo::Operate::Network::kRecordSize];
    owner->BuildPieceState(state);
    state[1] = 0x21;  // the relay's frame bits: the piece start frame on receipt

    std::vector<uint8_t> stale(state, state + sizeof(state));
    stale[11] = static_cast<uint8_t>(stale[11] + 1);
    const uint8_t column = operate_->GetColumn();
    EXPECT_FALSE(operate_->ApplyPieceState(stale.data())) << "a record of another piece";
    EXPECT_EQ(operate_->GetColumn(), column);

    ASSERT_TRUE(operate_->ApplyPieceState(state));
    EXPECT_EQ(operate_->GetColumn(), owner->GetColumn());
    EXPECT_EQ(operate_->GetRotation(), owner->GetRotation());
    EXPECT_EQ(operate_->GetPosition().x, owner->GetPosition().x);
    EXPECT_EQ(operate_->GetPosition().y, owner->GetPosition().y);
    EXPECT_EQ(operate_->GetFallAccumulator(), owner->GetFallAccumulator());
    EXPECT_EQ(operate_->GetPieceStartFrame(), 0x21u);

    // Landing is the owner's call: the remote piece falls but never locks by itself.
    for (uint32_t i = 0; i < 2000; ++i) ASSERT_FALSE(operate_->Update()) << i;
    EXPECT_TRUE(operate_->IsPieceActive());

    uint8_t end[Gumo::Operate::Network::kRecordSize];
    owner->BuildPieceEnd(end);
    EXPECT_EQ(end[0] & 0xF, Gumo::NetPlay::kKindPieceEnd);
    operate_->ApplyPieceEnd(end);
    EXPECT_FALSE(operate_->IsPieceActive());
    EXPECT_EQ(operate_->GetPieceCount(), 1u);
    EXPECT_EQ(operate_->GetColumn(), owner->GetColumn());
    EXPECT_EQ(operate_->GetRotation(), owner->GetRotation());
}

// The match as the player's decision frame sees it: a relay exists.
class RelayedMatchManager final : public Gumo::IManager {
public:
    RelayedMatchManager() { Gumo::IManager::SetCurrent(this); }
    ~RelayedMatchManager() override { Gumo::IManager::SetCurrent(nullptr); }
    uint32_t GetPlayerCount() const override { return 3; }
    Gumo::Player::GumoPlayerBase* GetPlayer(uint32_t, uint32_t) override { return nullptr; }
    const Gumo::RuleBlock* GetRuleBlock() const override { return &rules; }
    bool IsRelayActive() const override { return true; }
    uint32_t Random(uint32_t) override { return 0; }
    Gumo::RuleBlock rules{};
};

TEST_F(MirroredOperateTest, ARemotePlayersDecisionFrameIsItsPieceStartWhileThePieceFalls) {
    Mirror(1);
    MakeSeat(0);  // the other machine's seat, shown here
    auto owner = MakeOtherSeat(1);
    RelayedMatchManager manager;
    player_->SetFrameCount(0x40);
    uint8_t state[Gumo::Operate::Network::kRecordSize];
    owner->BuildPieceState(state);
    state[1] = 0x21;  // the relay's frame bits: the piece start frame on receipt
    ASSERT_TRUE(operate_->ApplyPieceState(state));
    EXPECT_EQ(player_->GetInputFrame(), 0x21u) << "the owner started the piece on its frame";
    EXPECT_EQ(player_->GetFrameCount(), 0x40u);

    uint8_t end[Gumo::Operate::Network::kRecordSize];
    owner->BuildPieceEnd(end);
    operate_->ApplyPieceEnd(end);
    ASSERT_FALSE(operate_->IsPieceActive());
    EXPECT_EQ(player_->GetInputFrame(), player_->GetFrameCount()) << "between pieces the player's own frame";
}

}  // namespace
