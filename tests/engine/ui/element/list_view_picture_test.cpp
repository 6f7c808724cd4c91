// A list view drawn by the layout renderer on the GL device at 640 x 360: twelve items in
// three columns with two rows visible and a cursor framing its item. The cursor is drawn
// halfway through its move from one item to the next, and again once it has settled and its
// idle loop plays; both are compared with golden images.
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
        file_ = layout_writer::WriteLayout(test::ListViewModel({}));
        ASSERT_EQ(data_.Load(file_.data(), file_.size()), Orvanite::LoadError::kNone);
        project_ = Orvanite::Project::CreateFromData(data_);
        ASSERT_NE(project_, nullptr);
        Orvanite::Scene* scene = project_->GetScenes()[0].get();
        // The item and cursor layers are shown only through the list's reference casts.
        scene->FindLayer("item")->SetHidden(true);
        scene->FindLayer("cursor")->SetHidden(true);
        list_ = test::MakeElement<UIListViewElement>(&heap_, scene->FindLayer("menu")->FindCast("lv_menu"));
        for (uint64_t i = 0; i < 12; ++i) list_->AddItem(i);
        Orvanite::SetScreenSize({kWidth, kHeight});
    }

    void TearDown() override { Orvanite::SetScreenSize({}); }

    void Step() {
        list_->Update(kStep);
        project_->Update(kStep);
    }

    picture_test::Image Draw() {
        target_.ClearToBackground(context_);
        Orvanite::LayerMask masks(device_, 1, kWidth, kHeight);
        OrvaniteRenderer renderer(shaders_, &masks);
        renderer.SetTextureTables(tables_, 1);
        EXPECT_TRUE(renderer.Begin({context_, target_.GetView(), kWidth, kHeight}));
        project_->Draw(renderer, nullptr);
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

}  // namespace
}  // namespace rk::ui
