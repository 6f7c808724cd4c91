// Snapshots of a scene's visible state put back after the scene was disturbed: layers'
// animations and frames, casts' visibility, crops and colours, a referenced layer's place,
// and nothing at all on a scene, layer or cast that is not the one captured.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/state/layout_snapshot.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tools/layout_writer/layout_writer.h"

namespace rk::ui {
namespace {

layout_writer::AnimationModel Slide(const char* name, uint16_t cast, int32_t frames) {
    layout_writer::AnimationModel animation;
    animation.name = name;
    animation.frameCount = static_cast<uint32_t>(frames);
    animation.links.push_back(
        {cast, {Orvanite::test::FloatTrack(0, Orvanite::kInterpolationLinear, {{0, 0.0f}, {frames, 100.0f}})}});
    return animation;
}

// Scene "main": layer "ui" with an image cast "icon" (a child "badge") and a reference cast
// "window" showing layer "inner", which slides its cast "pane".
layout_writer::LayoutModel SnapshotModel() {
    layout_writer::CastModel icon = Orvanite::test::ImageCast("icon", 1, 20, 20, 0);
    icon.image->crops[0] = {{0, 0, 0}, {0, 0, 1}};
    icon.firstChild = 1;
    icon.nextSibling = 2;
    layout_writer::CastModel badge = Orvanite::test::ImageCast("badge", 2, 8, 8, 0);
    layout_writer::CastModel window;
    window.name = "window";
    window.id = 3;
    window.flags = Orvanite::kCastKindReference;
    window.reference = layout_writer::ReferenceModel{};
    window.reference->scene = 0;
    window.reference->layer = 1;
    layout_writer::LayoutModel model =
        Orvanite::test::OneLayer({icon, badge, window}, {Slide("open", 1, 10), Slide("close", 1, 20)});
    layout_writer::LayerModel inner;
    inner.name = "inner";
    inner.id = 7;
    inner.casts = {Orvanite::test::ImageCast("pane", 1, 40, 40, 0)};
    inner.animations = {Slide("scroll", 1, 30)};
    model.scenes[0].layers.push_back(inner);
    layout_writer::TextureListModel art{"art", {}};
    layout_writer::TextureModel sheet{"sheet", "sheet", 16, 16, 0, {}};
    sheet.crops = {{0.0f, 0.0f, 0.5f, 1.0f}, {0.5f, 0.0f, 1.0f, 1.0f}};
    art.textures.push_back(sheet);
    model.textureLists.push_back(art);
    return model;
}

class LayoutSnapshotTest : public testing::Test {
protected:
    void SetUp() override {
        file_ = layout_writer::WriteLayout(SnapshotModel());
        ASSERT_EQ(data_.Load(file_.data(), file_.size()), Orvanite::LoadError::kNone);
        project_ = Orvanite::Project::CreateFromData(data_);
        ASSERT_NE(project_, nullptr);
        project_->Update(0.0f);
    }
    Orvanite::Scene& Scene() { return *project_->GetScenes()[0]; }
    Orvanite::Layer& Ui() { return *Scene().FindLayer("ui"); }
    Orvanite::Layer* Inner() { return Ui().FindCast("window")->GetShownLayer(); }

