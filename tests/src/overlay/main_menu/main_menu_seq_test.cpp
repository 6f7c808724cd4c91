#include "src/overlay/main_menu/main_menu_seq.h"

#include <gtest/gtest.h>

#include <vector>

#include "src/game/scene_sequence.h"
#include "src/ui/menu_selection_state.h"
#include "src/overlay/main_menu/standin/least_menu_screen.h"
#include "src/ui/outgame_context.h"
#include "src/system/task_manager.h"
#include "tests/src/game/scene_sequence_no_packages.h"

namespace {

using NoPackages = app_test::NoScenePackages;

// A screen that may be left only when the test says so.
bool g_screenMayLeave = true;
class HeldScreen final : public CommonMenuTask {
public:
    using CommonMenuTask::CommonMenuTask;
    void Update() override {}
    bool CanLeave() override { return g_screenMayLeave; }
};
CommonMenuTask* MakeHeldScreen(TaskBase* parent, rk::game::GameManager* /*manager*/, uint32_t /*id*/,
                               const MenuScreenSetup& /*setup*/) {
    return new HeldScreen(parent);
}

class MainMenuSeqTest : public ::testing::Test {
protected:
    void SetUp() override {
        TaskManager::Init();
        MenuSelectionState::Reset();
        SceneSequence::SetPackageLoader(&packages_);
        g_screenMayLeave = true;
        // The sequence alone, with no top menus: each screen is the least screen, which keeps
        // its id for the checks below.
        keptUnbuilt_ = app::ui::OutgameContext::Current().unbuiltMenuScreen;
        app::ui::OutgameContext::Current().unbuiltMenuScreen = &OutGameStandins::CreateLeastMenuScreen;
    }
    void TearDown() override {
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::DeleteDeadTasks();
        SceneSequence::SetPackageLoader(nullptr);
        MainMenuSeq::SetScreenCreator(3, nullptr);
        app::ui::OutgameContext::Current().unbuiltMenuScreen = keptUnbuilt_;
    }
    void Frame() {
        SceneSequence::Update(nullptr);
        TaskManager::Execute();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }
    MainMenuSeq* StartMenuScene(uint32_t scene) {
        SceneSequence::Init(SceneSequence::kSceneAttention);
        SceneSequence::RequestScene(scene);
        for (int i = 0; i < 3; ++i) Frame();
        Frame();  // past the fade wait
        return MainMenuSeq::GetInstance();
    }
    static std::vector<uint32_t> History(const MainMenuSeq& seq) {
        std::vector<uint32_t> entries;
        for (uint32_t i = 0; i < seq.GetHistoryCount(); ++i) entries.push_back(seq.GetHistoryEntry(i));
        return entries;
    }
    static uint32_t ScreenId(const MainMenuSeq& seq) {
        const auto* screen = dynamic_cast<const OutGameStandins::LeastMenuScreen*>(seq.GetCurrentScreenTask());
        return screen != nullptr ? screen->GetScreenId() : 999;
    }

