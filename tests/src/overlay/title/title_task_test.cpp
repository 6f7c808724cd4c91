// The title as a legacy task: what each decision sets up and where it leads, the exit
// question's moves, the pointer over the items, and archives that are missing or damaged.
#include "src/overlay/title/title_task.h"

#include <gtest/gtest.h>

#include <vector>

#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/system/file/narc_archive.h"
#include "src/system/task_manager.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tests/src/graphic/layout/scene_player_fixture.h"
#include "tools/layout_writer/layout_writer.h"
#include "tools/narc_writer/narc_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kDecide = 0x1, kCancel = 0x2, kRight = 0x10, kLeft = 0x20;
constexpr uint32_t kCentre = 4;  // pivot kind: the cast's position is its centre
constexpr uint32_t kShortFrames = 4;
constexpr int kSettleFrames = 40;

class ScriptedInput final : public app::ui::CommonInput {
public:
    bool IsHold(uint32_t /*player*/, uint32_t mask) override { return (pressed & mask) != 0; }
    bool IsPressed(uint32_t /*player*/, uint32_t mask) override { return (pressed & mask) != 0; }
    bool IsRepeated(uint32_t /*player*/, uint32_t mask) override { return (pressed & mask) != 0; }
    int32_t GetPointerX() override { return x; }
    int32_t GetPointerY() override { return y; }
    uint32_t pressed = 0;
    int32_t x = 0;
    int32_t y = 0;
};

// A layer with one 300 x 100 cast centred at (x, y) of the 1920 x 1080 scene and short
// animations of the given names.
layout_writer::LayerModel ItemLayer(const char* name, float x, float y, const std::vector<const char*>& animations) {
    layout_writer::LayerModel layer;
    layer.name = name;
    layout_writer::CastModel cast = Orvanite::test::ImageCast("sysfont", 1, 300, 100, kCentre);
    cast.transform2D.x = x;
    cast.transform2D.y = y;
    layer.casts = {cast};
    for (const char* animation : animations) {
        layer.animations.push_back(scene_player_test::MoveX(animation, kShortFrames, 1, x, x));
    }
    return layer;
}

// Scene "title": the five items (the first at (400, 800), the second at (1500, 800), the
// last at (1500, 200)) and the press-start layer with the exit question's animations.
Bytes TitleLayout() {
    layout_writer::LayoutModel model;
    model.projectName = "title";
    layout_writer::SceneModel scene;
    scene.name = "title";
    scene.width = 1920.0f;
    scene.height = 1080.0f;
    const std::vector<const char*> item = {"in_on", "in_off", "loop_on", "press"};
    scene.layers = {ItemLayer("mainmenu", 400, 800, item),  ItemLayer("gumo2", 1500, 800, item),
                    ItemLayer("gumofever", 400, 500, item), ItemLayer("challenge", 1000, 500, item),
                    ItemLayer("game_quit", 1500, 200, item),
                    ItemLayer("press_start", 960, 960, {"ShowExit", "YesOn", "NoOn", "HideExit", "loop"})};
    model.scenes.push_back(scene);
    return layout_writer::WriteLayout(model);
}

Bytes BackgroundLayout() {
    layout_writer::LayoutModel model = Orvanite::test::OneLayer({Orvanite::test::ImageCast("sky", 1, 64, 64, 0)});
    model.scenes[0].name = "bg_0001";
    return layout_writer::WriteLayout(model);
}

// The layout packed as the first member, an archive of textures as the second.
Bytes ProjectArchive(const Bytes& layout) { return narc_writer::Write({narc_writer::Pack(layout), narc_writer::Write({Bytes(4, 0)})}); }

class TitleTaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        TaskManager::Init();
        File::ResetArchives();
        OutgameTask::ResetSharedPointer();
        GameState::Reset();
        SceneSequence::Init(SceneSequence::kSceneTitle);
        ScreenFade::SetBrightness(0, ScreenFade::kBlack);
    }
    void TearDown() override {
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        File::ResetArchives();
        ScreenFade::SetBrightness(0, 0.0f);
    }
    // Puts the two archives where the task opens them.
    void OfferArchives() {
        title_ = ProjectArchive(TitleLayout());
        background_ = ProjectArchive(BackgroundLayout());
        ASSERT_NE(File::OpenArchiveFromMemory(TitleTask::kTitleArchive, title_.data(), static_cast<uint32_t>(title_.size())),
                  File::kNoArchive);
        ASSERT_NE(File::OpenArchiveFromMemory(TitleTask::kBackgroundArchive, background_.data(),
                                              static_cast<uint32_t>(background_.size())),
                  File::kNoArchive);
    }
    TitleTask* MakeTask() {
        auto* task = new TitleTask(nullptr, nullptr);
        task->SetInput(&input_);
        return task;
    }
    // One frame of the task tree: the task, then its scene players.
    static void Frame() {
        TaskManager::Execute();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }
    void Press(uint32_t mask) {
        input_.pressed = mask;
        Frame();
        input_.pressed = 0;
    }
    // Until the menu takes decisions: faded in and the first item entered.
    static void UntilMenuReady(TitleTask* task) {
        for (int i = 0; i < kSettleFrames && !task->IsMenuReady(); ++i) Frame();
        ASSERT_TRUE(task->IsMenuReady());
        ASSERT_EQ(task->GetState(), OutgameTask::kStateInput);
    }
    static void Settle() {
        for (int i = 0; i < kSettleFrames; ++i) Frame();
    }

    ScriptedInput input_;
    Bytes title_;
    Bytes background_;
};

