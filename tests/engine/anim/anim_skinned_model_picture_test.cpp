// A skinned model posed by an animation through its visual model component and drawn by the
// whole main pipeline on the GL device: a column of two nodes whose upper half bends over as
// the clip plays. The pictures at two times of the clip are compared with golden images, and
// where the column stands is checked as numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/anim/component/goc_animation_simple.h"
#include "engine/core/math/matrix.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfx/engine/builtin_shader_library.h"
#include "engine/render/gfx/goc_visual_model.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/pipeline/engine_model_binding.h"
#include "engine/render/gfx/pipeline/engine_model_cell_drawer.h"
#include "engine/render/gfx/rendering_engine.h"
#include "engine/render/gfx/resource/res_model.h"
#include "engine/render/gfx/visual/visual_manager.h"
#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/scratch_allocator.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/device/device_types.h"
#include "engine/render/base/renderer_type_id.h"
#include "engine/render/resource/material.h"
#include "engine/render/resource/material_builder.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/render/resource/model_data.h"
#include "engine/render/vadrel/frame/visual_model_instance.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "tests/engine/anim/anim_fixtures.h"
#include "tests/engine/framework/game/game_test_support.h"
#include "tests/engine/render/device/picture_check.h"
#include "tests/engine/render/gfx/graphics_world_test.h"
#include "tests/engine/render/gfx/picture_probe.h"
#include "tests/engine/render/gfx/presented_image.h"
#include "tests/engine/render/gfx/written_model.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tests/support/counting_allocator.h"
#include "tools/model_writer/model_writer.h"

namespace {

using namespace rk;
using animtest::Write;

constexpr uint32_t kSkinWidth = 128;
constexpr uint32_t kSkinHeight = 96;
// The column: a square of this half width, from the floor to twice the joint's height.
constexpr float kColumnHalf = 0.25f;
constexpr float kJointHeight = 1.0f;
// The rings the column's sides are made of, and the share of each ring the upper node moves.
constexpr float kRingHeights[] = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f};
constexpr uint8_t kRingArmWeights[] = {0, 0, 128, 255, 255};
// The clip turns the upper node about z by this much over its second; at three quarters of it
// the upper half lies flat, pointing along +x.
constexpr float kBendAngle = -2.0943951f;  // -120 degrees
constexpr float kFlatTime = 0.75f;
constexpr uint32_t kArmNode = 1;
// The half size of the floor the shadowed column stands on.
constexpr float kFloorHalf = 2.5f;
// The column's texture coordinate v at its foot, and how it grows with height.
constexpr float kFootTexcoord = 0.25f;
constexpr float kTexcoordPerHeight = 0.25f;

// The base node at the origin and the arm node at the joint, as the clip's skeleton names them.
animwriter::SkeletonDesc ColumnSkeleton() {
    animwriter::SkeletonDesc skeleton;
    skeleton.bones = {{"Base", -1, {0, 0, 0, 0}}, {"Arm", 0, {0, kJointHeight, 0, 0}}};
    return skeleton;
}

// The base stays; the arm turns from nothing to the bend over the clip.
animwriter::AnimationDesc BendClip() {
    animwriter::AnimationDesc clip;
    clip.duration = 1.0f;
    clip.frameCount = 31;
    clip.tracks.resize(2);
    // The arm keeps its place at the joint; only its turn is keyed.
    clip.tracks[1].translation.frames = {0};
    clip.tracks[1].translation.values = {{0, kJointHeight, 0, 0}};
    clip.tracks[1].rotation.frames = {0, 30};
    clip.tracks[1].rotation.values = {animtest::Rotation({0, 0, 1, 0}, 0.0f), animtest::Rotation({0, 0, 1, 0}, kBendAngle)};
    return clip;
}

modelwriter::Vertex ColumnVertex(float x, float y, float z, const std::array<float, 3>& normal, uint8_t armWeight) {
    modelwriter::Vertex v;
    v.position = {x, y, z};
    v.normal = normal;
    // The mesh's bone list is {base, arm}: index 0 the base, index 1 the arm.
    v.blendIndices = {0, 1, 0, 0};
    v.blendWeights = {static_cast<uint8_t>(255 - armWeight), armWeight, 0, 0};
    return v;
}

// One quad of the column as a strip of its own, corners clockwise seen from outside.
void AddColumnQuad(modelwriter::Mesh& mesh, const modelwriter::Vertex (&corners)[4]) {
    const auto base = static_cast<uint16_t>(mesh.vertices.size());
    for (const modelwriter::Vertex& v : corners) mesh.vertices.push_back(v);
    if (!mesh.indices.empty()) mesh.indices.push_back(modelwriter::kStripRestart);
    for (uint16_t i : {0, 1, 3, 2}) mesh.indices.push_back(static_cast<uint16_t>(base + i));
}

