#include "src/overlay/replay/objreplaybattlehistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/game/step_timing.h"
#include "src/overlay/replay/battle_history_source.h"
#include "src/overlay/replay/replay_battle_history_task.h"
#include "src/system/task_manager.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace Gumo::P2P {
namespace objreplaybattlehistory_test {

using T = BattleHistoryTimeline;
using State = ObjReplayBattleHistory::State;

BattleHistoryEvent Event(uint8_t kind, int32_t frame, uint8_t player, int32_t a = 0, int32_t b = 0) {
    BattleHistoryEvent event;
    event.kind = kind;
    event.frame = frame;
    event.startFrame = frame;
    event.player = player;
    event.a = a;
    event.b = b;
    return event;
}

class FakeSource final : public BattleHistorySource {
public:
    bool ReadEvents(std::vector<BattleHistoryEvent>* out) const override {
        ++reads;
        *out = events;
        return readable;
    }
    uint32_t GetPlayerCount() const override { return players; }
    int32_t GetGameKind() const override { return kind; }
    int32_t GetLocalFrame() const override { return frame; }
    bool IsMatchPlaying() const override { return playing; }
    bool IsComputer(uint32_t player) const override { return player < 4 && computers[player]; }
    bool IsAlternateCostume(uint32_t) const override { return false; }
    bool IsOverlayRequested() const override { return overlay; }
    void SeekToFrame(int32_t target) override { seeks.push_back(target); }

    std::vector<BattleHistoryEvent> events;
    bool readable = true;
    uint32_t players = 2;
    int32_t kind = 1;
    int32_t frame = 0;
    bool playing = true;
    bool computers[4] = {};
    bool overlay = false;
    std::vector<int32_t> seeks;
    mutable int reads = 0;
};

class FakeHooks final : public ObjReplayBattleHistory::PauseHooks {
public:
    void Pause() override { ++pauses; }
    void Resume() override { ++resumes; }
    void PlayCue(const char* cue) override { cues.emplace_back(cue); }
    void SendOpened(bool opened) override { messages.push_back(opened); }

    int pauses = 0;
    int resumes = 0;
    std::vector<std::string> cues;
    std::vector<bool> messages;
};

class Listener final : public ReplayBattleHistoryListener {
public:
    void OnHistoryOpened(int32_t selected) override { opened.push_back(selected); }
    std::vector<int32_t> opened;
};

// A blob match of two players: player 0 chains at 100 and 400, player 1 takes damage at 250
// and chains at 600; with the start entries that makes columns at frames 0, 100, 250, 400, 600.
std::vector<BattleHistoryEvent> TwoPlayerEvents() {
    return {Event(T::kChain, 100, 0, 0, 2), Event(T::kDamage, 250, 1, 12), Event(T::kChain, 400, 0, 0, 3),
            Event(T::kChain, 600, 1, 0, 4)};
}

class ObjReplayBattleHistoryTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        source_.events = TwoPlayerEvents();
    }

    ObjReplayBattleHistory* Make() {
        auto* history = static_cast<ObjReplayBattleHistory*>(ObjReplayBattleHistory::Create(&heap_));
        history->SetSource(&source_);
        history->SetPauseHooks(&hooks_);
        history->AddListener(&listener_);
        game_->AddGameObject(history);
        history->Rebuild();
        return history;
    }

    static void Frames(ObjReplayBattleHistory* history, int count) {
        for (int i = 0; i < count; ++i) history->Update(rk::game::StepTiming{1.0f / 60.0f}, 1);
    }

    ObjReplayBattleHistory* MakeShown() {
        ObjReplayBattleHistory* history = Make();
        history->SetVisible(true);
        Frames(history, 2);
        return history;
    }

    FakeSource source_;
    FakeHooks hooks_;
    Listener listener_;
};

