// Whole matches between computer brains on the headless match scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "src/game/state/game_state.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/klotan_mino.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/mode_context.h"
#include "src/game/mode/think_factory.h"
#include "src/game/match/operate/gumo_operate_base.h"
#include "src/game/rules/match_context.h"
#include "src/game/think/gumo_think_base.h"
#include "src/game/think/klotan_think_classic.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/system/task_base.h"
#include "tests/src/game/think/probe_match.h"

namespace {

constexpr int32_t kVersusKind = 1;
constexpr uint16_t kKlotanSeatBit = 0x4000;

struct RestCheck;

// Every byte a seat's brain answered, in order.
struct ByteLog {
    std::array<std::vector<uint8_t>, 2> bytes;
    uint16_t extraBlobFlags = 0;
    RestCheck* restCheck = nullptr;  // where a checking four-block brain counts
};

class LoggingBlobBrain final : public Gumo::Think::Base {
public:
    LoggingBlobBrain(Gumo::Player::GumoPlayerBase* player, const Gumo::Think::ThinkParams& params, uint32_t seed,
                     std::vector<uint8_t>* log)
        : Base(player, params, seed), log_(log) {}
    uint8_t GetOperation() override {
        const uint8_t byte = Base::GetOperation();
        log_->push_back(byte);
        return byte;
    }

private:
    std::vector<uint8_t>* log_;
};

class LoggingKlotanBrain final : public Klotan::Think::Classic {
public:
    LoggingKlotanBrain(Gumo::Player::GumoPlayerBase* player, const Gumo::Think::KlotanThinkParams& params,
                       uint32_t seed, std::vector<uint8_t>* log)
        : Classic(player, params, seed), log_(log) {}
    uint8_t GetOperation() override {
        const uint8_t byte = Classic::GetOperation();
        log_->push_back(byte);
        return byte;
    }

private:
    std::vector<uint8_t>* log_;
};

Gumo::Think::IBase* MakeBlob(Gumo::Player::GumoPlayerBase* player, const Gumo::Think::ThinkParams& params,
                             uint32_t seed, void* context) {
    auto* log = static_cast<ByteLog*>(context);
    Gumo::Think::ThinkParams tuned = params;
    tuned.flags |= log->extraBlobFlags;
    return new LoggingBlobBrain(player, tuned, seed, &log->bytes[player->GetPlayerIndex() & 1]);
}

Gumo::Think::IBase* MakeKlotan(Gumo::Player::GumoPlayerBase* player, const Gumo::Think::KlotanThinkParams& params,
                               uint32_t seed, void* context) {
    auto* log = static_cast<ByteLog*>(context);
    return new LoggingKlotanBrain(player, params, seed, &log->bytes[player->GetPlayerIndex() & 1]);
}

using KlotanMaker = decltype(Gumo::Think::ThinkMakers::makeKlotan);

struct Seat {
    int32_t level = 0;
    bool klotan = false;
};

struct Outcome {
    int32_t loser = -1;  // the seat whose field went over first, -1 none
    uint32_t frames = 0;
};

// Plays one game of the versus kind between two computer seats until a field is over; the
// four-block seats' brains come from the maker given.
Outcome PlayBrains(std::array<Seat, 2> seats, uint32_t seed, ByteLog* log, uint32_t frameLimit,
                   KlotanMaker makeKlotan = &MakeKlotan) {
    const std::unique_ptr<GameState> record = Gumo::MakeMatchRecord();
    record->matchSettings.localPlayerIndex = 0;
    for (uint32_t p = 0; p < 2; ++p) {
        GameState::PlayerSetup* setup = &record->playerSetups[p];
        setup->control = static_cast<uint16_t>((p + 1) << 3);  // handicap 0: level offset -2
        const int32_t stored = seats[p].level + 2;
        if (seats[p].klotan) {
            setup->klotLevel = static_cast<uint16_t>(kKlotanSeatBit | stored);
        } else {
            setup->gumoLevel = static_cast<uint16_t>(stored << 2);
        }
    }
    Gumo::ModeContext modes;
    modes.thinkMakers.makeBlob = &MakeBlob;
    modes.thinkMakers.makeKlotan = makeKlotan;
    modes.thinkMakers.context = log;
    Outcome outcome;
    {
        Gumo::P2P::HeadlessMatch::Setup setup;
        setup.gameKind = kVersusKind;
        setup.playContext = 0;
        setup.seed = seed;
        setup.gameState = record.get();
        setup.modeSettings = &modes;
        Gumo::P2P::HeadlessMatch match(setup);
        for (uint32_t frame = 0; frame < frameLimit && outcome.loser < 0 && !match.HasLeft(); ++frame) {
            match.Step();
            Gumo::Manager* manager = match.GetScene()->GetManager();
            for (uint32_t p = 0; manager && p < 2 && outcome.loser < 0; ++p) {
                const Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(p);
                if (player && player->IsFieldOver()) outcome.loser = static_cast<int32_t>(p);
            }
            outcome.frames = frame;
        }
    }
    return outcome;
}

constexpr uint32_t kGameFrames = 60 * 60 * 15;

TEST(BrainMatchTest, TheStrongestBlobBrainBeatsTheWeakestInNineOfTenSeededGames) {
    uint32_t wins = 0;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        // The strong brain changes seats, so that no seat advantage decides the count.
        const uint32_t strong = seed & 1;
        std::array<Seat, 2> seats{};
        seats[strong].level = 9;
        seats[1 - strong].level = 0;
        ByteLog log;
        const Outcome outcome = PlayBrains(seats, seed, &log, kGameFrames);
        if (outcome.loser == static_cast<int32_t>(1 - strong)) ++wins;
    }
    EXPECT_GE(wins, 9u);
}

