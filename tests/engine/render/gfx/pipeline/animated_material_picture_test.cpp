// A material colour animation played on a visual model reaches its draw: a square whose
// material's base colour is green, its red animated from none to full, drawn by the whole
// main pipeline on the GL device at the animation's first and last frames. The model's
// material slots carry the values the animation changes, and the fill reads the slot's.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/math/matrix.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/parameter_value_set.h"
#include "engine/render/base/scratch_allocator.h"
#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfx/engine/builtin_shader_library.h"
#include "engine/render/gfx/goc_visual_model.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/model_animation_binder.h"
#include "engine/render/gfx/rendering_engine.h"
#include "engine/render/gfx/resource/res_model.h"
#include "engine/render/gfx/resource/res_renderer_animation.h"
#include "engine/render/gfx/visual/visual_manager.h"
#include "engine/render/resource/material.h"
#include "engine/render/resource/material_builder.h"
#include "engine/render/resource/model_data.h"
#include "engine/render/vadrel/frame/visual_model_instance.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "tests/engine/framework/game/game_test_support.h"
#include "tests/engine/render/device/picture_check.h"
#include "tests/engine/render/gfx/graphics_world_test.h"
#include "tests/engine/render/gfx/picture_probe.h"
#include "tests/engine/render/gfx/presented_image.h"
#include "tests/engine/render/gfx/written_model.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tests/support/counting_allocator.h"
#include "tools/model_writer/animation_writer.h"
#include "tools/model_writer/model_writer.h"

namespace {

using namespace rk;

constexpr uint32_t kTintWidth = 64;
constexpr uint32_t kTintHeight = 48;
constexpr const char* kTintMaterial = "tint_square";
// The material's own base colour: green, no red.
constexpr float kTintBaseColour[4] = {0.1f, 0.6f, 0.1f, 1.0f};
// The animation's red goes from none at frame 0 to full at its last frame.
constexpr float kTintRate = 30.0f;
constexpr float kTintLastFrame = 60.0f;

// A square of half size 1 in the plane z = 0, facing +z.
std::vector<uint8_t> TintSquareModel() {
    modelwriter::ModelDesc model;
    modelwriter::Node root;
    root.name = "root";
    model.nodes = {root};
    modelwriter::Mesh mesh;
    mesh.material = kTintMaterial;
    // Corners clockwise seen from the front, drawn as one strip.
    const float corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    for (const auto& corner : corners) {
        modelwriter::Vertex v;
        v.position = {corner[0], corner[1], 0.0f};
        v.normal = {0, 0, 1};
        mesh.vertices.push_back(v);
    }
    mesh.indices = {0, 1, 3, 2};
    return picture_test::WrittenOpaqueModel(model, "tint_body", mesh);
}

// A material whose only value is its base colour.
vadrel::Material* MakeTintMaterial() {
    return picture_test::MakeBaseColourMaterial(kTintBaseColour);
}

// The material's red from none to full over the animation.
modelwriter::AnimationDesc RedRamp() {
    modelwriter::AnimationDesc desc;
    desc.kind = modelwriter::AnimationKind::Material;
    desc.name = kTintMaterial;
    modelwriter::AnimationEntryDesc entry;
    entry.frameRate = kTintRate;
    entry.startFrame = 0;
    entry.endFrame = kTintLastFrame;
    modelwriter::AnimationTrackDesc track;
    track.keys = {{0, 0.0f}, {kTintLastFrame, 1.0f}};
    entry.tracks = {track};
    desc.entries = {entry};
    return desc;
}

// The graphics world with an object carrying the square's visual model with a material
// animation binder playing the red ramp.
class AnimatedMaterialPicture : public picture_test::GraphicsWorldTest {
protected:
    void SetUp() override {
        SetUpGraphicsWorld(kTintWidth, kTintHeight);
        if (HasFatalFailure()) return;
        LoadModel(TintSquareModel());
        if (HasFatalFailure()) return;
        material_ = MakeTintMaterial();
        ASSERT_NE(material_, nullptr);
        BindOneMaterial(material_);
        if (HasFatalFailure()) return;
        object_ = MakeObject("tinted");
        object_->AddRef();
        gfx::VisualModelDescription description;
        description.model = model_;
        description.renderFlags = gfx::VisualModelInstance::kShadowCastGiven;
        ASSERT_NO_FATAL_FAILURE(AddVisualModel(*object_, description, &visual_));
        AimCameraAndLight();

        ramp_ = new (&allocator_) gfnd::ResAnimMaterial(&allocator_);
        ramp_->AddRef();
        rampBytes_ = modelwriter::WriteAnimation(RedRamp());
        ramp_->Load(rampBytes_.data(), rampBytes_.size(), nullptr);
        ASSERT_NE(ramp_->GetAnimation(), nullptr);
        binder_ = new (&allocator_) gfx::MaterialAnimationBinder(&allocator_, visual_);
        binder_->AddRef();
        ASSERT_TRUE(binder_->Initialize(1));
        visual_->SetMaterialAnimation(binder_);
        player_ = binder_->AddAnimation({ramp_, 0, nullptr, 0});
        ASSERT_NE(player_, nullptr);
        ASSERT_NE(player_->GetBinding(), nullptr);
    }

