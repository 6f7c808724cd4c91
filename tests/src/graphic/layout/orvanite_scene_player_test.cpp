// The legacy layout scene player and its layer handles, without drawing: how it advances,
// pauses, hides, poses and finishes its layers, and how the layer table carries visibility.
#include <gtest/gtest.h>

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/graphic/layout/orvanite_scene_player.h"
#include "tests/src/graphic/layout/scene_player_fixture.h"

namespace {

using scene_player_test::kBlinkFrames;
using scene_player_test::kMoveFrames;

class ScenePlayerTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(layout_.Load()); }

    OrvaniteSceneSource Source() { return {layout_.project.get(), nullptr, nullptr, 0}; }

    Orvanite::Layer& Blobs() { return *player_->GetScene()->FindLayer("blobs"); }

    void MakePlayer() { player_ = std::make_unique<OrvaniteScenePlayer>(nullptr, Source(), "main"); }

    scene_player_test::LoadedLayout layout_;
    std::unique_ptr<OrvaniteScenePlayer> player_;
};

TEST_F(ScenePlayerTest, AnUnknownSceneLeavesThePlayerWithoutOne) {
    OrvaniteScenePlayer player(nullptr, Source(), "missing");
    EXPECT_EQ(player.GetScene(), nullptr);
    EXPECT_TRUE(player.GetLayer("blobs").IsNull());
    player.Update();  // nothing to advance
    OrvaniteScenePlayer first(nullptr, Source(), "");
    EXPECT_NE(first.GetScene(), nullptr);
}

TEST_F(ScenePlayerTest, UpdateAdvancesByTheTimeScaleUnlessHiddenOrPaused) {
    MakePlayer();
    player_->scale[2] = 2.0f;
    player_->Exec();
    EXPECT_FLOAT_EQ(Blobs().GetFrame(), 2.0f);
    player_->flags |= OrvanitePlayerBase::kPaused;
    player_->Exec();
    EXPECT_FLOAT_EQ(Blobs().GetFrame(), 2.0f);
    player_->flags = 0;
    player_->SetVisible(false);
    EXPECT_NE(player_->flags & OrvanitePlayerBase::kHidden, 0);
    player_->Exec();
    EXPECT_FLOAT_EQ(Blobs().GetFrame(), 2.0f);
}

TEST_F(ScenePlayerTest, PlayAnimationAllKeepsALayerOnItsAnimationUnlessForced) {
    MakePlayer();
    for (int i = 0; i < 5; ++i) player_->Update();
    const uint32_t move = player_->GetLayer("blobs").FindAnimation("move");
    player_->PlayAnimationAll(move, false);
    EXPECT_FLOAT_EQ(Blobs().GetFrame(), 5.0f);
    player_->PlayAnimationAll(move, true);
    EXPECT_FLOAT_EQ(Blobs().GetFrame(), 0.0f);
    // Only layers that have the animation switch by name.
    player_->PlayAnimationAllByName("blink", false);
    EXPECT_EQ(Blobs().GetCurrentAnimationName(), "blink");
    EXPECT_EQ(player_->GetScene()->FindLayer("panel")->GetCurrentAnimationName(), "idle");
}

TEST_F(ScenePlayerTest, AnimationsEndTogetherAndFinishExceptTheNamedOne) {
    MakePlayer();
    EXPECT_FALSE(player_->AreAnimationsEnded());
    player_->FinishAnimationsExcept("move");
    EXPECT_FLOAT_EQ(Blobs().GetFrame(), 0.0f);
    EXPECT_FLOAT_EQ(player_->GetScene()->FindLayer("panel")->GetFrame(), static_cast<float>(kBlinkFrames));
    player_->FinishAnimationsExcept("");
    EXPECT_FLOAT_EQ(Blobs().GetFrame(), static_cast<float>(kMoveFrames));
    player_->Update();
    EXPECT_TRUE(player_->AreAnimationsEnded());
    player_->RewindAnimations();
    EXPECT_FLOAT_EQ(Blobs().GetFrame(), 0.0f);
}

TEST_F(ScenePlayerTest, ALayerPoseLeavesTheLayerOnItsAnimationAndFrame) {
    MakePlayer();
    for (int i = 0; i < 4; ++i) player_->Update();
    OrvaniteLayerRef blobs = player_->GetLayer("blobs");
    Orvanite::Cast* accent = blobs.FindCast("accent");
    player_->ApplyLayerPoseAtFrame(blobs, "blink", static_cast<float>(kBlinkFrames));
    // The pose took the accent blob to the end of its shake...
    EXPECT_FLOAT_EQ(accent->GetTransform().position[0], 340.0f);
    // ...and the layer is back where it was.
    EXPECT_EQ(Blobs().GetCurrentAnimationName(), "move");
    EXPECT_FLOAT_EQ(Blobs().GetFrame(), 4.0f);

    blobs.ApplyAnimationFrame("blink", 5.0f);
    EXPECT_FLOAT_EQ(accent->GetTransform().position[0], 320.0f);
    EXPECT_EQ(Blobs().GetCurrentAnimationName(), "move");
    EXPECT_FLOAT_EQ(Blobs().GetFrame(), 4.0f);
}

