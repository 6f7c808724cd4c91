#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <memory>
#include <utility>
#include <vector>

#include "src/game/gumo/gumo_types.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/klogumo/field/klogumo_field_base.h"
#include "src/game/klogumo/game_mode/active_rule_settings.h"
#include "src/game/klogumo/klotan_mino.h"
#include "src/game/klogumo/klotan_playfield.h"
#include "src/game/klogumo/obj/klorimino.h"
#include "src/game/klogumo_match/operate/klogumo_operate_base.h"
#include "src/game/klogumo_match/operate/klogumo_operate_network.h"
#include "src/game/klogumo/shape_table.h"
#include "src/game/match/operate/operation_byte.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using KloGumo::Operate::FallingRecord;
using KloGumo::Operate::KloGumoOperateBase;

constexpr uint32_t kOperateNoHoldRule = 1u << 19;

FallingRecord OperateBlockRecord(int32_t kind) {
    FallingRecord record;
    record.shapeWord = 0x405;
    for (uint32_t& colour : record.colours) colour = KloGumoOperateBase::kBlockLandingKind;
    record.pieceKind = static_cast<uint32_t>(kind);
    return record;
}

// One seat on a mixed field of 6 x 12 with the mixed modes' rule block, and the mixed
// operation under test in place of the seat's own.
class MixedOperateTest : public ::testing::Test {
protected:
    MixedOperateTest() {
        field = new KloGumo::Field::KloGumoFieldBase(match[0].player, 6, 12);
        match[0].player->SetField(field);
        Gumo::RuleBlock rules{};
        KloGumo::FillActiveRuleBlock(&rules, true, 1);
        match[0].player->SetRuleBlock(rules);
        operate = std::make_unique<KloGumoOperateBase>(match[0].player, field);
    }

    void SetRuleFlag(uint32_t bit, bool on) {
        Gumo::RuleBlock rules = *match[0].player->GetRuleBlock();
        rules.flags = on ? rules.flags | bit : rules.flags & ~bit;
        match[0].player->SetRuleBlock(rules);
    }

    // One frame with an operation byte; true when the piece landed.
    bool Frame(uint16_t bits) {
        operate->InjectOperation(bits);
        return operate->Update();
    }

    // Frames without input until the piece lands; the frames it took.
    uint32_t FramesUntilLanded(uint32_t limit = 5000) {
        for (uint32_t frame = 1; frame <= limit; ++frame) {
            if (Frame(0)) return frame;
        }
        return 0;
    }

    uint32_t BlockCellCount() {
        uint32_t count = 0;
        for (int32_t row = 0; row < static_cast<int32_t>(field->GetRowCount()) - 1; ++row) {
            for (int32_t column = 1; column <= 6; ++column) {
                Gumo::Obj::GumoObjBase* obj = field->GetCell(column, row)->object;
                if (obj && obj->GetKind() == KloGumoOperateBase::kBlockLandingKind) ++count;
            }
        }
        return count;
    }

    GumoTest::Match match{1};
    KloGumo::Field::KloGumoFieldBase* field = nullptr;
    std::unique_ptr<KloGumoOperateBase> operate;
};