TEST_F(ObjReplayBattleHistoryTest, OpeningPausesOnceAtTheColumnNearestTheLocalFrameAndClosingResumes) {
    struct Case {
        int32_t frame;
        int32_t column;
    };
    // Columns stand at frames 0, 100, 250, 400 and 600; a tie goes to the later column.
    const Case cases[] = {{0, 0}, {40, 0}, {50, 1}, {175, 2}, {330, 3}, {5000, 4}};
    for (const Case& c : cases) {
        source_.frame = c.frame;
        hooks_ = FakeHooks{};
        listener_.opened.clear();
        ObjReplayBattleHistory* history = Make();
        EXPECT_EQ(history->GetColumnCount(), 5);
        history->SetVisible(true);
        history->SetVisible(true);
        Frames(history, 1);
        EXPECT_EQ(history->GetState(), State::kOpening) << c.frame;
        Frames(history, 1);
        EXPECT_EQ(history->GetState(), State::kShown) << c.frame;
        EXPECT_TRUE(history->IsUp());
        EXPECT_EQ(history->GetSelected(), c.column) << c.frame;
        EXPECT_EQ(listener_.opened, std::vector<int32_t>{c.column}) << c.frame;
        EXPECT_EQ(hooks_.pauses, 1) << "a second show request changes nothing";
        EXPECT_EQ(hooks_.messages, std::vector<bool>{true});
        history->SetVisible(false);
        Frames(history, 3);
        EXPECT_EQ(history->GetState(), State::kIdle);
        EXPECT_FALSE(history->IsUp());
        EXPECT_EQ(hooks_.resumes, 1);
        EXPECT_EQ(hooks_.messages, (std::vector<bool>{true, false}));
        EXPECT_TRUE(source_.seeks.empty()) << "closing without a decide does not seek";
        history->Kill();
    }
}

TEST_F(ObjReplayBattleHistoryTest, ADecideSeeksToTheSelectedMomentOrOnlyRefusesInAKindThatCannotSeek) {
    source_.frame = 400;
    ObjReplayBattleHistory* history = MakeShown();
    history->Decide();
    EXPECT_EQ(hooks_.cues.back(), "se_sys02_decide");
    Frames(history, 3);
    EXPECT_EQ(history->GetState(), State::kIdle);
    EXPECT_EQ(source_.seeks, std::vector<int32_t>{400});
    EXPECT_EQ(hooks_.resumes, 1);
    history->Kill();

    for (int32_t kind : {0, 3, 5, 10, 11, 12, 13, 14}) {
        source_.kind = kind;
        source_.seeks.clear();
        ObjReplayBattleHistory* endless = MakeShown();
        EXPECT_TRUE(endless->IsNoSeekKind()) << kind;
        endless->Decide();
        EXPECT_EQ(hooks_.cues.back(), "se_sys09_bubu") << kind;
        Frames(endless, 3);
        EXPECT_EQ(endless->GetState(), State::kShown) << "the history stays open";
        EXPECT_TRUE(source_.seeks.empty()) << kind;
        endless->Kill();
    }
}

TEST_F(ObjReplayBattleHistoryTest, AStepScrollsOverTenFramesAndEndsEvenForAShortDistance) {
    source_.frame = 0;
    ObjReplayBattleHistory* history = MakeShown();
    const auto& columns = history->GetTimeline().GetColumns();
    ASSERT_EQ(history->GetSelected(), 0);
    history->SelectColumn(1, true);
    EXPECT_EQ(history->GetSelected(), 1);
    EXPECT_EQ(hooks_.cues.back(), "se_sys05_cursor");
    int frames = 0;
    Frames(history, 1);
    EXPECT_EQ(history->GetState(), State::kScrolling);
    while (history->GetState() == State::kScrolling && frames < 30) {
        Frames(history, 1);
        ++frames;
    }
    EXPECT_EQ(history->GetState(), State::kShown);
    EXPECT_LE(frames, 11);
    EXPECT_GE(frames, 9);
    EXPECT_EQ(history->GetScrollX(), columns[1].x);

    history->SelectColumn(4, false);
    EXPECT_EQ(history->GetScrollX(), columns[4].x) << "a jump lands at once";
    EXPECT_EQ(history->GetRemaining(), 0);
    history->SelectColumn(4, true);
    EXPECT_EQ(history->GetRemaining(), 0) << "selecting the selected column does nothing";
    history->Kill();
}

