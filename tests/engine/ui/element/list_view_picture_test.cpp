// A list view drawn by the layout renderer on the GL device at 640 x 360: twelve items in
// three columns with two rows visible and a cursor framing its item. The cursor is drawn
// halfway through its move from one item to the next, and again once it has settled and its
// idle loop plays; both are compared with golden images. The same list with a clip area
// ("SCISSOR") is drawn mid-scroll, its rows cut at the clip's edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/collision/ui_shape.h"
#include "engine/ui/element/ui_list_view_element.h"
#include "engine/ui/orvanite/camera.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/render/layer_mask.h"
#include "engine/ui/render/orvanite_renderer.h"
#include "engine/ui/render/orvanite_texture_table.h"
#include "platform/gpu/gpu_device.h"
#include "tests/engine/render/device/picture_check.h"
#include "tests/engine/ui/element/list_view_fixture.h"
#include "tests/engine/ui/render/ui_picture_target.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tools/layout_writer/layout_writer.h"

namespace rk::ui {
namespace {

namespace gpu = platform::gpu;

constexpr uint32_t kWidth = 640;
constexpr uint32_t kHeight = 360;
constexpr float kStep = 0.1f;

class ListViewPictureTest : public testing::Test {
protected:
    void SetUp() override {
        device_ = gpu_test::SharedGlDevice();
        ASSERT_NE(device_, nullptr) << "no GL device";
        device_->GetImmediateContext(&context_);
        ASSERT_TRUE(shaders_.Create(device_));
        ASSERT_TRUE(target_.Create(device_, kWidth, kHeight));
        file_ = layout_writer::WriteLayout(test::ListViewModel(Shape()));
        ASSERT_EQ(data_.Load(file_.data(), file_.size()), Orvanite::LoadError::kNone);
        project_ = Orvanite::Project::CreateFromData(data_);
        ASSERT_NE(project_, nullptr);
        Orvanite::Scene* scene = project_->GetScenes()[0].get();
        // The item and cursor layers are shown only through the list's reference casts.
        scene->FindLayer("item")->SetHidden(true);
        scene->FindLayer("cursor")->SetHidden(true);
        list_ = test::MakeElement<UIListViewElement>(&heap_, scene->FindLayer("menu")->FindCast("lv_menu"));
        for (uint64_t i = 0; i < 12; ++i) list_->AddItem(i);
        project_->SetDisplay(std::make_shared<Orvanite::DisplaySettings>(Orvanite::DisplaySettings{{kWidth, kHeight}}));
    }

    // The list the layout holds.
    [[nodiscard]] virtual test::ListViewLayout Shape() const { return {}; }

    void Step() {
        list_->Update(kStep);
        project_->Update(kStep);
    }

    // With clipping off, clip areas draw their children whole.
    picture_test::Image Draw(bool clipping = true) {
        target_.ClearToBackground(context_);
        Orvanite::LayerMask masks(device_, 1, kWidth, kHeight);
        OrvaniteRenderer renderer(shaders_, &masks);
        renderer.SetScreenSize({kWidth, kHeight});
        renderer.SetTextureTables(tables_, 1);
        renderer.SetClipping(clipping);
        EXPECT_TRUE(renderer.Begin({context_, target_.GetView(), kWidth, kHeight}));
        project_->Draw(renderer, nullptr);
        EXPECT_EQ(renderer.GetScissorDepth(), 0u) << "every clip is taken off after its children";
        renderer.End();
        return target_.ReadBack(context_);
    }