// The column's four sides, ring by ring, and its top; every vertex blended between the two
// nodes by its ring.
// A floor square around the column's foot, moved by the base node alone; seen from above.
void AddFloor(modelwriter::Mesh& mesh) {
    constexpr float f = kFloorHalf;
    AddColumnQuad(mesh, {ColumnVertex(-f, 0, -f, {0, 1, 0}, 0), ColumnVertex(f, 0, -f, {0, 1, 0}, 0),
                         ColumnVertex(f, 0, f, {0, 1, 0}, 0), ColumnVertex(-f, 0, f, {0, 1, 0}, 0)});
}

// How the column's mesh is drawn.
enum class ColumnKind { kOpaque, kSeeThrough, kPunchThrough };

std::vector<uint8_t> ColumnModel(bool blended, ColumnKind kind, bool floor) {
    modelwriter::ModelDesc model;
    modelwriter::Node base;
    base.name = "Base";
    modelwriter::Node arm;
    arm.name = "Arm";
    arm.parent = 0;
    // The inverse of the arm's bind place: back down from the joint.
    arm.matrix = {1, 0, 0, 0, 0, 1, 0, -kJointHeight, 0, 0, 1, 0, 0, 0, 0, 1};
    model.nodes = {base, arm};
    modelwriter::Mesh mesh;
    mesh.material = "skin_column";
    mesh.bones = {0, 1};
    mesh.blended = blended;
    // The floor's strip goes first; every strip after it is cut from the one before by
    // the restart index, which must leave each side whole and its winding as written. Under a
    // punch-through column the floor is an opaque mesh of its own.
    modelwriter::Mesh floorMesh = mesh;
    const bool punchThrough = kind == ColumnKind::kPunchThrough;
    if (floor) AddFloor(punchThrough ? floorMesh : mesh);
    constexpr float h = kColumnHalf;
    // Each side by its two corner columns (x, z) going clockwise seen from outside, and its normal.
    struct Side {
        float ax, az, bx, bz;
        std::array<float, 3> normal;
    };
    const Side sides[] = {{-h, h, h, h, {0, 0, 1}},
                          {h, h, h, -h, {1, 0, 0}},
                          {h, -h, -h, -h, {0, 0, -1}},
                          {-h, -h, -h, h, {-1, 0, 0}}};
    for (const Side& side : sides) {
        for (size_t r = 0; r + 1 < std::size(kRingHeights); ++r) {
            const float low = kRingHeights[r];
            const float high = kRingHeights[r + 1];
            AddColumnQuad(mesh, {ColumnVertex(side.ax, high, side.az, side.normal, kRingArmWeights[r + 1]),
                                 ColumnVertex(side.bx, high, side.bz, side.normal, kRingArmWeights[r + 1]),
                                 ColumnVertex(side.bx, low, side.bz, side.normal, kRingArmWeights[r]),
                                 ColumnVertex(side.ax, low, side.az, side.normal, kRingArmWeights[r])});
        }
    }
    const float top = kRingHeights[std::size(kRingHeights) - 1];
    const uint8_t topWeight = kRingArmWeights[std::size(kRingArmWeights) - 1];
    AddColumnQuad(mesh, {ColumnVertex(-h, top, -h, {0, 1, 0}, topWeight), ColumnVertex(h, top, -h, {0, 1, 0}, topWeight),
                         ColumnVertex(h, top, h, {0, 1, 0}, topWeight), ColumnVertex(-h, top, h, {0, 1, 0}, topWeight)});
    // The texture runs up the column: a quarter across its texels at the foot, three
    // quarters at the top.
    for (modelwriter::Vertex& v : mesh.vertices) v.uv = {0.5f, kFootTexcoord + v.position[1] * kTexcoordPerHeight};
    modelwriter::MeshGroup group;
    group.name = "column";
    switch (kind) {
    case ColumnKind::kOpaque:
        group.opaque = {mesh};
        break;
    case ColumnKind::kSeeThrough:
        group.transparent = {mesh};
        break;
    case ColumnKind::kPunchThrough:
        group.punchThrough = {mesh};
        if (floor) group.opaque = {floorMesh};
        break;
    }
    model.groups = {group};
    return picture_test::WrittenModel(model);
}

// The name of the punch-through column's texture among the renderer's shared textures.
constexpr const char* kHoleTextureName = "column_holes";