TEST_F(MixedOperateTest, AHardDropLandsTheBlocksAsOneGroupAtTheLandingRowAndScoresTwoPerRow) {
    operate->SetUpPiece(OperateBlockRecord(KloGumo::kKindO));
    const KloGumo::KlotanPiece* model = operate->GetPieceModel();
    ASSERT_NE(model, nullptr);
    const int32_t rows = model->FindLandingRow() - model->GetRow();
    ASSERT_GT(rows, 5);
    const uint32_t scoreBefore = match[0].player->GetScore()->GetScore();

    EXPECT_TRUE(Frame(Gumo::Operate::kOpUp));

    EXPECT_EQ(match[0].player->GetScore()->GetScore() - scoreBefore, 2u * static_cast<uint32_t>(rows));
    EXPECT_EQ(BlockCellCount(), 4u);
    EXPECT_EQ(operate->GetPieceCount(), 1u);
    const int32_t floorRow = static_cast<int32_t>(field->GetRowCount()) - 2;
    const KloGumo::Obj::Klorimino* head = nullptr;
    for (uint32_t part = 0; part < 4; ++part) {
        const auto* block = dynamic_cast<const KloGumo::Obj::Klorimino*>(operate->GetLandedObject(part));
        ASSERT_NE(block, nullptr) << part;
        EXPECT_GE(block->GetRow(), floorRow - 1);
        EXPECT_EQ(block->GetBlockValue(), KloGumo::kKindO);
        EXPECT_TRUE(block->IsHardDropped());
        if (!head) head = block->GetGroupHead();
        EXPECT_EQ(block->GetGroupHead(), head);
    }
    // The model reads the landed blocks as taken cells.
    EXPECT_NE(field->GetKlotanPlayfield()->GetCell(operate->GetLandedObject(0)->GetColumn(),
                                                   operate->GetLandedObject(0)->GetRow()),
              KloGumo::kBlockEmpty);
}

TEST_F(MixedOperateTest, AGroundedPieceLocksAfterItsLockDelay) {
    Gumo::Operate::IOperate* seatOperate = match[0].player->GetOperate();
    match[0].player->SetOperate(operate.get());
    operate->SetUpPiece(OperateBlockRecord(KloGumo::kKindT));
    uint32_t grounded = 0;
    bool landed = false;
    for (uint32_t frame = 0; frame < 5000 && !landed; ++frame) {
        landed = Frame(0);
        if (operate->GetGroundTimer() != 0 || landed) ++grounded;
    }
    match[0].player->SetOperate(seatOperate);
    ASSERT_TRUE(landed);
    // The lock timer starts at 2 on the first grounded frame and locks once past 30.
    EXPECT_EQ(grounded, static_cast<uint32_t>(KloGumoOperateBase::kBlockLockDelay));
    EXPECT_EQ(BlockCellCount(), 4u);
    // A landing without a hard drop asks for the piece's drop effect (a hard drop does not).
    EXPECT_EQ(match.effect->Count("BlockDrop"), 1u);
    EXPECT_EQ(match.effect->Count("HardDrop"), 0u);
}

TEST_F(MixedOperateTest, GroundedMovesRestartTheLockDelayButTheFifteenthLocksAtOnce) {
    operate->SetUpPiece(OperateBlockRecord(KloGumo::kKindT));
    while (operate->GetGroundTimer() == 0) ASSERT_FALSE(Frame(Gumo::Operate::kOpDown));
    uint32_t frames = 0;
    bool landed = false;
    // Turn every other frame while grounded: each turn counts; the lock timer never runs out.
    while (!landed && frames < 200) {
        const uint16_t bits = frames % 2 == 0 ? Gumo::Operate::kOpRotateRight : 0;
        landed = Frame(bits);
        ++frames;
    }
    ASSERT_TRUE(landed);
    // Longer than the lock delay alone would allow, and ended by the move limit.
    EXPECT_GT(frames, static_cast<uint32_t>(KloGumoOperateBase::kBlockLockDelay));
    EXPECT_EQ(operate->GetGroundedMoveCount(), KloGumoOperateBase::kGroundedMoveLimit);
}

struct OperateInputCase {
    const char* name;
    uint16_t bits;
    int32_t columnChange;
    bool turned;
};

class MixedOperateInputTest : public MixedOperateTest, public ::testing::WithParamInterface<OperateInputCase> {};