TEST(BrainMatchTest, TheSameSeedGivesEveryBrainTheSameByteStream) {
    struct Case {
        std::array<Seat, 2> seats;
    };
    const Case cases[] = {
        {{{{7, false}, {3, false}}}},
        {{{{9, true}, {5, false}}}},
    };
    for (const Case& c : cases) {
        ByteLog first;
        ByteLog second;
        const Outcome a = PlayBrains(c.seats, 11, &first, 6000);
        const Outcome b = PlayBrains(c.seats, 11, &second, 6000);
        EXPECT_EQ(a.loser, b.loser);
        EXPECT_EQ(a.frames, b.frames);
        for (uint32_t p = 0; p < 2; ++p) {
            ASSERT_FALSE(first.bytes[p].empty()) << "seat " << p;
            EXPECT_EQ(first.bytes[p], second.bytes[p]) << "seat " << p;
        }
    }
}

// The frames a four-block brain was asked for its byte, and those where its answer to whether
// the falling piece rests on the stack was not the piece's own collision test one row lower.
struct RestCheck {
    uint32_t frames = 0;
    uint32_t resting = 0;
    uint32_t wrong = 0;
};

class RestCheckingKlotanBrain final : public Klotan::Think::Classic {
public:
    RestCheckingKlotanBrain(Gumo::Player::GumoPlayerBase* player, const Gumo::Think::KlotanThinkParams& params,
                            uint32_t seed, RestCheck* check)
        : Classic(player, params, seed), check_(check) {}
    uint8_t GetOperation() override {
        // Asked before the frame's own questions: the answer kept since the last frame meets
        // every move, turn, lock and rising row in between.
        if (const Klotan::KlotanPiece* piece = FallingPiece()) {
            const bool resting = piece->CollidesAt(piece->GetColumn(), piece->GetRow() - 1, piece->GetRotation());
            ++check_->frames;
            check_->resting += resting ? 1 : 0;
            check_->wrong += IsResultFinal() != resting ? 1 : 0;
        }
        return Classic::GetOperation();
    }

private:
    RestCheck* check_;
};

Gumo::Think::IBase* MakeRestChecking(Gumo::Player::GumoPlayerBase* player,
                                     const Gumo::Think::KlotanThinkParams& params, uint32_t seed, void* context) {
    return new RestCheckingKlotanBrain(player, params, seed, static_cast<ByteLog*>(context)->restCheck);
}

