#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/game/gumo/gumo_score.h"
#include "src/game/rules/operation_hooks.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/klotan_mino.h"
#include "src/game/klotan/obj/current_mino_obj.h"
#include "src/game/klotan/klotan_playfield.h"
#include "src/game/klotan/next/next_normal.h"
#include "src/game/klotan/operate/klotan_operate.h"
#include "src/game/rules/operation_input.h"
#include "src/game/klotan/shape_table.h"
#include "tests/src/game/klotan/support/klotan_match.h"

namespace {

using Klotan::Operate::OperationWords;
namespace Op = Klotan::Operate;

KlotanTest::MatchOptions OperateOptions(uint32_t extraRuleFlags = 0) {
    KlotanTest::MatchOptions options;
    options.seats = 1;
    options.realOperate = true;
    options.rules.flags |= extraRuleFlags;
    return options;
}

class KlotanOperateTest : public ::testing::Test {
protected:
    explicit KlotanOperateTest(uint32_t extraRuleFlags = 0) : match_(OperateOptions(extraRuleFlags)) {}

    Op::Base& operate() { return *match_[0].operate; }
    Klotan::Field::KlotanFieldClassic& field() { return *match_[0].field; }
    Klotan::KlotanPiece& piece() { return *field().GetCurrentPiece(); }

    // One tick with these words (held, repeat, newly pressed).
    void Tick(uint16_t held = 0, uint16_t repeat = 0, uint16_t pressed = 0) {
        match_[0].input.words = OperationWords{held, repeat, pressed};
        match_.Tick();
        match_[0].input.words = OperationWords{};
    }
    void Press(uint16_t bits) { Tick(bits, bits, bits); }
    void WaitForControl() { match_.RunUntilControl(0); }
    // Replaces the current piece by one of a type at the spawn position.
    void UseType(int32_t type) {
        field().SpawnPiece({type, -1}, true);
        operate().StartPiece();
    }