TEST_F(ScenePlayerTest, PosingAHiddenLayerShowsItOnlyForThePose) {
    MakePlayer();
    OrvaniteLayerRef blobs = player_->GetLayer("blobs");
    blobs.SetVisible(false);
    blobs.ApplyAnimationFrame("blink", static_cast<float>(kBlinkFrames));
    EXPECT_FLOAT_EQ(blobs.FindCast("accent")->GetTransform().position[0], 340.0f);
    EXPECT_FALSE(blobs.IsVisible());
}

TEST_F(ScenePlayerTest, VisibilityGoesThroughThePlayersTableElseTheLayer) {
    MakePlayer();
    OrvaniteLayerRef blobs = player_->GetLayer("blobs");
    ASSERT_TRUE(player_->HasLayerEntry(blobs.Get()));
    blobs.SetVisible(false);
    EXPECT_TRUE(player_->IsLayerHidden(blobs.Get()));
    EXPECT_FALSE(Blobs().IsHidden());
    EXPECT_FALSE(OrvaniteLayerRef::CopyFrom(blobs).IsVisible());

    OrvaniteLayerRef loose(player_->GetScene()->GetLayers()[0], nullptr);
    loose.SetVisible(false);
    EXPECT_TRUE(loose.Get()->IsHidden());
}

TEST_F(ScenePlayerTest, ACloneSitsAfterItsSourceAndIsReleasedFromTheScene) {
    MakePlayer();
    OrvaniteLayerRef panel = player_->GetLayer("panel");
    OrvaniteLayerRef copy = player_->CloneLayer(panel, "panel_copy");
    const auto& layers = player_->GetScene()->GetLayers();
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[1]->GetName(), "panel_copy");
    EXPECT_TRUE(player_->HasLayerEntry(copy.Get()));
    const Orvanite::Layer* held = copy.Get();
    player_->ReleaseLayer(&copy);
    EXPECT_TRUE(copy.IsNull());
    EXPECT_EQ(layers.size(), 2u);
    EXPECT_FALSE(player_->HasLayerEntry(held));
}

TEST_F(ScenePlayerTest, FollowOffsetTracksTheCastMirroredByTheFlips) {
    MakePlayer();
    OrvaniteScenePlayer parent(nullptr, Source(), "main");
    Orvanite::Cast* marker = parent.GetLayer("panel").FindCast("marker");
    Orvanite::Cast* red = player_->GetLayer("blobs").FindCast("red");
    parent.SetFollowCast(marker, false, nullptr);
    player_->SetFollowCast(red, true, &parent);
    player_->flags = OrvanitePlayerBase::kFlipX;
    player_->Update();
    const std::array<float, 3> redAt = red->GetWorldPosition();
    const std::array<float, 3> markerAt = marker->GetWorldPosition();
    EXPECT_FLOAT_EQ(player_->offset[0], -redAt[0] - markerAt[0]);
    EXPECT_FLOAT_EQ(player_->offset[1], redAt[1] + markerAt[1]);
}

TEST_F(ScenePlayerTest, DrawParamsFlipScaleAndTurnThePlayer) {
    MakePlayer();
    player_->position[0] = 10.0f;
    player_->position[1] = 20.0f;
    player_->offset[0] = 1.0f;
    player_->offset[1] = 2.0f;
    player_->scale[0] = 2.0f;
    player_->flags = OrvanitePlayerBase::kFlipY;
    player_->rotation = 16384;  // a quarter turn
    OrvanitePlayerDrawParams params;
    player_->GetDrawParams(&params);
    EXPECT_FLOAT_EQ(params.position[0], 11.0f);
    EXPECT_FLOAT_EQ(params.position[1], -18.0f);
    EXPECT_FLOAT_EQ(params.scale[0], 2.0f);
    EXPECT_FLOAT_EQ(params.scale[1], -1.0f);
    EXPECT_FLOAT_EQ(params.rotation, -1.5707964f);
}