TEST_F(ObjReplayBattleHistoryTest, ShownColumnsAreBoundAroundTheSelectionAndAllReleasedOnClose) {
    source_.events.clear();
    for (int32_t i = 1; i <= 40; ++i) source_.events.push_back(Event(T::kDamage, i * 100, 0, 3));
    source_.players = 1;
    source_.frame = 2000;
    ObjReplayBattleHistory* history = MakeShown();
    ASSERT_EQ(history->GetColumnCount(), 41);
    EXPECT_EQ(history->GetSelected(), 20);
    const std::vector<uint32_t>& bound = history->GetBoundColumns();
    ASSERT_FALSE(bound.empty());
    for (uint32_t column : bound) {
        EXPECT_GE(column, 20u - ObjReplayBattleHistory::kWindowBefore);
        EXPECT_LT(column, 20u + ObjReplayBattleHistory::kWindowAfter);
    }
    // Columns 350 apart on a 1920 screen with 175 to spare on either side: the selected
    // column and three on either side.
    EXPECT_EQ(bound.size(), 7u);
    history->SetVisible(false);
    Frames(history, 3);
    EXPECT_TRUE(history->GetBoundColumns().empty());
    history->Kill();
}

TEST_F(ObjReplayBattleHistoryTest, WithoutALogTheTimelineHoldsOnlyTheStartsAndTheHistoryStillOpens) {
    source_.readable = false;
    ObjReplayBattleHistory* history = MakeShown();
    EXPECT_EQ(history->GetTimeline().GetEntries().size(), 2u);
    EXPECT_EQ(history->GetColumnCount(), 1);
    EXPECT_EQ(history->GetState(), State::kShown);
    history->Kill();
}

TEST_F(ObjReplayBattleHistoryTest, TitlesFollowTheEventsCounts) {
    ObjReplayBattleHistory* history = Make();
    struct Case {
        uint8_t kind;
        int32_t a;
        int32_t b;
        uint8_t spin;
        uint8_t lines;
        uint8_t item;
        const char* key;
        const char* variable;
        int32_t value;
    };
    const Case cases[] = {
        {T::kChain, 0, 5, 0, 0, 0, "history_chain", "history_chain", 5},
        {T::kDamage, 29, 0, 0, 0, 0, "history_damage", "", 0},
        {T::kDamage, 30, 0, 0, 0, 0, "history_bigdamage", "", 0},
        {T::kLinesDamage, 31, 0, 0, 0, 0, "history_bigdamage", "", 0},
        {T::kLines, 0, 0, 0, 4, 0, "history_klotan", "", 0},
        {T::kLines, 0, 0, 0, 2, 0, "history_lines", "history_lines", 2},
        {T::kLines, 0, 0, 3, 2, 0, "history_tspint", "", 0},
        {T::kLinesMore, 0, 4, 0, 1, 0, "history_ren", "history_ren", 3},
        {T::kLinesMore, 0, 4, 5, 1, 0, "history_tspindm", "", 0},
        {T::kItem, 0, 0, 0, 0, 6, "history_item10", "", 0},
        {T::kItem, 0, 0, 0, 0, 11, "ITEM", "", 0},
        {T::kMix, 0, 3, 0, 0, 0, "history_mix", "history_chain", 3},
        {T::kRoundValue, 4, 10, 0, 0, 0, "history_bigdamage", "", 0},
        {T::kRoundValue, 3, 10, 0, 0, 0, "history_damage", "", 0},
        {T::kRoundValue, 3, 0, 0, 0, 0, "history_damage", "", 0},
    };
    for (const Case& c : cases) {
        BattleHistoryEntry entry;
        entry.event = Event(c.kind, 10, 0, c.a, c.b);
        entry.event.spinKind = c.spin;
        entry.event.lineCount = c.lines;
        entry.event.item = c.item;
        const ObjReplayBattleHistory::Title title = history->TitleOf(entry);
        EXPECT_EQ(title.key, c.key) << int(c.kind) << " " << c.a << " " << c.b;
        EXPECT_EQ(title.variable, c.variable) << int(c.kind);
        if (!title.variable.empty()) {
            EXPECT_EQ(title.value, c.value) << int(c.kind);
        }
    }
    history->Kill();
}

