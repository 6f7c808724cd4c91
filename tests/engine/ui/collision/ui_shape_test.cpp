// Hit tests of the shapes: polygons as triangle fans, and the quad that follows a layout
// cast where it is drawn.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/ui/collision/ui_shape.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tests/support/counting_allocator.h"
#include "tools/layout_writer/layout_writer.h"

namespace rk::ui {
namespace {

struct PolygonCase {
    const char* what;
    std::vector<UIPoint> points;
    UIPoint probe;
    bool hit;
};

class PolygonHitTest : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(PolygonHitTest, HitsInsideTheFanOnly) {
    const PolygonCase& c = GetParam();
    PolygonShape shape(nullptr, 0);
    shape.SetPoints(c.points.data(), static_cast<uint32_t>(c.points.size()));
    EXPECT_EQ(shape.HitTest(c.probe), c.hit) << c.what;
}

const std::vector<UIPoint> kSquare = {{0.2f, 0.2f}, {0.2f, 0.6f}, {0.6f, 0.6f}, {0.6f, 0.2f}};
// An arrow whose notch (0.3, 0.4) leaves the point (0.2, 0.4) outside though inside the bounds.
const std::vector<UIPoint> kArrow = {{0.3f, 0.4f}, {0.1f, 0.2f}, {0.6f, 0.4f}, {0.1f, 0.6f}};

INSTANTIATE_TEST_SUITE_P(
    Table, PolygonHitTest,
    ::testing::Values(PolygonCase{"square centre", kSquare, {0.4f, 0.4f}, true},
                      PolygonCase{"square edge", kSquare, {0.6f, 0.4f}, true},
                      PolygonCase{"square corner", kSquare, {0.2f, 0.2f}, true},
                      PolygonCase{"right of the square", kSquare, {0.61f, 0.4f}, false},
                      PolygonCase{"counter-clockwise square", {kSquare.rbegin(), kSquare.rend()}, {0.3f, 0.5f}, true},
                      PolygonCase{"two points never hit", {{0.2f, 0.2f}, {0.6f, 0.6f}}, {0.4f, 0.4f}, false},
                      PolygonCase{"no points", {}, {0.0f, 0.0f}, false},
                      PolygonCase{"arrow tip", kArrow, {0.5f, 0.4f}, true},
                      PolygonCase{"arrow barb", kArrow, {0.15f, 0.25f}, true},
                      PolygonCase{"in the arrow's notch", kArrow, {0.2f, 0.4f}, false}));

// A 1920 x 1080 scene with one image cast of a tenth of the scene each way.
class CastQuadShapeTest : public ::testing::Test {
protected:
    void SetUp() override {
        layout_writer::CastModel button = Orvanite::test::ImageCast("button", 1, 192.0f, 108.0f, 0);
        file_ = layout_writer::WriteLayout(Orvanite::test::OneLayer({button}));
        ASSERT_EQ(data_.Load(file_.data(), file_.size()), Orvanite::LoadError::kNone);
        project_ = Orvanite::Project::CreateFromData(data_);
        ASSERT_NE(project_, nullptr);
        cast_ = project_->GetScenes()[0]->GetLayers()[0]->FindCast("button");
        ASSERT_NE(cast_, nullptr);
        project_->Update(0.0f);
    }

    std::vector<uint8_t> file_;
    Orvanite::LayoutData data_;
    std::unique_ptr<Orvanite::Project> project_;
    Orvanite::Cast* cast_ = nullptr;
};

TEST_F(CastQuadShapeTest, CoversTheCastOnScreenAndFollowsItWhenItMoves) {
    test_support::CountingAllocator heap;
    auto* shape = new (&heap) CastQuadShape(&heap, 0, cast_);
    shape->AddRef();
    const UIRect first = shape->GetBounds();
    ASSERT_FALSE(first.empty);
    // A 2D cast at the origin covers the top-left tenth of the screen each way.
    EXPECT_NEAR(first.min.x, 0.0f, 1e-4f);
    EXPECT_NEAR(first.min.y, 0.0f, 1e-4f);
    EXPECT_NEAR(first.max.x, 0.1f, 1e-4f);
    EXPECT_NEAR(first.max.y, 0.1f, 1e-4f);
    const UIPoint centre = 0.5f * (first.min + first.max);
    EXPECT_TRUE(shape->HitTest(centre));
    // Every side of the quad, just inside and just outside.
    for (const UIPoint offset : {UIPoint{0.049f, 0.0f}, UIPoint{-0.049f, 0.0f}, UIPoint{0.0f, 0.049f}, UIPoint{0.0f, -0.049f}}) {
        EXPECT_TRUE(shape->HitTest(centre + offset)) << offset.x << " " << offset.y;
        EXPECT_FALSE(shape->HitTest(centre + 2.1f * offset)) << offset.x << " " << offset.y;
    }

    // 192 scene units to the right and 108 down are a tenth of the screen right and down.
    const auto& position = cast_->GetTransform().position;
    cast_->GetTransform().SetPosition(position[0] + 192.0f, position[1] + 108.0f, position[2]);
    project_->Update(0.0f);
    EXPECT_TRUE(shape->HitTest(centre)) << "not moved before the shape's update";
    shape->Update();
    EXPECT_FALSE(shape->HitTest(centre));
    EXPECT_TRUE(shape->HitTest(centre + UIPoint{0.1f, 0.1f}));

    shape->SetCast(nullptr);
    shape->Update();
    EXPECT_FALSE(shape->HitTest(centre + UIPoint{0.1f, 0.1f})) << "a shape without a cast covers nothing";
    shape->Release();
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

}  // namespace
}  // namespace rk::ui