    gpu::Device* device_ = nullptr;
    test::UiHeld<gpu::DeviceContext> context_;
    OrvaniteShaderSet shaders_;
    OrvaniteTextureTable table_{1};
    const OrvaniteTextureTable* tables_[1] = {&table_};
    test::UiPictureTarget target_;
    std::vector<uint8_t> file_;
    Orvanite::LayoutData data_;
    std::unique_ptr<Orvanite::Project> project_;
    test_support::CountingAllocator heap_;
    test::ElementRef<UIListViewElement> list_;
};

TEST_F(ListViewPictureTest, ACursorMovingBetweenItemsAndThenResting) {
    list_->Start();
    list_->MoveFirstCursor(4, true, true);
    project_->Update(0.0f);
    Step();

    UIListViewElement::Cursor* cursor = list_->GetFirstCursor();
    ASSERT_NE(cursor->mover, nullptr) << "the layout's cursor cast shows the default cursor";
    UIInputEvent right;
    right.action = UIInputEvent::kRight;
    right.flags = UIInputEvent::kFlagPressed;
    list_->OnInput(right);
    ASSERT_EQ(cursor->index, 5);
    Step();
    // Halfway through its 12-frame move loop, halfway between the two items.
    UIPoint from;
    UIPoint to;
    ASSERT_TRUE(list_->GetItemPlacement(4, &from));
    ASSERT_TRUE(list_->GetItemPlacement(5, &to));
    const auto& at = cursor->mover->GetCast()->GetTransform().position;
    EXPECT_FLOAT_EQ(at[0], 0.5f * (from.x + to.x));
    EXPECT_FLOAT_EQ(at[1], 0.5f * (from.y + to.y));
    const picture_test::Image moving = Draw();
    ASSERT_EQ(moving.texels.size(), size_t{kWidth} * kHeight * 4);

    for (int i = 0; i < 4; ++i) Step();
    EXPECT_FALSE(cursor->mover->IsMoving());
    EXPECT_FLOAT_EQ(at[0], to.x);
    const picture_test::Image resting = Draw();

    // The hit shape of the cursor's frame covers the frame as it was drawn: every cursor
    // pixel is a hit, and no hit lies outside the drawn border (the item's tile covers the
    // frame's middle, so the border's box is the frame).
    Orvanite::Cast* frame = cursor->mover->GetCast()->GetShownLayer()->FindCast("frame");
    CastQuadShape shape(nullptr, 0, frame);
    uint32_t left = kWidth, top = kHeight, rightEdge = 0, bottom = 0;
    int32_t misses = 0;
    const auto probe = [&](uint32_t x, uint32_t y) {
        return shape.HitTest({(static_cast<float>(x) + 0.5f) / kWidth, (static_cast<float>(y) + 0.5f) / kHeight});
    };
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            const uint8_t* texel = &resting.texels[(size_t{y} * kWidth + x) * 4];
            if (texel[0] != 0xFF || texel[1] != 0xD7 || texel[2] != 0x3C) continue;
            left = std::min(left, x);
            top = std::min(top, y);
            rightEdge = std::max(rightEdge, x);
            bottom = std::max(bottom, y);
            misses += probe(x, y) ? 0 : 1;
        }
    }
    ASSERT_LT(left, rightEdge) << "no cursor pixels";
    EXPECT_EQ(misses, 0);
    int32_t strays = 0;
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            const bool outside = x + 1 < left || x > rightEdge + 1 || y + 1 < top || y > bottom + 1;
            strays += outside && probe(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(strays, 0);

    EXPECT_EQ(picture_test::MatchGolden(std::string(UI_GOLDEN_DIR) + "/list_view_moving.png", "list_view_moving", moving), "");
    EXPECT_EQ(picture_test::MatchGolden(std::string(UI_GOLDEN_DIR) + "/list_view_resting.png", "list_view_resting", resting), "");
}

// The list cast sits at the scene's top left; its three columns and two rows of 120 x 80 span
// 360 x 160 from there. The offsets move the left and top sides in by 80 and 60 and the right
// and bottom sides out by 80 and 60: the clip is the visible rows, (80, 60) to (440, 220).
constexpr int32_t kClipLeft = 80;
constexpr int32_t kClipTop = 60;
constexpr int32_t kClipRight = 440;
constexpr int32_t kClipBottom = 220;

// The list with a clip area ("SCISSOR") over its visible rows.
class ListViewClipPictureTest : public ListViewPictureTest {
protected:
    [[nodiscard]] test::ListViewLayout Shape() const override {
        test::ListViewLayout shape;
        shape.extraData = {test::IntData("SCISSOR", 1), test::IntData("SCISSOR_OFFSET_L", 80),
                           test::IntData("SCISSOR_OFFSET_T", 60), test::IntData("SCISSOR_OFFSET_R", 80),
                           test::IntData("SCISSOR_OFFSET_B", 60)};
        return shape;
    }
};

// Pixels that differ from the background, inside and outside the clip.
struct Coverage {
    int32_t inside = 0;
    int32_t outside = 0;
};

Coverage CoverageOf(const picture_test::Image& image, const picture_test::Image& background) {
    Coverage coverage;
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            const size_t at = (size_t{y} * kWidth + x) * 4;
            const bool drawn = image.texels[at] != background.texels[at] || image.texels[at + 1] != background.texels[at + 1] ||
                               image.texels[at + 2] != background.texels[at + 2];
            if (!drawn) continue;
            const bool in = static_cast<int32_t>(x) >= kClipLeft && static_cast<int32_t>(x) < kClipRight &&
                            static_cast<int32_t>(y) >= kClipTop && static_cast<int32_t>(y) < kClipBottom;
            (in ? coverage.inside : coverage.outside) += 1;
        }
    }
    return coverage;
}