TEST(BrainMatchTest, TheFourBlockBrainSeesThePieceRestExactlyWhenItsCollisionTestSays) {
    for (const int32_t level : {9, 4}) {
        RestCheck check;
        ByteLog log;
        log.restCheck = &check;
        (void)PlayBrains({{{level, true}, {9, false}}}, 7, &log, 6000, &MakeRestChecking);
        SCOPED_TRACE(level);
        EXPECT_GT(check.resting, 0u);
        EXPECT_LT(check.resting, check.frames);
        EXPECT_EQ(check.wrong, 0u);
    }
}

bool Contains(const std::vector<uint8_t>& bytes, uint8_t bits) {
    for (uint8_t byte : bytes) {
        if (byte & bits) return true;
    }
    return false;
}

TEST(BrainMatchTest, TheLevelTableDecidesHowPiecesAreDroppedAndTurned) {
    ByteLog log;
    (void)PlayBrains({{{0, false}, {9, false}}}, 3, &log, 8000);
    // Level 0 never drops a piece itself; level 9 drops at once.
    EXPECT_FALSE(Contains(log.bytes[0], Gumo::Think::Base::kOpSoftDrop | Gumo::Think::Base::kOpHardDrop));
    EXPECT_TRUE(Contains(log.bytes[1], Gumo::Think::Base::kOpSoftDrop | Gumo::Think::Base::kOpHardDrop));
    EXPECT_TRUE(Contains(log.bytes[1], Gumo::Think::Base::kOpTurnForward | Gumo::Think::Base::kOpTurnBack));

    // The strongest four-block brain swaps pieces with the hold and hard-drops.
    ByteLog blocks;
    (void)PlayBrains({{{9, true}, {0, false}}}, 5, &blocks, 8000);
    EXPECT_TRUE(Contains(blocks.bytes[0], Gumo::Think::Base::kOpHold));
    EXPECT_TRUE(Contains(blocks.bytes[0], Gumo::Think::Base::kOpHardDrop));

    ByteLog still;
    still.extraBlobFlags = Gumo::Think::Base::kNeverRotate;
    (void)PlayBrains({{{5, false}, {9, false}}}, 3, &still, 8000);
    for (uint32_t p = 0; p < 2; ++p) {
        ASSERT_FALSE(still.bytes[p].empty());
        EXPECT_FALSE(Contains(still.bytes[p], Gumo::Think::Base::kOpTurnForward | Gumo::Think::Base::kOpTurnBack))
            << "seat " << p;
    }
}

// A blob brain whose search can be run on a field of the test's making.
class SearchProbe final : public Gumo::Think::Base {
public:
    using Base::Base;

    // Fills a column from the given row to the floor with garbage and plans a pair of two
    // colours on that field, all at once.
    void SearchWithColumnFilled(int32_t column, int32_t fromRow) {
        constexpr uint8_t kWall = 20;
        for (Cell& cell : workCells_) {
            const int32_t c = cell.index % columns_;
            const int32_t r = cell.index / columns_;
            const bool wall = c == 0 || c == columns_ - 1 || r == rows_ - 1;
            cell = Cell{wall ? kWall : uint8_t{0}, 0, cell.index};
        }
        for (int32_t r = fromRow; r <= rows_ - 2; ++r) workCells_[static_cast<size_t>(Index(column, r))].kind = 6;
        for (Gumo::Next::Piece& piece : pieces_) {
            piece = Gumo::Next::Piece{};
            piece.word = 0x200;
        }
        pieces_[0].colour[0] = 1;
        pieces_[0].colour[1] = 2;
        pieces_[1].colour[0] = 3;
        pieces_[1].colour[1] = 4;
        for (Gumo::Think::ThinkCandidate& candidate : candidates_) candidate.Clear();
        CountColumnSpace();
        state_ = kBeginSearch;
        decisionReady_ = 0;
        for (int guard = 0; guard < 100000 && !decisionReady_; ++guard) Run();
    }
    [[nodiscard]] bool IsDeath(int32_t column) const { return IsDeathColumn(column); }
    [[nodiscard]] int32_t Columns() const { return columns_; }
};