    NoPackages packages_;
    MenuScreenCreator keptUnbuilt_ = nullptr;
};

TEST_F(MainMenuSeqTest, MenuSceneOpensTheMainMenu) {
    MainMenuSeq* seq = StartMenuScene(SceneSequence::kSceneMainMenu);
    ASSERT_NE(seq, nullptr);
    EXPECT_EQ(seq->GetState(), MainMenuSeq::kStateRun);
    EXPECT_EQ(History(*seq), (std::vector<uint32_t>{1}));
    EXPECT_EQ(ScreenId(*seq), 1u);
    EXPECT_EQ(seq->GetCurrentScreenTask()->GetInMenuSequence(), 1);
}

TEST_F(MainMenuSeqTest, FirstScreensStartWithTheirParentsInTheHistory) {
    struct Case {
        uint32_t scene;
        std::vector<uint32_t> history;
        uint32_t screen;
    };
    const Case cases[] = {
        {21, {0, 1, 17}, 17},
        {22, {0, 1, 17, 25, 31}, 31},
        {27, {0, 1, 17, 28, 47}, 47},
        {28, {0, 1, 17, 28, 47, 32}, 32},
        {14, {1}, 14},
    };
    for (const Case& c : cases) {
        MainMenuSeq* seq = StartMenuScene(c.scene);
        ASSERT_NE(seq, nullptr) << c.scene;
        EXPECT_EQ(History(*seq), c.history) << c.scene;
        EXPECT_EQ(ScreenId(*seq), c.screen) << c.scene;
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::DeleteDeadTasks();
    }
}

TEST_F(MainMenuSeqTest, RequestClosesTheScreenThenMakesTheNextOneFrameLater) {
    MainMenuSeq::SetScreenCreator(1, &MakeHeldScreen);
    MainMenuSeq* seq = StartMenuScene(SceneSequence::kSceneMainMenu);
    MainMenuSeq::SetScreenCreator(1, nullptr);
    CommonMenuTask* mainMenu = seq->GetCurrentScreenTask();
    g_screenMayLeave = false;
    MainMenuSeq::RequestScreen(3);
    Frame();
    EXPECT_EQ(seq->GetClosingScreenTask(), mainMenu);
    EXPECT_EQ(seq->GetCurrentScreenTask(), nullptr);
    Frame();
    EXPECT_EQ(ScreenId(*seq), 3u);  // made while the old screen still closes
    EXPECT_EQ(seq->GetClosingScreenTask(), mainMenu);
    EXPECT_EQ(History(*seq), (std::vector<uint32_t>{1, 3}));
    g_screenMayLeave = true;
    Frame();
    EXPECT_EQ(seq->GetClosingScreenTask(), nullptr);
    EXPECT_TRUE(MainMenuSeq::IsPreviousScreen(1));
    EXPECT_TRUE(MainMenuSeq::IsScreenInHistory(3));
}

TEST_F(MainMenuSeqTest, ScreensWithoutAPictureStayOnTheHistory) {
    MainMenuSeq* seq = StartMenuScene(SceneSequence::kSceneMainMenu);
    for (const uint32_t id : {21u, 35u}) {
        MainMenuSeq::RequestScreen(id);
        Frame();
        Frame();
        EXPECT_EQ(seq->GetHistoryEntry(seq->GetHistoryCount() - 1), id);
        EXPECT_EQ(seq->GetCurrentScreenTask(), nullptr);
        EXPECT_EQ(seq->GetState(), MainMenuSeq::kStateRun);
    }
}

TEST_F(MainMenuSeqTest, PushOntoAFullHistoryIsIgnored) {
    MainMenuSeq* seq = StartMenuScene(SceneSequence::kSceneMainMenu);
    for (uint32_t i = 0; i < MainMenuSeq::kHistorySize + 2; ++i) {
        MainMenuSeq::RequestScreen(i % 2 == 0 ? 3 : 5);
        Frame();
        Frame();
    }
    EXPECT_EQ(seq->GetHistoryCount(), MainMenuSeq::kHistorySize);
    EXPECT_NE(seq->GetCurrentScreenTask(), nullptr);
}

TEST_F(MainMenuSeqTest, BackFromTheLastEntryPopsTheSceneStack) {
    MainMenuSeq* seq = StartMenuScene(SceneSequence::kSceneMainMenu);
    SceneSequence::PushScene(SceneSequence::kSceneTitle);
    MainMenuSeq::RequestScreen(MainMenuSeq::kScreenBack);
    Frame();
    Frame();
    EXPECT_EQ(seq->GetHistoryCount(), 0u);
    // Leaving kills the session with the scene and asks for the scene pushed before it.
    Frame();
    EXPECT_EQ(MainMenuSeq::GetInstance(), nullptr);
    EXPECT_EQ(SceneSequence::GetRequestedScene(), SceneSequence::kSceneTitle);
}

TEST_F(MainMenuSeqTest, TitleScreenIdLeavesForTheTitleWithTheMenuPushed) {
    StartMenuScene(SceneSequence::kSceneMainMenu);
    MainMenuSeq::RequestScreen(0);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(SceneSequence::GetRequestedScene(), SceneSequence::kSceneTitle);
    const int32_t top = SceneSequence::GetReturnStackTop();
    EXPECT_EQ(SceneSequence::GetReturnStackEntry(static_cast<uint32_t>(top)), SceneSequence::kSceneMainMenu);
}

TEST_F(MainMenuSeqTest, RememberedSelectionReopensTheSoloMenu) {
    MenuSelectionState::SetOptionA(1);
    MenuSelectionState::SetMode(1);
    MainMenuSeq* seq = StartMenuScene(SceneSequence::kSceneMainMenu);
    EXPECT_EQ(History(*seq), (std::vector<uint32_t>{0, 1, 3}));
    EXPECT_EQ(ScreenId(*seq), 3u);
}

TEST(MenuSelectionState, ResetKeepsTheMainMenuValueAndCursorTable) {
    MenuSelectionState::SetSecondValue(13);
    MenuSelectionState::SetFirstValue(4);
    MenuSelectionState::SetMode(3);
    MenuSelectionState::Reset();
    EXPECT_EQ(MenuSelectionState::GetSecondValue(), 13u);
    EXPECT_EQ(MenuSelectionState::GetFirstValue(), 0u);
    EXPECT_EQ(MenuSelectionState::GetMode(), 0u);
    const uint32_t table[][2] = {{1, 1}, {23, 2}, {17, 3}, {6, 4}, {26, 5}, {13, 6}, {20, 6}, {7, 0}, {27, 0}};
    for (const auto& row : table) EXPECT_EQ(RuleToCursorIndex(row[0]), row[1]) << row[0];
}

}  // namespace
