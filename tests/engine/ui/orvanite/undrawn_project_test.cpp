#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/ui/orvanite/project.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tools/layout_writer/layout_writer.h"

namespace Orvanite {
namespace {

using layout_writer::AnimationModel;
using layout_writer::LayoutModel;

constexpr float kStepSeconds = 10.0f / 60.0f;
constexpr uint32_t kShownAnimationId = 5;
// Past the end of the outer animation (30 frames), so that its end is part of the run.
constexpr int kStepCount = 4;

AnimationModel MoveAnimation(const char* name, uint32_t id, uint32_t frameCount, uint16_t castId, float to) {
    AnimationModel animation;
    animation.name = name;
    animation.id = id;
    animation.frameCount = frameCount;
    animation.links.push_back({castId, {test::FloatTrack(0, kInterpolationLinear, {{0, 0.0f}, {static_cast<int32_t>(frameCount), to}})}});
    return animation;
}

// Layer "ui": "mover" (moved by its animation) with a child 10 along x, and a reference cast
// showing layer "shown", whose own animation moves "inner".
LayoutModel MovingTreeWithShownLayer() {
    layout_writer::CastModel mover = test::ImageCast("mover", 1, 20, 20, 0);
    mover.firstChild = 1;
    mover.nextSibling = 2;
    layout_writer::CastModel child = test::ImageCast("child", 2, 10, 10, 0);
    child.transform2D.x = 10.0f;
    layout_writer::CastModel reference;
    reference.name = "ref";
    reference.id = 3;
    reference.flags = kCastKindReference;
    reference.reference = layout_writer::ReferenceModel{0, 1, 0, kShownAnimationId};
    LayoutModel model = test::OneLayer({mover, child, reference}, {MoveAnimation("in", 1, 30, 1, 100.0f)});
    layout_writer::LayerModel shown;
    shown.name = "shown";
    shown.casts.push_back(test::ImageCast("inner", 9, 10, 10, 0));
    shown.animations.push_back(MoveAnimation("spin", kShownAnimationId, 60, 9, 50.0f));
    model.scenes[0].layers.push_back(shown);
    return model;
}

class TwoLayerProject {
public:
    TwoLayerProject(const std::vector<uint8_t>& file, bool drawn) {
        EXPECT_EQ(data_.Load(file.data(), file.size()), LoadError::kNone);
        project_ = Project::CreateFromData(data_);
        project_->SetDrawn(drawn);
    }
    void Update(float seconds) { project_->Update(seconds); }
    Layer& layer() { return *project_->GetScenes()[0]->GetLayers()[0]; }
    Cast& cast(const char* name) { return *layer().FindCast(name); }
    Layer& shown() { return *cast("ref").GetShownLayer(); }
    Cast& inner() { return *shown().FindCast("inner"); }

private:
    LayoutData data_;
    std::unique_ptr<Project> project_;
};

// What a run that paints nothing may read of a layout: how far its animations are, the values
// their tracks give, and the world values and quads it asks for.
TEST(UndrawnProject, PlaysAndAnswersAsADrawnOne) {
    const std::vector<uint8_t> file = layout_writer::WriteLayout(MovingTreeWithShownLayer());
    TwoLayerProject drawn(file, true);
    TwoLayerProject undrawn(file, false);
    ASSERT_NE(undrawn.cast("ref").GetShownLayer(), nullptr);
    for (int step = 0; step <= kStepCount; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        const float seconds = step == 0 ? 0.0f : kStepSeconds;
        drawn.Update(seconds);
        undrawn.Update(seconds);
        EXPECT_EQ(undrawn.layer().GetFrame(), drawn.layer().GetFrame());
        EXPECT_EQ(undrawn.layer().HasEnded(), drawn.layer().HasEnded());
        EXPECT_EQ(undrawn.shown().GetFrame(), drawn.shown().GetFrame());
        EXPECT_EQ(undrawn.cast("mover").GetTransform().position, drawn.cast("mover").GetTransform().position);
        EXPECT_EQ(undrawn.inner().GetTransform().position, drawn.inner().GetTransform().position);
        EXPECT_EQ(undrawn.cast("child").GetWorldPosition(), drawn.cast("child").GetWorldPosition());
        EXPECT_EQ(undrawn.inner().GetWorldPosition(), drawn.inner().GetWorldPosition());
        std::array<std::array<float, 4>, 4> drawnCorners{};
        std::array<std::array<float, 4>, 4> undrawnCorners{};
        ASSERT_TRUE(drawn.cast("child").GetCorners(&drawnCorners));
        ASSERT_TRUE(undrawn.cast("child").GetCorners(&undrawnCorners));
        EXPECT_EQ(undrawnCorners, drawnCorners);
    }
    EXPECT_TRUE(undrawn.layer().HasEnded());
    EXPECT_FALSE(undrawn.shown().HasEnded());
    EXPECT_GT(undrawn.shown().GetFrame(), 0.0f);
}

// A hidden reference cast holds its layer still, walked or not.
TEST(UndrawnProject, AHiddenReferenceCastHoldsItsLayer) {
    const std::vector<uint8_t> file = layout_writer::WriteLayout(MovingTreeWithShownLayer());
    for (const bool drawn : {true, false}) {
        SCOPED_TRACE(drawn ? "drawn" : "undrawn");
        TwoLayerProject loaded(file, drawn);
        loaded.Update(0.0f);
        loaded.cast("ref").SetHidden(true);
        loaded.Update(kStepSeconds);
        EXPECT_EQ(loaded.shown().GetFrame(), 0.0f);
        loaded.cast("ref").SetHidden(false);
        loaded.Update(kStepSeconds);
        EXPECT_EQ(loaded.shown().GetFrame(), 10.0f);
    }
}

}  // namespace
}  // namespace Orvanite