TEST_F(ObjReplayBattleHistoryTest, PlayerMarksNameThePeopleFirstThenTheComputers) {
    source_.players = 4;
    source_.computers[1] = true;
    source_.computers[3] = true;
    ObjReplayBattleHistory* history = Make();
    EXPECT_EQ(history->PlayerLabelKey(0), "player_num00");
    EXPECT_EQ(history->PlayerLabelKey(1), "player_num01");
    EXPECT_EQ(history->PlayerLabelKey(2), "com_num00");
    EXPECT_EQ(history->PlayerLabelKey(3), "com_num01");
    history->Kill();
    for (bool& computer : source_.computers) computer = true;
    ObjReplayBattleHistory* computers = Make();
    EXPECT_EQ(computers->PlayerLabelKey(0), "player_num00") << "at least one person";
    EXPECT_EQ(computers->PlayerLabelKey(1), "com_num00");
    computers->Kill();
}

// An unpacked log entry as the replay player delivers it: the piece's age in the frame field,
// the packed bytes where the log put them.
TEST(BattleHistoryEventOfLog, EveryKindTakesItsFieldsFromWhereTheLogKeepsThem) {
    ActionRecord chain{};
    chain.kind = T::kChain;
    chain.playerIndex = 1;
    chain.frame = 24;
    chain.value = 70;
    chain.chainLength = 5;
    chain.colourBits = 0x5;
    BattleHistoryEvent event = ToBattleHistoryEvent(chain, 30, 100);
    EXPECT_EQ(event.frame, 130);
    EXPECT_EQ(event.startFrame, 106);
    EXPECT_EQ(event.a, 70);
    EXPECT_EQ(event.b, 5);
    EXPECT_EQ(event.patternBits, 0x5);
    EXPECT_EQ(event.player, 1);
    EXPECT_EQ(ToBattleHistoryEvent(chain, 10, 0).startFrame, 0) << "never before the match";

    ActionRecord lines{};
    lines.kind = T::kLines;
    lines.extra[0] = 3;
    lines.extra[1] = 2;
    lines.extra[2] = 6;
    event = ToBattleHistoryEvent(lines, 0, 0);
    EXPECT_EQ(event.lineCount, 3);
    EXPECT_EQ(event.spinKind, 2);
    EXPECT_EQ(event.blockAttribute, 6);
    EXPECT_EQ(event.patternBits, 0);

    ActionRecord item{};
    item.kind = T::kItem;
    item.extra[3] = 7;
    EXPECT_EQ(ToBattleHistoryEvent(item, 0, 0).item, 7);

    ActionRecord skill{};
    skill.kind = T::kSkill;
    skill.frame = 40;  // the user's character, not an age
    skill.extra[4] = 12;
    skill.extra[5] = 9;
    event = ToBattleHistoryEvent(skill, 50, 0);
    EXPECT_EQ(event.skill, 12);
    EXPECT_EQ(event.character, 9);
    EXPECT_EQ(event.startFrame, 50);

    ActionRecord mix{};
    mix.kind = T::kMixLines;
    mix.chainLength = 2;
    mix.zero = 4;
    mix.extra[2] = 3;
    event = ToBattleHistoryEvent(mix, 0, 0);
    EXPECT_EQ(event.b, 2);
    EXPECT_EQ(event.c, 4);
    EXPECT_EQ(event.blockAttribute, 3);
    EXPECT_EQ(event.lineCount, 0);
}

class FakeInput final : public BattleHistoryInput {
public:
    uint32_t GetHold() const override { return hold; }
    uint32_t GetRepeat() const override { return repeat; }
    bool IsKeyDown(uint32_t key) const override { return key < 256 && keys[key]; }
    bool IsKeyPressed(uint32_t) const override { return false; }
    bool IsPauseMenuOpen() const override { return pauseMenu; }

    uint32_t hold = 0;
    uint32_t repeat = 0;
    bool keys[256] = {};
    bool pauseMenu = false;
};

class ReplayBattleHistoryTaskTest : public ObjReplayBattleHistoryTest {
protected:
    void SetUp() override {
        ObjReplayBattleHistoryTest::SetUp();
        scope_ = std::make_unique<TaskManager::TreeScope>(&tree_);
        TaskManager::Init();
        task_ = new ReplayBattleHistoryTask(nullptr, game_, &source_, &hooks_, &input_);
        history_ = task_->GetHistory();
        ASSERT_NE(history_, nullptr);
    }
    void TearDown() override {
        TaskManager::KillAll();
        scope_.reset();
        ObjReplayBattleHistoryTest::TearDown();
    }

