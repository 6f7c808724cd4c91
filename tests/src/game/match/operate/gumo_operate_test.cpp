#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "src/game/state/game_state.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/field/gumo_field_classic.h"
#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/input_interface.h"
#include "src/game/gumo/next/next_interface.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/player/gumo_player.h"
#include "src/game/rules/operation_input.h"
#include "src/game/match/input/scripted_operation.h"
#include "src/game/match/operate/com_operate.h"
#include "src/game/match/operate/gumo_operate_base.h"
#include "src/game/rules/operation_hooks.h"
#include "src/system/task_base.h"
#include "src/system/task_manager.h"

namespace {

using Gumo::Operate::GumoOperateBase;

// Input words handed straight to the piece operation.
class WordsInput : public Gumo::Input::IInput, public Klotan::Operate::IOperationInput {
public:
    void Update() override {}
    Klotan::Operate::OperationWords GetOperationWords() const override { return words; }
    Klotan::Operate::OperationWords words;
};

class OneColourNext : public Gumo::Next::IBase {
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

constexpr uint32_t kWholeRowsRule = 1u << 3;
constexpr uint32_t kQuickTurnRule = 1u << 7;
constexpr uint32_t kHardDropRule = 1u << 8;

// One blob player on a 6 x 12 field (playable columns 1..6, visible rows 3..14, floor 15)
// with a pair of colours 1 and 2 at the entry column 3.
class OperateTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameState::Reset();
        root_ = new TaskBase(2, nullptr);
        player_ = new Gumo::Player::GumoPlayer(root_, 0, 0, 0);
        field_ = new Gumo::Field::GumoFieldBase(player_, 6, 12, 0);
        player_->SetField(field_);
        next_.piece.word = 0x200;
        next_.piece.colour[0] = 1;
        next_.piece.colour[1] = 2;
        player_->SetNext(&next_);
        player_->SetInput(&input_);
    }
    void TearDown() override {
        operate_.reset();
        Gumo::Operate::SetOperationSink(nullptr);
        Gumo::Operate::SetOperationSource(nullptr);
        TaskBase::Kill(root_);
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }
    void Start(uint32_t ruleBits, std::unique_ptr<GumoOperateBase> operate = nullptr) {
        Gumo::RuleBlock rules = *player_->GetRuleBlock();
        rules.flags = ruleBits;
        player_->SetRuleBlock(rules);
        operate_ = operate ? std::move(operate) : std::make_unique<GumoOperateBase>(player_, field_);
        player_->SetOperate(operate_.get());
        operate_->StartPiece();
    }
    // One controlled frame with this operation byte; true when the piece locked.
    bool Frame(uint16_t bits) {
        operate_->InjectOperation(bits);
        return operate_->Update();
    }
    void Frames(uint16_t bits, int n) {
        for (int i = 0; i < n; ++i) Frame(bits);
    }
    void FillColumn(int32_t column, int32_t fromRow) {
        for (int32_t row = fromRow; row <= 14; ++row) field_->ReplaceCellObject(column, row, 3, Gumo::kObjIdle);
    }

    TaskBase* root_ = nullptr;
    Gumo::Player::GumoPlayer* player_ = nullptr;
    Gumo::Field::GumoFieldBase* field_ = nullptr;
    OneColourNext next_;
    WordsInput input_;
    std::unique_ptr<GumoOperateBase> operate_;
};

// --- The pad's words to the operation byte -------------------------------------------------

struct FetchCase {
    uint16_t held;
    uint16_t repeat;
    uint16_t pressed;
    uint16_t previousHeld;  // the held word of the frame before
    uint16_t operation;
};

class FetchOperationTest : public OperateTest, public ::testing::WithParamInterface<FetchCase> {};