TEST_P(MixedOperateInputTest, OpposedBitsCancelAndSingleBitsMoveOrTurn) {
    const OperateInputCase& c = GetParam();
    operate->SetUpPiece(OperateBlockRecord(KloGumo::kKindT));
    const int32_t column = operate->GetPieceModel()->GetColumn();
    const int32_t rotation = operate->GetPieceModel()->GetRotation();
    Frame(c.bits);
    EXPECT_EQ(operate->GetPieceModel()->GetColumn() - column, c.columnChange);
    EXPECT_EQ(operate->GetPieceModel()->GetRotation() != rotation, c.turned);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MixedOperateInputTest,
    ::testing::Values(OperateInputCase{"Left", Gumo::Operate::kOpLeft, -1, false},
                      OperateInputCase{"Right", Gumo::Operate::kOpRight, 1, false},
                      OperateInputCase{"LeftAndRight", Gumo::Operate::kOpLeft | Gumo::Operate::kOpRight, 0, false},
                      OperateInputCase{"Clockwise", Gumo::Operate::kOpRotateRight, 0, true},
                      OperateInputCase{"BothTurns", Gumo::Operate::kOpRotations, 0, false}),
    [](const ::testing::TestParamInfo<OperateInputCase>& info) { return std::string(info.param.name); });

TEST_F(MixedOperateTest, HoldKeepsThePieceOncePerPieceAndSwapsItBackOnTheNext) {
    operate->SetUpPiece(OperateBlockRecord(KloGumo::kKindI));
    operate->SetPieceActive(true);
    EXPECT_FALSE(Frame(Gumo::Operate::kOpHold));
    EXPECT_EQ(operate->GetHoldRecord()->pieceKind, static_cast<uint32_t>(KloGumo::kKindI));
    EXPECT_TRUE(operate->WasHoldUsed());
    const uint32_t afterHold = operate->GetCurrentRecord().pieceKind;

    // A second hold on the same piece is refused: the current piece stays.
    Frame(Gumo::Operate::kOpHold);
    EXPECT_EQ(operate->GetCurrentRecord().pieceKind, afterHold);
    EXPECT_EQ(operate->GetHoldRecord()->pieceKind, static_cast<uint32_t>(KloGumo::kKindI));

    // The next piece may hold again: the held one comes back.
    operate->StartPiece();
    operate->SetUpPiece(OperateBlockRecord(KloGumo::kKindS));
    Frame(Gumo::Operate::kOpHold);
    EXPECT_EQ(operate->GetCurrentRecord().pieceKind, static_cast<uint32_t>(KloGumo::kKindI));
    EXPECT_EQ(operate->GetHoldRecord()->pieceKind, static_cast<uint32_t>(KloGumo::kKindS));
}

TEST_F(MixedOperateTest, TheRuleFlagTurnsTheHoldOff) {
    SetRuleFlag(kOperateNoHoldRule, true);
    operate->SetUpPiece(OperateBlockRecord(KloGumo::kKindI));
    Frame(Gumo::Operate::kOpHold);
    EXPECT_FALSE(operate->WasHoldUsed());
    EXPECT_TRUE(operate->GetHoldRecord()->IsEmpty());
}

TEST_F(MixedOperateTest, APieceLandingOnASinkingGroupTakesOverItsFallWait) {
    const int32_t floorRow = static_cast<int32_t>(field->GetRowCount()) - 2;
    // A group of one block on the floor, still marked sinking, with a wait of 17 frames.
    auto* block = dynamic_cast<KloGumo::Obj::Klorimino*>(
        field->SetBlockCell(3, floorRow, KloGumoOperateBase::kBlockLandingKind, 2, Gumo::kObjIdle));
    ASSERT_NE(block, nullptr);
    KloGumo::Obj::Klorimino* const members[1] = {block};
    KloGumo::Obj::Klorimino::MakeGroup(members, 1);
    block->SetGroupFalling(true);
    block->SetFallWait(17);

    operate->SetUpPiece(OperateBlockRecord(KloGumo::kKindO));
    ASSERT_TRUE(Frame(Gumo::Operate::kOpUp));
    bool inherited = false;
    for (uint32_t part = 0; part < 4; ++part) {
        const auto* landed = dynamic_cast<const KloGumo::Obj::Klorimino*>(operate->GetLandedObject(part));
        if (landed && landed->GetFallWait() == 17) inherited = true;
    }
    EXPECT_TRUE(inherited);
    EXPECT_EQ(operate->GetInheritedFallWait(), 17);
}

}  // namespace

