#include "src/overlay/academy/lesson_match_commands.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "src/game/gumo/field/field_turn_stages.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/next/next_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/klotan_playfield.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/operate/klotan_operate.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/operate/gumo_operate_base.h"
#include "src/game/rules/game_kind.h"
#include "src/game/rules/match_context.h"
#include "src/game/state/game_state.h"
#include "src/overlay/academy/academy_commands.h"
#include "src/overlay/academy/gumo_academy.h"
#include "src/overlay/academy/gumo_tutorial.h"
#include "src/overlay/academy/lesson_progress.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/script/gumo_script.h"
#include "src/script/script_manager.h"
#include "src/system/task_manager.h"
#include "tests/src/game/param/resource_fixture.h"
#include "tests/src/overlay/academy/academy_fakes.h"

namespace {

using Academy::LessonMatchCommands;

constexpr int32_t kColumns = 6;
constexpr int32_t kLoadRows = 13;
constexpr int32_t kDropRows = 12;
// The field's grid: the first playable column, the row a loaded pattern starts at and the
// lowest playable row.
constexpr int32_t kFirstColumn = 1;
constexpr int32_t kFirstLoadedRow = 2;
constexpr int32_t kBottomRow = 14;
constexpr uint32_t kStartFrameLimit = 600;
constexpr uint32_t kFrameLimit = 120;
// A piece left alone falls to the bottom well within this.
constexpr uint32_t kTurnFrameLimit = 3000;
// A move or a turn of the piece has played out within this, and the piece takes the next.
constexpr uint32_t kSettleFrames = 8;
// Turns count round the four rotations.
constexpr int32_t kRotations = 4;

// Two bottom rows whose colours touch no colour of their own, so nothing pops.
constexpr std::array<int32_t, kColumns> kUpperRow = {1, 2, 3, 4, 1, 2};
constexpr std::array<int32_t, kColumns> kLowerRow = {2, 3, 4, 1, 2, 3};

// A pattern of the given rows whose last two rows are the two above, as script text.
std::string PatternText(int32_t rows) {
    std::string text;
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < kColumns; ++column) {
            int32_t code = 0;
            if (row == rows - 2) code = kUpperRow[static_cast<size_t>(column)];
            if (row == rows - 1) code = kLowerRow[static_cast<size_t>(column)];
            text += std::to_string(code) + " ";
        }
    }
    return text;
}

std::string Zeros(int32_t count) {
    std::string text;
    for (int32_t i = 0; i < count; ++i) text += "0 ";
    return text;
}

// The lesson script's match commands as the lesson mode hands them on: made afresh for each
// command against the match as it stands.
class MatchCommandTarget final : public ScriptCommandTarget {
public:
    explicit MatchCommandTarget(Gumo::P2P::HeadlessMatch*& match) : match_(match) {}
    ScriptCommandOutcome RunCommand(std::string_view name, const ScriptCommandArgs& args) override {
        return LessonMatchCommands(match_, lesson).RunCommand(name, args);
    }
    Academy::LessonPlayState lesson;

private:
    Gumo::P2P::HeadlessMatch*& match_;
};

// A blob lesson's match on the lesson scene, played until its seat's turns run, and a script
// whose match commands reach it.
class LessonMatchCommandsTest : public app::rfl::test::ResourceFixture {
protected:
    void SetUp() override {
        ResourceFixture::SetUp();
        TaskManager::Init();
        record_ = Gumo::MakeMatchRecord();
        Gumo::P2P::HeadlessMatch::Setup setup;
        setup.gameKind = GameKind();
        setup.playContext = Gumo::kContextLesson;
        setup.playerCount = 1;
        setup.gameState = record_.get();
        setup.partMakers.lessonScene = &Gumo::P2P::cGumoTutorial::Make;
        owned_ = std::make_unique<Gumo::P2P::HeadlessMatch>(setup);
        match_ = owned_.get();
        for (uint32_t i = 0; i < kStartFrameLimit && !InPlay(); ++i) match_->Step();
        ASSERT_TRUE(InPlay()) << "the lesson's seat plays";
    }

    [[nodiscard]] virtual int32_t GameKind() const { return Gumo::kKindFever; }