TEST(BrainSearchTest, APlacementThatFillsTheTopCellOfADeathColumnIsNeverStored) {
    ThinkTest::ProbeMatch<SearchProbe> match;
    SearchProbe* brain = match.Brain();
    ASSERT_NE(brain, nullptr);
    int32_t death = -1;
    for (int32_t c = 1; c < brain->Columns() - 1 && death < 0; ++c) {
        if (brain->IsDeath(c)) death = c;
    }
    ASSERT_GT(death, 0);
    // The column is full up to two rows below its top cell: one part lands in the row
    // below the top cell, and a second part in the same column would fill the top cell.
    brain->SearchWithColumnFilled(death, 5);
    uint32_t stored = 0;
    for (uint32_t i = 0; i < Gumo::Think::Base::kCandidateCount; ++i) {
        const Gumo::Think::ThinkCandidate& c = brain->GetCandidate(i);
        if (c.IsEmpty()) continue;
        ++stored;
        const int32_t column = c.cell % brain->Columns();
        const uint32_t code = c.RotationCode();
        // Codes 1 and 3 stand the pair upright in the axis column.
        EXPECT_FALSE(column == death && (code == 1 || code == 3)) << "candidate " << i;
    }
    EXPECT_GT(stored, 0u);
}

// A blob brain that shows the controller it would steer.
class OperateProbe final : public Gumo::Think::Base {
public:
    using Base::Base;
    [[nodiscard]] Gumo::Operate::GumoOperateBase* Steered() { return OperateObject(); }
};

// An operation object of another kind, laid out like the blob controller up to its interface.
class OtherOperate final : public TaskBase::WorkClass, public Gumo::Operate::IOperate {
public:
    OtherOperate() : WorkClass(nullptr) {}
    bool IsPieceActive() const override { return false; }
    void SetPieceActive(bool) override {}
    uint32_t GetPartCount() const override { return 0; }
    Gumo::Obj::GumoObjBase* GetPart(uint32_t) override { return nullptr; }
    uint32_t GetRotation() const override { return 0; }
    bool Update() override { return false; }
    void StartControl() override {}
};

TEST(BrainOperateTest, TheSteeredControllerFollowsTheObjectThePlayerHoldsEvenAtAReusedAddress) {
    ThinkTest::ProbeMatch<OperateProbe> match;
    OperateProbe* brain = match.Brain();
    ASSERT_NE(brain, nullptr);
    Gumo::Player::GumoPlayerBase* player = match.FirstPlayer();
    Gumo::Operate::IOperate* own = player->GetOperate();
    auto* ownController = dynamic_cast<Gumo::Operate::GumoOperateBase*>(own);
    ASSERT_NE(ownController, nullptr);
    EXPECT_EQ(brain->Steered(), ownController);

    // One block of memory holds in turn objects of both kinds, as a freed one's successor may.
    constexpr size_t kStorageSize = std::max(sizeof(OtherOperate), sizeof(Gumo::Operate::GumoOperateBase));
    alignas(std::max_align_t) std::byte storage[kStorageSize];
    auto* other = ::new (storage) OtherOperate();
    player->SetOperate(other);
    EXPECT_EQ(brain->Steered(), nullptr);
    const Gumo::Operate::IOperate* reusedAddress = other;
    other->~OtherOperate();

    auto* controller = ::new (storage) Gumo::Operate::GumoOperateBase(nullptr, nullptr);
    ASSERT_EQ(static_cast<const Gumo::Operate::IOperate*>(controller), reusedAddress);
    player->SetOperate(controller);
    EXPECT_EQ(brain->Steered(), controller);
    controller->~GumoOperateBase();

    other = ::new (storage) OtherOperate();
    player->SetOperate(other);
    EXPECT_EQ(brain->Steered(), nullptr);
    player->SetOperate(own);
    other->~OtherOperate();
    EXPECT_EQ(brain->Steered(), ownController);
}

}  // namespace