    std::vector<uint8_t> file_;
    Orvanite::LayoutData data_;
    std::unique_ptr<Orvanite::Project> project_;
};

TEST_F(LayoutSnapshotTest, ADisturbedSceneIsPutBack) {
    ASSERT_TRUE(Ui().SetAnimation("close"));
    Ui().SetFrame(5.0f);
    Ui().Update(0.0f);
    ASSERT_NE(Inner(), nullptr);
    Inner()->SetFrame(12.0f);
    Inner()->Update(0.0f);
    Ui().FindCast("icon")->SetCropIndex(1);
    SceneSnapshot snapshot;
    snapshot.Capture(Scene());

    // Disturb: another animation and frame, hidden and recoloured casts, another crop.
    ASSERT_TRUE(Ui().SetAnimation("open"));
    Ui().SetFrame(9.0f);
    Ui().FindCast("badge")->SetHidden(true);
    Ui().FindCast("icon")->SetCropIndex(0);
    Ui().FindCast("icon")->GetTransform().SetColor(0x80FFFFFFu);
    Inner()->SetFrame(2.0f);

    snapshot.Restore(Scene());
    EXPECT_EQ(Ui().GetCurrentAnimationName(), "close");
    EXPECT_FLOAT_EQ(Ui().GetFrame(), 5.0f);
    EXPECT_FALSE(Ui().FindCast("badge")->IsHidden());
    EXPECT_EQ(Ui().FindCast("icon")->GetCropIndex(0), 1);
    EXPECT_EQ(Ui().FindCast("icon")->GetTransform().color, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(Inner()->GetFrame(), 12.0f);
    // The layer was evaluated again at its restored frame.
    EXPECT_FLOAT_EQ(Ui().FindCast("icon")->GetTransform().position[0], 25.0f);
}

TEST_F(LayoutSnapshotTest, OnlyTheCapturedSceneLayerAndCastTakeASnapshot) {
    SceneSnapshot scene;
    scene.Capture(Scene());
    scene.name = "other";
    Ui().SetFrame(3.0f);
    scene.Restore(Scene());
    EXPECT_FLOAT_EQ(Ui().GetFrame(), 3.0f);

    LayerSnapshot layer;
    layer.Capture(Ui());
    layer.Restore(*Inner());  // another layer's name
    EXPECT_EQ(Inner()->GetCurrentAnimationName(), "scroll");

    // A cast of another kind is left alone with its children.
    CastSnapshot icon;
    icon.Capture(*Ui().FindCast("icon"));
    icon.kind = Orvanite::kCastKindSlice;
    Ui().FindCast("badge")->SetHidden(true);
    icon.Restore(*Ui().FindCast("icon"));
    EXPECT_TRUE(Ui().FindCast("badge")->IsHidden());
    EXPECT_EQ(CastSnapshot::Make(*Ui().FindCast("window"))->shown->name, "inner");
}

TEST_F(LayoutSnapshotTest, AProjectSnapshotGoesBackOnlyOntoAProjectOfTheSameName) {
    ASSERT_TRUE(Ui().SetAnimation("close"));
    Ui().SetFrame(5.0f);
    ProjectStateSnapshot snapshot(nullptr);
    snapshot.Save(*project_);
    EXPECT_EQ(snapshot.GetProjectName(), "fixture");
    ASSERT_EQ(snapshot.GetScenes().size(), 1u);
    snapshot.Save(*project_);
    EXPECT_EQ(snapshot.GetScenes().size(), 1u) << "saving again replaces the scenes";

    ASSERT_TRUE(Ui().SetAnimation("open"));
    Ui().SetFrame(9.0f);
    snapshot.Restore(*project_);
    EXPECT_EQ(Ui().GetCurrentAnimationName(), "close");
    EXPECT_FLOAT_EQ(Ui().GetFrame(), 5.0f);

    layout_writer::LayoutModel renamed = SnapshotModel();
    renamed.projectName = "other";
    std::vector<uint8_t> file = layout_writer::WriteLayout(renamed);
    Orvanite::LayoutData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), Orvanite::LoadError::kNone);
    std::unique_ptr<Orvanite::Project> other = Orvanite::Project::CreateFromData(data);
    ASSERT_NE(other, nullptr);
    Orvanite::Layer& otherUi = *other->GetScenes()[0]->FindLayer("ui");
    ASSERT_TRUE(otherUi.SetAnimation("open"));
    snapshot.Restore(*other);
    EXPECT_EQ(otherUi.GetCurrentAnimationName(), "open");
}

}  // namespace
}  // namespace rk::ui
