#include "src/overlay/gumo2p/gumo2p_match_end_fade.h"

#include <gtest/gtest.h>

#include <vector>

#include "src/game/rules/game_kind.h"
#include "src/game/rules/match_context.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/gumo2p/effect/effect_2p_base.h"
#include "src/overlay/gumo2p/effect/fade_draw.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/system/task_manager.h"

namespace Gumo::P2P {
namespace {

class FadeRecorder final : public ScreenFadeSink {
public:
    void SetScreenFade(uint32_t value, uint8_t priority, int32_t player) override {
        values.push_back(value);
        priorities.push_back(priority);
        players.push_back(player);
    }
    std::vector<uint32_t> values;
    std::vector<uint8_t> priorities;
    std::vector<int32_t> players;
};

class MatchEndFadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        TaskManager::Init();
        fade_ = new MatchEndFade(nullptr, &sink_);
    }
    void TearDown() override {
        TaskManager::KillAll();
        TaskManager::DeleteDeadTasks();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            TaskManager::Execute();
            TaskManager::DeleteDeadTasks();
        }
    }

    FadeRecorder sink_;
    MatchEndFade* fade_ = nullptr;
};

TEST_F(MatchEndFadeTest, AFadeOutDarkensInEighteenStepsAndThenRests) {
    fade_->SetFadeKind(MatchEndFade::kSceneFadeKind);
    fade_->StartFadeOut(true);
    Frames(20);
    const std::vector<uint32_t> expected = {7, 14, 21, 28, 35, 42, 49, 56, 64, 71, 78, 85, 92, 99, 106, 113, 120, 128};
    EXPECT_EQ(sink_.values, expected);
    EXPECT_EQ(sink_.priorities, std::vector<uint8_t>(expected.size(), MatchEndFade::kSceneFadeKind));
    EXPECT_EQ(sink_.players, std::vector<int32_t>(expected.size(), -1));
    EXPECT_FALSE(fade_->IsActive());
    EXPECT_EQ(fade_->GetLevel(), MatchEndFade::kDarkLevel);
}

TEST_F(MatchEndFadeTest, AFadeInFromDarkLiftsItAndAFadeInWhileClearEndsWithoutACall) {
    fade_->StartFadeIn(false);
    Frames(1);
    EXPECT_TRUE(sink_.values.empty());
    EXPECT_FALSE(fade_->IsActive());
    fade_->StartFadeIn(true);
    Frames(19);
    ASSERT_EQ(sink_.values.size(), 18u);
    EXPECT_EQ(sink_.values.front(), 120u);
    EXPECT_EQ(sink_.values.back(), 0u);
    EXPECT_EQ(sink_.priorities.front(), MatchEndFade::kDefaultFadeKind);
}

TEST_F(MatchEndFadeTest, ASecondStartTakesOverFromTheCurrentLevel) {
    fade_->StartFadeOut(true);
    Frames(5);
    fade_->StartFadeIn(false);
    Frames(2);
    EXPECT_EQ(sink_.values, (std::vector<uint32_t>{7, 14, 21, 28, 35, 28, 21}));
}

// A decided match darkens the first screen through the effect manager's fade, below the result
// windows and leaving the screen's brightness alone; the reset that begins the next game (the
// end menu's next game) lifts it, so that game does not play on a dark screen.
TEST(MatchEndFadeSceneTest, TheNextGameAfterADecidedMatchStartsClear) {
    constexpr int kFrameLimit = 600;
    HeadlessMatch::Setup setup;
    setup.gameKind = Gumo::kKindNormal;
    setup.playContext = Gumo::kContextVersus;
    setup.displays = true;
    HeadlessMatch match(setup);
    for (int i = 0; i < kFrameLimit && !match.GetScene()->IsGameSetUp(); ++i) match.Step();
    auto* scene = dynamic_cast<cGumo2P*>(match.GetScene());
    ASSERT_NE(scene, nullptr);
    MatchContextScope scope(&match.GetContext());
    Effect2PBase* effect = scene->GetEffectManager();
    ASSERT_NE(effect, nullptr);
    const float brightness = ScreenFade::GetBrightness(0);

    scene->FadeOutMatchEnd();
    MatchEndFade* fade = scene->GetMatchEndFade();
    ASSERT_NE(fade, nullptr);
    for (uint8_t level = 0; level < MatchEndFade::kDarkLevel; ++level) fade->Update();
    EXPECT_EQ(effect->GetScreenFade(0), MatchEndFade::FadeValueOf(MatchEndFade::kDarkLevel)) << "the decided match is dark";
    EXPECT_EQ(effect->GetFadeDraw(0)->GetPriority(), MatchEndFade::kSceneFadeKind);
    EXPECT_EQ(ScreenFade::GetBrightness(0), brightness);

    scene->BeginGame();
    scene->Restart();
    EXPECT_EQ(effect->GetScreenFade(0), 0);
    for (uint32_t screen = 0; screen < Effect2PBase::kScreens; ++screen) {
        EXPECT_EQ(effect->GetFadeDraw(screen)->GetAlpha(), 0) << screen;
        EXPECT_EQ(effect->GetFadeDraw(screen)->GetPriority(), FadeDraw::kStartPriority) << screen;
    }
    EXPECT_EQ(ScreenFade::GetBrightness(0), brightness);
}

}  // namespace
}  // namespace Gumo::P2P