// A material whose only value is its base colour, and, given a texture name, that texture as
// its base ("diffuse") texture.
vadrel::Material* MakeColumnMaterial(const float (&colour)[4], const char* texture) {
    if (texture == nullptr) return picture_test::MakeBaseColourMaterial(colour);
    vadrel::ScratchAllocator scratch;
    vadrel::MaterialBuilder builder(&scratch);
    vadrel::NameSymbolEntry* name = vadrel::NameSymbolTable::Intern("diffuse_color");
    uint32_t words[4];
    std::memcpy(words, colour, sizeof(words));
    for (int run = 0; run < 2; ++run) {
        builder.AddVectors(vadrel::kMaterialValueFloatVectors, name, words);
        builder.AddTextureBinding("diffuse", texture);
        if (run == 0 && !builder.EndMeasure(nullptr)) {
            name->Release();
            return nullptr;
        }
    }
    vadrel::Material* material = builder.Finish(false);
    name->Release();
    return material;
}

constexpr float kColumnColour[4] = {0.9f, 0.45f, 0.1f, 1.0f};
constexpr float kGlassColumnColour[4] = {0.9f, 0.45f, 0.1f, 0.6f};

// Towards the light: from the front left, high up.
constexpr vadrel::Float4 kTowardsLight{-0.45f, 0.8f, 0.4f, 0.0f};

// The graphics world with an object carrying the column's visual model and a simple animation
// component playing the bend.
class SkinnedModelPicture : public picture_test::GraphicsWorldTest {
protected:
    void SetUp() override {
        SetUpGraphicsWorld(kSkinWidth, kSkinHeight);
        if (HasFatalFailure()) return;
        LoadModel(ColumnModel(Blended(), Kind(), Shadowed()));
        if (HasFatalFailure()) return;
        material_ = MakeColumnMaterial(Kind() == ColumnKind::kSeeThrough ? kGlassColumnColour : kColumnColour,
                                       Kind() == ColumnKind::kPunchThrough ? kHoleTextureName : nullptr);
        ASSERT_NE(material_, nullptr);
        BindOneMaterial(material_);
        if (HasFatalFailure()) return;
        object_ = MakeObject("column");
        object_->AddRef();
        AimCameraAndLight();
    }

    // Whether the column's geometry carries its blend weights and indices.
    virtual bool Blended() const { return true; }
    // Whether the column is drawn opaque, as a see-through surface in the transparent passes,
    // or as a punch-through surface whose shadow the texture's alpha cuts.
    virtual ColumnKind Kind() const { return ColumnKind::kOpaque; }
    // Whether the column stands on a floor and casts its shadow on it.
    virtual bool Shadowed() const { return false; }

    void TearDown() override {
        if (object_ != nullptr) {
            if (simple_ != nullptr) object_->RemoveComponent(simple_);
            if (visual_ != nullptr) object_->RemoveComponent(visual_);
            object_->Release();
        }
        if (material_ != nullptr) material_->Release();
        GraphicsWorldTest::TearDown();
    }

    // The column's visual model over the clip's skeleton (casting no shadow unless it stands
    // on its floor, so that only its own surface shows the pose), and the animation component
    // playing the bend in a loop.
    void AddAnimatedColumn() {
        gfx::VisualModelDescription description;
        description.model = model_;
        description.skeleton = skeleton_.resource;
        description.renderFlags = gfx::VisualModelInstance::kShadowCastGiven;
        if (Shadowed()) {
            description.renderFlags |= gfx::VisualModelInstance::kShadowCastOn |
                                       gfx::VisualModelInstance::kShadowReceiveGiven |
                                       gfx::VisualModelInstance::kShadowReceiveOn;
        }
        ASSERT_NO_FATAL_FAILURE(AddVisualModel(*object_, description, &visual_));
        simple_ = static_cast<anim::GOCAnimationSimple*>(object_->CreateComponent(anim::GOCAnimationSimple::GetStaticClass()));
        ASSERT_NE(simple_, nullptr);
        simple_->Setup({});
        simple_->AddClip("bend", bend_.resource, anim::SimpleClip::kLoop);
        ASSERT_TRUE(object_->AddComponent(simple_));
        ASSERT_EQ(simple_->GetModel(), visual_);
        ASSERT_TRUE(simple_->Play("bend"));
    }

    // The clip stepped on by `seconds` through the three phases: its time, the sampled pose,
    // and the model's skinning matrices.
    void Step(float seconds) {
        for (uint32_t phase = 0; phase < 3; ++phase) (void)simple_->RunPhase(phase, seconds);
    }