    void TearDown() override {
        if (visual_ != nullptr) visual_->SetMaterialAnimation(nullptr);
        if (binder_ != nullptr) binder_->Release();
        if (object_ != nullptr) {
            if (visual_ != nullptr) object_->RemoveComponent(visual_);
            object_->Release();
        }
        if (ramp_ != nullptr) ramp_->Release();
        if (material_ != nullptr) material_->Release();
        GraphicsWorldTest::TearDown();
    }

    void AimCameraAndLight() {
        gfnd::RenderViewInfo* view = gfnd::GraphicsContext::GetInstance()->GetView(0);
        view->view = qel::math::MakeLookAtMatrix({0.0f, 0.0f, 3.0f, 1.0f}, {0, 1, 0, 0}, {0.0f, 0.0f, 0.0f, 1.0f});
        // Reversed depth: the near plane at 1, the far plane at 0.
        view->projection = qel::math::MakePerspectiveMatrix(0.9f, static_cast<float>(kTintWidth) / kTintHeight, 50.0f,
                                                            0.1f);
        vadrel::RenderScene* scene = engine_->GetRenderManager().FindScene(nullptr);
        auto* light = scene != nullptr ? scene->Find<vadrel::SCGlobalLight>() : nullptr;
        ASSERT_NE(light, nullptr);
        // White light from in front, slightly above.
        light->SetLightParameters({{1.0f, 1.0f, 1.0f, 3.14159265f}, {}, {0.0f, 0.3f, 1.0f, 0.0f}, {}});
    }

    // The animation at `frame`, applied to the instance's slots as the background step does.
    void ShowFrame(float frame) {
        player_->SetFrame(frame);
        visual_->BackgroundUpdate(0.0f);
    }

    // The slot's current base colour, or null when the slot has none.
    const float* SlotBaseColour() const {
        const vadrel::MaterialSlotSet::Slot* slot = visual_->GetModelInstance()->GetMaterialSlot(0);
        if (slot == nullptr || slot->parameters == nullptr) return nullptr;
        const vadrel::ParameterValueSet& set = slot->parameters->Set();
        vadrel::NameSymbolEntry* name = vadrel::NameSymbolTable::Intern("diffuse_color");
        const uint32_t index = set.FindIndex(name);
        name->Release();
        return index < set.GetCount(vadrel::kParameterConstants) ? set.GetFloat4ArrayData(index) : nullptr;
    }

    picture_test::Image Render() {
        for (int frame = 0; frame < 2; ++frame) graphics_->Draw();
        return picture_test::ReadPresentedImage(*engine_, kTintWidth, kTintHeight);
    }

    // The channels of the picture's centre, where the square is seen.
    static const uint8_t* CentreOf(const picture_test::Image& image) {
        return &image.texels[(size_t{image.height / 2} * image.width + image.width / 2) * 4];
    }

    vadrel::Material* material_ = nullptr;
    std::vector<uint8_t> rampBytes_;
    game::GameObject* object_ = nullptr;
    gfx::GOCVisualModel* visual_ = nullptr;
    gfnd::ResAnimMaterial* ramp_ = nullptr;
    gfx::MaterialAnimationBinder* binder_ = nullptr;
    gfx::MaterialAnimationPlayer* player_ = nullptr;
};

// The slot starts from the material's own colour and takes the animation's red; the square
// is drawn green at the first frame and with full red added at the last, its green kept.
TEST_F(AnimatedMaterialPicture, TheAnimatedBaseColourIsTheOneDrawn) {
    const float* slotColour = SlotBaseColour();
    ASSERT_NE(slotColour, nullptr) << "the instance's material slot carries no base colour";
    for (uint32_t c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(slotColour[c], kTintBaseColour[c]) << c;

    ShowFrame(0.0f);
    EXPECT_FLOAT_EQ(SlotBaseColour()[0], 0.0f);
    const picture_test::Image first = Render();
    ASSERT_EQ(first.texels.size(), size_t{kTintWidth} * kTintHeight * 4);
    ShowFrame(kTintLastFrame);
    EXPECT_FLOAT_EQ(SlotBaseColour()[0], 1.0f);
    EXPECT_FLOAT_EQ(SlotBaseColour()[1], kTintBaseColour[1]) << "green is not animated";
    const picture_test::Image last = Render();
    ASSERT_EQ(last.texels.size(), size_t{kTintWidth} * kTintHeight * 4);
    EXPECT_EQ(picture_test::MatchGolden(std::string(GFX_GOLDEN_DIR) + "/animated_material_first.png",
                                        "animated_material_first", first),
              "");
    EXPECT_EQ(picture_test::MatchGolden(std::string(GFX_GOLDEN_DIR) + "/animated_material_last.png",
                                        "animated_material_last", last),
              "");

    const uint8_t* before = CentreOf(first);
    const uint8_t* after = CentreOf(last);
    EXPECT_LT(before[0], before[1] / 2) << "the first frame's square is not green";
    EXPECT_GT(after[0], before[0] + 100) << "the animated red is not drawn";
    EXPECT_NEAR(after[1], before[1], 8) << "the green changed";
}

}  // namespace