    void TearDown() override {
        script_.reset();
        owned_.reset();
        TaskManager::KillAll();
        ResourceFixture::TearDown();
    }

    [[nodiscard]] Gumo::Player::GumoPlayerBase* Player() const {
        Gumo::Manager* manager = match_->GetScene() != nullptr ? match_->GetScene()->GetManager() : nullptr;
        return manager != nullptr ? manager->GetPlayerRaw(0) : nullptr;
    }
    [[nodiscard]] Gumo::Field::GumoFieldBase* Field() const {
        return Player() != nullptr ? Player()->GetField() : nullptr;
    }
    [[nodiscard]] bool InPlay() const { return Field() != nullptr && Field()->IsInPlay(); }

    // Runs the text from "main" at once, its commands answered by the match's target or by
    // the one given.
    void Run(const std::string& text, ScriptCommandTarget* target = nullptr) {
        text_ = text;
        script_ = std::make_unique<TScriptManager>(nullptr, text_);
        script_->Context().SetCommandTarget(target != nullptr ? target : &target_);
        script_->Script()->RunFromLabel("main");
    }
    // One frame of the match, then of the script.
    void Frame() {
        match_->Step();
        TaskManager::Execute();
        TaskManager::DeleteDeadTasks();
    }
    // The frames until the script set "done" (none when it never does within the limit).
    int32_t FramesUntilDone(uint32_t limit = kFrameLimit) {
        for (uint32_t frame = 0; frame <= limit; ++frame) {
            if (HasVar("done")) return static_cast<int32_t>(frame);
            Frame();
        }
        return -1;
    }
    [[nodiscard]] bool HasVar(std::string_view name) const {
        return script_->Script()->FindVariable(name, ScriptVariableType::Int) != nullptr;
    }
    [[nodiscard]] int32_t Var(std::string_view name) const {
        const ScriptVariable* v = script_->Script()->FindVariable(name, ScriptVariableType::Int);
        return v != nullptr ? v->intValue : -999;
    }
    [[nodiscard]] uint32_t Kind(int32_t column, int32_t row) const { return Field()->GetCell(column, row)->kind; }
    [[nodiscard]] const Gumo::RuleBlock& Rules() const { return *Player()->GetRuleBlock(); }
    // Steps the match until the seat controls a piece; false when none came within the limit.
    bool UntilPieceActive() {
        for (uint32_t i = 0; i < kTurnFrameLimit; ++i) {
            const Gumo::Operate::IOperate* operate = Player()->GetOperate();
            if (operate != nullptr && operate->IsPieceActive()) return true;
            Frame();
        }
        return false;
    }

    std::unique_ptr<GameState> record_;
    std::unique_ptr<Gumo::P2P::HeadlessMatch> owned_;
    Gumo::P2P::HeadlessMatch* match_ = nullptr;
    MatchCommandTarget target_{match_};
    std::string text_;
    std::unique_ptr<TScriptManager> script_;
};

// Every cell of the 6 x 13 pattern stands in the field as the script wrote it, from the first
// hidden row down to the bottom row; the count of a colour's cells reads the same field.
TEST_F(LessonMatchCommandsTest, SetFieldLoadsThePatternCellForCell) {
    Run(":main SetField " + PatternText(kLoadRows) + " int ones GetGumoOnField 1 int done 1 return");
    ASSERT_EQ(Var("done"), 1) << "the field's content is set at once";
    for (int32_t row = 0; row < kLoadRows; ++row) {
        for (int32_t column = 0; column < kColumns; ++column) {
            uint32_t expected = 0;
            if (row == kLoadRows - 2) expected = static_cast<uint32_t>(kUpperRow[static_cast<size_t>(column)]);
            if (row == kLoadRows - 1) expected = static_cast<uint32_t>(kLowerRow[static_cast<size_t>(column)]);
            EXPECT_EQ(Kind(kFirstColumn + column, kFirstLoadedRow + row), expected) << "column " << column << " row " << row;
        }
    }
    EXPECT_EQ(Var("ones"), 3);
}

