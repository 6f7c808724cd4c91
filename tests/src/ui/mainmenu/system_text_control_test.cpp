#include "src/ui/mainmenu/system_text_control.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tests/engine/ui/text/user_data_items.h"
#include "tools/layout_writer/layout_writer.h"

namespace {

namespace items = rk::ui::test;

// Layer "ui": "frame" without font values, then "label" 200 x 40 at (100, 50) with font
// type 2, horizontal alignment 1 and a vertical alignment (5) out of range.
class SystemTextControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        layout_writer::CastModel frame = Orvanite::test::ImageCast("frame", 1, 10, 10, 0);
        frame.nextSibling = 1;
        layout_writer::CastModel label = Orvanite::test::ImageCast("label", 2, 200, 40, 0);
        label.transform2D.x = 100;
        label.transform2D.y = 50;
        label.userData = std::vector<items::Item>{items::Int("font_type", 2), items::Int("font_align_h", 1),
                                                  items::Int("font_align_v", 5)};
        file_ = layout_writer::WriteLayout(Orvanite::test::OneLayer({frame, label}));
        ASSERT_EQ(data_.Load(file_.data(), file_.size()), Orvanite::LoadError::kNone);
        project_ = Orvanite::Project::CreateFromData(data_);
        ASSERT_NE(project_, nullptr);
        layer_ = OrvaniteLayerRef(project_->GetScenes()[0]->GetLayers()[0], nullptr);
        layer_.Refresh();
        label_ = layer_.GetCast("label");
        label_.SetRgb(255, 0, 51);
        label_.SetAlpha(255);
    }

    std::vector<uint8_t> file_;
    Orvanite::LayoutData data_;
    std::unique_ptr<Orvanite::Project> project_;
    OrvaniteLayerRef layer_;
    OrvaniteCastRef label_;
};

TEST_F(SystemTextControlTest, ReadsTheTextCastsValuesInScreenPixels) {
    const TextCastParameter read = ReadTextCastParameter(label_, 0);
    EXPECT_EQ(read.fontType, 2u);
    EXPECT_EQ(read.alignH, 1u);
    EXPECT_EQ(read.alignV, 0u);
    EXPECT_EQ(read.position, (std::array<float, 2>{1060.0f, 490.0f}));
    EXPECT_EQ(read.size, (std::array<float, 2>{200.0f, 40.0f}));
    EXPECT_EQ(read.colour, (std::array<uint8_t, 4>{255, 0, 51, 255}));
    // A handle without a cast gives the defaults.
    const TextCastParameter none = ReadTextCastParameter(OrvaniteCastRef(), 0);
    EXPECT_EQ(none.fontType, 0u);
    EXPECT_EQ(none.scale, (std::array<float, 2>{1.0f, 1.0f}));
}

TEST_F(SystemTextControlTest, AttachDrawsTheLabelAndUpdateCopiesOnlyChanges) {
    SystemTextControl control(0);
    control.Attach(layer_, nullptr);
    SystemTextDraw* draw = control.GetDraw();
    ASSERT_NE(draw, nullptr);
    EXPECT_TRUE(control.IsShown());
    EXPECT_EQ(draw->GetPriority(), 98);
    EXPECT_EQ(control.GetParameter().fontType, 2u);
    const std::array<float, 4> colour{1.0f, 0.0f, 0.2f, 1.0f};
    for (size_t i = 0; i < colour.size(); ++i) EXPECT_FLOAT_EQ(draw->GetColour()[i], colour[i]) << i;
    const uint32_t applied = draw->GetApplyCount();

    control.Update();
    EXPECT_EQ(draw->GetApplyCount(), applied);

    const float moved[2] = {-60.0f, 0.0f};
    label_.SetTransform(moved, nullptr);
    layer_.Refresh();
    control.Update();
    EXPECT_EQ(draw->GetApplyCount(), applied + 1);
    EXPECT_EQ(draw->GetPosition(), (std::array<float, 2>{900.0f, 540.0f}));

    // Attaching again replaces the draw object.
    control.Attach(layer_, nullptr);
    EXPECT_NE(control.GetDraw(), nullptr);
}

TEST_F(SystemTextControlTest, TheDrawKeepsItsVisibilityFlagWithTheHiddenBit) {
    SystemTextDraw draw(nullptr, 0);
    draw.SetVisible(false);
    EXPECT_FALSE(draw.IsShown());
    EXPECT_TRUE(draw.IsHidden());
    draw.SetVisible(true);
    EXPECT_TRUE(draw.IsShown());
    EXPECT_FALSE(draw.IsHidden());
}

}  // namespace
