#include "src/overlay/title/title_flow_scenes.h"

#include <gtest/gtest.h>

#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/graphic/sprite.h"
#include "src/overlay/title/attention.h"
#include "src/overlay/title/logo.h"
#include "src/system/game/game_locale.h"
#include "src/system/task_manager.h"

namespace {

constexpr uint32_t kAutoSaveNoticeShown = 0x100;
// The scene the sequence starts in; any other requested scene is the task's request.
constexpr uint32_t kStartScene = SceneSequence::kSceneMainMenu;

class NoTitlePackages final : public ScenePackageLoader {
public:
    void Queue(const char* /*path*/) override {}
    [[nodiscard]] bool HasPending() const override { return false; }
    void ReleaseAll() override {}
};

uint64_t g_nowMs = 0;
uint64_t TestClock() { return g_nowMs; }

class TitleFlowScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        TaskManager::Init();
        SceneSequence::SetPackageLoader(&packages_);
        SceneSequence::Init(kStartScene);
        GameState::Reset();
        ScreenFade::SetBrightness(0, 0.0f);
        g_nowMs = 5000;
    }
    void TearDown() override {
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        SceneSequence::SetPackageLoader(nullptr);
        app::game::GameLocale::GetInstance().Reset();
    }
    // Updates until the task asks for a scene; the number of updates taken.
    template <typename Task>
    static int UpdatesUntilRequest(Task* task, int limit) {
        for (int i = 1; i <= limit; ++i) {
            task->Update();
            if (SceneSequence::GetRequestedScene() != kStartScene) return i;
        }
        return -1;
    }
    NoTitlePackages packages_;
};

TEST_F(TitleFlowScenesTest, NoticesShowOnlyForJapanese) {
    ASSERT_TRUE(app::game::GameLocale::GetInstance().SetLanguageCode("en"));
    clAttention english(nullptr, nullptr);
    EXPECT_EQ(UpdatesUntilRequest(&english, 10), 2);
    EXPECT_EQ(SceneSequence::GetRequestedScene(), SceneSequence::kSceneLogo);
    EXPECT_EQ(english.GetSprite(), nullptr) << "nothing is shown";
}

TEST_F(TitleFlowScenesTest, EachNoticeHoldsItsFullTimeWithoutASkip) {
    ASSERT_TRUE(app::game::GameLocale::GetInstance().SetLanguageCode("ja"));
    ASSERT_EQ(app::game::GameLocale::GetInstance().GetLanguage(), 7);
    clAttention notice(nullptr, nullptr);
    notice.Update();
    ASSERT_NE(notice.GetSprite(), nullptr);
    EXPECT_EQ(notice.GetNoticeIndex(), 1u);
    EXPECT_EQ(ScreenFade::GetBrightness(0), ScreenFade::kWhite);
    for (int i = 0; i < clAttention::kFadeFrames; ++i) notice.Update();
    EXPECT_EQ(notice.GetState(), clAttention::kStateHold);
    for (int i = 0; i < 299; ++i) notice.Update();
    EXPECT_EQ(notice.GetState(), clAttention::kStateHold) << "a notice holds 300 frames";
    notice.Update();
    EXPECT_EQ(notice.GetState(), clAttention::kStateFadeOut);

    // Out to white, the second notice, and then the logo.
    const int perNotice = 1 + clAttention::kFadeFrames + 300 + clAttention::kFadeFrames;
    const int rest = UpdatesUntilRequest(&notice, 2 * perNotice);
    EXPECT_EQ(rest, clAttention::kFadeFrames + perNotice + 1);
    EXPECT_EQ(notice.GetNoticeIndex(), 2u);
    EXPECT_EQ(SceneSequence::GetRequestedScene(), SceneSequence::kSceneLogo);
}

TEST_F(TitleFlowScenesTest, LogosShowInTurnAfterABlankSecond) {
    clLogo logo(nullptr, nullptr, &TestClock);
    logo.Update();
    EXPECT_EQ(logo.GetState(), clLogo::kStateWait) << "waits a second of wall time";
    g_nowMs += clLogo::kBlankMs;
    logo.Update();
    logo.Update();
    ASSERT_NE(logo.GetSprite(0), nullptr);
    EXPECT_EQ(logo.GetSprite(0)->GetAlpha(), 255);
    EXPECT_EQ(logo.GetSprite(1)->GetAlpha(), 0);
    for (int i = 0; i < clLogo::kHoldFrames; ++i) logo.Update();
    EXPECT_EQ(logo.GetState(), clLogo::kStateFadeOut);
    for (int i = 0; i < clLogo::kFadeFrames; ++i) logo.Update();
    EXPECT_EQ(logo.GetState(), clLogo::kStateBlank);
    EXPECT_EQ(logo.GetLogoIndex(), 1u);
    logo.Update();
    EXPECT_EQ(logo.GetState(), clLogo::kStateBlank);
    g_nowMs += clLogo::kBlankMs;
    logo.Update();
    logo.Update();
    EXPECT_EQ(logo.GetSprite(0)->GetAlpha(), 0);
    EXPECT_EQ(logo.GetSprite(1)->GetAlpha(), 255);
}

struct LeaveCase {
    uint32_t titleWord;
    uint32_t scene;
};
class LogoLeaveTest : public TitleFlowScenesTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LogoLeaveTest, TheAutosaveNoticeComesOnlyOncePerRun) {
    GetSessionTitleState()->word = GetParam().titleWord;
    clLogo logo(nullptr, nullptr, &TestClock);
    int updates = 0;
    for (; updates < 1000 && SceneSequence::GetRequestedScene() == kStartScene; ++updates) {
        g_nowMs += 20;
        logo.Update();
    }
    EXPECT_EQ(SceneSequence::GetRequestedScene(), GetParam().scene);
    EXPECT_EQ(logo.GetLogoIndex(), clLogo::kLogoCount);
}

INSTANTIATE_TEST_SUITE_P(Table, LogoLeaveTest,
                         ::testing::Values(LeaveCase{0, SceneSequence::kSceneAutoSaveNotice},
                                           LeaveCase{kAutoSaveNoticeShown | 2, SceneSequence::kSceneTitle}));

TEST_F(TitleFlowScenesTest, TheLogoDrawsItsVariationFromTheSessionWord) {
    clLogo first(nullptr, nullptr, &TestClock);
    EXPECT_LT(first.GetShufflePick(), 7u) << "the first pick of a run is one of 0..6";
    clLogo second(nullptr, nullptr, &TestClock);
    EXPECT_NE(second.GetShufflePick(), first.GetShufflePick()) << "a seen pick is not drawn again";
}

TEST_F(TitleFlowScenesTest, RegisteredScenesReplaceTheLeastOnes) {
    RegisterTitleFlowScenes();
    SceneSequence::Shutdown();
    SceneSequence::Init(SceneSequence::kSceneAttention);
    SceneSequence::Update(nullptr);
    EXPECT_NE(dynamic_cast<clAttention*>(SceneSequence::GetSceneTask()), nullptr);
    SceneSequence::SetSceneTaskCreator(SceneSequence::kSceneAttention, nullptr);
    SceneSequence::SetSceneTaskCreator(SceneSequence::kSceneLogo, nullptr);
    SceneSequence::SetSceneTaskCreator(SceneSequence::kSceneAutoSaveNotice, nullptr);
    SceneSequence::SetSceneTaskCreator(SceneSequence::kSceneTitle, nullptr);
}

}  // namespace