TEST_P(FetchOperationTest, BuildsTheOperationFromThePadWords) {
    const FetchCase& c = GetParam();
    Start(0);
    input_.words = {c.previousHeld, 0, 0};
    operate_->FetchOperation();
    input_.words = {c.held, c.repeat, c.pressed};
    operate_->FetchOperation();
    EXPECT_EQ(operate_->GetOperation(), c.operation);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FetchOperationTest,
    ::testing::Values(
        FetchCase{0x01, 0x01, 0x01, 0, 0x01},          // move left from the repeat word
        FetchCase{0x01, 0x00, 0x00, 0x01, 0x00},       // held without a repeat pulse: no move
        FetchCase{0x03, 0x03, 0x02, 0x01, 0x02},       // both held: the new press wins
        FetchCase{0x03, 0x03, 0x01, 0x02, 0x01},
        FetchCase{0x03, 0x03, 0x00, 0x01, 0x01},       // no new press: the kept direction stays
        FetchCase{0x03, 0x03, 0x00, 0x02, 0x02},
        FetchCase{0x0C, 0x00, 0x00, 0x0C, 0x04},       // up wins over down
        FetchCase{0x08, 0x00, 0x00, 0x00, 0x08},
        FetchCase{0x30, 0x00, 0x30, 0x00, 0x00},       // both rotations cancel
        FetchCase{0x10, 0x00, 0x10, 0x00, 0x10},
        FetchCase{0x40, 0x00, 0x40, 0x00, 0x00},       // no hold bit in the blob rules
        FetchCase{0x90, 0x00, 0x90, 0x00, 0x90},       // skill codes are whole bytes
        FetchCase{0xA3, 0x03, 0xA3, 0x00, 0xA0}, FetchCase{0x80, 0x00, 0x80, 0x00, 0x80}));

TEST_F(OperateTest, TheFieldMayBeDestroyedBeforeThePieceOperation) {
    Start(0);
    Frame(0);
    player_->SetField(nullptr);
    TaskBase::Kill(field_);
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
    field_ = nullptr;
    // Without its field the piece stands still and nothing locks, however long it runs.
    const uint8_t row = operate_->GetRow();
    const uint8_t column = operate_->GetColumn();
    for (int i = 0; i < 60; ++i) EXPECT_FALSE(Frame(0)) << i;
    EXPECT_EQ(operate_->GetRow(), row);
    EXPECT_EQ(operate_->GetColumn(), column);
    EXPECT_NE(operate_->GetPart(0), nullptr) << "the piece keeps its parts until it goes";
    operate_.reset();  // must not reach into the destroyed field
}

TEST_F(OperateTest, PressesBeforeControlAreBufferedForEightFrames) {
    Start(0);
    input_.words = {0x20, 0x00, 0x20};  // rotate right pressed while waiting
    operate_->UpdateInputBuffers();
    input_.words = {0x00, 0x01, 0x00};  // then a move-left pulse
    operate_->UpdateInputBuffers();
    input_.words = {};
    for (int i = 0; i < 6; ++i) operate_->UpdateInputBuffers();
    operate_->FetchOperation();
    EXPECT_EQ(operate_->GetOperation(), 0x21);
    operate_->FetchOperation();  // used once
    EXPECT_EQ(operate_->GetOperation(), 0x00);

    input_.words = {0x20, 0x00, 0x20};
    operate_->UpdateInputBuffers();
    input_.words = {};
    for (int i = 0; i < 8; ++i) operate_->UpdateInputBuffers();
    operate_->FetchOperation();
    EXPECT_EQ(operate_->GetOperation(), 0x00);  // nine frames old: gone
}

// --- Moves, turns, drops and the lock -------------------------------------------------------

TEST_F(OperateTest, AMoveSlidesOverTwoFramesAndASecondPressMeanwhileIsIgnored) {
    Start(0);
    EXPECT_FALSE(Frame(0x01));
    EXPECT_EQ(operate_->GetRecordedByte(), 0x01);
    EXPECT_EQ(operate_->GetColumn(), 2);
    EXPECT_FLOAT_EQ(operate_->GetPosition().x, 1.5f);
    Frame(0x01);
    EXPECT_EQ(operate_->GetRecordedByte(), 0x00);
    EXPECT_EQ(operate_->GetColumn(), 2);
    EXPECT_FLOAT_EQ(operate_->GetPosition().x, 1.0f);
    Frame(0x01);
    EXPECT_EQ(operate_->GetColumn(), 1);
    Frames(0, 2);
    Frame(0x01);  // against the wall: recorded, not moved
    EXPECT_EQ(operate_->GetRecordedByte(), 0x01);
    EXPECT_EQ(operate_->GetColumn(), 1);
}

