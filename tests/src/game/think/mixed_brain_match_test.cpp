// Whole mixed-field matches between computer brains, and the mixed brains' own rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "src/game/gumo/gumo_chain_simulate.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klogumo/chain_simulate/klogumo_chain_simulate.h"
#include "src/game/klogumo/field/klogumo_field_base.h"
#include "src/game/klogumo/klotan_playfield.h"
#include "src/game/klogumo/next/next_normal.h"
#include "src/game/klogumo_match/operate/klogumo_operate_base.h"
#include "src/game/klotan/klotan_mino.h"
#include "src/game/klotan/shape_table.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/replay/replay_image_check.h"
#include "src/game/match/replay/replay_player.h"
#include "src/game/match/replay/replay_record.h"
#include "src/game/mode/mode_context.h"
#include "src/game/mode/think_factory.h"
#include "src/game/rules/game_kind.h"
#include "src/game/rules/match_context.h"
#include "src/game/state/game_state.h"
#include "src/game/think/klogumo_think_base.h"
#include "src/game/think/klogumo_think_cng.h"
#include "src/game/think/klotan_think_mix.h"
#include "src/game/think/think_registration.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "tests/src/game/think/klotan_reference_scoring.h"
#include "tools/match_runner/match_session.h"

namespace {

using Gumo::P2P::HeadlessMatch;

constexpr uint32_t kMixedMatchFrameLimit = 60 * 60 * 20;

// Every byte each seat's brain answered, in order, and the side that answered it.
struct MixedByteLog {
    std::array<std::vector<uint8_t>, 2> bytes;
    std::array<uint32_t, 2> blockBytes = {};
    std::array<uint32_t, 2> twoBlockBytes = {};  // non-zero bytes while a two-block piece fell
    std::array<uint32_t, 2> hardDropsOverBlobs = {};  // hard drops of a piece with blobs below it
    std::array<KloGumo::Think::CngThinkBase*, 2> brains = {};
};

// The real mixed brain behind a recorder of its operation bytes.
class LoggingMixedBrain final : public TaskBase::WorkClass,
                                public Gumo::Think::IBase,
                                public Klotan::Operate::IOperationBrain {
public:
    LoggingMixedBrain(Gumo::Player::GumoPlayerBase* player, KloGumo::Think::CngThinkBase* brain, MixedByteLog* log)
        : WorkClass(player), player_(player), brain_(brain), log_(log), seat_(player->GetPlayerIndex() & 1) {}
    void Update(uint32_t mode) override { brain_->Update(mode); }
    void Start(uint32_t flag, Gumo::Operate::IOperate* operate) override { brain_->Start(flag, operate); }
    void ResetCounters() override { brain_->ResetCounters(); }
    void StepFrame() override { brain_->StepFrame(); }
    bool IsDone() override { return brain_->IsDone(); }
    bool IsDecisionReady() override { return brain_->IsDecisionReady(); }
    void Finish() override { brain_->Finish(); }
    bool IsThinking() override { return brain_->IsThinking(); }
    bool HasDecided() override { return brain_->HasDecided(); }
    void TakeDecision() override { brain_->TakeDecision(); }
    bool KeepsPlan() override { return brain_->KeepsPlan(); }
    void AddWaitFrames(uint8_t chainLength) override { brain_->AddWaitFrames(chainLength); }
    uint8_t GetOperation() override {
        const uint8_t byte = brain_->GetOperation();
        log_->bytes[seat_].push_back(byte);
        if (brain_->FallingSide() == KloGumo::Think::CngThinkBase::kBlockSide && byte != 0) {
            ++log_->blockBytes[seat_];
            const auto* operate = dynamic_cast<const KloGumo::Operate::KloGumoOperateBase*>(player_->GetOperate());
            if (operate && operate->GetCurrentRecord().pieceKind == Klotan::Think::Mix::kKindTwoBlocks) {
                ++log_->twoBlockBytes[seat_];
            }
            if (byte == Gumo::Think::Base::kOpHardDrop && operate && HasBlobBelow(*operate)) {
                ++log_->hardDropsOverBlobs[seat_];
            }
        }
        return byte;
    }
    bool WantsFastDrop() const override { return false; }

private:
    // Whether a blob or garbage lies anywhere below the falling piece's columns.
    bool HasBlobBelow(const KloGumo::Operate::KloGumoOperateBase& operate) const {
        const KloGumo::KlotanPiece* piece = operate.GetPieceModel();
        const Gumo::Field::GumoFieldBase* field = player_->GetField();
        if (piece == nullptr || field == nullptr) return false;
        for (int32_t i = 0; i < piece->GetBlockCount(); ++i) {
            const int32_t column = piece->GetBlockColumn(i);
            for (int32_t r = 0; r + 1 < static_cast<int32_t>(field->GetRowCount()); ++r) {
                const Gumo::Field::Cell* cell = field->GetCell(column, r);
                if (cell && cell->kind >= Gumo::kKindColorFirst && cell->kind <= Gumo::kKindHardOjama) return true;
            }
        }
        return false;
    }

    const Gumo::Player::GumoPlayerBase* player_;
    KloGumo::Think::CngThinkBase* brain_;
    MixedByteLog* log_;
    uint32_t seat_;
};

Gumo::Think::IBase* MakeLoggingMixed(Gumo::Player::GumoPlayerBase* player, const Gumo::Think::ThinkParams& blobParams,
                                     const Gumo::Think::KlotanThinkParams& blockLevel, uint32_t seed, void* context) {
    auto* log = static_cast<MixedByteLog*>(context);
    auto* brain = static_cast<KloGumo::Think::CngThinkBase*>(
        Gumo::Think::MakeMixedBrain(player, blobParams, blockLevel, seed));
    log->brains[player->GetPlayerIndex() & 1] = brain;
    return new LoggingMixedBrain(player, brain, log);
}

struct MixedMatchOutcome {
    bool ended = false;
    int32_t winner = -1;
    uint32_t endTick = 0;
    uint32_t score[2] = {};
    uint32_t pieces[2] = {};
    int32_t loser = -1;  // the seat whose field went over