    void AimCameraAndLight() {
        gfnd::RenderViewInfo* view = gfnd::GraphicsContext::GetInstance()->GetView(0);
        view->view = qel::math::MakeLookAtMatrix({0.6f, 1.6f, 4.2f, 1.0f}, {0, 1, 0, 0}, {0.6f, 1.0f, 0.0f, 1.0f});
        // Reversed depth: the near plane at 1, the far plane at 0.
        view->projection = qel::math::MakePerspectiveMatrix(0.9f, static_cast<float>(kSkinWidth) / kSkinHeight, 50.0f,
                                                            0.1f);
        vadrel::RenderScene* scene = engine_->GetRenderManager().FindScene(nullptr);
        auto* light = scene != nullptr ? scene->Find<vadrel::SCGlobalLight>() : nullptr;
        ASSERT_NE(light, nullptr);
        light->SetLightParameters({{1.0f, 0.95f, 0.9f, 3.14159265f}, {}, kTowardsLight, {}});
        // One cascade over the floor, centred on the column.
        vadrel::VadrelFxParameter fx = engine_->GetFxParameter();
        picture_test::UseOneShadowCascade(fx, Shadowed());
        engine_->SetFxParameter(fx, 0);
    }

    picture_test::Image Render() {
        for (int frame = 0; frame < 2; ++frame) graphics_->Draw();
        return picture_test::ReadPresentedImage(*engine_, kSkinWidth, kSkinHeight);
    }

    // The channels of the texel a world point is seen at; null outside the picture.
    static const uint8_t* ChannelsAt(const picture_test::Image& image, const qel::math::Vector4& world) {
        return picture_test::ChannelsSeenAt(image, world, kSkinWidth, kSkinHeight);
    }

    // The mean of the three channels of the texel a world point is seen at; -1 outside.
    static float BrightnessAt(const picture_test::Image& image, const qel::math::Vector4& world) {
        return picture_test::BrightnessSeenAt(image, world, kSkinWidth, kSkinHeight);
    }

    // Whether the column's surface is seen at a world point: its texel differs from the
    // background's, the picture's top left corner, which the column never reaches.
    static bool ColumnSeenAt(const picture_test::Image& image, const qel::math::Vector4& world) {
        const uint8_t* texel = ChannelsAt(image, world);
        return texel != nullptr && picture_test::StandsOutFromCorner(image, texel);
    }

    vadrel::Material* material_ = nullptr;
    game::GameObject* object_ = nullptr;
    animtest::Loaded<anim::ResSkeletonPxd> skeleton_{Write(ColumnSkeleton())};
    animtest::Loaded<anim::ResAnimationPxd> bend_{Write(BendClip())};
    gfx::GOCVisualModel* visual_ = nullptr;
    anim::GOCAnimationSimple* simple_ = nullptr;
};

// The column's fill is the skinned one: its model has two nodes and its geometry carries
// blend weights and indices.
TEST_F(SkinnedModelPicture, TheColumnsFillMovesItsBlendedGeometryByTheNodes) {
    AddAnimatedColumn();
    vadrel::VisualModelInstance* instance = visual_->GetModelInstance();
    ASSERT_TRUE(instance->IsSkinned());
    auto* binding = dynamic_cast<gfx::EngineModelBinding*>(instance->modelData->GetBindingObject());
    ASSERT_NE(binding, nullptr);
    uint32_t skinnedFills = 0;
    for (uint32_t i = 0; i < binding->GetEntryCount(); ++i) {
        const gfx::EngineDrawProgramEntry& entry = binding->GetEntry(i);
        if (entry.program != gfx::EngineDrawProgram::kGBufferFill) continue;
        ASSERT_NE(entry.skinnedVertex, nullptr);
        ASSERT_EQ(entry.skinnedSlots.size(), entry.layouts.size());
        for (size_t slot = 0; slot < entry.skinnedSlots.size(); ++slot) {
            EXPECT_EQ(entry.skinnedSlots[slot], 1u);
            EXPECT_NE(entry.layouts[slot], nullptr) << "no layout of the skinned program";
        }
        ++skinnedFills;
    }
    EXPECT_EQ(skinnedFills, 1u);
}

// The same column without blend weights and indices in its geometry.
class UnblendedColumnPicture : public SkinnedModelPicture {
protected:
    bool Blended() const override { return false; }
};

// A model of two nodes whose geometry has no blend elements of its own is drawn with the
// plain fill, which reads no palette: its format's default blend elements are no weights.
TEST_F(UnblendedColumnPicture, AGeometryWithoutBlendElementsIsDrawnWithThePlainFill) {
    AddAnimatedColumn();
    ASSERT_TRUE(visual_->GetModelInstance()->IsSkinned());
    auto* binding = dynamic_cast<gfx::EngineModelBinding*>(visual_->GetModelInstance()->modelData->GetBindingObject());
    ASSERT_NE(binding, nullptr);
    uint32_t plainFills = 0;
    for (uint32_t i = 0; i < binding->GetEntryCount(); ++i) {
        const gfx::EngineDrawProgramEntry& entry = binding->GetEntry(i);
        if (entry.program != gfx::EngineDrawProgram::kGBufferFill) continue;
        ASSERT_FALSE(entry.layouts.empty());
        EXPECT_NE(entry.layouts[0], nullptr);
        EXPECT_EQ(entry.skinnedSlots, std::vector<uint8_t>(entry.layouts.size(), 0));
        ++plainFills;
    }
    EXPECT_EQ(plainFills, 1u);
    Step(kFlatTime);
    const picture_test::Image image = Render();
    EXPECT_TRUE(ColumnSeenAt(image, {0.0f, 1.8f, kColumnHalf, 1.0f})) << "the plain column stands whole";
}