TEST_F(OperateTest, SoftDropIsSuspendedWhileAMoveSlides) {
    Start(0);
    Frame(0x09);
    EXPECT_EQ(operate_->GetRecordedByte(), 0x01);
    Frame(0x08);
    EXPECT_EQ(operate_->GetRecordedByte(), 0x00);
    Frame(0x08);
    EXPECT_EQ(operate_->GetRecordedByte(), 0x08);
}

TEST_F(OperateTest, AClockwiseTurnAgainstTheRightWallPushesLeft) {
    Start(0);
    for (int i = 0; i < 3; ++i) Frames(0x02, 1), Frames(0, 2);
    ASSERT_EQ(operate_->GetColumn(), 6);
    Frame(0x20);
    EXPECT_EQ(operate_->GetRecordedByte(), 0x20);
    EXPECT_EQ(operate_->GetColumn(), 5);
    EXPECT_EQ(operate_->GetRotation(), 1u);
    Frames(0, 8);
    EXPECT_EQ(operate_->GetAngle(), 0x4000);
    EXPECT_EQ(operate_->GetRotationFlags(), 0);
    EXPECT_FLOAT_EQ(operate_->GetPosition().x, 4.0f);
}

TEST_F(OperateTest, ATurnTakesEightFramesAndAnotherPressCompletesItAtOnce) {
    Start(0);
    Frame(0x20);
    EXPECT_EQ(operate_->GetRotation(), 1u);
    EXPECT_EQ(operate_->GetAngle(), 0x800);
    Frame(0x20);  // completes the first turn, starts the next
    EXPECT_EQ(operate_->GetRotation(), 2u);
    EXPECT_EQ(operate_->GetAngle(), 0x4800);
    Frames(0, 7);
    EXPECT_EQ(operate_->GetAngle(), 0x8000);
    EXPECT_EQ(operate_->GetRotationFlags(), 0);
}

// A pair turned in the open until its second part hangs under the pivot, in smooth and in
// whole-row mode (on the field that moves pieces by whole rows): the part swinging under the
// pivot must not lift the piece, frame after frame of every such turn, or a piece turned again
// and again climbs back to the top and never lands.
class FreeTurnTest : public OperateTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FreeTurnTest, ATurnThatSwingsThePartUnderThePivotKeepsItsHeightAndLandsThere) {
    const bool wholeRows = GetParam();
    if (wholeRows) {
        field_ = new Gumo::Field::GumoFieldClassic(player_, 6, 12);
        player_->SetField(field_);
    }
    Start(wholeRows ? kWholeRowsRule : 0);
    field_->SetFallTick(0.0f);
    Frames(0x08, 8);  // four rows down into the open field
    const float height = operate_->GetPosition().y;
    const uint8_t row = operate_->GetRow();
    Frame(0x20);
    Frames(0, 8);
    ASSERT_EQ(operate_->GetRotation(), 1u);
    Frame(0x20);
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(operate_->GetPosition().y, height) << "frame " << i << " of the turn";
        Frame(0);
    }
    ASSERT_EQ(operate_->GetRotation(), 2u);
    ASSERT_EQ(operate_->GetRotationFlags(), 0);
    EXPECT_FLOAT_EQ(operate_->GetPosition().y, height);
    EXPECT_EQ(operate_->GetRow(), row);
    bool locked = false;
    for (int frames = 0; !locked && frames < 100; ++frames) locked = Frame(0x08);
    ASSERT_TRUE(locked);
    ASSERT_NE(operate_->GetPlacedObject(0), nullptr);
    ASSERT_NE(operate_->GetPlacedObject(1), nullptr);
    EXPECT_EQ(operate_->GetPlacedObject(1)->GetRow(), 14);
    EXPECT_EQ(operate_->GetPlacedObject(0)->GetRow(), 13);
}

INSTANTIATE_TEST_SUITE_P(Modes, FreeTurnTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "WholeRows" : "Smooth"; });

struct QuickTurnCase {
    uint32_t rules;
    uint32_t rotation;
    uint8_t blocked;
};

class QuickTurnTest : public OperateTest, public ::testing::WithParamInterface<QuickTurnCase> {};