namespace {

// A relay that has every byte at once and records what it is told.
class OperateTestRelay final : public KloGumo::Operate::IRelayPort {
public:
    bool IsOnlineMatch() const override { return online; }
    bool IsRemotePlayer(uint32_t player) const override { return player == remotePlayer; }
    bool SendPieceState(uint32_t player, const uint8_t* record) override {
        sentStates.push_back({player, std::vector<uint8_t>(record, record + kPieceStateSize)});
        return true;
    }
    bool TakePieceState(uint32_t /*player*/, uint8_t* record) override {
        if (incoming.empty()) return false;
        std::copy(incoming.begin(), incoming.end(), record);
        incoming.clear();
        return true;
    }
    void PushInput(uint32_t player, uint8_t operation) override { pushed.push_back({player, operation}); }
    bool PopInput(uint32_t /*player*/, uint8_t* operation) override {
        if (missing > 0) {
            --missing;
            return false;
        }
        *operation = next;
        return true;
    }
    void NotifyPieceLanded(uint32_t player) override { landed.push_back(player); }
    int32_t GetStallLimit() const override { return 3; }
    void NotifyTimeout(uint32_t player) override { timeouts.push_back(player); }

    std::vector<std::pair<uint32_t, uint8_t>> pushed;
    std::vector<uint32_t> landed;
    std::vector<uint32_t> timeouts;
    uint8_t next = 0;
    int32_t missing = 0;
    bool online = true;
    uint32_t remotePlayer = 99;
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> sentStates;
    std::vector<uint8_t> incoming;
};

TEST_F(MixedOperateTest, WithoutARelayTheNetworkOperationPlaysLocallyAndReportsEachLanding) {
    KloGumo::Operate::Network network(match[0].player, field);
    network.StartPiece();
    network.SetUpPiece(OperateBlockRecord(KloGumo::kKindO));
    network.InjectOperation(Gumo::Operate::kOpUp);
    ASSERT_TRUE(network.Update());
    const auto& report = network.GetLandingReport();
    EXPECT_EQ(report.flags & KloGumo::Operate::Network::kReportFlag, KloGumo::Operate::Network::kReportFlag);
    EXPECT_EQ((report.flags >> 4) & 0x7u, 0u);
    EXPECT_EQ(report.flags >> 8, network.GetPieceSequence());
    EXPECT_EQ(report.scoreValues[0], match[0].player->GetScore()->GetScore());
}

TEST_F(MixedOperateTest, ALocalSeatOfARelayedMatchPushesEveryByteItPlays) {
    OperateTestRelay relay;
    match.manager.online = true;
    KloGumo::Operate::Network network(match[0].player, field, &relay);
    network.SetUpPiece(OperateBlockRecord(KloGumo::kKindO));
    // A local seat pushes every byte it plays into the relay.
    network.InjectOperation(Gumo::Operate::kOpLeft);
    network.Update();
    ASSERT_EQ(relay.pushed.size(), 1u);
    EXPECT_EQ(relay.pushed.back().second & Gumo::Operate::kOpLeft, Gumo::Operate::kOpLeft);
    // Its landing goes to the relay instead of the local report.
    network.InjectOperation(Gumo::Operate::kOpUp);
    ASSERT_TRUE(network.Update());
    EXPECT_EQ(relay.landed, std::vector<uint32_t>{0});
    EXPECT_EQ(network.GetLandingReport().flags, 0u);
    EXPECT_TRUE(relay.timeouts.empty());
}

TEST_F(MixedOperateTest, ARemoteSeatOfAnOnlineMatchPlaysTheRelaysBytesAndStallsOncePerTickWithoutThem) {
    OperateTestRelay relay;
    relay.remotePlayer = 0;
    KloGumo::Operate::Network network(match[0].player, field, &relay);
    network.SetUpPiece(OperateBlockRecord(KloGumo::kKindO));
    relay.missing = 3;
    EXPECT_FALSE(network.Update());
    EXPECT_FALSE(network.Update());  // tried again in the same tick: still one stall
    EXPECT_EQ(network.GetStallCount(), 1);
    match.manager.ticks = 1;
    EXPECT_FALSE(network.Update());
    EXPECT_EQ(network.GetStallCount(), 2);
    EXPECT_TRUE(relay.timeouts.empty());
    // The byte arrives: the remote seat plays it as its own machine did (a hard drop lands
    // here too) and never sends anything itself.
    relay.next = static_cast<uint8_t>(Gumo::Operate::kOpUp);
    ASSERT_TRUE(network.Update());
    EXPECT_EQ(network.GetStallCount(), 0);
    EXPECT_TRUE(relay.pushed.empty());
    // The marker stands for a frame without a move.
    network.SetUpPiece(OperateBlockRecord(KloGumo::kKindO));
    relay.next = KloGumo::Operate::Network::kNoOperationMarker;
    EXPECT_FALSE(network.Update());
    // A silent peer reaches the stall limit.
    relay.missing = 10;
    for (uint32_t tick = 2; tick < 5; ++tick) {
        match.manager.ticks = tick;
        network.Update();
    }
    EXPECT_EQ(relay.timeouts, std::vector<uint32_t>{0});
}

TEST_F(MixedOperateTest, AMirroredMatchSendsTheLocalPieceEveryFifthFrameAndTheRemoteCopyFollowsIt) {
    OperateTestRelay relay;
    relay.online = false;
    KloGumo::Operate::Network local(match[0].player, field, &relay);
    local.StartPiece();
    local.SetUpPiece(OperateBlockRecord(KloGumo::kKindO));
    for (int frame = 0; frame < 11; ++frame) local.Update();
    // Player 0 sends at once, then every fifth frame.
    ASSERT_EQ(relay.sentStates.size(), 3u);
    EXPECT_EQ(relay.sentStates[0].first, 0u);
    local.InjectOperation(Gumo::Operate::kOpRight);
    local.Update();
    local.Update();
    uint8_t record[KloGumo::Operate::IRelayPort::kPieceStateSize];
    local.BuildPieceState(record);

    // The same player seen from another machine: its piece follows the received state.
    relay.remotePlayer = 0;
    KloGumo::Operate::Network remote(match[0].player, field, &relay);
    remote.StartPiece();
    remote.SetUpPiece(OperateBlockRecord(KloGumo::kKindO));
    relay.incoming.assign(record, record + sizeof record);
    EXPECT_FALSE(remote.Update());
    EXPECT_TRUE(relay.incoming.empty());
    uint8_t again[KloGumo::Operate::IRelayPort::kPieceStateSize];
    remote.BuildPieceState(again);
    // Column, rotation and drawn height arrived as sent (the slide may have moved on).
    EXPECT_EQ(again[4] & 0x3F, record[4] & 0x3F);
    EXPECT_EQ(std::memcmp(again + 20, record + 20, 4), 0);
    // A state of another piece is not applied, and a remote mirrored piece never lands.
    record[11] = static_cast<uint8_t>(record[11] + 1);
    EXPECT_FALSE(remote.ApplyPieceState(record));
    remote.InjectOperation(Gumo::Operate::kOpUp);
    for (int frame = 0; frame < 60; ++frame) EXPECT_FALSE(remote.Update());
    EXPECT_TRUE(relay.landed.empty());
}

}  // namespace