TEST_F(TitleTaskTest, DecisionsAreIgnoredUntilTheFirstItemHasEntered) {
    OfferArchives();
    TitleTask* task = MakeTask();
    ASSERT_TRUE(task->HasTitle());
    EXPECT_TRUE(task->HasBackground());
    EXPECT_EQ(task->GetState(), OutgameTask::kStateFadeInToInput);
    task->OnDecide(TitleTask::kItemMainMenu);
    EXPECT_FALSE(task->IsDecided());
    UntilMenuReady(task);
    EXPECT_EQ(ScreenFade::GetBrightness(0), 0.0f) << "faded in first";
    EXPECT_TRUE(task->IsLayerAnimation(false, "mainmenu", "loop_on"));
}

struct DecideCase {
    int32_t result;
    uint32_t scene;             // the scene asked for once the decided item has played
    bool localMatch;            // set up as a local match against the computer
    bool secondSeatComputer;
};

class TitleTaskDecideTest : public TitleTaskTest, public ::testing::WithParamInterface<DecideCase> {};

TEST_P(TitleTaskDecideTest, EachResultSetsUpItsMatchAndLeadsToItsScene) {
    const DecideCase& c = GetParam();
    OfferArchives();
    TitleTask* task = MakeTask();
    UntilMenuReady(task);
    GameState& state = GameState::Get();
    state.playerSetups[0].control = 0x5;
    state.playerSetups[1].control = 0xFFFF;
    task->SetState(OutgameTask::kStateDecided);
    task->OnDecide(c.result);
    EXPECT_TRUE(task->IsDecided());
    EXPECT_EQ(state.matchSettings.titleFlag, 1);
    if (c.localMatch) {
        EXPECT_EQ(state.matchSettings.gameKind, 1);
        EXPECT_EQ(state.matchSettings.playerCount, 2);
        EXPECT_EQ(state.playerSetups[0].control & 0x7, 0x2) << "player 0 in use";
        EXPECT_EQ(SceneSequence::GetParam(0), SceneSequence::kSceneTitle) << "the match comes back to the title";
    } else {
        EXPECT_EQ(state.playerSetups[0].control, 0x5) << "player 0 untouched";
        EXPECT_EQ(SceneSequence::GetParam(0), SceneSequence::kNoScene);
    }
    if (c.secondSeatComputer) {
        // Bits 1, 3 and 8 set; 0, 2, 4 to 7 and 9 clear.
        EXPECT_EQ(state.playerSetups[1].control & 0x3FF, 0x10A) << "computer 1 in the second seat";
    } else {
        EXPECT_EQ(state.playerSetups[1].control, 0xFFFF);
    }
    Settle();
    EXPECT_EQ(SceneSequence::GetState(), SceneSequence::kStateRequested);
    EXPECT_EQ(SceneSequence::GetRequestedScene(), c.scene);
}

// Results 0..4 come from the pad's cursor, 7.. from the pointer (item index plus 7). An item
// without a scene of its own leaves to the scene the title was opened from.
INSTANTIATE_TEST_SUITE_P(Table, TitleTaskDecideTest,
                         ::testing::Values(DecideCase{0, SceneSequence::kSceneMainMenu, false, false},
                                           DecideCase{7, SceneSequence::kSceneMainMenu, false, false},
                                           DecideCase{1, SceneSequence::kSceneMatch, true, true},
                                           DecideCase{8, SceneSequence::kSceneMatch, true, true},
                                           DecideCase{2, SceneSequence::kSceneTitle, false, true}));

TEST_F(TitleTaskTest, DecidingTheQuitItemOpensTheExitQuestionAgain) {
    OfferArchives();
    TitleTask* task = MakeTask();
    UntilMenuReady(task);
    task->SetCursorValue(TitleTask::kItemQuit);
    task->SetState(OutgameTask::kStateDecided);
    task->OnDecide(TitleTask::kItemQuit);
    Settle();
    EXPECT_TRUE(task->IsExitOpen());
    EXPECT_FALSE(task->IsDecided());
    EXPECT_NE(SceneSequence::GetState(), SceneSequence::kStateRequested) << "no scene asked for";
    // No closes it and the quit item lights again.
    Press(kLeft);
    Press(kDecide);
    EXPECT_TRUE(task->IsLayerAnimation(false, "game_quit", "loop_on"));
}

