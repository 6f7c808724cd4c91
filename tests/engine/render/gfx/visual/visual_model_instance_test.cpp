// The visual model component's instance holder: the render properties a description asks
// for, the sort value, the instance it makes through the rendering engine (bounds, world
// matrix, commit tolerance, selection), and the visual manager's list of visuals with an
// instance.
#include "engine/render/gfx/visual/visual_model_instance.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/framework/game/game_update_queue.h"
#include "engine/render/base/name_symbol.h"
#include "engine/render/base/parameter_value_set.h"
#include "engine/render/gfx/animation_pose_reader.h"
#include "engine/render/gfx/model_pose.h"
#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfx/goc_visual_model.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/rendering_engine.h"
#include "engine/render/gfx/engine/render_texture_provider.h"
#include "engine/render/gfx/resource/res_material.h"
#include "engine/render/gfx/resource/res_model.h"
#include "engine/render/resource/item_pool.h"
#include "engine/render/resource/material.h"
#include "engine/render/vadrel/frame/visual_model_instance.h"
#include "engine/render/vadrel/skeleton_interface.h"
#include "tests/engine/framework/game/game_test_support.h"
#include "tests/engine/render/gfx/graphics_world_test.h"
#include "tests/engine/render/gfx/presented_image.h"
#include "tests/engine/render/gfx/written_model.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tests/support/counting_allocator.h"
#include "tools/model_writer/material_writer.h"
#include "tools/model_writer/model_writer.h"

