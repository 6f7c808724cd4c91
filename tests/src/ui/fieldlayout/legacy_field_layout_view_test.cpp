// A field layout's view over legacy scene players, on a layout of two scenes built from its
// readable source by the game data tool: layers addressed by (sprite, id) across the scenes,
// scores spelled in digit casts, frames that follow a position and turn.
#include "src/ui/fieldlayout/legacy_field_layout_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/resource/load/load_packfile_now.h"
#include "engine/resource/pack/packfile.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "src/graphic/layout/orvanite_scene_player.h"
#include "tests/engine/resource/load/pack_folder_test_support.h"
#include "tests/src/app/screen_game.h"
#include "tools/game_data/pack_sources.h"

namespace app::ui::fieldlayout {
namespace {

constexpr const char kPalette[] = "colours:\n  accent: \"#FFB627\"\n";
constexpr const char kTexture[] = "size: [64, 16]\ndraw:\n  - rect: {at: [0, 0], size: [64, 16], fill: accent}\n";
// A frame scene with a frame layer and a layer that plays by itself, and a user scene whose
// score is three digit casts.
constexpr const char kLayout[] = R"(textures:
  - name: digits
    size: [64, 16]
    crops:
      d0: [0, 0, 4, 16]
      d1: [4, 0, 4, 16]
      d2: [8, 0, 4, 16]
      d3: [12, 0, 4, 16]
      d4: [16, 0, 4, 16]
      d5: [20, 0, 4, 16]
      d6: [24, 0, 4, 16]
      d7: [28, 0, 4, 16]
      d8: [32, 0, 4, 16]
      d9: [36, 0, 4, 16]
      dx: [40, 0, 4, 16]
scenes:
  - name: frames
    size: [1280, 720]
    layers:
      - name: left
        casts:
          - name: pos
            at: [272, 159]
            children:
              - {name: rim, size: [4, 16], crop: [digits/d0, digits/d1]}
        animations:
          - {name: typ_2p, frames: 1, tracks: [{cast: rim, value: crop, keys: [[0, 1]]}]}
      - name: glow
        casts:
          - {name: spark, size: [4, 16], crop: [digits/d0, digits/d1]}
        animations:
          - {name: pulse, frames: 30, tracks: [{cast: spark, value: crop, keys: [[0, 0], [10, 1]]}]}
  - name: frames_user
    size: [1920, 1080]
    layers:
      - name: score
        casts:
          - name: score_1p
            at: [100, 900]
            children:
              - {name: a, at: [0, 0], size: [4, 16], crop: [digits/d0, digits/d1, digits/d2, digits/d3, digits/d4, digits/d5, digits/d6, digits/d7, digits/d8, digits/d9, digits/dx]}
              - {name: b, at: [4, 0], size: [4, 16], crop: [digits/d0, digits/d1, digits/d2, digits/d3, digits/d4, digits/d5, digits/d6, digits/d7, digits/d8, digits/d9, digits/dx]}
              - {name: c, at: [8, 0], size: [4, 16], crop: [digits/d0, digits/d1, digits/d2, digits/d3, digits/d4, digits/d5, digits/d6, digits/d7, digits/d8, digits/d9, digits/dx]}
)";

class LegacyFieldLayoutViewTest : public test::PackFolderTest {
protected:
    void SetUp() override {
        PackFolderTest::SetUp();
        world_.Create(&heap_, true);
        if (HasFatalFailure()) return;
        folder_.MakeDirectory("source");
        folder_.Write("source/palette.yaml", kPalette);
        folder_.Write("source/digits.texture.yaml", kTexture);
        folder_.Write("source/frames.layout.yaml", kLayout);
        game_data::SourceError error;
        ASSERT_TRUE(game_data::BuildPack(folder_ / "root/ui/frames.pac", folder_ / "source/palette.yaml",
                                         {folder_ / "source/digits.texture.yaml", folder_ / "source/frames.layout.yaml"},
                                         &error))
            << error.ToString();
        rk::fnd::ManagedResource* loaded =
            rk::fnd::LoadPackfileNow(&heap_, "ui/frames.pac", "frames", rk::fnd::Packfile::GetTypeInfo());
        ASSERT_NE(loaded, nullptr);
        loaded->AddRef();
        pack_ = static_cast<rk::fnd::Packfile*>(loaded);
        manager_->AddResource(pack_, rk::fnd::Packfile::GetTypeInfo());
        frames_ = view_->AddScene(nullptr, world_.Game(), "frames", "frames", 45);
        user_ = view_->AddScene(nullptr, world_.Game(), "frames", "frames_user", 57);
        ASSERT_GE(frames_, 0);
        ASSERT_GE(user_, 0);
    }

    void TearDown() override {
        view_.reset();
        if (pack_ != nullptr) {
            pack_->OnUnload(pack_->GetData(), pack_->GetSize());
            pack_->Release();
        }
        world_.Destroy();
        PackFolderTest::TearDown();
    }