TEST_P(QuickTurnTest, SecondBlockedPressFlipsWhereAllowed) {
    const QuickTurnCase& c = GetParam();
    Start(c.rules);
    FillColumn(2, 2);
    FillColumn(4, 2);
    Frame(0x20);
    EXPECT_EQ(operate_->GetBlockedRotations(), 1);
    EXPECT_EQ(operate_->GetRotation(), 0u);
    Frame(0x20);
    EXPECT_EQ(operate_->GetRotation(), c.rotation);
    EXPECT_EQ(operate_->GetBlockedRotations(), c.blocked);
    Frames(0, 8);
    EXPECT_EQ(operate_->GetRotation(), c.rotation);
    EXPECT_EQ(operate_->GetRotationFlags(), 0);
    EXPECT_EQ(operate_->GetAngle(), c.rotation * 0x4000);
}

INSTANTIATE_TEST_SUITE_P(Table, QuickTurnTest,
                         ::testing::Values(QuickTurnCase{kQuickTurnRule, 2, 0}, QuickTurnCase{0, 0, 2}));

TEST_F(OperateTest, ArmedQuickTurnFlipsOnTheNextPress) {
    Start(kQuickTurnRule);
    FillColumn(2, 2);
    FillColumn(4, 2);
    operate_->ArmQuickTurn();
    Frame(0x10);
    EXPECT_EQ(operate_->GetRotation(), 2u);
    EXPECT_EQ(operate_->GetRotationFlags() & GumoOperateBase::kQuickCounterClockwise,
              GumoOperateBase::kQuickCounterClockwise);
}

struct HardDropCase {
    uint32_t rules;
    bool locks;
};

class HardDropTest : public OperateTest, public ::testing::WithParamInterface<HardDropCase> {};

