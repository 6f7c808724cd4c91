// Cast handles of the legacy layout screens: colours handed down, hit tests, screen
// rectangles with their anchors and pivots, and the null handle.
#include <gtest/gtest.h>

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "src/graphic/layout/orvanite_cast_ref.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tests/engine/ui/text/user_data_items.h"
#include "tests/src/graphic/recording_render_bridge.h"
#include "tools/layout_writer/layout_writer.h"

namespace {

struct CastRefLayout {
    std::vector<uint8_t> file;
    Orvanite::LayoutData data;
    std::unique_ptr<Orvanite::Project> project;

    // One layer of a 1280 x 720 scene: "box" 40 x 20 at (100, 50) with pivot kind `pivot` and a child "dot" with
    // a child "speck"; "tiny" 0.5 x 0.5.
    explicit CastRefLayout(uint32_t pivot) {
        layout_writer::CastModel box = Orvanite::test::ImageCast("box", 1, 40, 20, pivot);
        box.transform2D.x = 100;
        box.transform2D.y = 50;
        box.firstChild = 1;
        box.nextSibling = 3;
        layout_writer::CastModel dot = Orvanite::test::ImageCast("dot", 2, 4, 4, 0);
        dot.firstChild = 2;
        layout_writer::CastModel speck = Orvanite::test::ImageCast("speck", 3, 2, 2, 0);
        layout_writer::CastModel tiny = Orvanite::test::ImageCast("tiny", 4, 0.5f, 0.5f, 0);
        layout_writer::LayoutModel model = Orvanite::test::OneLayer({box, dot, speck, tiny});
        model.scenes[0].width = 1280.0f;
        model.scenes[0].height = 720.0f;
        file = layout_writer::WriteLayout(model);
        if (data.Load(file.data(), file.size()) == Orvanite::LoadError::kNone) {
            project = Orvanite::Project::CreateFromData(data);
        }
        if (project != nullptr) Layer().Update(0.0f);
    }
    Orvanite::Layer& Layer() { return *project->GetScenes()[0]->FindLayer("ui"); }
    OrvaniteCastRef Cast(const char* name) { return OrvaniteCastRef(Layer().FindCast(name)); }
};

TEST(OrvaniteCastRefTest, ANullHandleDoesNothingAndLeavesOutputs) {
    const OrvaniteCastRef none;
    float out[2] = {7.0f, 7.0f};
    none.GetSize(out);
    none.GetScreenRect(out, out);
    none.SetAlpha(3);
    const float point[2] = {0.0f, 0.0f};
    EXPECT_EQ(out[0], 7.0f);
    EXPECT_EQ(none.GetAlpha(), 0);
    EXPECT_FALSE(none.HitTestPointer(point));
    EXPECT_FALSE(none.IsVisible());
}

TEST(OrvaniteCastRefTest, AlphaIsHandedDownToEveryDescendant) {
    CastRefLayout layout(0);
    ASSERT_NE(layout.project, nullptr);
    layout.Cast("box").SetRgb(10, 20, 30);
    layout.Cast("box").SetAlpha(80);
    uint8_t r = 0, g = 0, b = 0;
    layout.Cast("box").GetRgb(&r, &g, &b);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(b, 30);
    for (const char* name : {"box", "dot", "speck"}) {
        EXPECT_EQ(layout.Layer().FindCast(name)->GetTransform().color >> 24, 80u) << name;
    }
    EXPECT_EQ(layout.Layer().FindCast("tiny")->GetTransform().color >> 24, 255u);
}

// The pointer is a point of the 1920 x 1080 picture; the one-layer scene is 1280 x 720, so a
// layout unit is 1.5 picture pixels from the top left.
TEST(OrvaniteCastRefTest, HitTestsNeedAShownCastOfAtLeastOnePixel) {
    CastRefLayout layout(4);
    ASSERT_NE(layout.project, nullptr);
    const float centre[2] = {150.0f, 75.0f};
    const float edge[2] = {179.0f, 89.0f};
    const float outside[2] = {182.0f, 75.0f};
    EXPECT_TRUE(layout.Cast("box").HitTestPointer(centre));
    EXPECT_TRUE(layout.Cast("box").HitTestPointer(edge));
    EXPECT_FALSE(layout.Cast("box").HitTestPointer(outside));
    const float tinyAt[2] = {0.0f, 0.0f};
    EXPECT_FALSE(layout.Cast("tiny").HitTestPointer(tinyAt));
    layout.Cast("box").SetVisible(false);
    EXPECT_FALSE(layout.Cast("box").HitTestPointer(centre));
    EXPECT_TRUE(layout.Cast("box").HitTestPointer(centre, true));
}

TEST(OrvaniteCastRefTest, PivotOffsetsByKind) {
    struct Case {
        uint32_t pivot;
        float x;
        float y;
    };
    for (const Case& c : {Case{0, 0.0f, 0.0f}, Case{1, -0.5f, 0.0f}, Case{2, -1.0f, 0.0f}, Case{3, 0.0f, 0.5f},
                          Case{4, -0.5f, 0.5f}, Case{5, -1.0f, 0.5f}, Case{6, 0.0f, 1.0f}, Case{7, -0.5f, 1.0f},
                          Case{8, -1.0f, 1.0f}}) {
        CastRefLayout layout(c.pivot);
        ASSERT_NE(layout.project, nullptr);
        const std::array<float, 2> offset = layout.Cast("box").GetPivotOffset();
        EXPECT_EQ(offset[0], c.x) << c.pivot;
        EXPECT_EQ(offset[1], c.y) << c.pivot;
    }
}

TEST(OrvaniteCastRefTest, AnchoredPointsMoveByHalfTheSize) {
    CastRefLayout layout(4);
    ASSERT_NE(layout.project, nullptr);
    float position[2] = {};
    float size[2] = {};
    layout.Cast("box").GetScreenRect(position, size);
    // A centred cast's rectangle hangs from its top-left corner, y growing upwards.
    EXPECT_FLOAT_EQ(position[0], 80.0f);
    EXPECT_FLOAT_EQ(position[1], 60.0f);
    EXPECT_FLOAT_EQ(size[0], 40.0f);
    struct Case {
        uint32_t anchor;
        float dx;
        float dy;
    };
    for (const Case& c : {Case{0, 20, -10}, Case{1, 20, 0}, Case{2, 20, 10}, Case{3, 0, -10}, Case{4, 0, 0},
                          Case{5, 0, 10}, Case{6, -20, -10}, Case{7, -20, 0}, Case{8, -20, 10}}) {
        float at[2] = {};
        float extent[2] = {};
        layout.Cast("box").GetAnchoredPoint(at, extent, c.anchor);
        EXPECT_FLOAT_EQ(at[0], 80.0f + c.dx) << c.anchor;
        EXPECT_FLOAT_EQ(at[1], 60.0f + c.dy) << c.anchor;
    }
}

// The point is in the layout's units: "box" 40 x 20 centred on (100, 50).
TEST(OrvaniteCastRefTest, LayoutHitsCountTheRectanglesEdgesAndSkipHiddenCasts) {
    CastRefLayout layout(4);
    ASSERT_NE(layout.project, nullptr);
    struct Case {
        float x, y;
        bool hit;
    };
    const Case cases[] = {{100, 50, true},  {120, 60, true},  {80, 40, true},   {120.01f, 50, false},
                          {100, 39.99f, false}, {60, 50, false}};
    for (const Case& c : cases) {
        const float point[2] = {c.x, c.y};
        EXPECT_EQ(layout.Cast("box").GetSizeInfo(point), c.hit) << c.x << ", " << c.y;
        // The corner test sees the same rectangle from its top-left corner.
        EXPECT_EQ(layout.Cast("box").HitTest(point), c.hit) << c.x << ", " << c.y;
    }
    // Below one unit the centred test still counts, the corner test never does.
    const float origin[2] = {0.25f, -0.25f};
    EXPECT_TRUE(layout.Cast("tiny").GetSizeInfo(origin));
    EXPECT_FALSE(layout.Cast("tiny").HitTest(origin));
    const float centre[2] = {100, 50};
    layout.Cast("box").SetVisible(false);
    EXPECT_FALSE(layout.Cast("box").GetSizeInfo(centre));
    EXPECT_FALSE(layout.Cast("box").HitTest(centre));
    EXPECT_TRUE(layout.Cast("box").GetSizeInfo(centre, true));
    EXPECT_FALSE(OrvaniteCastRef().GetSizeInfo(centre, true));
}

TEST(OrvaniteCastRefTest, PatternNamesGiveTheirNumbersAndAnUnknownNameLeavesTheOutput) {
    layout_writer::CastModel face = Orvanite::test::ImageCast("face", 1, 40, 40, 0);
    face.userData = std::vector<rk::ui::test::Item>{rk::ui::test::Int("PAT_smile", 3), rk::ui::test::Int("PAT_smile", 9),
                                                    rk::ui::test::Float("PAT_wink", 2.5f),
                                                    rk::ui::test::Text("PAT_label", "sad")};
    std::vector<uint8_t> file = layout_writer::WriteLayout(Orvanite::test::OneLayer({face}));
    Orvanite::LayoutData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), Orvanite::LoadError::kNone);
    const std::unique_ptr<Orvanite::Project> project = Orvanite::Project::CreateFromData(data);
    ASSERT_NE(project, nullptr);
    const OrvaniteCastRef cast(project->GetScenes()[0]->FindLayer("ui")->FindCast("face"));
    struct Case {
        const char* name;
        bool found;
        uint32_t value;
    };
    const Case cases[] = {{"PAT_smile", true, 3},  // the first entry of the name
                          {"PAT_wink", true, 2},   {"PAT_label", false, 77}, {"PAT_frown", false, 77},
                          {"pat_smile", false, 77}};
    for (const Case& c : cases) {
        uint32_t out = 77;
        EXPECT_EQ(cast.FindPatternIndex(c.name, &out), c.found) << c.name;
        EXPECT_EQ(out, c.value) << c.name;
    }
    uint32_t out = 77;
    EXPECT_FALSE(OrvaniteCastRef().FindPatternIndex("PAT_smile", &out));
    EXPECT_EQ(out, 77u);
}

// The 1280 x 720 scene's half size maps onto the 1920 x 1080 main view's half size.
TEST(OrvaniteCastRefTest, TheScreenPositionScalesTheSceneOntoTheMainView) {
    graphic_test::RecordingRenderBridge bridge;
    CastRefLayout layout(4);
    ASSERT_NE(layout.project, nullptr);
    float base[2] = {};
    layout.Cast("box").GetBaseSize(base);
    EXPECT_EQ(base[0], 1280.0f);
    EXPECT_EQ(base[1], 720.0f);
    float position[2] = {};
    float scale[2] = {};
    layout.Cast("box").GetScreenPosition(position, scale);
    EXPECT_FLOAT_EQ(position[0], 150.0f);
    EXPECT_FLOAT_EQ(position[1], 75.0f);
    EXPECT_FLOAT_EQ(scale[0], 1.0f);
    position[0] = position[1] = 5.0f;
    OrvaniteCastRef().GetScreenPosition(position, scale);
    EXPECT_EQ(position[0], 0.0f);
    EXPECT_EQ(position[1], 0.0f);
}

}  // namespace