    KlotanTest::Match match_;
};

// --- Reading the input ------------------------------------------------------------------------

struct DirectionCase {
    const char* name;
    uint16_t previousHeld;
    uint16_t held;
    uint16_t pressed;
    uint16_t expected;
};

class KlotanDirectionTest : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(KlotanDirectionTest, LeftAndRightTogether) {
    const DirectionCase& c = GetParam();
    KlotanTest::Match match(OperateOptions());
    Op::Base& operate = *match[0].operate;
    match[0].input.words = OperationWords{c.previousHeld, 0, 0};
    operate.FetchOperation();
    match[0].input.words = OperationWords{c.held, static_cast<uint16_t>(c.held & 3), c.pressed};
    operate.FetchOperation();
    EXPECT_EQ(operate.GetOperationWord() & 3, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, KlotanDirectionTest,
    ::testing::Values(DirectionCase{"new left wins", Op::kOpRight, 3, Op::kOpLeft, Op::kOpLeft},
                      DirectionCase{"new right wins", Op::kOpLeft, 3, Op::kOpRight, Op::kOpRight},
                      DirectionCase{"both new: right", 0, 3, 3, Op::kOpRight},
                      DirectionCase{"neither new: kept left", Op::kOpLeft, 3, 0, Op::kOpLeft},
                      DirectionCase{"neither new: kept right", Op::kOpRight, 3, 0, Op::kOpRight}));

TEST(KlotanOperateInputTest, DropAndRotationKeys) {
    KlotanTest::Match match(OperateOptions());
    Op::Base& operate = *match[0].operate;
    match[0].input.words = OperationWords{Op::kOpSoftDrop | Op::kOpHardDrop, 0, Op::kOpHardDrop};
    operate.FetchOperation();
    EXPECT_EQ(operate.GetOperationWord(), Op::kOpHardDrop);
    match[0].input.words = OperationWords{0, 0, Op::kOpRotateLeft | Op::kOpRotateRight | Op::kOpHold};
    operate.FetchOperation();
    EXPECT_EQ(operate.GetOperationWord(), Op::kOpHold);
    match[0].input.words = OperationWords{0, 0, Op::kOpSkill | Op::kOpRotateRight | Op::kOpLeft};
    operate.FetchOperation();
    EXPECT_EQ(operate.GetOperationWord(), Op::kOpSkill | Op::kOpRotateRight);
}

TEST(KlotanOperateInputTest, APressDuringTheEntrySurvivesSevenFrames) {
    for (int frames : {7, 8}) {
        KlotanTest::Match match(OperateOptions());
        Op::Base& operate = *match[0].operate;
        match[0].input.words = OperationWords{Op::kOpRotateRight | Op::kOpLeft, Op::kOpLeft,
                                              Op::kOpRotateRight | Op::kOpLeft};
        operate.UpdateInputBuffers();
        match[0].input.words = OperationWords{};
        for (int i = 0; i < frames; ++i) operate.UpdateInputBuffers();
        operate.FetchOperation();
        const uint16_t expected = frames == 7 ? (Op::kOpRotateRight | Op::kOpLeft) : 0;
        EXPECT_EQ(operate.GetOperationWord(), expected) << frames;
    }
}

// --- Lock delay and move limits --------------------------------------------------------------

TEST_F(KlotanOperateTest, AnUntouchedGroundedPieceLocksInItsThirtiethGroundedFrame) {
    WaitForControl();
    const uint32_t pieces = operate().GetPieceCounter();
    while (operate().GetLockTimer() == 0) Tick(Op::kOpSoftDrop);
    int grounded = 1;
    while (operate().GetPieceCounter() == pieces && grounded < 100) {
        Tick();
        ++grounded;
    }
    EXPECT_EQ(grounded, 30);
}

TEST_F(KlotanOperateTest, TheFifteenthMoveOnTheGroundMakesTheLockDue) {
    WaitForControl();
    UseType(Klotan::kPieceO);
    const uint32_t pieces = operate().GetPieceCounter();
    while (operate().GetLockTimer() == 0) Tick(Op::kOpSoftDrop);
    int rotations = 0;
    while (operate().GetPieceCounter() == pieces && rotations < 40) {
        Press(rotations % 2 ? Op::kOpRotateLeft : Op::kOpRotateRight);
        ++rotations;
    }
    EXPECT_EQ(rotations, 15);
}

TEST_F(KlotanOperateTest, TheSixteenthTurnWithoutANewLowestRowPushesThePieceDown) {
    WaitForControl();
    UseType(Klotan::kPieceO);
    const int32_t row = operate().GetRow();
    for (int i = 0; i < 15; ++i) Press(Op::kOpRotateRight);
    EXPECT_EQ(operate().GetRow(), row);
    EXPECT_FALSE(operate().IsLockDue());
    Press(Op::kOpRotateRight);
    EXPECT_EQ(operate().GetRow(), row + 1);
    EXPECT_TRUE(operate().IsLockDue());
    EXPECT_EQ(piece().GetRow(), Op::FlipRow(row + 1));
}

TEST_F(KlotanOperateTest, AHeldShiftMovesEverySecondFrame) {
    WaitForControl();
    UseType(Klotan::kPieceO);
    const int32_t column = piece().GetColumn();
    Tick(Op::kOpRight, Op::kOpRight, Op::kOpRight);
    EXPECT_EQ(piece().GetColumn(), column + 1);
    for (int i = 0; i < 5; ++i) Tick(Op::kOpRight, Op::kOpRight, 0);
    EXPECT_EQ(piece().GetColumn(), column + 3);
    EXPECT_EQ(operate().GetChangeColumn(), -1);
}

// --- The display object ------------------------------------------------------------------------

struct DisplayCase {
    const char* name;
    uint16_t held;
    uint16_t repeat;
};

class KlotanDisplayTest : public KlotanOperateTest, public ::testing::WithParamInterface<DisplayCase> {};

// A frame places the display once, at the draw position the frame before left, whether the
// piece model then falls, shifts or stands: the field's moves after it do not move the display.
TEST_P(KlotanDisplayTest, EveryFrameLeavesTheDisplayAtTheDrawPositionItStartedWith) {
    const DisplayCase& c = GetParam();
    WaitForControl();
    UseType(Klotan::kPieceT);
    const Klotan::Obj::CurrentMinoObj* display = operate().GetDisplayObject();
    ASSERT_NE(display, nullptr);
    int32_t framesChecked = 0;
    for (int i = 0; i < 12 && operate().IsPieceActive(); ++i) {
        const Gumo::Vec2 drawn = operate().GetDrawPosition();
        Tick(c.held, c.repeat, c.repeat);
        if (!operate().IsPieceActive()) break;
        EXPECT_EQ(display->GetPosition().x, drawn.x) << "frame " << i;
        EXPECT_EQ(display->GetPosition().y, drawn.y) << "frame " << i;
        ++framesChecked;
    }
    EXPECT_GT(framesChecked, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, KlotanDisplayTest,
                         ::testing::Values(DisplayCase{"standing", 0, 0},
                                           DisplayCase{"shifting right", Op::kOpRight, Op::kOpRight},
                                           DisplayCase{"shifting left", Op::kOpLeft, Op::kOpLeft},
                                           DisplayCase{"soft-dropped", Op::kOpSoftDrop, 0}),
                         [](const ::testing::TestParamInfo<DisplayCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) ch = ch == ' ' || ch == '-' ? '_' : ch;
                             return name;
                         });

// --- The piece's height --------------------------------------------------------------------------

struct HeightCase {
    const char* name;
    int32_t type;
    uint16_t held;
    uint16_t pressedEvery;  // pressed on every second frame
};

class KlotanHeightTest : public KlotanOperateTest, public ::testing::WithParamInterface<HeightCase> {};

// Whatever the piece does, its height is its row less three, a whole number, on every frame.
TEST_P(KlotanHeightTest, ThePieceHeightIsItsRowLessThreeOnEveryFrame) {
    const HeightCase& c = GetParam();
    WaitForControl();
    UseType(c.type);
    const uint32_t pieces = operate().GetPieceCounter();
    int32_t framesChecked = 0;
    for (int i = 0; i < 120 && operate().GetPieceCounter() == pieces; ++i) {
        const uint16_t pressed = i % 2 == 0 ? c.pressedEvery : 0;
        Tick(static_cast<uint16_t>(c.held | pressed), pressed, pressed);
        if (operate().GetPieceCounter() != pieces) break;
        EXPECT_EQ(operate().GetPieceY(), static_cast<float>(operate().GetRow() - 3)) << "frame " << i;
        ++framesChecked;
    }
    EXPECT_GT(framesChecked, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, KlotanHeightTest,
                         ::testing::Values(HeightCase{"falling", Klotan::kPieceT, 0, 0},
                                           HeightCase{"soft-dropped", Klotan::kPieceT, Op::kOpSoftDrop, 0},
                                           HeightCase{"shifted while falling", Klotan::kPieceL, 0, Op::kOpRight},
                                           HeightCase{"turned while soft-dropped", Klotan::kPieceI, Op::kOpSoftDrop,
                                                      Op::kOpRotateRight},
                                           HeightCase{"turned past the limit", Klotan::kPieceO, 0, Op::kOpRotateLeft}),
                         [](const ::testing::TestParamInfo<HeightCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) ch = ch == ' ' || ch == '-' ? '_' : ch;
                             return name;
                         });

// --- Drops ---------------------------------------------------------------------------------------

TEST_F(KlotanOperateTest, SoftDropScoresItsRowsAndHardDropIsScoredByTheField) {
    WaitForControl();
    UseType(Klotan::kPieceT);
    Gumo::Score::Base& score = *match_[0].score;
    const int32_t start = piece().GetRow();
    for (int i = 0; i < 10; ++i) Tick(Op::kOpSoftDrop);
    const int32_t fallen = start - piece().GetRow();
    EXPECT_GT(fallen, 0);
    EXPECT_EQ(score.GetScore(), static_cast<uint32_t>(fallen));

    const uint32_t before = score.GetScore();
    const int32_t row = piece().GetRow();
    Press(Op::kOpHardDrop);
    EXPECT_EQ(score.GetScore() - before, static_cast<uint32_t>(2 * row));
    EXPECT_EQ(field().GetPlayfield()->GetCell(4, 0), Klotan::kPieceT);
}

class KlotanOperateNoHardDropTest : public KlotanOperateTest {
protected:
    KlotanOperateNoHardDropTest() : KlotanOperateTest(1u << 18) {}
};

TEST_F(KlotanOperateNoHardDropTest, HardDropIsIgnored) {
    WaitForControl();
    const uint32_t pieces = operate().GetPieceCounter();
    Press(Op::kOpHardDrop);
    EXPECT_EQ(operate().GetPieceCounter(), pieces);
    EXPECT_FALSE(piece().IsLocked());
}

// --- Replay hooks ------------------------------------------------------------------------------

// Plays back one byte for player 0 and keeps every byte that took effect.
class PlaybackHooks : public Gumo::Operate::IOperationSource, public Gumo::Operate::IOperationSink {
public:
    PlaybackHooks() {
        Gumo::Operate::SetOperationSource(this);
        Gumo::Operate::SetOperationSink(this);
    }
    ~PlaybackHooks() override {
        Gumo::Operate::SetOperationSource(nullptr);
        Gumo::Operate::SetOperationSink(nullptr);
    }
    bool TakeOperation(uint32_t playerIndex, uint8_t* byte) override {
        if (playerIndex != 0 || !playing) return false;
        *byte = played;
        return true;
    }
    void AddOperation(uint32_t playerIndex, uint8_t byte) override {
        if (playerIndex == 0) recorded.push_back(byte);
    }