TEST_P(HardDropTest, UpDropsAndLocksOnTheSameFrameOnlyWithTheRule) {
    const HardDropCase& c = GetParam();
    Start(c.rules);
    const float before = operate_->GetPosition().y;
    EXPECT_EQ(Frame(0x04), c.locks);
    if (c.locks) {
        EXPECT_EQ(operate_->GetRecordedByte() & 0x04, 0x04);
        EXPECT_FALSE(operate_->IsPieceActive());
        ASSERT_NE(operate_->GetPlacedObject(0), nullptr);
        ASSERT_NE(operate_->GetPlacedObject(1), nullptr);
        EXPECT_EQ(operate_->GetPlacedObject(0)->GetRow(), 14);
        EXPECT_EQ(operate_->GetPlacedObject(1)->GetRow(), 13);
        EXPECT_EQ(operate_->GetPieceCount(), 1u);
    } else {
        EXPECT_EQ(operate_->GetRecordedByte(), 0);
        EXPECT_LT(operate_->GetPosition().y - before, 0.1f);
        EXPECT_TRUE(operate_->IsPieceActive());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HardDropTest, ::testing::Values(HardDropCase{kHardDropRule, true}, HardDropCase{0, false}));

TEST_F(OperateTest, HeldDownLocksThePieceAsSoonAsItTouches) {
    Start(0);
    int frames = 0;
    bool locked = false;
    while (!locked && frames < 200) {
        locked = Frame(0x08);
        ++frames;
    }
    ASSERT_TRUE(locked);
    EXPECT_EQ(operate_->GetRecordedByte() & 0x08, 0x08);
    ASSERT_NE(operate_->GetPlacedObject(0), nullptr);
    EXPECT_EQ(operate_->GetPlacedObject(0)->GetRow(), 14);
    // Half a row per frame over the twelve visible rows, give or take the landing frame.
    EXPECT_GE(frames, 22);
    EXPECT_LE(frames, 26);
}

TEST_F(OperateTest, WithoutDownAPieceOnTheStackLocksAfterTheGroundWait) {
    Start(0);
    field_->SetFallTick(0.5f);
    int frames = 0;
    bool locked = false;
    int touchedAt = -1;
    while (!locked && frames < 400) {
        locked = Frame(0);
        ++frames;
        if (touchedAt < 0 && operate_->HasLanded()) touchedAt = frames;
    }
    ASSERT_TRUE(locked);
    ASSERT_GE(touchedAt, 0);
    EXPECT_GT(frames - touchedAt, static_cast<int>(field_->GetFallStepValue()) - 2);
}

// --- Determinism, recording and playback -------------------------------------------------------

using Trace = std::vector<std::tuple<uint8_t, uint8_t, uint32_t, uint8_t, bool>>;

class RecordingSink : public Gumo::Operate::IOperationSink {
public:
    void AddOperation(uint32_t player, uint8_t byte) override { bytes.push_back({player, byte}); }
    std::vector<std::pair<uint32_t, uint8_t>> bytes;
};

class FixedSource : public Gumo::Operate::IOperationSource {
public:
    bool TakeOperation(uint32_t player, uint8_t* byte) override {
        if (player != 0 || next >= bytes.size()) return false;
        *byte = bytes[next++];
        return true;
    }
    std::vector<uint8_t> bytes;
    size_t next = 0;
};

TEST_F(OperateTest, TheRecorderGetsTheBitsThatTookEffectEveryFrame) {
    RecordingSink sink;
    Gumo::Operate::SetOperationSink(&sink);
    Start(0);
    Frame(0x01);  // move
    Frame(0x01);  // sliding: nothing
    Frame(0x30);  // both turns: nothing
    Frame(0x10);  // turn
    ASSERT_EQ(sink.bytes.size(), 4u);
    EXPECT_EQ(sink.bytes[0].second, 0x01);
    EXPECT_EQ(sink.bytes[1].second, 0x00);
    EXPECT_EQ(sink.bytes[2].second, 0x00);
    EXPECT_EQ(sink.bytes[3].second, 0x10);
}

// The operation keeps its player's rule block and seat from its making: rules edited on the
// player afterwards must still reach it, and a second seat's bytes must carry its own seat.
TEST_F(OperateTest, RulesEditedAfterTheOperationIsMadeAndTheSeatReachIt) {
    RecordingSink sink;
    Gumo::Operate::SetOperationSink(&sink);
    Start(0);
    Gumo::RuleBlock rules = *player_->GetRuleBlock();
    rules.flags = kHardDropRule;
    player_->SetRuleBlock(rules);
    ASSERT_TRUE(Frame(0x04));  // the hard drop now locks at once
    rules.flags = 0;
    player_->SetRuleBlock(rules);
    operate_->StartPiece();
    EXPECT_FALSE(Frame(0x04));

    auto* second = new Gumo::Player::GumoPlayer(root_, 1, 0, 0);
    second->SetField(field_);
    second->SetNext(&next_);
    second->SetInput(&input_);
    GumoOperateBase other(second, field_);
    other.StartPiece();
    sink.bytes.clear();
    other.InjectOperation(0x01);
    other.Update();
    ASSERT_EQ(sink.bytes.size(), 1u);
    EXPECT_EQ(sink.bytes[0].first, 1u);
}

TEST_F(OperateTest, PlaybackReplacesTheFramesByteBeforeItIsApplied) {
    FixedSource source;
    source.bytes = {0x01};
    Gumo::Operate::SetOperationSource(&source);
    Start(0);
    input_.words = {0x02, 0x02, 0x02};  // the pad says right
    Frame(0);
    EXPECT_EQ(operate_->GetColumn(), 2);
    EXPECT_EQ(operate_->GetRecordedByte(), 0x01);
}

TEST_F(OperateTest, RecordedBytesReplayToTheSameFrames) {
    RecordingSink sink;
    Gumo::Operate::SetOperationSink(&sink);
    Start(kQuickTurnRule);
    const std::vector<uint16_t> script = {0x01, 0x03, 0x00, 0x20, 0x20, 0x0A, 0x08, 0x08, 0x10, 0x00, 0x02, 0x08};
    Trace first;
    size_t i = 0;
    bool locked = false;
    while (!locked && i < 400) {
        locked = Frame(i < script.size() ? script[i] : 0x08);
        ++i;
        first.emplace_back(operate_->GetColumn(), operate_->GetRow(), operate_->GetRotation(), operate_->GetRecordedByte(), locked);
    }
    ASSERT_TRUE(locked);
    std::vector<uint8_t> recorded;
    for (const auto& entry : sink.bytes) recorded.push_back(entry.second);
    Gumo::Operate::SetOperationSink(nullptr);

    // A fresh player fed only the recorded bytes through a brain repeats every frame.
    TearDown();
    SetUp();
    player_->SetThink(nullptr, 0);
    Gumo::Input::ScriptedOperation brain(Gumo::Input::OperationScript::FromStream(recorded));
    player_->SetThink(&brain, 0);
    Start(kQuickTurnRule, std::make_unique<Gumo::Operate::Com>(player_, field_));
    Trace second;
    locked = false;
    for (size_t k = 0; k < recorded.size(); ++k) {
        locked = operate_->Update();
        second.emplace_back(operate_->GetColumn(), operate_->GetRow(), operate_->GetRotation(), operate_->GetRecordedByte(), locked);
    }
    EXPECT_EQ(first, second);
    player_->SetThink(nullptr, 0);
}

TEST_F(OperateTest, ComTakesItsBrainsFastDrop) {
    Gumo::Input::ScriptedOperation brain(Gumo::Input::OperationScript::FromStream(std::vector<uint8_t>(4, 0x08)));
    player_->SetThink(&brain, 0);
    Start(0, std::make_unique<Gumo::Operate::Com>(player_, field_));
    EXPECT_FLOAT_EQ(operate_->GetSoftDropSpeed(), 0.5f);
    brain.SetFastDrop(true);
    EXPECT_FLOAT_EQ(operate_->GetSoftDropSpeed(), 2.0f);
    const float before = operate_->GetPosition().y;
    operate_->Update();
    EXPECT_GT(operate_->GetPosition().y - before, 1.5f);
    player_->SetThink(nullptr, 0);
}

}  // namespace

