// A layout written as readable source, built by the game data tool into a pack, loaded by the
// resource manager as a layout project and played by a legacy layout player of a screen.
#include "src/ui/outgameobject/legacy_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/gfx/resource/res_texture.h"
#include "engine/resource/load/load_packfile_now.h"
#include "engine/resource/pack/packfile.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/graphic/layout/orvanite_scene_player.h"
#include "tests/engine/resource/load/pack_folder_test_support.h"
#include "tests/src/app/screen_game.h"
#include "tools/game_data/pack_sources.h"

namespace app::ui {
namespace {

constexpr const char kPalette[] = "colours:\n  accent: \"#FFB627\"\n";
constexpr const char kTexture[] = R"(size: [32, 32]
draw:
  - rect: {at: [0, 0], size: [32, 32], fill: accent}
)";
// One scene, one layer, a swatch that slides from x 100 to x 300 over 10 frames.
constexpr const char kLayout[] = R"(textures:
  - name: swatch
    size: [32, 32]
    crops:
      all: [0, 0, 32, 32]
scene:
  name: sliding
  layers:
    - name: stage
      casts:
        - name: mover
          at: [100, 50]
          size: [32, 32]
          crop: swatch/all
      animations:
        - name: slide
          frames: 10
          tracks:
            - {cast: mover, value: x, keys: [[0, 100], [10, 300]]}
)";

class LegacyLayoutPackTest : public ::test::PackFolderTest {
protected:
    void SetUp() override {
        PackFolderTest::SetUp();
        world_.Create(&heap_, true);
    }

    void TearDown() override {
        layout_.Release();
        if (pack_ != nullptr) {
            pack_->OnUnload(pack_->GetData(), pack_->GetSize());
            pack_->Release();
        }
        world_.Destroy();
        PackFolderTest::TearDown();
    }

    // The sources through the tool into "ui/sliding.pac", loaded and handed to the manager.
    void BuildAndLoad(const std::string& layout) {
        folder_.MakeDirectory("source");
        folder_.Write("source/palette.yaml", kPalette);
        folder_.Write("source/swatch.texture.yaml", kTexture);
        folder_.Write("source/sliding.layout.yaml", layout);
        game_data::SourceError error;
        ASSERT_TRUE(game_data::BuildPack(folder_ / "root/ui/sliding.pac",
                                         folder_ / "source/palette.yaml",
                                         {folder_ / "source/swatch.texture.yaml",
                                          folder_ / "source/sliding.layout.yaml"},
                                         &error))
            << error.ToString();
        rk::fnd::ManagedResource* loaded =
            rk::fnd::LoadPackfileNow(&heap_, "ui/sliding.pac", "sliding", rk::fnd::Packfile::GetTypeInfo());
        ASSERT_NE(loaded, nullptr);
        loaded->AddRef();
        pack_ = static_cast<rk::fnd::Packfile*>(loaded);
        manager_->AddResource(pack_, rk::fnd::Packfile::GetTypeInfo());
    }

    app_picture::ScreenGame world_;
    rk::fnd::Packfile* pack_ = nullptr;
    LegacyLayout layout_;
};

TEST_F(LegacyLayoutPackTest, TheBuiltLayoutIsAProjectWhoseSceneACastMovesThrough) {
    BuildAndLoad(kLayout);
    const rk::ui::ResOrvaniteProject* project = rk::ui::GetProjectResource("sliding");
    ASSERT_NE(project, nullptr) << "the pack's layout is loaded as a layout project";
    ASSERT_NE(project->GetLayoutData(), nullptr);
    ASSERT_EQ(project->GetTextureTables().size(), 1u);
    // The texture the layout crops from is the pack's texture of that name.
    EXPECT_NE(manager_->GetResource("swatch", rk::gfnd::ResTexture::GetTypeInfo()), nullptr);

    ASSERT_TRUE(layout_.Create(nullptr, world_.Game(), "sliding", "sliding"));
    OrvaniteScenePlayer* player = layout_.GetPlayer();
    ASSERT_NE(player->GetScene(), nullptr);
    // A player starts paused; the screen that shows it lets it run.
    player->flags &= static_cast<uint16_t>(~OrvanitePlayerBase::kPaused);
    OrvaniteLayerRef stage = player->GetLayer("stage");
    ASSERT_FALSE(stage.IsNull());
    Orvanite::Cast* mover = stage.FindCast("mover");
    ASSERT_NE(mover, nullptr);
    stage.PlayAnimation(stage.FindAnimation("slide"), true);
    player->Update();
    const float start = mover->GetWorldPosition()[0];
    for (int i = 0; i < 5; ++i) player->Update();
    const float halfway = mover->GetWorldPosition()[0];
    for (int i = 0; i < 10; ++i) player->Update();
    const float end = mover->GetWorldPosition()[0];
    EXPECT_LT(start, halfway);
    EXPECT_LT(halfway, end);
    EXPECT_NEAR(end - start, 200.0f, 25.0f) << "the cast slides by the animation's 200 units";
    EXPECT_TRUE(stage.IsAnimationEnded());
}

TEST_F(LegacyLayoutPackTest, AProjectNameThePacksLackMakesNoPlayerAndIsCountedMissing) {
    BuildAndLoad(kLayout);
    manager_->ClearMissingNames();
    ASSERT_TRUE(layout_.Create(nullptr, world_.Game(), "sliding", {}));
    EXPECT_EQ(manager_->GetMissingNameCount(), 0u) << "a project that is there is not missing";

    EXPECT_EQ(rk::ui::GetProjectResource("swatch"), nullptr) << "a texture is not a layout project";
    EXPECT_FALSE(layout_.Create(nullptr, world_.Game(), "missing_layout", {}));
    EXPECT_EQ(layout_.GetPlayer(), nullptr);
    // A screen asking twice for the same absent layout is listed once, by type and name, so
    // that the shut-down report and the screen tour see it.
    EXPECT_FALSE(layout_.Create(nullptr, world_.Game(), "missing_layout", {}));
    EXPECT_EQ(manager_->GetMissingNames(),
              (std::vector<std::string>{"ResOrvaniteProject swatch", "ResOrvaniteProject missing_layout"}));
}

}  // namespace
}  // namespace app::ui