namespace {

using namespace rk;
using gfx::GOCVisualModel;
using gfx::VisualModelDescription;
using gfx::VisualModelInstance;

TEST(VisualModelProperties, TheDescriptionBecomesNamedRenderProperties) {
    struct Case {
        const char* what;
        uint32_t flags;
        bool gi;
        uint32_t parentId;
        gfx::ModelPropertyMap expected;
    };
    int texture = 0;  // stands for a GI texture: only its presence is read
    const Case cases[] = {
        {"nothing", 0, false, 0, {}},
        {"caster off", 0x01000000u, false, 0, {{"IsShadowCaster", 0}}},
        {"caster on wins", 0x41000000u, false, 0, {{"IsShadowCaster", 1}}},
        {"receiver off", 0x00800000u, false, 0, {{"IsShadowReceive", 0}}},
        {"receiver on", 0x20800000u, false, 0, {{"IsShadowReceive", 1}}},
        {"options", 0x12700000u, false, 0,
         {{"SceneEditorRender", 1}, {"NoControlRenderOption", 1}, {"RenderColorMask", 1}, {"NoMaterialOptimize", 1},
          {"IsHeightmapReactor", 1}}},
        {"GI switches need the GI texture", 0, false, 0, {{"IsSky", 1}}},
        {"GI texture", 0, true, 0, {{"IsSky", 1}, {"UseGI", 1}, {"UseGIPRT", 1}, {"UseGISG", 1}}},
        {"a skeleton source", 0, false, 7, {{"UseSkeltalAnim", 1}}},
    };
    for (const Case& c : cases) {
        VisualModelDescription description;
        description.renderFlags = c.flags;
        description.parentId = c.parentId;
        description.useGiPrt = 1;
        description.useGiSg = 1;
        description.isSky = c.expected.count("IsSky") != 0 ? 1 : 0;
        if (c.gi) description.giTextures[0] = reinterpret_cast<vadrel::IRenderResource*>(&texture);
        EXPECT_EQ(VisualModelInstance::BuildProperties(description), c.expected) << c.what;
    }
}

TEST(VisualModelProperties, SortValueFromTheFlagWord) {
    EXPECT_EQ(VisualModelInstance::SortValueOf(0), 5);
    EXPECT_EQ(VisualModelInstance::SortValueOf(VisualModelInstance::kSortMinusTwo), -2);
    EXPECT_EQ(VisualModelInstance::SortValueOf(VisualModelInstance::kSortMinusOne), -1);
    EXPECT_EQ(VisualModelInstance::SortValueOf(VisualModelInstance::kSortMinusOne | VisualModelInstance::kSortMinusTwo), -1);
}

// A triangle model spanning (0, 0, 0) to (1, 1, 0) with the material "vm_skin"; with
// `skinned`, a second node "arm" under the root whose inverse bind matrix moves by 2
// along x: its bind pose sits at -2.
std::vector<uint8_t> VisualTriangleModel(bool skinned = false) {
    modelwriter::ModelDesc model;
    modelwriter::Node root;
    root.name = "root";
    model.nodes = {root};
    if (skinned) {
        modelwriter::Node arm;
        arm.name = "arm";
        arm.parent = 0;
        arm.matrix = {1, 0, 0, 2, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        model.nodes.push_back(arm);
    }
    return picture_test::WrittenOpaqueModel(model, "body", picture_test::TriangleMesh("vm_skin"));
}

// The side of the window the world's graphics object draws; nothing drawn is looked at.
constexpr uint32_t kVisualWorldSize = 16;

// A game world with the visual manager, the graphics object on the GL device and a loaded
// model.
class VisualModelWorld : public picture_test::GraphicsWorldTest {
protected:
    void SetUp() override {
        SetUpGraphicsWorld(kVisualWorldSize, kVisualWorldSize, false);
        if (HasFatalFailure()) return;
        LoadModel(VisualTriangleModel());
        if (HasFatalFailure()) return;
        object_ = MakeObject("holder");
        object_->AddRef();
    }
    void TearDown() override {
        if (object_ != nullptr) object_->Release();
        GraphicsWorldTest::TearDown();
    }

    GOCVisualModel* AddModel(VisualModelDescription description) {
        auto* visual = static_cast<GOCVisualModel*>(object_->CreateComponent(GOCVisualModel::GetStaticClass()));
        visual->Setup(&description);
        EXPECT_TRUE(object_->AddComponent(visual));
        return visual;
    }
    VisualModelDescription WithModel() const {
        VisualModelDescription description;
        description.model = model_;
        return description;
    }

    game::GameObject* object_ = nullptr;
};

TEST_F(VisualModelWorld, AttachMakesTheInstanceAndTheListTakesItOnce) {
    gfx::VisualModelList* list = visuals_->GetModelList();
    ASSERT_NE(list, nullptr);
    VisualModelDescription description = WithModel();
    description.renderFlags = VisualModelInstance::kShadowCastGiven | VisualModelInstance::kSortMinusTwo;
    GOCVisualModel* visual = AddModel(description);
    vadrel::VisualModelInstance* instance = visual->GetModelInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(visuals_->GetVisualCount(), 1u);
    EXPECT_EQ(list->GetCount(), 1u) << "the attach's change notice lists it";
    visuals_->NotifyVisualChanged(visual);
    EXPECT_EQ(list->GetCount(), 1u);
    EXPECT_EQ(visual->GetInstanceHolder()->GetSortValue(), -2);
    EXPECT_EQ(visual->GetInstanceHolder()->GetRenderFlags(), 0x01000000u);
    EXPECT_TRUE(visual->GetInstanceHolder()->IsTransformApplied());
    // The local bounds are the model's box.
    EXPECT_FLOAT_EQ(visual->GetLocalBounds().max.x, 1.0f);
    EXPECT_FLOAT_EQ(visual->GetLocalBounds().max.y, 1.0f);

    // The default item-pool group puts it into the main scene's world pool of its category.
    auto* pool = dynamic_cast<vadrel::ItemPool*>(engine_->GetRenderTextureProvider()->GetInstanceList(0, 0));
    ASSERT_NE(pool, nullptr);
    vadrel::ModelInstance* pooled[4] = {};
    ASSERT_EQ(vadrel::ItemPool::CollectModelInstances(pool, pooled, 4, ~0u), 1u);
    EXPECT_EQ(pooled[0], instance);

    EXPECT_EQ(model_->GetReferenceCount(), 2u) << "the component holds its model";

    EXPECT_TRUE(object_->RemoveComponent(visual));
    EXPECT_EQ(list->GetCount(), 0u);
    EXPECT_EQ(visuals_->GetVisualCount(), 0u);
    EXPECT_EQ(vadrel::ItemPool::CollectModelInstances(pool, pooled, 4, ~0u), 0u) << "the instance left the pool";
}

// An instance takes its model's first material's render category, which also picks the
// world pool it enters; an override replaces it, 0 included, and a model whose material
// is not bound has category 0.
TEST_F(VisualModelWorld, TheCategoryIsTheFirstMaterialsUnlessOverridden) {
    modelwriter::MaterialDesc desc;
    desc.program = "vm_program";
    desc.attributes = {{"RenderCa", 3, ""}};
    std::string error;
    std::optional<pactool::Bytes> block = modelwriter::WriteMaterial(desc, &error);
    ASSERT_TRUE(block.has_value()) << error;
    gfnd::ResMaterial material(&allocator_);
    material.SetName("vm_skin");
    const char* reason = nullptr;
    ASSERT_TRUE(material.Build(block->data(), block->size(), &reason)) << reason;
    ASSERT_EQ(material.GetMaterial()->GetCategory(), 3u);

    struct Case {
        const char* what;
        bool bound;
        uint32_t override;
        uint32_t category;
    };
    const Case cases[] = {
        {"no material bound", false, VisualModelDescription::kNone, 0},
        {"the first material's", true, VisualModelDescription::kNone, 3},
        {"an override", true, 5, 5},
        {"an override of 0", true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.bound) {
            picture_test::OneMaterialResolver resolver(material.GetMaterial());
            ASSERT_EQ(model_->GetModelData()->BindMaterials(resolver, 0), 0u);
        }
        VisualModelDescription description = WithModel();
        description.categoryOverride = c.override;
        GOCVisualModel* visual = AddModel(description);
        ASSERT_NE(visual->GetModelInstance(), nullptr);
        EXPECT_EQ(visual->GetInstanceHolder()->GetCategory(), c.category);
        EXPECT_EQ(visual->GetModelInstance()->GetOwner(), &engine_->GetRenderManager()) << "the maker is its owner";
        auto* pool = dynamic_cast<vadrel::ItemPool*>(engine_->GetRenderTextureProvider()->GetInstanceList(0, c.category));
        ASSERT_NE(pool, nullptr);
        vadrel::ModelInstance* pooled[2] = {};
        ASSERT_EQ(vadrel::ItemPool::CollectModelInstances(pool, pooled, 2, ~0u), 1u);
        EXPECT_EQ(pooled[0], visual->GetModelInstance());
        EXPECT_TRUE(object_->RemoveComponent(visual));
    }
}

// Every instance has parameter values of its own: a material parameter set through one
// visual reaches its instance alone, and the shadow-receive switch of the description is
// set in the instance's values.
TEST_F(VisualModelWorld, EachInstanceHasMaterialParametersOfItsOwn) {
    VisualModelDescription receiving = WithModel();
    receiving.renderFlags = VisualModelInstance::kShadowReceiveOn;
    GOCVisualModel* first = AddModel(receiving);
    GOCVisualModel* second = AddModel(WithModel());
    ASSERT_NE(first->GetModelInstance(), nullptr);
    ASSERT_NE(second->GetModelInstance(), nullptr);
    vadrel::ParameterValueSet* own = first->GetModelInstance()->GetFirstSlotParameters();
    vadrel::ParameterValueSet* other = second->GetModelInstance()->GetFirstSlotParameters();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(own, other);
    const float tint[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    EXPECT_TRUE(first->GetInstanceHolder()->SetParameterVector("u_modulate_color", tint));
    const vadrel::NameSymbol modulate("u_modulate_color");
    const float* mine = own->GetFloat4ArrayData(own->FindIndex(modulate.GetEntry()));
    const float* theirs = other->GetFloat4ArrayData(other->FindIndex(modulate.GetEntry()));
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(mine[0], 0.25f);
    EXPECT_EQ(mine[2], 0.75f);
    EXPECT_EQ(theirs[0], 1.0f) << "the other instance keeps the default";
    EXPECT_FALSE(first->GetInstanceHolder()->SetParameterVector("no_such_parameter", tint));
    EXPECT_NE(own->GetBool(vadrel::VisualModelInstance::kBoolParameter2), 0u) << "shadows fall on it";
    EXPECT_EQ(other->GetBool(vadrel::VisualModelInstance::kBoolParameter2), 0u);
    EXPECT_TRUE(object_->RemoveComponent(second));
    EXPECT_TRUE(object_->RemoveComponent(first));
}

TEST_F(VisualModelWorld, AVisualWithoutAnInstanceIsNeverListed) {
    gfx::VisualModelList* list = visuals_->GetModelList();
    GOCVisualModel* visual = AddModel(VisualModelDescription{});  // no model
    EXPECT_EQ(visual->GetModelInstance(), nullptr);
    visuals_->NotifyVisualChanged(visual);
    EXPECT_EQ(list->GetCount(), 0u);
    EXPECT_EQ(visuals_->GetVisualCount(), 1u);
    // A list-exempt visual with an instance is skipped too.
    GOCVisualModel* exempt = AddModel(WithModel());
    EXPECT_EQ(list->GetCount(), 1u);
    exempt->GetInstanceHolder()->SetListExempt(true);
    visuals_->RemoveVisual(exempt);
    EXPECT_EQ(list->GetCount(), 1u) << "an exempt visual is neither listed nor unlisted";
    exempt->GetInstanceHolder()->SetListExempt(false);
    visuals_->AddVisual(exempt);
    EXPECT_TRUE(object_->RemoveComponent(exempt));
    EXPECT_EQ(list->GetCount(), 0u);
    EXPECT_TRUE(object_->RemoveComponent(visual));
}

TEST_F(VisualModelWorld, ScaleBoundsSelectionAndTheCommitTolerance) {
    VisualModelDescription description = WithModel();
    GOCVisualModel* visual = AddModel(description);
    VisualModelInstance* holder = visual->GetInstanceHolder();
    vadrel::VisualModelInstance* instance = holder->GetInstance();
    ASSERT_NE(instance, nullptr);

    // The instance is culled by its model's box in the model's own space from the start.
    ASSERT_NE(instance->bounds, nullptr);
    EXPECT_FLOAT_EQ(instance->bounds[3], 1.0f);
    EXPECT_FLOAT_EQ(instance->bounds[4], 1.0f);
    EXPECT_EQ(instance->flags & vadrel::ModelInstance::kBoundsInViewSpace, 0);

    holder->SetScale(2.0f);
    EXPECT_FLOAT_EQ(holder->GetBounds().max.x, 2.0f);
    const qel::math::Aabb box{{-2, -2, -2, 0}, {2, 2, 2, 0}};
    holder->OnVisualChanged(*visual, gfx::GOCVisual::kBoundsOriginChanged, 0, &box);
    ASSERT_EQ(instance->bounds, holder->GetWorldBounds());
    EXPECT_FLOAT_EQ(instance->bounds[0], -1.0f);
    EXPECT_FLOAT_EQ(instance->bounds[5], 1.0f);
    EXPECT_EQ(instance->flags & vadrel::ModelInstance::kBoundsInViewSpace, 0);
    holder->SetScale(1.0f);

    holder->SetSelection(33);
    EXPECT_EQ(holder->GetSelectionMask().mask, 0x2u);
    EXPECT_EQ(holder->GetSelectionMask().enable, 1u);
    auto mask = holder->GetSelectionMask();
    holder->SetSelection(33);
    EXPECT_EQ(holder->GetSelectionMask().mask, mask.mask);

    // With the commit flag a matrix is taken only when it really moved.
    instance->SetFlag30(true);
    const float* current = nullptr;
    auto place = [&](float x, float y, float w) {
        qel::math::Matrix44 world = qel::math::IdentityMatrix();
        world.m[3][0] = x;
        world.m[3][1] = y;
        world.m[0][3] = w;
        holder->OnVisualChanged(*visual, gfx::GOCVisual::kTransformChanged, 0, &world);
        current = reinterpret_cast<const float*>(instance->GetWorldHistory().GetCurrent());
    };
    place(1.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(current[12], 1.0f);
    place(1.001f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(current[12], 1.001f) << "moved by more than the tolerance";
    place(1.00105f, 0.00005f, 0.0f);
    EXPECT_FLOAT_EQ(current[12], 1.001f) << "within the tolerance on every axis";
    place(1.001f, 0.0f, 3.0f);
    EXPECT_FLOAT_EQ(current[3], 0.0f) << "the fourth column is not compared";
    EXPECT_TRUE(instance->IsFlag30Set());
    instance->SetFlag30(false);
    place(1.00105f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(current[12], 1.00105f) << "without the commit flag every matrix is set";

    EXPECT_TRUE(object_->RemoveComponent(visual));
}

TEST_F(VisualModelWorld, AVisualThatIsNeverCulledGivesItsInstanceNoBounds) {
    VisualModelDescription description = WithModel();
    description.cullingEnabled = 0;
    GOCVisualModel* visual = AddModel(description);
    VisualModelInstance* holder = visual->GetInstanceHolder();
    vadrel::VisualModelInstance* instance = holder->GetInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->bounds, nullptr);
    const qel::math::Aabb box{{-2, -2, -2, 0}, {2, 2, 2, 0}};
    holder->OnVisualChanged(*visual, gfx::GOCVisual::kBoundsOriginChanged, 0, &box);
    EXPECT_EQ(instance->bounds, nullptr) << "a given box changes nothing either";
    EXPECT_TRUE(object_->RemoveComponent(visual));
}

TEST_F(VisualModelWorld, TheOwnPoseSkinsTheInstanceFromTheBindPose) {
    std::vector<uint8_t> bytes = VisualTriangleModel(true);
    ASSERT_TRUE(model_->LoadModel(bytes.data(), bytes.size()));
    GOCVisualModel* visual = AddModel(WithModel());
    vadrel::VisualModelInstance* instance = visual->GetModelInstance();
    ASSERT_NE(instance, nullptr);
    ASSERT_TRUE(instance->IsSkinned());
    gfx::PoseInterface* pose = visual->GetPose();
    ASSERT_NE(pose, nullptr);
    EXPECT_EQ(visual->GetPose(), pose) << "made once";

    // At the bind pose every skinning matrix is the identity.
    visual->UpdateSkinningMatrices();
    const auto* rows = reinterpret_cast<const float*>(instance->GetNodeHistory().GetCurrent());
    const float identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    for (uint32_t i = 0; i < 12; ++i) EXPECT_NEAR(rows[12 + i], identity[i], 1e-5f) << i;

    // The arm raised by 3: its vertices move by 3 along y.
    math::Transform arm;
    pose->GetModelTransform(&arm, 1);
    arm.position.y += 3.0f;
    pose->SetModelTransform(1, arm);
    visual->SetPoseDirty();
    rk::game::StepTiming timing;
    rk::game::GameUpdatePass pass;
    visual->ScheduleUpdate(GOCVisualModel::kUpdatePhase, timing, pass);
    rows = reinterpret_cast<const float*>(instance->GetNodeHistory().GetCurrent());
    EXPECT_NEAR(rows[12 + 4 + 3], 3.0f, 1e-5f) << "the second row's last lane is the y move";
    EXPECT_NEAR(rows[12 + 3], 0.0f, 1e-5f);
    EXPECT_NEAR(rows[0], 1.0f, 1e-5f) << "the root stays";

    // The model's nodes answer by name, their places from the own pose.
    EXPECT_EQ(visual->FindNode("arm"), 1);
    EXPECT_EQ(visual->FindNode("leg"), -1);
    math::Transform found;
    ASSERT_TRUE(visual->GetNodeTransform(GOCVisualModel::kModelSpace, 1, &found));
    EXPECT_FLOAT_EQ(found.position.x, -2.0f);
    EXPECT_FLOAT_EQ(found.position.y, 3.0f);
    ASSERT_TRUE(visual->GetNodeTransform(GOCVisualModel::kLocalSpace, 1, &found));
    EXPECT_FLOAT_EQ(found.position.y, 3.0f) << "the root sits at the origin";
    visual->SetLocalTransform({{0.0f, 0.0f, 5.0f, 0.0f}, qel::math::kIdentityQuaternion, {1.0f, 1.0f, 1.0f, 0.0f}});
    ASSERT_TRUE(visual->GetNodeTransform(GOCVisualModel::kWorldSpace, 1, &found));
    EXPECT_FLOAT_EQ(found.position.z, 5.0f) << "placed by the component";
    EXPECT_FALSE(visual->GetNodeTransform(GOCVisualModel::kModelSpace, 2, &found));
    EXPECT_FALSE(visual->GetNodeTransform(GOCVisualModel::kModelSpace, -1, &found));
    qel::math::Matrix44 matrix;
    ASSERT_TRUE(visual->GetNodeMatrix(1, GOCVisualModel::kModelSpace, &matrix));
    EXPECT_FLOAT_EQ(matrix.m[3][0], -2.0f);
    EXPECT_TRUE(object_->RemoveComponent(visual));
}

// An animation system's pose as the reader below sees it: bone 7 is the model's "arm".
struct FakeAnimationPose {
    math::Transform model = math::Transform::Identity();
    math::Transform local = math::Transform::Identity();
    int32_t nodeMapsMade = 0;
};

class FakeNodeMap final : public fnd::ReferencedObject {
public:
    FakeNodeMap(qel::fnd::IAllocator* allocator, const vadrel::SkeletonInterface& model)
        : fnd::ReferencedObject(allocator) {
        for (int32_t node = 0; node < model.GetBoneCount(); ++node) {
            const bool arm = std::string(model.GetBoneName(node)) == "arm";
            bones.push_back(arm ? 7 : gfx::AnimationPoseReader::kNoBone);
        }
    }
    std::vector<uint16_t> bones;
};

class FakePoseReader final : public gfx::AnimationPoseReader {
public:
    fnd::ReferencedObject* MakeNodeMap(qel::fnd::IAllocator* allocator, anim::SkeletonPose& pose,
                                       const vadrel::SkeletonInterface& model) const override {
        ++Of(pose).nodeMapsMade;
        auto* map = new (allocator) FakeNodeMap(allocator, model);
        map->AddRef();
        return map;
    }
    uint16_t BoneOfNode(const fnd::ReferencedObject& map, uint32_t node) const override {
        return static_cast<const FakeNodeMap&>(map).bones.at(node);
    }
    math::Transform GetModelTransform(anim::SkeletonPose& pose, uint16_t bone) const override {
        EXPECT_EQ(bone, 7u);
        return Of(pose).model;
    }
    math::Transform GetLocalTransform(anim::SkeletonPose& pose, uint16_t bone) const override {
        EXPECT_EQ(bone, 7u);
        return Of(pose).local;
    }

private:
    static FakeAnimationPose& Of(anim::SkeletonPose& pose) { return reinterpret_cast<FakeAnimationPose&>(pose); }
};

TEST_F(VisualModelWorld, AnOutsidePoseSkinsTheNodesPairedWithItsBones) {
    std::vector<uint8_t> bytes = VisualTriangleModel(true);
    ASSERT_TRUE(model_->LoadModel(bytes.data(), bytes.size()));
    GOCVisualModel* visual = AddModel(WithModel());
    vadrel::VisualModelInstance* instance = visual->GetModelInstance();
    ASSERT_NE(instance, nullptr);
    ASSERT_TRUE(instance->IsSkinned());
    FakeAnimationPose animation;
    // The arm posed 3 above its bind place (-2, 0, 0).
    animation.model.position = {-2.0f, 3.0f, 0.0f, 0.0f};
    animation.local.position = {-2.0f, 1.0f, 0.0f, 0.0f};
    const FakePoseReader reader;
    auto* pose = reinterpret_cast<anim::SkeletonPose*>(&animation);
    visual->SetAnimationPose(pose, &reader);
    EXPECT_EQ(animation.nodeMapsMade, 1);

    visual->UpdateSkinningMatrices();
    const auto* rows = reinterpret_cast<const float*>(instance->GetNodeHistory().GetCurrent());
    EXPECT_NEAR(rows[12 + 4 + 3], 3.0f, 1e-5f) << "the arm's vertices move by 3 along y";
    EXPECT_NEAR(rows[12 + 3], 0.0f, 1e-5f) << "and not along x: the bind place is taken out";
    const float identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    for (uint32_t i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(rows[i], identity[i]) << "the root has no bone: " << i;

    // The node's transforms come from its bone; a node without one has none.
    math::Transform found;
    ASSERT_TRUE(visual->GetNodeTransform(GOCVisualModel::kModelSpace, 1, &found));
    EXPECT_FLOAT_EQ(found.position.y, 3.0f);
    ASSERT_TRUE(visual->GetNodeTransform(GOCVisualModel::kLocalSpace, 1, &found));
    EXPECT_FLOAT_EQ(found.position.y, 1.0f);
    visual->SetLocalTransform({{0.0f, 0.0f, 5.0f, 0.0f}, qel::math::kIdentityQuaternion, {1.0f, 1.0f, 1.0f, 0.0f}});
    ASSERT_TRUE(visual->GetNodeTransform(GOCVisualModel::kWorldSpace, 1, &found));
    EXPECT_FLOAT_EQ(found.position.z, 5.0f);
    EXPECT_FLOAT_EQ(found.position.y, 3.0f);
    EXPECT_FALSE(visual->GetNodeTransform(GOCVisualModel::kModelSpace, 0, &found)) << "the root has no bone";
    EXPECT_FALSE(visual->GetNodeTransform(GOCVisualModel::kModelSpace, 2, &found)) << "past the last node";
    EXPECT_FALSE(visual->GetNodeTransform(GOCVisualModel::kModelSpace, -1, &found));

    // Once the pose is cleared the model answers from its own nodes again.
    visual->ClearAnimationPose();
    EXPECT_EQ(visual->GetAnimationPose(), nullptr);
    EXPECT_TRUE(object_->RemoveComponent(visual));
}

TEST(VisualModelInstanceHolder, WithoutAnInstanceNothingHappens) {
    test_support::CountingAllocator heap;
    VisualModelInstance holder(&heap);
    const float value[4] = {1, 2, 3, 4};
    EXPECT_FALSE(holder.SetParameterVector("diffuse_color", value));
    EXPECT_FALSE(holder.SetParameterBool("vm_switch", 1));
    holder.ClearMaterialAnimation();
    holder.ResetMaterialAnimation();
    holder.ResetVisibilityAnimation();
    EXPECT_EQ(holder.GetBounds().max.x, 0.0f);
    holder.SetSelection(4);
    EXPECT_EQ(holder.GetSelection(), 4);
    EXPECT_EQ(holder.GetSelectionMask().enable, 0u) << "no instance to hand the mask to";
}

}  // namespace