TEST_F(ListViewClipPictureTest, RowsScrollingThroughTheClipAreCutAtItsEdges) {
    list_->Start();
    project_->Update(0.0f);
    // Down two rows from the first item: the list scrolls by one row over 0.1 s; halfway
    // through, a row slides out at the top and one in at the bottom.
    UIInputEvent down;
    down.action = UIInputEvent::kDown;
    down.flags = UIInputEvent::kFlagPressed;
    list_->OnInput(down);
    list_->OnInput(down);
    list_->Update(0.05f);
    project_->Update(0.05f);

    target_.ClearToBackground(context_);
    const picture_test::Image background = target_.ReadBack(context_);
    const picture_test::Image whole = Draw(false);
    const picture_test::Image clipped = Draw(true);
    const Coverage unclipped = CoverageOf(whole, background);
    ASSERT_GT(unclipped.outside, 0) << "mid-scroll, rows reach beyond the clip when nothing cuts them";
    const Coverage cut = CoverageOf(clipped, background);
    EXPECT_EQ(cut.outside, 0);
    EXPECT_EQ(cut.inside, unclipped.inside) << "inside the clip the picture is the same";
    EXPECT_EQ(picture_test::MatchGolden(std::string(UI_GOLDEN_DIR) + "/list_view_clipped.png", "list_view_clipped", clipped),
              "");
}

}  // namespace
}  // namespace rk::ui

namespace rk::ui {
namespace list_view_clip_test {

namespace gpu = platform::gpu;

// Clips set inside clips: each is cut to the one around it, nesting deeper than the stack
// keeps the deepest, and every push is matched by its pop.
TEST(OrvaniteScissorStackTest, NestedClipsIntersectAndTheStackIsGuarded) {
    gpu::Device* device = gpu_test::SharedGlDevice();
    ASSERT_NE(device, nullptr) << "no GL device";
    test::UiHeld<gpu::DeviceContext> context;
    device->GetImmediateContext(&context);
    OrvaniteShaderSet shaders;
    ASSERT_TRUE(shaders.Create(device));
    test::UiPictureTarget target;
    ASSERT_TRUE(target.Create(device, kWidth, kHeight));
    OrvaniteRenderer renderer(shaders);
    renderer.SetScreenSize({kWidth, kHeight});
    ASSERT_TRUE(renderer.Begin({context, target.GetView(), kWidth, kHeight}));
    renderer.PushScissor(100.0f, 50.0f, 300.0f, 200.0f);
    EXPECT_EQ(renderer.GetScissorRect(), (gpu::Rect{100, 50, 300, 200}));
    renderer.PushScissor(250.0f, -20.0f, 400.0f, 120.0f);
    EXPECT_EQ(renderer.GetScissorRect(), (gpu::Rect{250, 50, 300, 120}));
    for (uint32_t i = renderer.GetScissorDepth(); i < OrvaniteRenderer::kScissorStackDepth + 2; ++i) {
        renderer.PushScissor(0.0f, 0.0f, 640.0f, 360.0f);
    }
    EXPECT_EQ(renderer.GetScissorDepth(), OrvaniteRenderer::kScissorStackDepth);
    EXPECT_EQ(renderer.GetStats().refusedScissors, 2u);
    EXPECT_EQ(renderer.GetScissorRect(), (gpu::Rect{250, 50, 300, 120}));
    for (uint32_t i = 0; i < OrvaniteRenderer::kScissorStackDepth + 1; ++i) renderer.PopScissor();
    EXPECT_EQ(renderer.GetScissorDepth(), 1u);
    EXPECT_EQ(renderer.GetScissorRect(), (gpu::Rect{100, 50, 300, 200}));
    renderer.PopScissor();
    renderer.PopScissor();  // one too many changes nothing
    EXPECT_EQ(renderer.GetScissorDepth(), 0u);
    renderer.End();
}

}  // namespace list_view_clip_test
}  // namespace rk::ui