// The dropped blobs fall for some frames; the script waits until they have landed, and they
// land where the pattern put them, on the bottom rows of the emptied field.
TEST_F(LessonMatchCommandsTest, WaitFallFieldWaitsWhileDroppedBlobsFallAndGoesOnOnceTheyStand) {
    Run(":main SetField " + Zeros(kColumns * kLoadRows) + "SetFallField " + PatternText(kDropRows) +
        "WaitFallField int done 1 return");
    EXPECT_FALSE(HasVar("done")) << "the blobs are still falling";
    EXPECT_TRUE(Field()->HasBusyObject());
    const int32_t frames = FramesUntilDone();
    ASSERT_GT(frames, 1) << "the command ran again frame after frame";
    EXPECT_FALSE(Field()->HasBusyObject());
    for (int32_t column = 0; column < kColumns; ++column) {
        EXPECT_EQ(Kind(kFirstColumn + column, kBottomRow), static_cast<uint32_t>(kLowerRow[static_cast<size_t>(column)]));
        EXPECT_EQ(Kind(kFirstColumn + column, kBottomRow - 1), static_cast<uint32_t>(kUpperRow[static_cast<size_t>(column)]));
    }
}

// A drop of a size the command cannot hold drops nothing (it would read cells never given);
// a size it holds drops its block onto the bottom row.
TEST_F(LessonMatchCommandsTest, SetFallFieldExDropsOnlyASizeItHolds) {
    struct Case {
        const char* name;
        std::string size;
        bool drops;
    };
    const Case cases[] = {
        {"two by one", "2 1 3 4 ", true},
        {"no width", "0 3 ", false},
        {"more than it holds", "20 10 " + Zeros(180), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run(":main SetField " + Zeros(kColumns * kLoadRows) + "SetFallFieldEx " + c.size +
            "WaitFallField int done 1 return");
        ASSERT_GE(FramesUntilDone(), 0);
        EXPECT_EQ(Kind(kFirstColumn, kBottomRow), c.drops ? 3u : 0u);
        EXPECT_EQ(Kind(kFirstColumn + 1, kBottomRow), c.drops ? 4u : 0u);
        EXPECT_EQ(Field()->CountCellsOfKind(3) + Field()->CountCellsOfKind(4), c.drops ? 2u : 0u);
    }
}

// Each counter pushes the value of the match part it reads.
TEST_F(LessonMatchCommandsTest, ACounterPushesTheValueOfTheMatch) {
    struct Case {
        const char* command;
        void (*prepare)(Gumo::Player::GumoPlayerBase& player);
        int32_t expected;
    };
    const Case cases[] = {
        {"GetScore", [](Gumo::Player::GumoPlayerBase& p) { p.GetScore()->SetScore(4321); }, 4321},
        {"GetTotalEraseColorNum 2", [](Gumo::Player::GumoPlayerBase& p) { p.GetScore()->SetColourErased(1, 17); }, 17},
        {"GetTotalEraseColorNum 0", [](Gumo::Player::GumoPlayerBase& p) { p.GetScore()->SetColourErased(0, 9); }, 0},
        {"GetAllClearCount", [](Gumo::Player::GumoPlayerBase& p) { p.GetField()->SetAllClearCount(3); }, 3},
        {"GetChainCounter", [](Gumo::Player::GumoPlayerBase& p) { p.GetField()->SetChainCount(4); }, 4},
        {"GetBtBCount", [](Gumo::Player::GumoPlayerBase&) {}, 0},
        {"ChkFail 0", [](Gumo::Player::GumoPlayerBase&) {}, 0},
        {"ChkFail 5", [](Gumo::Player::GumoPlayerBase&) {}, 0},
        {"GetOjamaRemain", [](Gumo::Player::GumoPlayerBase&) {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        c.prepare(*Player());
        Run(std::string(":main int value ") + c.command + " int done 1 return");
        ASSERT_EQ(Var("done"), 1);
        EXPECT_EQ(Var("value"), c.expected);
    }
}

// The script's colours and shapes, then the read position set back to their start: the queue
// deals its two shown pieces and every later one from the lists, in order.
TEST_F(LessonMatchCommandsTest, APatternListDealsItsPiecesInOrder) {
    Run(":main SetGumoColors 7 1 2 3 4 3 2 1 SetGumoPattern 3 513 768 513 RestoreNextGumo 0 0 "
        "int position GetGumoPatternNum int done 1 return");
    ASSERT_EQ(Var("done"), 1);
    EXPECT_EQ(Var("position"), 2) << "the two shown pieces were dealt";
    auto* next = dynamic_cast<Gumo::Next::Base*>(Player()->GetNext());
    ASSERT_NE(next, nullptr);
    struct Dealt {
        uint32_t word;
        uint32_t first;
        uint32_t second;
    };
    // A pair takes two colours; the three-blob piece one for its pivot and one for its pair.
    const Dealt expected[] = {{0x201, 1, 2}, {0x300, 3, 4}, {0x201, 3, 2}};
    Gumo::Next::Piece third;
    next->FillNext(&third);
    const Gumo::Next::Piece* dealt[] = {next->GetNextPiece(0), next->GetNextPiece(1), &third};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(dealt[i], nullptr);
        const Dealt& want = expected[i];
        EXPECT_EQ(dealt[i]->word, want.word);
        EXPECT_EQ(dealt[i]->colour[0], want.first);
        EXPECT_EQ(want.word == 0x300 ? dealt[i]->colour[2] : dealt[i]->colour[1], want.second);
    }
}

// How each command leaves the script: at once, at the next frame, or never while its
// condition does not hold (the blob lesson is no skill battle).
TEST_F(LessonMatchCommandsTest, EachCommandGoesOnAsItsFlowSays) {
    constexpr int32_t kNever = -1;
    struct Case {
        const char* command;
        int32_t frames;
    };
    const Case cases[] = {
        {"SetStartEff 1", 0},
        {"SetSkillChangeGumoColor 1 2", 0},
        {"SetColors 4", 0},
        {"SetFallLevel 300", 0},
        {"SetChainFontType 2", 0},
        {"UpdateField", 0},
        {"NextTurn", 0},
        {"SetSkills GUM_C_LINE_2 GUM_C_LINE_3 suiheisen", 1},
        {"SetSkills GUM_C_LINE_2 GUM_C_LINE_3 GUM_C_LINE_9", kNever},
        {"DealDamage 5", kNever},
        {"ActivateSkill 7", kNever},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Run(std::string(":main ") + c.command + " int done 1 return");
        EXPECT_EQ(FramesUntilDone(), c.frames);
    }
}

// With the turn held, the field waits for the next piece once a turn has been played out, and
// stays there until NextTurn starts the next turn.
TEST_F(LessonMatchCommandsTest, AHeldTurnWaitsForNextTurn) {
    using Gumo::Field::FieldTurnStages;
    Run(":main SetTutoreal 1 WaitTurnEnd NextTurn WaitTurnEnd int done 1 return");
    const int32_t frames = FramesUntilDone(kTurnFrameLimit);
    ASSERT_GT(frames, 1) << "a whole turn was played before the turn ended";
    for (uint32_t i = 0; i < kFrameLimit; ++i) Frame();
    EXPECT_EQ(Field()->GetTurnStage(), FieldTurnStages::kRequestPiece) << "the held turn does not start again";
    Run(":main NextTurn int done 1 return");
    EXPECT_EQ(Var("done"), 1) << "NextTurn goes on once it started the turn";
    EXPECT_EQ(Field()->GetTurnStage(), FieldTurnStages::kStart);
}

// Reserved garbage reaches the seat's gauge once its delay has run, and the gauge's total is
// what the script reads.
TEST_F(LessonMatchCommandsTest, SetOjamaTimeReservesGarbageForItsDelay) {
    constexpr uint32_t kDelayFrames = 30;
    Run(":main SetOjamaTime 0.5 6 return");
    uint32_t frames = 0;
    while (frames < kTurnFrameLimit && Player()->GetOjamaTotal() == 0) {
        Frame();
        ++frames;
    }
    EXPECT_GE(frames, kDelayFrames) << "the garbage waits half a second";
    EXPECT_LT(frames, kTurnFrameLimit);
    Run(":main int left GetOjamaRemain int done 1 return");
    EXPECT_EQ(Var("left"), 6);
}

// The fall level sets the fall tick in 512ths of a row, never below 4 of them.
TEST_F(LessonMatchCommandsTest, SetFallLevelSetsTheFallTick) {
    struct Case {
        int32_t level;
        float tick;
    };
    const Case cases[] = {{64, 64.0f / 512.0f}, {1, 4.0f / 512.0f}, {999, 255.0f / 512.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Run(":main SetFallLevel " + std::to_string(c.level) + " return");
        EXPECT_FLOAT_EQ(Field()->GetFallTick(), c.tick);
    }
}

// Each switch of the seat's rule block goes on with its command's flag and off again without
// it; the turn switch is a bit that takes the turn away.
TEST_F(LessonMatchCommandsTest, ARuleSwitchTurnsItsRuleBitOnAndOff) {
    struct Case {
        const char* command;
        uint32_t bit;
        bool setWhenOn;
    };
    const Case cases[] = {
        {"SetAllClear", 0x10, true},        {"SetSousai", 0x1, true},        {"SetBarrier", 0x2, true},
        {"SetEnableQuickDrop", 0x100, true}, {"SetEnableTurn", 0x2000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const uint32_t others = Rules().flags & ~c.bit;
        for (const int32_t flag : {1, 0, 7}) {
            SCOPED_TRACE(flag);
            Run(std::string(":main ") + c.command + " " + std::to_string(flag) + " int done 1 return");
            ASSERT_EQ(Var("done"), 1) << "the rule is set at once";
            EXPECT_EQ((Rules().flags & c.bit) != 0, (flag != 0) == c.setWhenOn);
            EXPECT_EQ(Rules().flags & ~c.bit, others) << "no other rule changed";
        }
    }
}

// The numeric rules take the value given, or the nearest their field holds.
TEST_F(LessonMatchCommandsTest, ANumericRuleTakesTheNearestValueItsFieldHolds) {
    struct Case {
        const char* command;
        int32_t (*read)(const Gumo::RuleBlock& rules);
        int32_t expected;
    };
    const auto rate = [](const Gumo::RuleBlock& r) -> int32_t { return r.targetPoints; };
    const auto margin = [](const Gumo::RuleBlock& r) -> int32_t { return r.marginTime; };
    const auto chainLimit = [](const Gumo::RuleBlock& r) -> int32_t { return r.chainThreshold; };
    const Case cases[] = {
        {"SetRate 90", rate, 90},          {"SetRate 70000", rate, 65535},        {"SetRate -5", rate, 0},
        {"SetMargin 96", margin, 96},      {"SetMargin -1", margin, -1},          {"SetMargin 40000", margin, 32767},
        {"SetRensaShibari 3", chainLimit, 3}, {"SetRensaShibari 300", chainLimit, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Run(std::string(":main ") + c.command + " int done 1 return");
        ASSERT_EQ(Var("done"), 1);
        EXPECT_EQ(c.read(Rules()), c.expected);
    }
}

// The game kind is the match's own: its record's settings and its manager. A kind no match
// knows leaves both as they were.
TEST_F(LessonMatchCommandsTest, SetInitModeSetsTheMatchsOwnGameKind) {
    Gumo::Manager* manager = match_->GetScene()->GetManager();
    const int32_t processKind = GameState::Process().matchSettings.gameKind;
    Run(":main SetInitMode 11 int done 1 return");
    ASSERT_EQ(Var("done"), 1);
    EXPECT_EQ(match_->GetGameStateRecord().matchSettings.gameKind, Gumo::kKindNormal);
    EXPECT_EQ(manager->GetGameKind(), static_cast<uint32_t>(Gumo::kKindNormal));
    EXPECT_EQ(GameState::Process().matchSettings.gameKind, processKind) << "no other match's settings change";
    for (const char* unknown : {"15", "-1"}) {
        SCOPED_TRACE(unknown);
        Run(std::string(":main SetInitMode ") + unknown + " int done 1 return");
        ASSERT_EQ(Var("done"), 1);
        EXPECT_EQ(match_->GetGameStateRecord().matchSettings.gameKind, Gumo::kKindNormal);
        EXPECT_EQ(manager->GetGameKind(), static_cast<uint32_t>(Gumo::kKindNormal));
    }
}

// A key the script presses acts on the seat's piece in the match's next step, and the script
// goes on then: the piece moves, turns, drops, and with the quick drop allowed drops and
// locks at once.
TEST_F(LessonMatchCommandsTest, AKeyPressActsOnThePieceAtTheNextFrame) {
    using Operate = Gumo::Operate::GumoOperateBase;
    struct Case {
        const char* commands;
        int32_t (*read)(const Operate& operate);
        int32_t least;
        int32_t most;
    };
    const auto column = [](const Operate& o) -> int32_t { return o.GetColumn(); };
    // The rotation the piece turned to, counted clockwise from where it was.
    const auto turn = [](const Operate& o) -> int32_t { return static_cast<int32_t>(o.GetRotation()); };
    const auto height = [](const Operate& o) -> int32_t { return static_cast<int32_t>(o.GetPieceY() * 100.0f); };
    const auto active = [](const Operate& o) -> int32_t { return o.IsPieceActive() ? 1 : 0; };
    const Case cases[] = {
        {"SetKeyL", column, -1, -1},
        {"SetKeyR", column, 1, 1},
        {"SetTurnRight", turn, 1, 1},
        {"SetTurnLeft", turn, kRotations - 1, kRotations - 1},
        {"SetKeyD", height, 40, 100},
        {"SetEnableQuickDrop 0 SetKeyU", active, 0, 0},
        {"SetEnableQuickDrop 1 SetKeyU", active, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commands);
        ASSERT_TRUE(UntilPieceActive());
        const auto* operate = dynamic_cast<const Operate*>(Player()->GetOperate());
        ASSERT_NE(operate, nullptr);
        const int32_t before = c.read(*operate);
        Run(std::string(":main ") + c.commands + " int done 1 return");
        EXPECT_FALSE(HasVar("done")) << "the press waits for the match's step";
        EXPECT_EQ(c.read(*operate), before);
        Frame();
        EXPECT_EQ(Var("done"), 1) << "the script goes on at the next frame";
        int32_t change = c.read(*operate) - before;
        if (c.read == +turn) change = (change + kRotations) % kRotations;
        EXPECT_GE(change, c.least);
        EXPECT_LE(change, c.most);
        for (uint32_t i = 0; i < kSettleFrames; ++i) Frame();
    }
}

// SetFallGumo pushes the piece down and goes on once the field has no piece action pending.
TEST_F(LessonMatchCommandsTest, SetFallGumoPushesThePieceDown) {
    ASSERT_TRUE(UntilPieceActive());
    const float before = Player()->GetOperate()->GetPieceY();
    Run(":main SetFallGumo int done 1 return");
    EXPECT_EQ(Var("done"), 1) << "the blob field keeps no piece action pending";
    Frame();
    EXPECT_GE(Player()->GetOperate()->GetPieceY() - before, Gumo::Operate::GumoOperateBase::kSoftDropSpeed * 0.8f);
}

// The lesson's director holds a press back during a try: the script runs the command again
// frame after frame, and the piece is never pushed.
TEST_F(LessonMatchCommandsTest, ARefusedPressRetriesAndPressesNothing) {
    academy_test::FakeAcademyPorts ports;
    academy_test::FakeGuideWindow window;
    Academy::GumoAcademy academy(ports, LessonProgress(nullptr, nullptr, 0, {}));
    academy.SetWindow(&window);
    academy.Setup({0, Academy::kLessonTypeTry, 0, 0, 0});
    academy.OnRestart();
    Academy::AcademyCommands director(academy, &target_);
    ASSERT_TRUE(UntilPieceActive());
    const auto* operate = dynamic_cast<const Gumo::Operate::GumoOperateBase*>(Player()->GetOperate());
    ASSERT_NE(operate, nullptr);
    const uint8_t column = operate->GetColumn();
    Run(":main SetKeyR int done 1 return", &director);
    for (uint32_t i = 0; i < 10; ++i) Frame();
    EXPECT_FALSE(HasVar("done"));
    EXPECT_EQ(operate->GetColumn(), column);
    EXPECT_TRUE(window.calls.empty()) << "no guide shows for a refused press";
}

// A four-block lesson: the seat plays the four-block rules on its 10 x 20 field.
class FourBlockLessonCommandsTest : public LessonMatchCommandsTest {
protected:
    static constexpr int32_t kFourBlockColumns = 10;
    static constexpr int32_t kFourBlockRows = 20;
    static constexpr uint8_t kFourBlockFamily = 2;

    void SetUp() override {
        target_.lesson.family = kFourBlockFamily;
        LessonMatchCommandsTest::SetUp();
    }
    [[nodiscard]] int32_t GameKind() const override { return Gumo::kKindMarathon; }
    [[nodiscard]] const Klotan::Field::KlotanFieldClassic* FourBlockField() const {
        return dynamic_cast<const Klotan::Field::KlotanFieldClassic*>(Field());
    }
};

// The four-block field takes its 200 cells, the top row first; the blob field's 78 cells
// given to it fill only what they cover and leave the rest of the field empty.
TEST_F(FourBlockLessonCommandsTest, TheFieldCommandsFillTheCellsTheyGive) {
    ASSERT_NE(FourBlockField(), nullptr);
    // Every bottom cell but the last column's, as cells of value 0.
    std::string bottom;
    for (int32_t column = 0; column < kFourBlockColumns; ++column) bottom += column + 1 < kFourBlockColumns ? "1 " : "0 ";
    Run(":main SetKlotanField " + Zeros(kFourBlockColumns * (kFourBlockRows - 1)) + bottom + "int done 1 return");
    ASSERT_EQ(Var("done"), 1);
    const auto* playfield = FourBlockField()->GetPlayfield();
    for (int32_t column = 0; column < kFourBlockColumns; ++column) {
        EXPECT_EQ(playfield->IsBlocked(column, 0), column + 1 < kFourBlockColumns) << "column " << column;
    }
    Run(":main SetField " + Zeros(kColumns * kLoadRows) + "int done 1 return");
    ASSERT_EQ(Var("done"), 1);
    for (int32_t column = 0; column < kFourBlockColumns; ++column) EXPECT_FALSE(playfield->IsBlocked(column, 0));
}

// The four-block counters read the four-block field; the blob field's chain has none here.
TEST_F(FourBlockLessonCommandsTest, TheCountersReadTheFourBlockField) {
    const Klotan::Field::KlotanFieldClassic* field = FourBlockField();
    ASSERT_NE(field, nullptr);
    Run(":main int combo GetChainCounter int backToBack GetBtBCount int spin GetTSpinnedLines "
        "int position GetKloriminoPatternNum int done 1 return");
    ASSERT_EQ(Var("done"), 1);
    EXPECT_EQ(Var("combo"), field->GetComboCount());
    EXPECT_EQ(Var("backToBack"), field->GetBackToBackRun());
    EXPECT_EQ(Var("spin"), field->GetSpinLineCount());
    EXPECT_EQ(Var("position"), 0) << "no piece list was given";
}

// The four-block piece takes the script's presses as the blob piece does, its hold with them.
TEST_F(FourBlockLessonCommandsTest, AKeyPressActsOnTheFourBlockPiece) {
    using Operate = Klotan::Operate::Base;
    struct Case {
        const char* command;
        int32_t (*read)(const Operate& operate);
        int32_t change;
    };
    const auto column = [](const Operate& o) -> int32_t { return o.GetColumn(); };
    const auto holds = [](const Operate& o) -> int32_t { return static_cast<int32_t>(o.GetHoldCount()); };
    const Case cases[] = {{"SetKeyL", column, -1}, {"SetKeyR", column, 1}, {"SetHold", holds, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(UntilPieceActive());
        const auto* operate = dynamic_cast<const Operate*>(Player()->GetOperate());
        ASSERT_NE(operate, nullptr);
        const int32_t before = c.read(*operate);
        Run(std::string(":main ") + c.command + " int done 1 return");
        EXPECT_FALSE(HasVar("done"));
        Frame();
        EXPECT_EQ(Var("done"), 1);
        EXPECT_EQ(c.read(*operate) - before, c.change);
        for (uint32_t i = 0; i < kSettleFrames; ++i) Frame();
    }
}

}  // namespace