// The column as a see-through surface.
class GlassColumnPicture : public SkinnedModelPicture {
protected:
    ColumnKind Kind() const override { return ColumnKind::kSeeThrough; }
};

// A see-through skinned surface is posed as the opaque one: the transparent program of its
// blended geometry is the skinned one, and the bent column lies flat where the pose put it.
TEST_F(GlassColumnPicture, ASeeThroughSurfaceIsPosedToo) {
    AddAnimatedColumn();
    auto* binding = dynamic_cast<gfx::EngineModelBinding*>(visual_->GetModelInstance()->modelData->GetBindingObject());
    ASSERT_NE(binding, nullptr);
    uint32_t skinnedSurfaces = 0;
    for (uint32_t i = 0; i < binding->GetEntryCount(); ++i) {
        const gfx::EngineDrawProgramEntry& entry = binding->GetEntry(i);
        if (entry.program != gfx::EngineDrawProgram::kGBufferFill) continue;
        ASSERT_NE(entry.transparentSkinnedVertex, nullptr);
        EXPECT_EQ(entry.transparentSkinnedSlots, std::vector<uint8_t>(entry.transparentLayouts.size(), 1));
        ++skinnedSurfaces;
    }
    EXPECT_EQ(skinnedSurfaces, 1u);
    Step(0.0f);
    const picture_test::Image straight = Render();
    Step(kFlatTime);
    const picture_test::Image bent = Render();
    const qel::math::Vector4 upperFront{0.0f, 1.8f, kColumnHalf, 1.0f};
    const qel::math::Vector4 flatArm{0.75f, kJointHeight, kColumnHalf, 1.0f};
    EXPECT_TRUE(ColumnSeenAt(straight, upperFront));
    EXPECT_FALSE(ColumnSeenAt(straight, flatArm));
    EXPECT_FALSE(ColumnSeenAt(bent, upperFront)) << "the see-through upper half is drawn unposed";
    EXPECT_TRUE(ColumnSeenAt(bent, flatArm));
}

