#include "src/app/start_up_scenes.h"

#include <gtest/gtest.h>

#include "src/game/color_universal_manager.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"

namespace app {
namespace {

struct SavedFilterCase {
    const char* name;
    int8_t savedStrength;
    int32_t strength;
};

// A save whose filter is on: the start-up leaves the filter on with the saved type and
// strength (a saved 0 standing for full) before the first scene, the attention notice, begins.
class StartUpScenesTest : public ::testing::TestWithParam<SavedFilterCase> {
protected:
    void SetUp() override {
        main_ = GetPrimarySaveMain();
        ASSERT_NE(main_, nullptr);
        kept_ = *main_;
        colours_ = ColorUniversalManager::Create();
    }
    void TearDown() override {
        SceneSequence::Shutdown();
        ColorUniversalManager::Destroy();
        if (main_ != nullptr) *main_ = kept_;
    }

    SaveMainBlock* main_ = nullptr;
    SaveMainBlock kept_{};
    ColorUniversalManager* colours_ = nullptr;
};

TEST_P(StartUpScenesTest, TheSavedFilterIsOnBeforeTheFirstScene) {
    main_->colorFilterOn = 1;
    main_->colorFilterType = 1;
    main_->colorFilterStrength = GetParam().savedStrength;
    StartUpScenes scenes;
    scenes.Frame();
    EXPECT_EQ(SceneSequence::GetCurrentScene(), SceneSequence::kSceneAttention);
    colours_->SetOffContext();
    colours_->Update({});
    EXPECT_EQ(colours_->GetFilterType(), 1u);
    EXPECT_EQ(colours_->GetDrawParam().strength, GetParam().strength);
    for (uint32_t player = 0; player < ColorUniversalManager::kPlayerCount; ++player) {
        EXPECT_TRUE(colours_->IsTargetOn(player)) << player;
    }
    EXPECT_TRUE(colours_->IsFilterActiveForAnyPlayer());
    EXPECT_GT(colours_->GetRenderValues().strength, 0.0f);
}
INSTANTIATE_TEST_SUITE_P(Table, StartUpScenesTest,
                         ::testing::Values(SavedFilterCase{"Full", 10, 10}, SavedFilterCase{"ZeroMeansFull", 0, 10},
                                           SavedFilterCase{"Third", 3, 3}),
                         [](const ::testing::TestParamInfo<SavedFilterCase>& info) { return info.param.name; });

}  // namespace
}  // namespace app
