// A particle effect a layout's cast names, played by a screen's scene player from the game
// image: made when the cast first shows, stepped by the effect system each frame, drawn over
// the layout in the HUD group at 640 x 360 where the cast stands, and let go with the screen.
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='LayoutEffectPicture*'
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/game/game_step_context.h"
#include "engine/render/gfx/effect/effect_manager.h"
#include "engine/render/gfx/effect/effect_runtime.h"
#include "engine/render/gfx/effect/goc_effect.h"
#include "engine/ui/effect/goc_ui_effect.h"
#include "src/app/effect_setup.h"
#include "src/ui/outgameobject/orvanite_scene_player.h"
#include "tests/src/app/layout_screen_picture.h"

namespace layout_effect_picture {

constexpr const char* kTitleProject = "ui_title";
constexpr const char* kTitleScene = "ui_title_pc";
constexpr uint32_t kHudGroup = 7;
// The title's sparks are in flight a second after it opens.
constexpr int kInFlight = 60;

class LayoutEffectPicture : public app_picture::LayoutScreenPicture {
protected:
    void SetUp() override {
        LayoutScreenPicture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app::StartEffectSystem(world_.Game(), &heap_));
        effects_ = static_cast<rk::eff::EffectManager*>(world_.Game()->GetService(rk::eff::EffectManager::GetStaticClass()));
        ASSERT_NE(effects_, nullptr);
        runtime_ = effects_->GetContext()->runtime.get();
        ASSERT_NE(runtime_, nullptr);
        scales_.fill(1.0f);
    }

    void TearDown() override {
        player_.reset();
        LayoutScreenPicture::TearDown();
    }

    // The title's layout on an object of its own, as a screen plays it.
    rk::game::GameObject* AddTitleLayout() {
        auto* object = new (&heap_) rk::game::GameObject(&heap_);
        Add(object);
        rk::ui::ResOrvaniteProject* project = rk::ui::GetProjectResource(kTitleProject);
        EXPECT_NE(project, nullptr);
        if (project == nullptr) return object;
        player_ = std::make_unique<app::ui::OrvaniteScenePlayer>(object, project, kTitleScene, false);
        player_->SetVisibleAll(true);
        return object;
    }

    // Frames as the game runs them: the objects and their layouts, the effect components,
    // then the effect system's step and its frame work.
    void EffectFrames(int count) {
        for (int i = 0; i < count; ++i) {
            Frames(1);
            const rk::game::StepTiming timing{kFrame, frame_++, 1};
            for (rk::game::GameObject* object : objects_) {
                for (rk::game::GOComponent* component : object->GetComponentList()) {
                    if (dynamic_cast<rk::ui::GOCUIEffect*>(component) != nullptr) {
                        component->Update(rk::ui::GOCUIEffect::kUpdatePhase, timing);
                    } else if (dynamic_cast<rk::eff::GOCEffect*>(component) != nullptr) {
                        component->Update(rk::eff::GOCEffect::kUpdatePhase, timing);
                    }
                }
            }
            rk::game::GameStepContext step;
            step.timing = timing;
            step.layerTimeScales = scales_.data();
            effects_->PreStep(step);
            effects_->PostUpdate(timing);
        }
    }

    rk::eff::EffectManager* effects_ = nullptr;
    rk::eff::EffectRuntime* runtime_ = nullptr;
    std::unique_ptr<app::ui::OrvaniteScenePlayer> player_;
    std::array<float, rk::eff::EffectRuntime::kLayerCount> scales_{};
    int32_t frame_ = 0;
};

TEST_F(LayoutEffectPicture, TheTitlesSparksPlayWhileItShowsAndGoWithIt) {
    rk::game::GameObject* title = AddTitleLayout();
    ASSERT_NE(player_, nullptr);
    ASSERT_NE(title->GetComponent(rk::ui::GOCUIEffect::GetStaticClass()), nullptr);
    ASSERT_NE(title->GetComponent(rk::eff::GOCEffect::GetStaticClass()), nullptr);

    EffectFrames(1);
    EXPECT_EQ(runtime_->GetCreatedCount(), 1u) << "the cast naming the sparks is shown";
    EXPECT_EQ(runtime_->GetRunningCount(), 1u);
    EXPECT_TRUE(runtime_->HasListCamera(kHudGroup)) << "the sparks stand in the layout's space";

    EffectFrames(kInFlight);
    EXPECT_EQ(runtime_->GetCreatedCount(), 1u) << "one effect for as long as the cast shows";
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("layout_effect_title_sparks"), "");
    EXPECT_GT(runtime_->GetDrawnSpriteCount(kHudGroup), 0u);
    EXPECT_EQ(runtime_->GetDrawnSpriteCount(kHudGroup), runtime_->GetPublishedSpriteCount(kHudGroup));

    // Hidden, the sparks stop; shown again, new ones start.
    player_->SetVisibleAll(false);
    EffectFrames(1);
    EXPECT_EQ(runtime_->GetRunningCount(), 0u);
    player_->SetVisibleAll(true);
    EffectFrames(1);
    EXPECT_EQ(runtime_->GetCreatedCount(), 2u);
    EXPECT_EQ(runtime_->GetRunningCount(), 1u);

    // The screen goes: its sparks are let go, and once the last has faded nothing is drawn.
    title->Kill();
    world_.Game()->RemoveKilledObjects();
    std::erase(objects_, title);
    player_.reset();
    EXPECT_EQ(runtime_->GetRunningCount(), 0u);
    EffectFrames(kInFlight * 2);
    EXPECT_EQ(runtime_->GetLiveCount(), 0u);
    EXPECT_FALSE(runtime_->IsListShown(kHudGroup));
}

}  // namespace layout_effect_picture