    bool playing = true;
    uint8_t played = 0;
    std::vector<uint8_t> recorded;
};

TEST_F(KlotanOperateTest, APlayedBackByteReplacesThePadAndTheEffectiveBitsAreRecorded) {
    WaitForControl();
    UseType(Klotan::kPieceT);
    PlaybackHooks hooks;
    hooks.played = static_cast<uint8_t>(Op::kOpHardDrop);
    const uint32_t pieces = operate().GetPieceCounter();
    Tick(Op::kOpLeft, Op::kOpLeft, Op::kOpLeft);  // the pad's move is not what plays
    EXPECT_EQ(operate().GetPieceCounter(), pieces + 1);
    EXPECT_EQ(field().GetPlayfield()->GetCell(4, 0), Klotan::kPieceT);
    ASSERT_EQ(hooks.recorded.size(), 1u);
    EXPECT_EQ(hooks.recorded[0], Op::kOpHardDrop);
}

TEST_F(KlotanOperateTest, APlayerThatIsNotPlayedBackKeepsItsPadAndIsStillRecorded) {
    WaitForControl();
    PlaybackHooks hooks;
    hooks.playing = false;
    const int32_t column = piece().GetColumn();
    Press(Op::kOpLeft);
    EXPECT_EQ(piece().GetColumn(), column - 1);
    ASSERT_FALSE(hooks.recorded.empty());
    EXPECT_EQ(hooks.recorded.back() & Op::kOpLeft, Op::kOpLeft);
}

// --- Hold ----------------------------------------------------------------------------------------

TEST_F(KlotanOperateTest, HoldRules) {
    WaitForControl();
    const int32_t first = piece().GetType();
    const uint32_t pieces = operate().GetPieceCounter();
    Press(Op::kOpHold);  // the empty hold takes the piece: it leaves play
    EXPECT_EQ(operate().GetPieceCounter(), pieces + 1);
    WaitForControl();
    const int32_t second = piece().GetType();
    Press(Op::kOpHold);  // a piece that came after a hold cannot be held
    EXPECT_EQ(piece().GetType(), second);
    EXPECT_EQ(field().GetHeldPiece()->GetType(), first);
    Press(Op::kOpHardDrop);
    WaitForControl();
    Tick(Op::kOpSoftDrop);
    Press(Op::kOpHold);  // swaps in the same frame; the held piece starts at the spawn
    EXPECT_EQ(piece().GetType(), first);
    EXPECT_EQ(piece().GetColumn(), 4);
    EXPECT_EQ(piece().GetRow(), 20);
    EXPECT_EQ(operate().GetRow(), 3);
    const int32_t swappedOut = field().GetHeldPiece()->GetType();
    Press(Op::kOpHold);  // the second hold for the same piece is refused
    EXPECT_EQ(field().GetHeldPiece()->GetType(), swappedOut);
}

class KlotanOperateRepeatedHoldTest : public KlotanOperateTest {
protected:
    KlotanOperateRepeatedHoldTest() : KlotanOperateTest(1u << 23) {}
};

TEST_F(KlotanOperateRepeatedHoldTest, RepeatedHoldIsAllowed) {
    WaitForControl();
    Press(Op::kOpHold);
    WaitForControl();
    const int32_t second = piece().GetType();
    Press(Op::kOpHold);
    EXPECT_NE(field().GetHeldPiece(), nullptr);
    EXPECT_EQ(field().GetHeldPiece()->GetType(), second);
    Press(Op::kOpHold);
    EXPECT_EQ(piece().GetType(), second);
}

class KlotanOperateNoHoldTest : public KlotanOperateTest {
protected:
    KlotanOperateNoHoldTest() : KlotanOperateTest(1u << 19) {}
};

TEST_F(KlotanOperateNoHoldTest, HoldIsIgnored) {
    WaitForControl();
    Press(Op::kOpHold);
    EXPECT_EQ(field().GetHeldPiece(), nullptr);
    EXPECT_NE(field().GetCurrentPiece(), nullptr);
}

// --- Rotation through the operation ------------------------------------------------------------

TEST_F(KlotanOperateTest, ATurnFollowsThePieceModelAndPlaysItsCue) {
    WaitForControl();
    UseType(Klotan::kPieceI);
    match_.mode.sounds.clear();
    const int32_t column = operate().GetColumn();
    Press(Op::kOpRotateRight);
    EXPECT_EQ(piece().GetRotation(), 1);
    // I turning 0 -> 1 moves its origin by offset(0,1) - offset(1,1) = (1, 0).
    EXPECT_EQ(piece().GetColumn(), column + 1);
    EXPECT_EQ(operate().GetColumn(), column + 1);
    bool rotationCue = false;
    for (const auto& s : match_.mode.sounds) rotationCue = rotationCue || s.second == 32;
    EXPECT_TRUE(rotationCue);
}

}  // namespace