    // One frame of the task and the history object.
    void Frame() {
        task_->Update();
        Frames(history_, 1);
    }
    void Press(uint32_t bits) {
        input_.hold = bits;
        input_.repeat = bits;
        Frame();
        input_.hold = 0;
        input_.repeat = 0;
        Frame();
    }
    void Open() {
        source_.overlay = true;
        Frame();
        Frame();
        ASSERT_TRUE(task_->IsVisible());
    }
    void Settle() {
        for (int i = 0; i < 20 && history_->GetState() == State::kScrolling; ++i) Frame();
    }

    TaskManager::Tree tree_;
    std::unique_ptr<TaskManager::TreeScope> scope_;
    FakeInput input_;
    ReplayBattleHistoryTask* task_ = nullptr;
    ObjReplayBattleHistory* history_ = nullptr;
};

TEST_F(ReplayBattleHistoryTaskTest, TheReplayControlsOpenAndCloseTheHistoryAndEveryOpeningReadsTheLog) {
    EXPECT_FALSE(task_->GetShownFlag());
    const int reads = source_.reads;
    Open();
    EXPECT_GT(source_.reads, reads);
    EXPECT_EQ(task_->GetCursor(), history_->GetSelected());
    source_.overlay = false;
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_FALSE(task_->GetShownFlag());
    EXPECT_EQ(hooks_.resumes, 1);
}

TEST_F(ReplayBattleHistoryTaskTest, RightStopsAtTheLastColumnThenWrapsWithoutScrollingAfterALetGo) {
    Open();
    ASSERT_EQ(history_->GetSelected(), 0);
    Press(BattleHistoryCursor::kRight);
    Settle();
    EXPECT_EQ(history_->GetSelected(), 1);
    EXPECT_EQ(history_->GetScrollX(), history_->GetTimeline().GetColumns()[1].x);
    // A held key repeats up to the last column and stays there.
    input_.keys[ReplayBattleHistoryTask::kKeyRight] = true;
    for (int frame = 0; frame < 40; ++frame) Frame();
    EXPECT_EQ(history_->GetSelected(), 4) << "repeats at the end stop there";
    input_.keys[ReplayBattleHistoryTask::kKeyRight] = false;
    Frame();
    Press(BattleHistoryCursor::kRight);
    EXPECT_EQ(history_->GetSelected(), 0) << "a press after letting go wraps";
    EXPECT_EQ(history_->GetState(), State::kShown) << "and jumps without the scroll";
    EXPECT_EQ(history_->GetScrollX(), history_->GetTimeline().GetColumns()[0].x);
}

TEST_F(ReplayBattleHistoryTaskTest, AHeldArrowKeyMovesOnceThenEveryFourFramesFromTheTwelfth) {
    source_.events.clear();
    for (int32_t i = 1; i <= 30; ++i) source_.events.push_back(Event(T::kDamage, i * 100, 0, 3));
    source_.players = 1;
    Open();
    input_.keys[ReplayBattleHistoryTask::kKeyRight] = true;
    std::vector<int32_t> moves;
    int32_t last = history_->GetSelected();
    for (int frame = 0; frame < 21; ++frame) {
        Frame();
        if (history_->GetSelected() != last) moves.push_back(frame);
        last = history_->GetSelected();
    }
    EXPECT_EQ(moves, (std::vector<int32_t>{0, 12, 16, 20}));
}

TEST_F(ReplayBattleHistoryTaskTest, DecideSeeksAndThePauseMenuOrAStoppedMatchIgnoresThePresses) {
    Open();
    input_.pauseMenu = true;
    Press(BattleHistoryCursor::kRight);
    EXPECT_EQ(history_->GetSelected(), 0);
    input_.pauseMenu = false;
    source_.playing = false;
    Press(BattleHistoryCursor::kRight);
    EXPECT_EQ(history_->GetSelected(), 0);
    source_.playing = true;
    Press(BattleHistoryCursor::kShoulderRight);
    Settle();
    EXPECT_EQ(history_->GetSelected(), 4) << "ten columns on, held at the last";
    input_.keys[ReplayBattleHistoryTask::kKeyDecide] = true;
    Frame();
    input_.keys[ReplayBattleHistoryTask::kKeyDecide] = false;
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(source_.seeks, std::vector<int32_t>{600});
}

}  // namespace objreplaybattlehistory_test
}  // namespace Gumo::P2P