// At the clip's start the column stands straight up, its palette the identity; three quarters
// through, the pose has reached the draw: the upper half lies flat towards +x, where there was
// nothing before, and the column's top is gone from above the joint.
TEST_F(SkinnedModelPicture, TheColumnBendsOverAsTheClipPlays) {
    AddAnimatedColumn();
    Step(0.0f);
    vadrel::VisualModelInstance* instance = visual_->GetModelInstance();
    auto palette = std::make_unique<gfx::EngineSkinningPalette>();
    ASSERT_EQ(gfx::FillEngineSkinningPalette(*instance, palette.get()), 2u);
    const float identity[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    for (uint32_t row = 0; row < 6; ++row) {
        for (uint32_t c = 0; c < 4; ++c) EXPECT_NEAR(palette->rows[row][c], identity[row % 3][c], 1e-4f) << row;
    }
    const picture_test::Image straight = Render();
    ASSERT_EQ(straight.texels.size(), size_t{kSkinWidth} * kSkinHeight * 4);
    EXPECT_EQ(picture_test::MatchGolden(std::string(ANIM_GOLDEN_DIR) + "/skinned_column_straight.png",
                                        "skinned_column_straight", straight),
              "");

    Step(kFlatTime);
    EXPECT_NEAR(simple_->GetCurrentTime(), kFlatTime, 1e-5f);
    // The arm's node now carries the column's top, two units up, to the joint's height one
    // unit along +x.
    ASSERT_EQ(gfx::FillEngineSkinningPalette(*instance, palette.get()), 2u);
    const float top[4] = {0.0f, 2.0f, 0.0f, 1.0f};
    const float movedTop[3] = {1.0f, kJointHeight, 0.0f};
    for (uint32_t axis = 0; axis < 3; ++axis) {
        const float* row = palette->rows[kArmNode * 3 + axis];
        EXPECT_NEAR(row[0] * top[0] + row[1] * top[1] + row[2] * top[2] + row[3] * top[3], movedTop[axis], 1e-4f) << axis;
    }
    const picture_test::Image bent = Render();
    ASSERT_EQ(bent.texels.size(), size_t{kSkinWidth} * kSkinHeight * 4);
    EXPECT_EQ(picture_test::MatchGolden(std::string(ANIM_GOLDEN_DIR) + "/skinned_column_bent.png",
                                        "skinned_column_bent", bent),
              "");

    const qel::math::Vector4 lowerFront{0.0f, 0.4f, kColumnHalf, 1.0f};
    const qel::math::Vector4 upperFront{0.0f, 1.8f, kColumnHalf, 1.0f};
    const qel::math::Vector4 flatArm{0.75f, kJointHeight, kColumnHalf, 1.0f};
    EXPECT_TRUE(ColumnSeenAt(straight, lowerFront));
    EXPECT_TRUE(ColumnSeenAt(straight, upperFront));
    EXPECT_FALSE(ColumnSeenAt(straight, flatArm));
    EXPECT_TRUE(ColumnSeenAt(bent, lowerFront)) << "the base node does not move";
    EXPECT_FALSE(ColumnSeenAt(bent, upperFront)) << "the upper half is drawn unposed";
    EXPECT_TRUE(ColumnSeenAt(bent, flatArm)) << "the upper half is not where the pose put it";
}

// The column standing on a floor, casting its shadow.
class ShadowedColumnPicture : public SkinnedModelPicture {
protected:
    bool Shadowed() const override { return true; }
};

// The column's shadow takes its pose: its caster's depth program is the skinned one, and
// the floor is dark where the posed column stands between it and the light, not where the
// unposed one would. Standing, the upper half's shadow reaches far behind the column; bent
// over, the arm's shadow lies nearer, to the right of the foot.
TEST_F(ShadowedColumnPicture, ThePosedColumnCastsItsPosedShadow) {
    AddAnimatedColumn();
    auto* binding = dynamic_cast<gfx::EngineModelBinding*>(visual_->GetModelInstance()->modelData->GetBindingObject());
    ASSERT_NE(binding, nullptr);
    uint32_t skinnedCasters = 0;
    for (uint32_t i = 0; i < binding->GetEntryCount(); ++i) {
        const gfx::EngineDrawProgramEntry& entry = binding->GetEntry(i);
        if (entry.program != gfx::EngineDrawProgram::kShadowCaster || entry.pixel != nullptr) continue;
        ASSERT_NE(entry.skinnedVertex, nullptr);
        EXPECT_EQ(entry.skinnedSlots, std::vector<uint8_t>(entry.layouts.size(), 1));
        ++skinnedCasters;
    }
    EXPECT_GE(skinnedCasters, 1u);

    Step(0.0f);
    const picture_test::Image straight = Render();
    Step(kFlatTime);
    const picture_test::Image bent = Render();
    ASSERT_EQ(bent.texels.size(), size_t{kSkinWidth} * kSkinHeight * 4);
    EXPECT_EQ(picture_test::MatchGolden(std::string(ANIM_GOLDEN_DIR) + "/skinned_column_bent_shadow.png",
                                        "skinned_column_bent_shadow", bent),
              "");
    // The floor where the light is: towards it the shadow falls 0.5625 along +x and 0.5
    // along -z per unit of height.
    const qel::math::Vector4 behindTheTop{1.1f, 0.0f, -1.0f, 1.0f};
    const qel::math::Vector4 underTheArm{1.3f, 0.0f, -0.5f, 1.0f};
    const float straightBehind = BrightnessAt(straight, behindTheTop);
    const float straightUnder = BrightnessAt(straight, underTheArm);
    const float bentBehind = BrightnessAt(bent, behindTheTop);
    const float bentUnder = BrightnessAt(bent, underTheArm);
    for (float brightness : {straightBehind, straightUnder, bentBehind, bentUnder}) ASSERT_GE(brightness, 0.0f);
    EXPECT_LT(straightBehind, straightUnder * 0.5f) << "the standing column's shadow is missing";
    EXPECT_LT(bentUnder, bentBehind * 0.5f) << "the bent column's shadow is not where the pose put it";
    EXPECT_GT(bentBehind, straightBehind * 2.0f) << "the bent column casts its unposed shadow";
}

// The shadowed column as a punch-through surface whose texture is see-through over its lower
// half: the lower texel's alpha 0, the upper one's 1.
class HoledColumnPicture : public ShadowedColumnPicture {
protected:
    ColumnKind Kind() const override { return ColumnKind::kPunchThrough; }

    // The texture is registered before the column's instance is made, whose binding looks
    // it up.
    void SetUp() override {
        ShadowedColumnPicture::SetUp();
        if (HasFatalFailure()) return;
        MakeHoleTexture();
    }
    void TearDown() override {
        holes_.Reset();
        ShadowedColumnPicture::TearDown();
    }

    void MakeHoleTexture() {
        vadrel::RenderManager& manager = engine_->GetRenderManager();
        const uint8_t texels[2][4] = {{255, 255, 255, 0}, {255, 255, 255, 255}};
        vadrel::SubresourceEntry data;
        data.data = reinterpret_cast<uint64_t>(texels);
        data.rowPitch = 4;
        vadrel::TextureDesc desc;
        desc.surfaceFormat = 1;  // RGBA 8-bit
        desc.width = 1;
        desc.height = 2;
        desc.bindFlags = vadrel::kEngineBindShaderResource;
        desc.initialData = &data;
        holes_.Reset(manager.GetRenderingDevice()->CreateTexture(desc));
        ASSERT_TRUE(holes_);
        vadrel::NameSymbolEntry* name = vadrel::NameSymbolTable::Intern(kHoleTextureName);
        ASSERT_TRUE(manager.GetResourceRegistry()->Register(vadrel::RendererTypeId("Texture"), name, holes_.Get()));
        name->Release();
    }

    vadrel::RefPtr<vadrel::IRenderResource> holes_;
};

// A punch-through column's shadow has the holes of its texture and takes its pose: its
// casters are drawn with the skinned depth program, which reads the blended geometry's texture
// coordinates, and the alpha test cuts by the material's texture. Standing, the see-through
// lower half casts nothing beside the foot while the upper half darkens the floor behind the
// top; bent over, the arm's shadow lies where the pose put it.
TEST_F(HoledColumnPicture, APunchThroughCastersHolesLetTheLightThrough) {
    AddAnimatedColumn();
    auto* binding = dynamic_cast<gfx::EngineModelBinding*>(visual_->GetModelInstance()->modelData->GetBindingObject());
    ASSERT_NE(binding, nullptr);
    uint32_t cutting = 0;
    for (uint32_t i = 0; i < binding->GetEntryCount(); ++i) {
        const gfx::EngineDrawProgramEntry& entry = binding->GetEntry(i);
        if (entry.program != gfx::EngineDrawProgram::kShadowCaster || entry.alphaThreshold <= 0.0f) continue;
        EXPECT_NE(entry.pixel, nullptr) << "the punch-through caster tests its alpha";
        EXPECT_EQ(entry.alphaTexture, holes_.Get());
        ASSERT_NE(entry.skinnedVertex, nullptr);
        EXPECT_EQ(entry.skinnedSlots, std::vector<uint8_t>(entry.layouts.size(), 1));
        ++cutting;
    }
    EXPECT_GE(cutting, 1u);

    Step(0.0f);
    const picture_test::Image straight = Render();
    Step(kFlatTime);
    const picture_test::Image bent = Render();
    ASSERT_EQ(bent.texels.size(), size_t{kSkinWidth} * kSkinHeight * 4);
    EXPECT_EQ(picture_test::MatchGolden(std::string(ANIM_GOLDEN_DIR) + "/skinned_column_holed_shadow.png",
                                        "skinned_column_holed_shadow", straight),
              "");
    EXPECT_EQ(picture_test::MatchGolden(std::string(ANIM_GOLDEN_DIR) + "/skinned_column_holed_bent_shadow.png",
                                        "skinned_column_holed_bent_shadow", bent),
              "");
    // Floor points: one in the open, one only the lower half shadows (beside the foot), one
    // only the upper half standing shadows (behind the top), one under the bent arm.
    const qel::math::Vector4 open{1.5f, 0.0f, 1.5f, 1.0f};
    const qel::math::Vector4 besideTheFoot{0.35f, 0.0f, -0.1f, 1.0f};
    const qel::math::Vector4 behindTheTop{1.1f, 0.0f, -1.0f, 1.0f};
    const qel::math::Vector4 underTheArm{1.3f, 0.0f, -0.5f, 1.0f};
    const float straightOpen = BrightnessAt(straight, open);
    const float straightFoot = BrightnessAt(straight, besideTheFoot);
    const float straightBehind = BrightnessAt(straight, behindTheTop);
    const float bentUnder = BrightnessAt(bent, underTheArm);
    const float bentBehind = BrightnessAt(bent, behindTheTop);
    for (float brightness : {straightOpen, straightFoot, straightBehind, bentUnder, bentBehind}) {
        ASSERT_GT(brightness, 0.0f);
    }
    EXPECT_GT(straightFoot, straightOpen * 0.8f) << "the see-through lower half casts a shadow";
    EXPECT_LT(straightBehind, straightOpen * 0.5f) << "the solid upper half casts none";
    EXPECT_LT(bentUnder, bentBehind * 0.5f) << "the arm's shadow is not where the pose put it";
    EXPECT_GT(bentBehind, straightBehind * 2.0f) << "the bent column casts its unposed shadow";
}

// The holed column without blend elements in its geometry, cast by the plain programs.
class PlainHoledColumnPicture : public HoledColumnPicture {
protected:
    bool Blended() const override { return false; }
};

// The plain punch-through caster reads its texture coordinates after the normal, as its
// geometry holds them, and is cut by its material's texture like the skinned one.
TEST_F(PlainHoledColumnPicture, APlainPunchThroughCasterIsCutByItsTextureToo) {
    AddAnimatedColumn();
    Step(0.0f);
    const picture_test::Image straight = Render();
    const float open = BrightnessAt(straight, {1.5f, 0.0f, 1.5f, 1.0f});
    const float besideTheFoot = BrightnessAt(straight, {0.35f, 0.0f, -0.1f, 1.0f});
    const float behindTheTop = BrightnessAt(straight, {1.1f, 0.0f, -1.0f, 1.0f});
    for (float brightness : {open, besideTheFoot, behindTheTop}) ASSERT_GT(brightness, 0.0f);
    EXPECT_GT(besideTheFoot, open * 0.8f) << "the see-through lower half casts a shadow";
    EXPECT_LT(behindTheTop, open * 0.5f) << "the solid upper half casts none";
}

// Which caster programs a shadow rendering type draws a skinned column's shadow with.
struct CasterProgramCase {
    vadrel::FxShadowMapParameter::ShadowRenderingType renderingType;
    const char* plain;
    const char* skinned;
};

class SkinnedCasterPrograms : public ShadowedColumnPicture, public ::testing::WithParamInterface<CasterProgramCase> {
protected:
    vadrel::ImplGpu::ShaderObjectGpu* Builtin(const char* name) {
        vadrel::RenderManager& manager = engine_->GetRenderManager();
        const vadrel::BuiltinContainer container = manager.FindBuiltinContainer(name);
        return container.data != nullptr ? manager.GetShaderCache().GetVertexShader(container.data, container.size)
                                         : nullptr;
    }
};

// The casters take their programs from the view's shadow rendering type as the column's draw
// items are made: the depth program or one of the planar programs, and the skinned build of
// the same program for the column's blended geometry.
TEST_P(SkinnedCasterPrograms, EachCasterProgramHasItsSkinnedBuild) {
    const CasterProgramCase& c = GetParam();
    vadrel::VadrelFxParameter fx = engine_->GetFxParameter();
    fx.shadowmap.renderingType = c.renderingType;
    engine_->SetFxParameter(fx, 0);
    vadrel::FxParameterStack& stack = engine_->GetRenderManager().GetRenderBuffers()->GetFxStack();
    stack.Push(engine_->GetFxParameterSet());
    AddAnimatedColumn();
    stack.Pop();
    ASSERT_NE(Builtin(c.plain), nullptr) << c.plain;
    ASSERT_NE(Builtin(c.skinned), nullptr) << c.skinned;
    auto* binding = dynamic_cast<gfx::EngineModelBinding*>(visual_->GetModelInstance()->modelData->GetBindingObject());
    ASSERT_NE(binding, nullptr);
    uint32_t casters = 0;
    for (uint32_t i = 0; i < binding->GetEntryCount(); ++i) {
        const gfx::EngineDrawProgramEntry& entry = binding->GetEntry(i);
        if (entry.program != gfx::EngineDrawProgram::kShadowCaster) continue;
        EXPECT_EQ(entry.vertex, Builtin(c.plain)) << i;
        EXPECT_EQ(entry.skinnedVertex, Builtin(c.skinned)) << i;
        EXPECT_EQ(entry.skinnedSlots, std::vector<uint8_t>(entry.layouts.size(), 1)) << i;
        ++casters;
    }
    EXPECT_GE(casters, 1u);
}

INSTANTIATE_TEST_SUITE_P(
    RenderingTypes, SkinnedCasterPrograms,
    ::testing::Values(CasterProgramCase{vadrel::FxShadowMapParameter::SHADOW_RENDERING_TYPE_SHADOW_MAP,
                                        "shadow_depth_vs", "shadow_depth_skinned_vs"},
                      CasterProgramCase{vadrel::FxShadowMapParameter::SHADOW_RENDERING_TYPE_PLANAR_PROJECTION,
                                        "planar_shadow_vs", "planar_shadow_skinned_vs"},
                      CasterProgramCase{vadrel::FxShadowMapParameter::SHADOW_RENDERING_TYPE_PLANAR_PROJECTION_SHADOW_MAP,
                                        "planar_shadow_map_vs", "planar_shadow_map_skinned_vs"}));

}  // namespace