    bool operator==(const MixedMatchOutcome&) const = default;
};

std::unique_ptr<GameState> MixedRecord(std::array<int32_t, 2> levels) {
    std::unique_ptr<GameState> record = Gumo::MakeMatchRecord();
    for (uint32_t p = 0; p < 2; ++p) {
        GameState::PlayerSetup* setup = &record->playerSetups[p];
        setup->control = static_cast<uint16_t>((p + 1) << 3);  // handicap 0: level offset -2
        setup->gumoLevel = static_cast<uint16_t>((levels[p] + 2) << 2);
    }
    return record;
}

MixedMatchOutcome PlayMixed(HeadlessMatch* match) {
    MixedMatchOutcome out;
    Gumo::P2P::cGumo2P* scene = match->GetScene();
    while (!match->HasLeft() && match->GetFrames() < kMixedMatchFrameLimit && !out.ended) {
        const uint32_t before = scene->GetState();
        match->Step();
        Gumo::Manager* manager = scene->GetManager();
        if (manager == nullptr) continue;
        const uint32_t now = scene->GetState();
        if ((now == Gumo::Main::kStatePlay || now == Gumo::Main::kStateEndOfPlay) && manager->IsFinished()) {
            manager->SetEndRequest();
        }
        for (uint32_t p = 0; p < 2 && now == Gumo::Main::kStatePlay; ++p) {
            const Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(p);
            const auto* operate = player ? dynamic_cast<const KloGumo::Operate::KloGumoOperateBase*>(player->GetOperate())
                                         : nullptr;
            if (operate) out.pieces[p] = operate->GetPieceCount();
        }
        if (before == Gumo::Main::kStateEndOfPlay && now != before) {
            out.ended = true;
            out.winner = manager->GetWinner();
            out.endTick = manager->GetTickCount();
            for (uint32_t p = 0; p < 2; ++p) {
                const Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(p);
                if (player && player->GetScore()) out.score[p] = player->GetScore()->GetScore();
                if (player && player->IsFieldOver()) out.loser = static_cast<int32_t>(p);
            }
        }
    }
    return out;
}

HeadlessMatch::Setup MixedSetup(GameState* record, Gumo::ModeContext* modes, uint32_t seed) {
    HeadlessMatch::Setup setup;
    setup.gameKind = Gumo::kKindMixedActive;
    setup.playContext = 0;
    setup.seed = seed;
    setup.gameState = record;
    setup.modeSettings = modes;
    return setup;
}

TEST(MixedBrainMatchTest, RealBrainsPlayAMixedMatchToItsEndTheSameEveryRunAndItsReplayPlaysBackToIt) {
    constexpr uint32_t kSeed = 31;
    const std::array<int32_t, 2> levels = {9, 2};
    std::vector<uint8_t> image;
    MixedByteLog firstLog;
    MixedMatchOutcome first;
    {
        const std::unique_ptr<GameState> record = MixedRecord(levels);
        Gumo::ModeContext modes;
        modes.thinkMakers.makeMixed = &MakeLoggingMixed;
        modes.thinkMakers.context = &firstLog;
        HeadlessMatch match(MixedSetup(record.get(), &modes, kSeed));
        first = PlayMixed(&match);
        ASSERT_TRUE(first.ended);
        Gumo::Replay::Record* recorder = match.GetScene()->GetReplayRecord();
        ASSERT_NE(recorder, nullptr);
        ASSERT_TRUE(recorder->HasImage());
        const auto* bytes = reinterpret_cast<const uint8_t*>(recorder->GetImage());
        image.assign(bytes, bytes + sizeof(Gumo::Replay::Image));
    }
    EXPECT_NE(first.winner, -1);
    EXPECT_NE(first.loser, -1);
    for (uint32_t p = 0; p < 2; ++p) {
        EXPECT_GT(first.pieces[p], 10u) << "seat " << p;
        // Both sides of each brain steered pieces.
        EXPECT_GT(firstLog.blockBytes[p], 0u) << "seat " << p;
        EXPECT_LT(firstLog.blockBytes[p], firstLog.bytes[p].size()) << "seat " << p;
        // Two-block pieces are steered too, rather than left to fall where they appear.
        EXPECT_GT(firstLog.twoBlockBytes[p], 0u) << "seat " << p;
    }
    // The top-level seat's level drops its pieces hard, blobs below them or not.
    EXPECT_GT(firstLog.hardDropsOverBlobs[0], 0u);

    MixedByteLog againLog;
    MixedMatchOutcome again;
    {
        const std::unique_ptr<GameState> record = MixedRecord(levels);
        Gumo::ModeContext modes;
        modes.thinkMakers.makeMixed = &MakeLoggingMixed;
        modes.thinkMakers.context = &againLog;
        HeadlessMatch match(MixedSetup(record.get(), &modes, kSeed));
        again = PlayMixed(&match);
    }
    EXPECT_TRUE(again == first) << "first end " << first.endTick << ", again end " << again.endTick;
    for (uint32_t p = 0; p < 2; ++p) EXPECT_EQ(firstLog.bytes[p], againLog.bytes[p]) << "seat " << p;

    ASSERT_TRUE(Gumo::Replay::CheckImage(image).IsValid());
    const std::unique_ptr<GameState> record = MixedRecord(levels);
    // The seats keep their brains while the replay plays: a computer seat's rules differ
    // from a human's (levels by erased blobs, the erase preview).
    MixedByteLog viewingLog;
    Gumo::ModeContext modes;
    modes.thinkMakers.makeMixed = &MakeLoggingMixed;
    modes.thinkMakers.context = &viewingLog;
    HeadlessMatch::Setup viewing = MixedSetup(record.get(), &modes, kSeed);
    viewing.replay = image;
    HeadlessMatch match(viewing);
    ASSERT_TRUE(match.GetReplayError().empty()) << match.GetReplayError();
    const MixedMatchOutcome played = PlayMixed(&match);
    EXPECT_TRUE(match.GetScene()->GetReplayPlayer()->IsReplayFinished());
    EXPECT_TRUE(played == first) << "recorded end " << first.endTick << " winner " << first.winner << ", played end "
                                 << played.endTick << " winner " << played.winner;
}

// The mixed simulator as it searched before it had a board of its own: every best trigger
// by the cell search.
class CellSearchSimulate final : public KloGumo::ChainSimulate::KloGumoChainSimulate {
public:
    using KloGumoChainSimulate::KloGumoChainSimulate;
    uint8_t FindBestTriggerHere(Gumo::ChainSimulate::TriggerRecord* out) override {
        return GumoChainSimulateBase::FindBestTriggerHere(out);
    }
};

// The logging brain on a player whose simulator is the cell search's (a work of the player).
Gumo::Think::IBase* MakeCellSearchMixed(Gumo::Player::GumoPlayerBase* player, const Gumo::Think::ThinkParams& blobParams,
                                        const Gumo::Think::KlotanThinkParams& blockLevel, uint32_t seed, void* context) {
    player->SetChainSimulate(new CellSearchSimulate(player));
    return MakeLoggingMixed(player, blobParams, blockLevel, seed, context);
}

// Plays whole matches of two top-level mixed brains made by the logging maker and by
// `other`, and expects the same operation bytes, frame by frame, and the same end.
void ExpectTheSameMatchesAs(decltype(Gumo::Think::ThinkMakers::makeMixed) other) {
    for (const uint32_t seed : {3u, 17u}) {
        SCOPED_TRACE(seed);
        MixedByteLog logs[2];
        MixedMatchOutcome outcomes[2];
        for (int32_t k = 0; k < 2; ++k) {
            const std::unique_ptr<GameState> record = MixedRecord({9, 9});
            Gumo::ModeContext modes;
            modes.thinkMakers.makeMixed = k == 0 ? &MakeLoggingMixed : other;
            modes.thinkMakers.context = &logs[k];
            HeadlessMatch match(MixedSetup(record.get(), &modes, seed));
            outcomes[k] = PlayMixed(&match);
        }
        ASSERT_TRUE(outcomes[0].ended);
        EXPECT_TRUE(outcomes[0] == outcomes[1]) << "end " << outcomes[0].endTick << " vs " << outcomes[1].endTick;
        for (uint32_t p = 0; p < 2; ++p) {
            EXPECT_GT(logs[0].bytes[p].size(), 100u) << "seat " << p;
            EXPECT_EQ(logs[0].bytes[p], logs[1].bytes[p]) << "seat " << p;
        }
    }
}

// Every placement of two top-level mixed brains, whole matches long, as the brains chose them
// when the cell search answered their best triggers.
TEST(MixedBrainMatchTest, TheBrainsPlayEveryPieceAsTheyDidWithTheCellSearch) { ExpectTheSameMatchesAs(&MakeCellSearchMixed); }

// The logging brain whose blob side evaluates as the reference: every connection score on the
// cells, none on the trigger board read ahead of the search.
Gumo::Think::IBase* MakeReferenceMixed(Gumo::Player::GumoPlayerBase* player, const Gumo::Think::ThinkParams& blobParams,
                                       const Gumo::Think::KlotanThinkParams& blockLevel, uint32_t seed, void* context) {
    Gumo::Think::IBase* made = MakeLoggingMixed(player, blobParams, blockLevel, seed, context);
    static_cast<MixedByteLog*>(context)->brains[player->GetPlayerIndex() & 1]->GetBlobBrain()->SetReferenceEvaluation(true);
    return made;
}

// The same placements, whole matches long, with the connections scored on the cells.
TEST(MixedBrainMatchTest, TheBrainsPlayEveryPieceAsTheyDoScoringOnTheCells) { ExpectTheSameMatchesAs(&MakeReferenceMixed); }

// A mixed match between two top-level brains, stepped to the start of play, for the tests
// that set up seat 0's field by hand and question its four-block brain.
class MixedFieldAtPlay {
public:
    MixedFieldAtPlay() : record_(MixedRecord({9, 9})) {
        modes_.thinkMakers.makeMixed = &MakeLoggingMixed;
        modes_.thinkMakers.context = &log_;
        match_ = std::make_unique<HeadlessMatch>(MixedSetup(record_.get(), &modes_, 5));
        Gumo::P2P::cGumo2P* scene = match_->GetScene();
        while (scene->GetState() != Gumo::Main::kStatePlay && match_->GetFrames() < 2000) match_->Step();
        if (scene->GetState() != Gumo::Main::kStatePlay || log_.brains[0] == nullptr) return;
        field_ = dynamic_cast<KloGumo::Field::KloGumoFieldBase*>(scene->GetManager()->GetPlayerRaw(0)->GetField());
    }
    // Null when the match did not reach play.
    [[nodiscard]] KloGumo::Field::KloGumoFieldBase* Field() const { return field_; }
    [[nodiscard]] Klotan::Think::Mix* Brain() const { return log_.brains[0]->GetBlockBrain(); }
    [[nodiscard]] KloGumo::Think::Base* BlobBrain() const { return log_.brains[0]->GetBlobBrain(); }
    // Fills rows first..last of a column with settled cells of one kind: block cells, or blobs.
    void Fill(int32_t column, int32_t first, int32_t last, uint32_t kind) const {
        for (int32_t r = first; r <= last; ++r) {
            Gumo::Obj::GumoObjBase* made = kind == KloGumo::kKindBlockCell
                                               ? field_->SetBlockCell(column, r, kind, 0, Gumo::kObjIdle)
                                               : field_->ReplaceCellObject(column, r, kind, Gumo::kObjIdle);
            if (made != nullptr) made->SetSettledFlag(true);
        }
    }
    // Plays on until the next queue's first piece is a four-block one; false when none comes.
    bool StepUntilBlockPieceNext() {
        constexpr uint32_t kFrameLimit = 6000;
        const auto* next =
            dynamic_cast<const KloGumo::Next::Normal*>(match_->GetScene()->GetManager()->GetPlayerRaw(0)->GetNext());
        if (next == nullptr) return false;
        while (match_->GetFrames() < kFrameLimit) {
            const KloGumo::Next::PieceEntry* entry = next->GetNextEntry(0);
            if (entry && KloGumo::Operate::IsBlockShapeCode(entry->shape & 0xFu)) return true;
            match_->Step();
        }
        return false;
    }
    [[nodiscard]] int32_t FirstLosingColumn() const {
        for (int32_t c = 1; c + 1 < static_cast<int32_t>(field_->GetColumnCount()); ++c) {
            if (field_->IsDeathColumn(c)) return c;
        }
        return -1;
    }

private:
    MixedByteLog log_;
    std::unique_ptr<GameState> record_;
    Gumo::ModeContext modes_;
    std::unique_ptr<HeadlessMatch> match_;
    KloGumo::Field::KloGumoFieldBase* field_ = nullptr;
};

// The four-block side's best place for a square piece: -1 (every place loses) when the field
// is lost, a score of 0 or more otherwise.
void ExpectSquareScoresAsLost(Klotan::Think::Mix* mix, bool lost) {
    mix->Reset();
    mix->BeginThink(0);
    constexpr int32_t kSquare = 5;
    const Klotan::Think::KlotanCandidate best = mix->EvaluateAll(kSquare);
    ASSERT_FALSE(best.IsEmpty());
    if (lost) EXPECT_EQ(best.score, -1);
    else EXPECT_GE(best.score, 0);
}

TEST(MixedBrainRulesTest, TheFourBlockSideRefusesEveryPlacementThatFillsALosingColumnToTheTop) {
    MixedFieldAtPlay at;
    KloGumo::Field::KloGumoFieldBase* field = at.Field();
    ASSERT_NE(field, nullptr);
    Klotan::Think::Mix* mix = at.Brain();

    // At the start of play the field is empty; the losing columns are filled with blocks up to
    // two rows below the spawn row.
    const int32_t columns = static_cast<int32_t>(field->GetColumnCount());
    const int32_t rows = static_cast<int32_t>(field->GetRowCount());
    std::vector<int32_t> losing;
    for (int32_t c = 1; c < columns - 1; ++c) {
        if (!field->IsDeathColumn(c)) continue;
        losing.push_back(c - 1);
        for (int32_t r = 5; r < rows - 1; ++r) {
            Gumo::Obj::GumoObjBase* block = field->SetBlockCell(c, r, KloGumo::kKindBlockCell, 0, Gumo::kObjIdle);
            if (block != nullptr) block->SetSettledFlag(true);
        }
    }
    ASSERT_FALSE(losing.empty());
    mix->Reset();
    mix->BeginThink(0);
    constexpr int32_t kSquare = 5;
    const Klotan::Think::KlotanCandidate best = mix->EvaluateAll(kSquare);
    ASSERT_FALSE(best.IsEmpty());
    EXPECT_GE(best.score, 0);
    // The square covers its column and the next; neither may be a losing column.
    for (int32_t c : losing) {
        EXPECT_NE(best.column, c);
        EXPECT_NE(best.column + 1, c);
    }
}

// The mixed field loses once a losing column holds anything in rows 0 to kDeathRows: a stack
// whose top is one row below that still leaves placements, one whose top is in that row
// leaves none that keeps the game alive (each scores -1).
TEST(MixedBrainRulesTest, TheFourBlockSideSeesALosingColumnFilledToTheLastLosingRowAsLost) {
    constexpr int32_t kLastLosingRow = KloGumo::Field::KloGumoFieldBase::kDeathRows;
    struct Case {
        int32_t stackTop;  // grid row of the stack's highest block
        bool lost;
    };
    for (const Case c : {Case{kLastLosingRow + 1, false}, Case{kLastLosingRow, true}}) {
        SCOPED_TRACE(c.stackTop);
        MixedFieldAtPlay at;
        KloGumo::Field::KloGumoFieldBase* field = at.Field();
        ASSERT_NE(field, nullptr);
        const int32_t columns = static_cast<int32_t>(field->GetColumnCount());
        const int32_t rows = static_cast<int32_t>(field->GetRowCount());
        int32_t losing = -1;
        for (int32_t column = 1; column < columns - 1 && losing < 0; ++column) {
            if (field->IsDeathColumn(column)) losing = column;
        }
        ASSERT_GE(losing, 0);
        for (int32_t r = c.stackTop; r < rows - 1; ++r) {
            Gumo::Obj::GumoObjBase* block = field->SetBlockCell(losing, r, KloGumo::kKindBlockCell, 0, Gumo::kObjIdle);
            if (block != nullptr) block->SetSettledFlag(true);
        }
        ExpectSquareScoresAsLost(at.Brain(), c.lost);
    }
}

// The mixed field is lost through its losing columns alone. A losing column with little
// room left below its losing rows puts the blob side in danger, so that it fires its chains,
// however empty the outer columns are.
TEST(MixedBrainRulesTest, TheBlobSideJudgesItsDangerByTheRoomOfItsMostCrowdedLosingColumn) {
    struct Case {
        int32_t roomLeft;  // empty rows left below the losing rows; -1: the column stays empty
        int32_t danger;
    };
    for (const Case c : {Case{-1, 0}, Case{6, 0}, Case{4, 1}, Case{2, 2}}) {
        SCOPED_TRACE(c.roomLeft);
        MixedFieldAtPlay at;
        KloGumo::Field::KloGumoFieldBase* field = at.Field();
        ASSERT_NE(field, nullptr);
        const int32_t floorRow = static_cast<int32_t>(field->GetRowCount()) - 2;
        const int32_t losing = at.FirstLosingColumn();
        ASSERT_GE(losing, 0);
        const int32_t firstRoomRow = KloGumo::Field::KloGumoFieldBase::kDeathRows + 1;
        if (c.roomLeft >= 0) at.Fill(losing, firstRoomRow + c.roomLeft, floorRow, KloGumo::kKindBlockCell);
        KloGumo::Think::Base* blob = at.BlobBrain();
        blob->Reset();
        blob->BeginThink(0);
        EXPECT_EQ(blob->MeasureLosingColumnRoom(), c.roomLeft >= 0 ? c.roomLeft : floorRow - firstRoomRow + 1);
        EXPECT_EQ(blob->GetDanger(), c.danger);
    }
}

// Blobs a sinking block crushed are held off the grid until the next piece lands, then fall
// back onto their column. The blob side plans with them in place: a losing column with six
// rows of room and four blobs to come back has two left, and its danger rises with that.
TEST(MixedBrainRulesTest, TheBlobSideCountsCrushedBlobsThatWillFallBackOntoTheirColumn) {
    MixedFieldAtPlay at;
    KloGumo::Field::KloGumoFieldBase* field = at.Field();
    ASSERT_NE(field, nullptr);
    const int32_t floorRow = static_cast<int32_t>(field->GetRowCount()) - 2;
    const int32_t losing = at.FirstLosingColumn();
    ASSERT_GE(losing, 0);
    constexpr int32_t kRoom = 6;
    at.Fill(losing, KloGumo::Field::KloGumoFieldBase::kDeathRows + 1 + kRoom, floorRow, KloGumo::kKindBlockCell);
    constexpr uint32_t kCrushed = 4;
    for (uint32_t i = 0; i < kCrushed; ++i) {
        field->RecordCrushedPair({static_cast<int32_t>(Gumo::kKindColorFirst + i % 2), losing});
    }
    ASSERT_EQ(field->GetCrushedCount(), static_cast<int32_t>(kCrushed));
    KloGumo::Think::Base* blob = at.BlobBrain();
    blob->Reset();
    blob->BeginThink(0);
    EXPECT_EQ(blob->MeasureLosingColumnRoom(), kRoom - kCrushed);
    EXPECT_EQ(blob->GetDanger(), 2);
}

// The four-block side plans on the grid as its falling piece meets it: blobs and garbage are
// filled cells, and a row of them with blocks is a full row. Each column counts its garbage
// (plain or big) apart from its other occupants, the colour blobs and hard garbage.
TEST(MixedBrainRulesTest, TheFourBlockSideReadsBlobsAsFilledAndCountsGarbageApart) {
    MixedFieldAtPlay at;
    KloGumo::Field::KloGumoFieldBase* field = at.Field();
    ASSERT_NE(field, nullptr);
    const int32_t floorRow = static_cast<int32_t>(field->GetRowCount()) - 2;
    constexpr int32_t kBlobColumn = 1;
    constexpr int32_t kGarbageColumn = 2;
    at.Fill(kBlobColumn, floorRow - 2, floorRow, Gumo::kKindColorFirst);
    at.Fill(kGarbageColumn, floorRow - 1, floorRow, Gumo::kKindOjama);
    at.Fill(kGarbageColumn, floorRow - 2, floorRow - 2, Gumo::kKindHardOjama);
    Klotan::Think::Mix* mix = at.Brain();
    EXPECT_EQ(mix->GetWorkCell(kBlobColumn - 1, 0), KloGumo::kBlockOther);
    EXPECT_EQ(mix->GetWorkCell(kGarbageColumn - 1, 2), KloGumo::kBlockOther);
    mix->Reset();
    mix->BeginThink(0);
    EXPECT_EQ(mix->GetBlobCount(kBlobColumn - 1), 0);
    EXPECT_EQ(mix->GetRowExcess(kBlobColumn - 1), 3);
    EXPECT_EQ(mix->GetBlobCount(kGarbageColumn - 1), 2);
    EXPECT_EQ(mix->GetRowExcess(kGarbageColumn - 1), 1);
}

// A floor row of blocks with one blob in it is full to the plan: a vertical long piece in a
// well of blocks beside blobs clears four rows, blob cells and all.
TEST(MixedBrainRulesTest, TheFourBlockSideClearsRowsHoldingBlobsInItsPlan) {
    MixedFieldAtPlay at;
    KloGumo::Field::KloGumoFieldBase* field = at.Field();
    ASSERT_NE(field, nullptr);
    const int32_t columns = static_cast<int32_t>(field->GetColumnCount());
    const int32_t floorRow = static_cast<int32_t>(field->GetRowCount()) - 2;
    constexpr int32_t kWellColumn = 1;  // outer columns, so the losing columns stay low
    constexpr int32_t kBlobColumn = 2;
    constexpr int32_t kDepth = 4;
    for (int32_t c = 1; c < columns - 1; ++c) {
        if (c == kWellColumn) continue;
        at.Fill(c, floorRow - kDepth + 1, floorRow, c == kBlobColumn ? Gumo::kKindColorFirst : KloGumo::kKindBlockCell);
    }
    Klotan::Think::Mix* mix = at.Brain();
    mix->Reset();
    mix->BeginThink(0);
    constexpr int32_t kLongPiece = 6;
    const Klotan::Think::KlotanCandidate best = mix->EvaluateAll(kLongPiece);
    ASSERT_FALSE(best.IsEmpty());
    EXPECT_EQ(best.lines, kDepth);
}

// A losing column's colour blobs and hard garbage take room from its stack once more, its
// counted garbage does not: with the stack's top a few rows below the last losing row, as
// many blobs of the one kind lose the game where as much garbage does not.
TEST(MixedBrainRulesTest, TheFourBlockSideCountsALosingColumnsOtherOccupantsAgainstItsRoom) {
    struct Case {
        uint32_t kind;
        bool lost;
    };
    for (const Case c : {Case{Gumo::kKindOjama, false}, Case{Gumo::kKindColorFirst, true},
                         Case{Gumo::kKindHardOjama, true}}) {
        SCOPED_TRACE(c.kind);
        MixedFieldAtPlay at;
        KloGumo::Field::KloGumoFieldBase* field = at.Field();
        ASSERT_NE(field, nullptr);
        const int32_t floorRow = static_cast<int32_t>(field->GetRowCount()) - 2;
        const int32_t losing = at.FirstLosingColumn();
        ASSERT_GE(losing, 0);
        constexpr int32_t kOccupants = 3;
        const int32_t stackTop = KloGumo::Field::KloGumoFieldBase::kDeathRows + kOccupants;
        at.Fill(losing, stackTop, stackTop + kOccupants - 1, c.kind);
        at.Fill(losing, stackTop + kOccupants, floorRow, KloGumo::kKindBlockCell);
        ExpectSquareScoresAsLost(at.Brain(), c.lost);
    }
}

// The piece just decided is placed into the plan before the next one is searched; the
// garbage under it no longer counts for the columns it covers, and only for those. The match
// plays on to a four-block piece next, then every column gets garbage in its floor row.
TEST(MixedBrainRulesTest, TheFourBlockSidePlacingItsDecisionEmptiesTheGarbageCountOfTheColumnsItCovers) {
    MixedFieldAtPlay at;
    KloGumo::Field::KloGumoFieldBase* field = at.Field();
    ASSERT_NE(field, nullptr);
    const int32_t columns = static_cast<int32_t>(field->GetColumnCount());
    const int32_t floorRow = static_cast<int32_t>(field->GetRowCount()) - 2;
    ASSERT_TRUE(at.StepUntilBlockPieceNext());
    for (int32_t c = 1; c < columns - 1; ++c) at.Fill(c, floorRow, floorRow, Gumo::kKindOjama);
    Klotan::Think::Mix* mix = at.Brain();
    mix->Reset();
    mix->BeginThink(0);
    std::vector<int32_t> before;
    for (int32_t c = 0; c < columns - 2; ++c) before.push_back(mix->GetBlobCount(c));
    constexpr int32_t kRunLimit = 1000;
    for (int32_t i = 0; i < kRunLimit && !mix->IsDecisionReady(); ++i) mix->Run();
    ASSERT_TRUE(mix->Decide());
    const Klotan::Think::KlotanCandidate decision = mix->GetDecision();
    ASSERT_FALSE(decision.IsEmpty());
    std::vector<bool> covered(static_cast<size_t>(columns - 2), false);
    const Klotan::KlotanPiece piece(decision.type, decision.column, mix->Top(), decision.Rotation(), &mix->Work());
    for (int32_t i = 0; i < piece.GetBlockCount(); ++i) covered[static_cast<size_t>(piece.GetBlockColumn(i))] = true;
    mix->BeginThink(1);
    for (int32_t c = 0; c < columns - 2; ++c) {
        SCOPED_TRACE(c);
        EXPECT_GE(before[static_cast<size_t>(c)], 1);
        EXPECT_EQ(mix->GetBlobCount(c), covered[static_cast<size_t>(c)] ? 0 : before[static_cast<size_t>(c)]);
    }
}

// The mixed four-block search as it was, cell by cell on a copy of the live playfield: every
// reachable drop scored by the old scoring, plus the garbage under the piece's columns, and
// -1 for a losing column whose stack and other occupants reach its last losing row.
Klotan::Think::KlotanCandidate ReferenceMixedSearch(Klotan::Think::Mix* mix, const KloGumo::Field::KloGumoFieldBase& field,
                                                    int32_t type) {
    const Klotan::KlotanPlayfield& live = mix->Work();
    const int32_t width = live.GetWidth();
    const int32_t height = live.GetHeight();
    KlotanReference::ScoringRules rules;
    rules.top = mix->Top();
    rules.danger = mix->GetDanger();
    rules.comType = mix->GetLevel().comType;
    rules.minLines = mix->GetLevel().minLines;
    const auto removeRows = [](Klotan::KlotanPlayfield* playfield) { return KlotanReference::RemoveFullRows(playfield); };
    Klotan::KlotanPlayfield work(width, height, rules.top);
    Klotan::Think::KlotanCandidate record;
    int32_t lines = 0;
    for (int32_t column = 0; column < width; ++column) {
        for (int32_t rotation = 0; rotation < Klotan::Think::Classic::RotationCount(type); ++rotation) {
            if (!mix->CanReach(live, type, column, rotation)) continue;
            KlotanReference::CopyCells(live, &work);
            Klotan::KlotanPiece piece(type, column, rules.top, rotation, &work);
            piece.Lock();
            const KlotanReference::Placement placement{type, rotation, piece.GetLowestBlockRow(), false};
            int32_t score = KlotanReference::Score(work, rules, placement, removeRows, &lines);
            if (score >= 0) {
                // Every column the piece spans, once.
                const Klotan::KlotanPiece spawned(type, column, rules.top, rotation, &work);
                const int32_t leftmost = spawned.GetLeftmostBlockColumn();
                const int32_t right = std::min(leftmost + spawned.GetColumnSpan(), width - 1);
                const int32_t left = std::max(leftmost, 0);
                for (int32_t k = left; k <= right; ++k) {
                    int32_t weight = 10;
                    if (field.IsDeathColumn(k + 1)) weight = mix->GetDanger() > 2 ? 100 : 20;
                    score += mix->GetBlobCount(k) * weight * (mix->GetMixType() == 1 ? 5 : 1);
                }
            }
            const int32_t losingRow = height - 2 - KloGumo::Field::KloGumoFieldBase::kDeathRows;
            for (int32_t c = 0; c < width; ++c) {
                if (field.IsDeathColumn(c + 1) && losingRow <= mix->GetRowExcess(c) + work.GetTopRowInColumns(c, 1)) {
                    score = -1;
                }
            }
            if (score > record.score) {
                record.Clear();
                record.score = score;
                record.type = static_cast<uint8_t>(type);
                record.SetRotation(rotation);
                record.column = static_cast<uint16_t>(column);
                record.lines = static_cast<uint8_t>(lines);
            }
        }
    }
    return record;
}

// Seeded mixed fields (columns of blocks of every value, blobs, garbage and gaps, some of them
// reaching into the losing rows) and every piece type the mixed brain plans: its search must
// choose what the cell-by-cell search chose.
TEST(MixedBrainSearchTest, SeededFieldsGetTheReferencePlacement) {
    constexpr uint32_t kFields = 24;
    constexpr uint32_t kKinds[] = {KloGumo::kKindBlockCell, KloGumo::kKindBlockCell, KloGumo::kKindBlockCell,
                                   Gumo::kKindColorFirst, Gumo::kKindColorFirst + 2, Gumo::kKindOjama};
    int32_t disagreements = 0;
    for (uint32_t seed = 1; seed <= kFields && disagreements < 5; ++seed) {
        MixedFieldAtPlay at;
        KloGumo::Field::KloGumoFieldBase* field = at.Field();
        ASSERT_NE(field, nullptr);
        std::mt19937 random(seed);
        const int32_t columns = static_cast<int32_t>(field->GetColumnCount());
        const int32_t floorRow = static_cast<int32_t>(field->GetRowCount()) - 2;
        for (int32_t c = 1; c < columns - 1; ++c) {
            const int32_t height = static_cast<int32_t>(random() % static_cast<uint32_t>(floorRow - 2));
            for (int32_t r = floorRow; r > floorRow - height; --r) {
                if (random() % 8 == 0) continue;  // a gap
                const uint32_t kind = kKinds[random() % std::size(kKinds)];
                Gumo::Obj::GumoObjBase* made =
                    kind == KloGumo::kKindBlockCell
                        ? field->SetBlockCell(c, r, kind, static_cast<int32_t>(random() % 7), Gumo::kObjIdle)
                        : field->ReplaceCellObject(c, r, kind, Gumo::kObjIdle);
                if (made != nullptr) made->SetSettledFlag(true);
            }
        }
        Klotan::Think::Mix* mix = at.Brain();
        mix->Reset();
        mix->BeginThink(0);
        for (int32_t type = 0; type < Klotan::kPieceTypeCount; ++type) {
            const Klotan::Think::KlotanCandidate got = mix->EvaluateAll(type);
            const Klotan::Think::KlotanCandidate want = ReferenceMixedSearch(mix, *field, type);
            const bool same = got.score == want.score && got.type == want.type && got.bits == want.bits &&
                              got.column == want.column && (got.score < 0 || got.lines == want.lines);
            if (same) continue;
            ++disagreements;
            ADD_FAILURE() << "seed " << seed << " type " << type << ": score " << got.score << " vs " << want.score
                          << ", column " << got.column << " vs " << want.column << ", rotation " << got.Rotation()
                          << " vs " << want.Rotation();
        }
    }
}

// What a player asks of the computer first: a top-level mixed computer beats a seat that
// presses nothing. The seat's pieces fall by themselves, one a few seconds, and each of its
// turns drops up to a field's width times five of the garbage sent on it.
TEST(MixedBrainMatchTest, ATopLevelComputerBeatsAnIdleSeatOnMostSeeds) {
    constexpr uint32_t kSeeds = 12;
    constexpr uint32_t kMinWins = 8;
    uint32_t wins = 0;
    std::string lost;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        MatchRunner::MatchConfig config;
        config.gameKind = Gumo::kKindMixedActive;
        config.seed = seed;
        config.seats.resize(2);
        config.seats[0].computerLevel = 9;
        MatchRunner::MatchResult result;
        std::string error;
        ASSERT_TRUE(MatchRunner::RunRecorded(config, &result, nullptr, &error)) << error;
        ASSERT_TRUE(result.finished) << "seed " << seed;
        if (!result.seats[0].fieldOver && result.seats[1].fieldOver) ++wins;
        else lost += " " + std::to_string(seed);
    }
    EXPECT_GE(wins, kMinWins) << "lost seeds:" << lost;
}

}  // namespace