    app_picture::ScreenGame world_;
    rk::fnd::Packfile* pack_ = nullptr;
    std::unique_ptr<LegacyFieldLayoutView> view_ = std::make_unique<LegacyFieldLayoutView>();
    int32_t frames_ = -1;
    int32_t user_ = -1;
};

TEST_F(LegacyFieldLayoutViewTest, LayersOfEveryScenePlayAndHideByTheirIds) {
    ASSERT_TRUE(view_->AddLayer(0, 1, frames_, "left"));
    ASSERT_TRUE(view_->AddLayer(2, 1, user_, "score"));
    EXPECT_FALSE(view_->AddLayer(0, 2, frames_, "score")) << "each scene holds only its own layers";
    EXPECT_FALSE(view_->AddLayer(0, 3, 7, "left"));
    EXPECT_FALSE(view_->AddLayer(LegacyFieldLayoutView::kMaxSprites, 0, frames_, "left"));
    EXPECT_TRUE(view_->HasLayer(0, 1));
    EXPECT_FALSE(view_->HasLayer(0, 2));
    EXPECT_EQ(view_->AddScene(nullptr, world_.Game(), "missing_layout", "frames", 1), -1);
    EXPECT_EQ(view_->AddScene(nullptr, world_.Game(), "frames", "no_such_scene", 1), -1);

    EXPECT_TRUE(view_->IsVisible(0, 1));
    view_->SetVisible(0, 1, false);
    EXPECT_FALSE(view_->IsVisible(0, 1));
    view_->SetVisible(0, 1, true);
    // A pattern poses the layer without becoming its animation.
    view_->ApplyPattern(0, 1, "typ_2p");
    view_->SetCastCrop(0, 1, "rim", 0);
    // Nothing happens to layers, casts and animations that are not there.
    view_->Play(0, 2, "typ_2p");
    view_->Play(0, 1, "no_such_animation");
    view_->SetCastText(0, 9, "score_1p", "1");
    view_->SetCastCrop(0, 1, "no_such_cast", 1);
    EXPECT_FALSE(view_->IsVisible(0, 9));
}

// A new game's scenes play from their first frames: a layer's animation, however far it has
// played, starts again, and its casts take the first frame's values at the next update.
TEST_F(LegacyFieldLayoutViewTest, RewoundScenesPlayEveryLayerFromItsFirstFrame) {
    ASSERT_TRUE(view_->AddLayer(0, 2, frames_, "glow"));
    Orvanite::Layer* glow = view_->GetLayer(0, 2)->Get();
    Orvanite::Cast* spark = glow->FindCast("spark");
    ASSERT_NE(spark, nullptr);
    constexpr float kTwentyFrames = 20.0f / 60.0f;
    glow->Update(0.0f);
    const int32_t firstCrop = spark->GetCropIndex(0);
    glow->Update(kTwentyFrames);
    ASSERT_GT(glow->GetFrame(), 0.0f);
    ASSERT_NE(spark->GetCropIndex(0), firstCrop) << "the animation should have changed the cast";
    view_->RewindScenes();
    EXPECT_EQ(glow->GetFrame(), 0.0f);
    glow->Update(0.0f);
    EXPECT_EQ(spark->GetCropIndex(0), firstCrop);
}

// Digits take their characters' crops; a blank or any other character hides its digit, and
// digits past the text's end hide too.
TEST_F(LegacyFieldLayoutViewTest, AScoreIsSpelledInItsDigitCasts) {
    ASSERT_TRUE(view_->AddLayer(2, 1, user_, "score"));
    struct Case {
        const char* text;
        int32_t crops[3];  // -1 hidden
    };
    const Case cases[] = {
        {"907", {9, 0, 7}},
        {" 4\u00d7", {-1, 4, 10}},
        {"5", {5, -1, -1}},
        {"a-8", {-1, -1, 8}},
    };
    const OrvaniteLayerRef* score = view_->GetLayer(2, 1);
    ASSERT_NE(score, nullptr);
    for (const Case& c : cases) {
        view_->SetCastText(2, 1, "score_1p", c.text);
        const char* names[] = {"a", "b", "c"};
        for (int i = 0; i < 3; ++i) {
            const Orvanite::Cast* digit = score->FindCast(names[i]);
            ASSERT_NE(digit, nullptr);
            EXPECT_EQ(digit->IsHidden(), c.crops[i] < 0) << c.text << " " << i;
            if (c.crops[i] >= 0) {
                EXPECT_EQ(digit->GetCropIndex(0), c.crops[i]) << c.text << " " << i;
            }
        }
    }
}

// The "pos" cast takes a followed position at once and a turn about the screen axis with a
// horizontal flip; letting go leaves it where it was put last. Positions are the field
// displays' (1,920 wide, y upward) on a 1,280 x 720 scene whose y grows downward.
TEST_F(LegacyFieldLayoutViewTest, AFrameFollowsAPositionAndTurns) {
    ASSERT_TRUE(view_->AddLayer(0, 1, frames_, "left"));
    const FollowPosition rest = view_->GetCastPosition(0, 1, "pos");
    EXPECT_FLOAT_EQ(rest[0], 272.0f * 1.5f);
    EXPECT_FLOAT_EQ(rest[1], -159.0f * 1.5f);
    // A display 30 units right and 12 down moves the cast 20 right and 8 down on the scene.
    const FollowPosition moved{rest[0] + 30.0f, rest[1] - 12.0f, rest[2], 1.0f};
    view_->SetFollowPosition(0, 1, &moved);
    FollowPosition now = view_->GetCastPosition(0, 1, "pos");
    EXPECT_FLOAT_EQ(now[0], moved[0]);
    EXPECT_FLOAT_EQ(now[1], moved[1]);
    const std::array<float, 3> onScene = view_->GetLayer(0, 1)->FindCast("pos")->GetWorldPosition();
    EXPECT_FLOAT_EQ(onScene[0], 292.0f);
    EXPECT_FLOAT_EQ(onScene[1], 167.0f);
    view_->SetFollowPosition(0, 1, &rest);
    view_->SetFollowPosition(0, 1, nullptr);
    now = view_->GetCastPosition(0, 1, "pos");
    EXPECT_FLOAT_EQ(now[0], rest[0]);
    view_->SetFrameTurn(0, 1, 0.0f, -1.0f);
    EXPECT_EQ(view_->GetLayer(0, 1)->FindCast("pos")->GetTransform().scale[0], -1.0f);
}

}  // namespace
}  // namespace app::ui::fieldlayout