TEST_F(TitleTaskTest, TheExitQuestionMovesBetweenYesAndNoAndNoClosesIt) {
    OfferArchives();
    TitleTask* task = MakeTask();
    UntilMenuReady(task);
    Press(kCancel);
    ASSERT_TRUE(task->IsExitOpen());
    EXPECT_EQ(task->GetExitChoice(), TitleTask::kExitYes);
    EXPECT_TRUE(task->IsLayerAnimation(false, "press_start", "ShowExit"));
    Settle();
    EXPECT_TRUE(task->IsLayerAnimation(false, "press_start", "YesOn")) << "shown on Yes";

    struct Move {
        uint32_t button;
        uint32_t choice;
        const char* shown;
    };
    const Move moves[] = {{kLeft, TitleTask::kExitNo, "NoOn"},
                          {kLeft, TitleTask::kExitNo, "NoOn"},
                          {kRight, TitleTask::kExitYes, "YesOn"},
                          {kLeft, TitleTask::kExitNo, "NoOn"}};
    for (const Move& move : moves) {
        Press(move.button);
        EXPECT_EQ(task->GetExitChoice(), move.choice) << move.shown;
        EXPECT_TRUE(task->IsLayerAnimation(false, "press_start", move.shown)) << move.shown;
    }
    Press(kDecide);
    EXPECT_TRUE(task->IsLayerAnimation(false, "press_start", "HideExit"));
    EXPECT_TRUE(task->IsExitOpen()) << "open until it has hidden";
    Settle();
    EXPECT_FALSE(task->IsExitOpen());
    EXPECT_TRUE(task->IsLayerAnimation(false, "press_start", "loop"));
    EXPECT_EQ(task->GetState(), OutgameTask::kStateInput);
    EXPECT_NE(SceneSequence::GetState(), SceneSequence::kStateRequested) << "the program goes on";
}

TEST_F(TitleTaskTest, YesEndsTheProgramThroughItsExitScene) {
    OfferArchives();
    TitleTask* task = MakeTask();
    UntilMenuReady(task);
    Press(kCancel);
    Settle();
    Press(kDecide);
    EXPECT_FALSE(task->IsExitOpen());
    Frame();
    EXPECT_EQ(SceneSequence::GetRequestedScene(), SceneSequence::kExitScene);
}

TEST_F(TitleTaskTest, ThePointerMakesTheItemUnderItCurrent) {
    OfferArchives();
    TitleTask* task = MakeTask();
    UntilMenuReady(task);
    struct Case {
        uint32_t x;
        uint32_t y;
        int32_t code;
        int32_t cursor;
    };
    const Case cases[] = {
        {400, 800, 7, TitleTask::kItemMainMenu},
        {1500, 200, 11, TitleTask::kItemQuit},
        {1600, 830, 8, TitleTask::kItemMatch},
        {960, 100, OutgameTask::kPointerNone, TitleTask::kItemMatch},  // off every item: the cursor stays
    };
    for (const Case& c : cases) {
        EXPECT_EQ(task->HitTestPointer(c.x, c.y), c.code) << c.x << "," << c.y;
        EXPECT_EQ(task->GetCursor(), c.cursor) << c.x << "," << c.y;
    }
}

// Without its archives, or with archives that hold no layout, the title shows nothing but
// fades in, decides and asks its question all the same.
TEST_F(TitleTaskTest, AMissingOrDamagedArchiveShowsNothingAndStillAnswers) {
    const Bytes damaged = narc_writer::Write({Bytes(64, 0x11), narc_writer::Write({Bytes(4, 0)})});
    for (const bool present : {false, true}) {
        SetUp();
        if (present) {
            ASSERT_NE(File::OpenArchiveFromMemory(TitleTask::kTitleArchive, damaged.data(),
                                                  static_cast<uint32_t>(damaged.size())),
                      File::kNoArchive);
        }
        TitleTask* task = MakeTask();
        EXPECT_FALSE(task->HasTitle()) << present;
        EXPECT_FALSE(task->HasBackground()) << present;
        UntilMenuReady(task);
        EXPECT_EQ(task->HitTestPointer(400, 800), OutgameTask::kPointerNone);
        Press(kCancel);
        EXPECT_TRUE(task->IsExitOpen());
        Frame();
        Press(kLeft);
        Press(kDecide);
        Frame();
        EXPECT_FALSE(task->IsExitOpen()) << present;
        Press(kDecide);
        EXPECT_TRUE(task->IsDecided());
        Settle();
        EXPECT_EQ(SceneSequence::GetRequestedScene(), SceneSequence::kSceneMainMenu) << present;
        TearDown();
    }
}

}  // namespace