// --- What the piece operation tells the field and the game mode ------------------------------

namespace {

// A game mode that notes the skill, disabled-button and sound requests of the piece operation.
class NotingMode : public Gumo::GameMode::IMode {
public:
    NotingMode() { Gumo::GameMode::IMode::SetCurrent(this); }
    ~NotingMode() override { Gumo::GameMode::IMode::SetCurrent(nullptr); }
    const uint16_t* GetChainPowerTable(Gumo::Player::GumoPlayerBase*) override { return nullptr; }
    const uint32_t* GetNextShapeTable(Gumo::Player::GumoPlayerBase*) override { return nullptr; }
    const Gumo::HandicapEntry* GetHandicapEntry(Gumo::Player::GumoPlayerBase*, uint32_t) override { return nullptr; }
    void PlaySeForPlayer(uint32_t, uint32_t sound, uint32_t) override { sounds.push_back(sound); }
    bool ShowDisabledButton(uint32_t display, uint32_t key, float column, float row) override {
        shown.push_back({display, key, column, row});
        return hasDisplay;
    }
    void RequestSkillUse(uint32_t player, uint32_t skill) override { skillUses.push_back({player, skill}); }
    bool IsSkillBusy(uint32_t) const override { return busy; }

    struct Shown {
        uint32_t display, key;
        float column, row;
    };
    bool hasDisplay = false;
    bool busy = false;
    std::vector<uint32_t> sounds;
    std::vector<Shown> shown;
    std::vector<std::pair<uint32_t, uint32_t>> skillUses;
};

// A field that counts what the piece operation reports of its turns.
class CountingField : public Gumo::Field::GumoFieldBase {
public:
    using GumoFieldBase::GumoFieldBase;
    void CountRotation(bool counterClockwise) override { ++(counterClockwise ? counterClockwiseTurns : clockwiseTurns); }
    int clockwiseTurns = 0;
    int counterClockwiseTurns = 0;
};

int CountOf(const std::vector<uint32_t>& sounds, uint32_t sound) {
    int n = 0;
    for (uint32_t s : sounds) n += s == sound ? 1 : 0;
    return n;
}

TEST_F(OperateTest, EveryTurnPressIsCountedByTheFieldWithItsDirection) {
    auto* field = new CountingField(player_, 6, 12, 0);
    player_->SetField(field);
    field_ = field;
    Start(0);
    Frame(0x20);
    Frames(0, 8);
    Frame(0x10);
    Frames(0, 8);
    Frame(0x10);
    EXPECT_EQ(field->clockwiseTurns, 1);
    EXPECT_EQ(field->counterClockwiseTurns, 2);
}

TEST_F(OperateTest, AHardDropRaisesTheFieldsCounterAndALandingDoesNot) {
    Start(kHardDropRule);
    ASSERT_TRUE(Frame(0x04));
    EXPECT_EQ(field_->GetHardDropCount(), 1u);
    operate_->StartPiece();
    bool locked = false;
    for (int i = 0; i < 200 && !locked; ++i) locked = Frame(0x08);
    ASSERT_TRUE(locked);
    EXPECT_EQ(field_->GetHardDropCount(), 1u);
}

TEST_F(OperateTest, TheOwnPartsNeverBlockAMoveAndCollideAgainAfterAFreeTest) {
    Start(0);
    const uint32_t parts = operate_->GetPartCount();
    operate_->PutPartsInField();
    for (uint32_t i = 0; i < parts; ++i) operate_->GetPart(i)->SetCollisionEnabled(true);
    // Part 1 stands in the field above part 0: part 0's cell must not stop the move down.
    EXPECT_TRUE(operate_->CanMove(0, 1));
    for (uint32_t i = 0; i < parts; ++i) EXPECT_TRUE(operate_->GetPart(i)->IsBlockingPart()) << i;
    EXPECT_FALSE(operate_->CanMove(-3, 0)) << "the wall still blocks";
}

struct LockedPressCase {
    bool hasDisplay;
    uint16_t press;
    uint32_t key;
    int sounds;
};

class RotationLockTest : public OperateTest, public ::testing::WithParamInterface<LockedPressCase> {};

TEST_P(RotationLockTest, APressUnderTheLockIsShownAndAnsweredOnlyWhereTheModeHasTheDisplay) {
    const LockedPressCase& c = GetParam();
    NotingMode mode;
    mode.hasDisplay = c.hasDisplay;
    Start(0);
    operate_->SetRotationLock(true);
    Frame(c.press);
    EXPECT_EQ(operate_->GetRotation(), 0u) << "the piece does not turn";
    EXPECT_EQ(operate_->GetRecordedByte() & 0x30, c.press) << "the press is still recorded";
    ASSERT_EQ(mode.shown.size(), 1u);
    EXPECT_EQ(mode.shown[0].key, c.key);
    EXPECT_EQ(mode.shown[0].display, 0u) << "a human player's display";
    EXPECT_EQ(mode.shown[0].column, static_cast<float>(operate_->GetColumn()));
    EXPECT_EQ(CountOf(mode.sounds, GumoOperateBase::kSoundDisabled), c.sounds);
    EXPECT_EQ(CountOf(mode.sounds, GumoOperateBase::kSoundRotate), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, RotationLockTest,
                         ::testing::Values(LockedPressCase{true, 0x20, 0, 1}, LockedPressCase{true, 0x10, 1, 1},
                                           LockedPressCase{false, 0x20, 0, 0}, LockedPressCase{false, 0x10, 1, 0}));

TEST_F(OperateTest, ASkillCodeAsksTheModeToUseTheSkillOnlyInTheSkillKinds) {
    NotingMode mode;
    const std::pair<uint16_t, uint32_t> codes[] = {{0x80, 0}, {0x90, 1}, {0xA0, 2}};
    GetGameState()->gameKind = 5;
    Start(0);
    for (const auto& [code, skill] : codes) {
        Frame(code);
        EXPECT_EQ(operate_->GetRecordedByte(), code);
        ASSERT_FALSE(mode.skillUses.empty());
        EXPECT_EQ(mode.skillUses.back(), std::make_pair(0u, skill));
    }
    EXPECT_EQ(mode.skillUses.size(), 3u);
    GetGameState()->gameKind = 11;
    Frame(0x80);
    EXPECT_EQ(mode.skillUses.size(), 3u);
}

TEST_F(OperateTest, ThePieceWaitsWhileThePlayersSkillRuns) {
    NotingMode mode;
    GetGameState()->gameKind = 6;
    Start(0);
    mode.busy = true;
    const auto before = operate_->GetPosition();
    Frames(0x08, 10);
    EXPECT_EQ(operate_->GetPosition().y, before.y);
    operate_->SetRotationLock(true);
    Frame(0x20);
    EXPECT_TRUE(mode.shown.empty()) << "no disabled-button effect for a busy player";
    mode.busy = false;
    Frame(0x08);
    EXPECT_GT(operate_->GetPosition().y, before.y);
}

}  // namespace