TEST_F(ScenePlayerTest, APlayerFromAUiProjectOwnsAnInstanceWithEveryLayerShown) {
    std::vector<uint8_t> bytes = layout_writer::WriteLayout(scene_player_test::PlayerModel());
    rk::ui::ResOrvaniteProject resource(nullptr);
    resource.OnLoad(bytes.data(), bytes.size(), nullptr);
    ASSERT_NE(resource.GetLayoutData(), nullptr);
    rk::ui::UIManager ui(nullptr);

    std::unique_ptr<OrvaniteScenePlayer> named = OrvaniteScenePlayer::OrvaniteScenePlayerFromUi(nullptr, ui, resource, "main");
    std::unique_ptr<OrvaniteScenePlayer> first = OrvaniteScenePlayer::OrvaniteScenePlayerFromUi(nullptr, ui, resource, "");
    ASSERT_NE(named, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(named->GetProject(), first->GetProject());
    ASSERT_NE(first->GetScene(), nullptr);
    EXPECT_EQ(first->GetScene()->GetName(), "main");
    for (const auto& layer : named->GetScene()->GetLayers()) EXPECT_FALSE(layer->IsHidden()) << layer->GetName();
    // Each instance advances on its own.
    named->Update();
    EXPECT_FLOAT_EQ(named->GetScene()->FindLayer("blobs")->GetFrame(), 1.0f);
    EXPECT_FLOAT_EQ(first->GetScene()->FindLayer("blobs")->GetFrame(), 0.0f);

    const std::unique_ptr<OrvaniteScenePlayer> missing =
        OrvaniteScenePlayer::OrvaniteScenePlayerFromUi(nullptr, ui, resource, "missing");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetScene(), nullptr);
    rk::ui::ResOrvaniteProject empty(nullptr);
    EXPECT_EQ(OrvaniteScenePlayer::OrvaniteScenePlayerFromUi(nullptr, ui, empty, "main"), nullptr);
}

// A player that builds its scene alone plays what a player of the whole project plays: the
// same scene, its layers shown, advancing alike; the project's other scenes are not built.
TEST_F(ScenePlayerTest, APlayerOfItsSceneAlonePlaysItAsAPlayerOfTheWholeProject) {
    layout_writer::LayoutModel model = scene_player_test::PlayerModel();
    layout_writer::SceneModel other = model.scenes.front();
    other.name = "other";
    model.scenes.insert(model.scenes.begin(), other);
    model.scenes.push_back(other);
    std::vector<uint8_t> bytes = layout_writer::WriteLayout(model);
    rk::ui::ResOrvaniteProject resource(nullptr);
    resource.OnLoad(bytes.data(), bytes.size(), nullptr);
    ASSERT_NE(resource.GetLayoutData(), nullptr);
    rk::ui::UIManager ui(nullptr);
    using Scenes = OrvaniteScenePlayer::Scenes;
    for (const char* name : {"main", "other", ""}) {
        const auto whole = OrvaniteScenePlayer::OrvaniteScenePlayerFromUi(nullptr, ui, resource, name);
        const auto alone = OrvaniteScenePlayer::OrvaniteScenePlayerFromUi(nullptr, ui, resource, name, Scenes::kPlayedOnly);
        ASSERT_NE(whole, nullptr);
        ASSERT_NE(alone, nullptr);
        ASSERT_NE(alone->GetScene(), nullptr) << name;
        EXPECT_EQ(whole->GetProject()->GetScenes().size(), 3u);
        EXPECT_EQ(alone->GetProject()->GetScenes().size(), 1u) << name;
        EXPECT_EQ(alone->GetScene()->GetName(), whole->GetScene()->GetName()) << name;
        whole->Update();
        alone->Update();
        const auto& expected = whole->GetScene()->GetLayers();
        const auto& got = alone->GetScene()->GetLayers();
        ASSERT_EQ(got.size(), expected.size()) << name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i]->GetName(), expected[i]->GetName()) << name;
            EXPECT_EQ(got[i]->IsHidden(), expected[i]->IsHidden()) << name;
            EXPECT_FLOAT_EQ(got[i]->GetFrame(), expected[i]->GetFrame()) << name;
        }
    }
    const auto missing = OrvaniteScenePlayer::OrvaniteScenePlayerFromUi(nullptr, ui, resource, "missing", Scenes::kPlayedOnly);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetScene(), nullptr);
}

TEST_F(ScenePlayerTest, AnElementTextureNeedsAPlayerThatOwnsItsProjectAndAListItHas) {
    MakePlayer();
    EXPECT_FALSE(player_->SetElementTexture(0, nullptr, ""));  // the project is not its own
    std::vector<uint8_t> bytes = layout_writer::WriteLayout(scene_player_test::PlayerModel());
    rk::ui::ResOrvaniteProject resource(nullptr);
    resource.OnLoad(bytes.data(), bytes.size(), nullptr);
    rk::ui::UIManager ui(nullptr);
    const std::unique_ptr<OrvaniteScenePlayer> owned =
        OrvaniteScenePlayer::OrvaniteScenePlayerFromUi(nullptr, ui, resource, "main");
    ASSERT_NE(owned, nullptr);
    EXPECT_FALSE(owned->SetElementTexture(0, nullptr, "missing"));
    EXPECT_FALSE(owned->SetElementTexture(0, nullptr, ""));  // the layout has no texture list
}

TEST_F(ScenePlayerTest, ALayersDataIsItsCastsInLayoutOrder) {
    MakePlayer();
    const auto* casts = player_->GetLayer("blobs").GetLayerData();
    ASSERT_NE(casts, nullptr);
    ASSERT_EQ(casts->size(), 3u);
    EXPECT_EQ((*casts)[0]->GetName(), "red");
    EXPECT_EQ((*casts)[2]->GetName(), "spot");
    EXPECT_EQ(OrvaniteLayerRef().GetLayerData(), nullptr);
}

}  // namespace
