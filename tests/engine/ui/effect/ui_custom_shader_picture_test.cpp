// Casts drawn with the pixel programs their user data names: a striped cast sliding across
// the screen, drawn at two frames on the GL device at 640 x 360 and compared with golden
// images; casts that name no program, or one the library lacks, keep their own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/effect/ui_custom_shader_item.h"
#include "engine/ui/orvanite/camera.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/render/orvanite_custom_shader.h"
#include "engine/ui/render/orvanite_renderer.h"
#include "engine/ui/render/orvanite_shader_library.h"
#include "tests/engine/render/device/picture_check.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tests/engine/ui/render/ui_picture_target.h"
#include "tests/engine/ui/text/user_data_items.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tools/layout_writer/layout_writer.h"

namespace rk::ui {
namespace {

namespace gpu = platform::gpu;

constexpr uint32_t kWidth = 640;
constexpr uint32_t kHeight = 360;
constexpr int32_t kFrames = 30;
constexpr uint32_t kAccent = 0xFF27B6FFu;  // R, G, B, A bytes
constexpr uint32_t kPanel = 0xFFEAF1F4u;

// Diagonal bands of the cast's colour and of the colour in user values 1 to 3, as wide as
// user value 0.
constexpr char kStripes[] = R"(vec4 Shade(vec4 c0, vec4 c1) {
    float band = step(0.5, fract((gl_FragCoord.x + gl_FragCoord.y) / g_UserParams.x));
    return vec4(mix(c0.rgb, g_UserParams.yzw, band), c0.a) + c1; })";

layout_writer::CastModel Block(const char* name, uint32_t id, float x, float y, uint32_t colour,
                               std::vector<layout_writer::UserDataItemModel> userData) {
    layout_writer::CastModel cast = Orvanite::test::ImageCast(name, id, 120, 120, 0);
    cast.transform2D.x = x;
    cast.transform2D.y = y;
    for (uint32_t& c : cast.image->vertexColors) c = colour;
    if (!userData.empty()) cast.userData = std::move(userData);
    return cast;
}

layout_writer::LayoutModel ShaderModel() {
    using test::Float;
    using test::Text;
    std::vector<layout_writer::CastModel> casts = {
        Block("striped", 1, 40, 40, kAccent,
              {Text("PS_NAME", "ui_stripes"), Float("SHADER_PARAM_0", 16.0f), Float("SHADER_PARAM_1", 0.9f),
               Float("SHADER_PARAM_2", 0.2f), Float("SHADER_PARAM_3", 0.3f)}),
        Block("unknown", 2, 260, 200, kPanel, {Text("PS_NAME", "no_such_program")}),
        Block("vertex_only", 3, 460, 200, kPanel, {Text("VS_NAME", "ui_stripes")}),
    };
    for (size_t i = 0; i + 1 < casts.size(); ++i) casts[i].nextSibling = static_cast<int16_t>(i + 1);
    layout_writer::AnimationModel slide;
    slide.name = "slide";
    slide.frameCount = kFrames;
    slide.links.push_back({1, {Orvanite::test::FloatTrack(0, Orvanite::kInterpolationLinear, {{0, 40.0f}, {kFrames, 440.0f}})}});
    layout_writer::LayoutModel model = Orvanite::test::OneLayer(std::move(casts), {slide});
    model.scenes[0].width = kWidth;
    model.scenes[0].height = kHeight;
    return model;
}

class CustomShaderPictureTest : public testing::Test {
protected:
    void SetUp() override {
        device_ = gpu_test::SharedGlDevice();
        ASSERT_NE(device_, nullptr) << "no GL device";
        device_->GetImmediateContext(&context_);
        ASSERT_TRUE(shaders_.Create(device_));
        ASSERT_TRUE(library_.AddPixelProgram(device_, "ui_stripes", kStripes));
        ASSERT_TRUE(target_.Create(device_, kWidth, kHeight));
        file_ = layout_writer::WriteLayout(ShaderModel());
        ASSERT_EQ(data_.Load(file_.data(), file_.size()), Orvanite::LoadError::kNone);
        project_ = Orvanite::Project::CreateFromData(data_);
        ASSERT_NE(project_, nullptr);
        project_->SetDisplay(std::make_shared<Orvanite::DisplaySettings>(Orvanite::DisplaySettings{{kWidth, kHeight}}));
    }

    Orvanite::Cast* Find(const char* name) { return project_->GetScenes()[0]->GetLayers()[0]->FindCast(name); }

    picture_test::Image DrawAt(float frame, OrvaniteDrawStats* stats) {
        project_->GetScenes()[0]->GetLayers()[0]->SetFrame(frame);
        project_->Update(0.0f);
        target_.ClearToBackground(context_);
        OrvaniteRenderer renderer(shaders_);
        renderer.SetScreenSize({kWidth, kHeight});
        EXPECT_TRUE(renderer.Begin({context_, target_.GetView(), kWidth, kHeight}));
        project_->Draw(renderer, nullptr);
        renderer.End();
        *stats = renderer.GetStats();
        return target_.ReadBack(context_);
    }

    gpu::Device* device_ = nullptr;
    test::UiHeld<gpu::DeviceContext> context_;
    OrvaniteShaderSet shaders_;
    OrvaniteShaderLibrary library_;
    test::UiPictureTarget target_;
    std::vector<uint8_t> file_;
    Orvanite::LayoutData data_;
    std::unique_ptr<Orvanite::Project> project_;
};

TEST_F(CustomShaderPictureTest, OnlyACastNamingAKnownProgramGetsIt) {
    UICustomShaderItem item(shaders_, library_);
    EXPECT_EQ(item.FindShaderCasts(*project_), 1u);
    const auto* shader = dynamic_cast<const OrvaniteCustomShader*>(Find("striped")->GetExtension());
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->GetUserParams(), (std::array<float, 4>{16.0f, 0.9f, 0.2f, 0.3f}));
    EXPECT_NE(shader->GetPipeline(OrvaniteCustomShader::kPipeline2D), nullptr);
    EXPECT_NE(shader->GetPipeline(OrvaniteCustomShader::kPipeline3D), nullptr);
    EXPECT_EQ(Find("unknown")->GetExtension(), nullptr);
    EXPECT_EQ(Find("vertex_only")->GetExtension(), nullptr);
    item.DropShaderCasts(*project_);
    EXPECT_EQ(Find("striped")->GetExtension(), nullptr);
}

TEST_F(CustomShaderPictureTest, AStripedCastSlidingAtTwoFrames) {
    UICustomShaderItem item(shaders_, library_);
    ASSERT_EQ(item.FindShaderCasts(*project_), 1u);
    OrvaniteDrawStats start{};
    const picture_test::Image first = DrawAt(0.0f, &start);
    ASSERT_EQ(first.texels.size(), size_t{kWidth} * kHeight * 4);
    OrvaniteDrawStats later{};
    const picture_test::Image second = DrawAt(20.0f, &later);
    // The striped cast draws apart from the two plain ones.
    EXPECT_EQ(start.quads, 3u);
    EXPECT_EQ(start.drawCalls, 2u);
    EXPECT_EQ(picture_test::MatchGolden(std::string(UI_GOLDEN_DIR) + "/custom_shader_start.png", "custom_shader_start",
                                        first),
              "");
    EXPECT_EQ(picture_test::MatchGolden(std::string(UI_GOLDEN_DIR) + "/custom_shader_later.png", "custom_shader_later",
                                        second),
              "");
}

}  // namespace
}  // namespace rk::ui
