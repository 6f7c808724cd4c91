// The visual model component in a game object: its set-up, the parent it follows (found
// whichever of the two joins first, lost when the parent goes), the pose it hands down and
// when its own skinning is rebuilt.
#include "engine/render/gfx/goc_visual_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/framework/game/game_object.h"
#include "engine/core/transform/transform_frame.h"
#include "engine/framework/game/goc_transform.h"
#include "engine/core/reflection/rfl_object_ref.h"
#include "engine/core/reflection/rfl_type_record.h"
#include "engine/framework/game/game_update_queue.h"
#include "engine/render/gfx/resource/res_model.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/resource/resource_type_registry.h"
#include "tests/engine/framework/game/game_test_support.h"
#include "tools/model_writer/model_writer.h"
#include "tools/pactool/pac_writer.h"
#include "tools/pactool/pack_reader.h"

namespace {

using rk::gfx::GOCVisualModel;

class VisualModelFamily : public rk::game::test::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        object_ = MakeObject("family");
        object_->AddRef();
    }
    void TearDown() override {
        object_->Release();
        GameWorldTest::TearDown();
    }
    GOCVisualModel* Add(uint32_t nameId, uint32_t parentId) {
        auto* visual = static_cast<GOCVisualModel*>(object_->CreateComponent(GOCVisualModel::GetStaticClass()));
        GOCVisualModel::Description description;
        description.nameId = nameId;
        description.parentId = parentId;
        visual->Setup(&description);
        EXPECT_TRUE(object_->AddComponent(visual));
        return visual;
    }
    rk::game::GameObject* object_ = nullptr;
};

TEST_F(VisualModelFamily, SetupKeepsTheDescriptionAndAsksForPhaseTwo) {
    GOCVisualModel* visual = Add(4, 0);
    EXPECT_EQ(visual->GetNameId(), 4u);
    EXPECT_TRUE(visual->HasUpdatePhase(GOCVisualModel::kUpdatePhase));
    EXPECT_EQ(visual->GetUpdatePriority(GOCVisualModel::kUpdatePhase), -124);
    EXPECT_TRUE(visual->IsCullingEnabled());
    EXPECT_EQ(visual->GetModelInstance(), nullptr) << "no model, no instance";
    EXPECT_TRUE(GOCVisualModel::GetStaticClass()->Matches(visual->GetClassRecord()));
}

TEST_F(VisualModelFamily, AChildFindsItsParentWhicheverJoinsFirstAndLosesItWhenItGoes) {
    for (const bool parentFirst : {true, false}) {
        SCOPED_TRACE(parentFirst);
        GOCVisualModel* parent = nullptr;
        GOCVisualModel* child = nullptr;
        if (parentFirst) parent = Add(3, 0);
        child = Add(0, 3);
        GOCVisualModel* stranger = Add(9, 0);
        if (!parentFirst) parent = Add(3, 0);
        ASSERT_EQ(child->GetParentModel(), parent);
        EXPECT_EQ(stranger->GetParentModel(), nullptr);
        ASSERT_EQ(parent->GetChildCount(), 1u);
        EXPECT_EQ(parent->GetChild(0), child);

        // The parent's pose reaches the child, and so does the rebuild of the skinning.
        auto* pose = reinterpret_cast<rk::anim::SkeletonPose*>(object_);  // only compared
        parent->SetAnimationPose(pose);
        EXPECT_EQ(child->GetAnimationPose(), pose);
        parent->UpdateSkinningMatrices();
        EXPECT_EQ(child->GetSkinningUpdateCount(), 1u);

        EXPECT_TRUE(object_->RemoveComponent(parent));
        EXPECT_EQ(child->GetParentModel(), nullptr);
        EXPECT_EQ(child->GetAnimationPose(), nullptr) << "the child stops following the parent's pose";
        EXPECT_TRUE(object_->RemoveComponent(child));
        EXPECT_TRUE(object_->RemoveComponent(stranger));
    }
}

TEST_F(VisualModelFamily, TheOwnPoseIsRebuiltWhileSchedulingOnlyWhenDirtyAndNoPoseIsGiven) {
    GOCVisualModel* visual = Add(1, 0);
    rk::game::StepTiming timing;
    rk::game::GameUpdatePass pass;  // not used: the component does not ask to update every frame
    visual->ScheduleUpdate(GOCVisualModel::kUpdatePhase, timing, pass);
    EXPECT_EQ(visual->GetSkinningUpdateCount(), 0u);
    visual->SetPoseDirty();
    visual->ScheduleUpdate(GOCVisualModel::kUpdatePhase, timing, pass);
    EXPECT_EQ(visual->GetSkinningUpdateCount(), 1u);
    EXPECT_FALSE(visual->IsPoseDirty());
    visual->SetAnimationPose(reinterpret_cast<rk::anim::SkeletonPose*>(object_));
    visual->SetPoseDirty();
    visual->ScheduleUpdate(GOCVisualModel::kUpdatePhase, timing, pass);
    EXPECT_EQ(visual->GetSkinningUpdateCount(), 1u) << "an outside pose is rebuilt by whoever poses it";
    EXPECT_TRUE(object_->RemoveComponent(visual));
}

// A package holding one model, "vm_packed", over a buffer of its own.
struct ModelPackage {
    std::unique_ptr<pactool::AlignedBuffer> buffer;
    rk::fnd::Packfile* pack = nullptr;
};

ModelPackage MakeModelPackage(qel::fnd::IAllocator* heap) {
    modelwriter::ModelDesc model;
    modelwriter::Node root;
    root.name = "root";
    model.nodes = {root};
    modelwriter::Mesh mesh;
    mesh.material = "vm_packed_skin";
    mesh.vertices.resize(3);
    mesh.vertices[1].position = {1, 0, 0};
    mesh.indices = {0, 1, 2};
    modelwriter::MeshGroup group;
    group.name = "body";
    group.opaque = {mesh};
    model.groups = {group};
    std::string error;
    auto bytes = modelwriter::WriteModel(model, &error);
    EXPECT_TRUE(bytes.has_value()) << error;
    pactool::PacEntry entry;
    entry.type = "ResModel";
    entry.name = "vm_packed";
    entry.extension = "model";
    entry.data = bytes.value_or(pactool::Bytes{});
    pactool::Bytes archive;
    EXPECT_TRUE(pactool::BuildArchive({entry}, 3, false, 8, &archive, &error)) << error;
    ModelPackage package;
    package.buffer = std::make_unique<pactool::AlignedBuffer>(archive.size());
    std::memcpy(package.buffer->Data(), archive.data(), archive.size());
    package.pack = new (heap) rk::fnd::Packfile(heap);
    package.pack->AddRef();
    package.pack->SetData(package.buffer->Data());
    package.pack->SetSize(archive.size());
    package.pack->OnLoad(package.buffer->Data(), archive.size(), nullptr);
    return package;
}

TEST_F(VisualModelFamily, SetupFromInfoTakesThePackagesModelOfTheSpawnersName) {
    rk::fnd::ResourceTypeRegistry::GetSingletonNode().instance = rk::fnd::ResourceTypeRegistry::Create();
    ModelPackage package = MakeModelPackage(&heap);
    auto* packed = static_cast<rk::gfnd::ResModel*>(package.pack->GetResource(rk::gfnd::ResModel::GetTypeInfo(), "vm_packed"));
    ASSERT_NE(packed, nullptr);

    auto* visual = static_cast<GOCVisualModel*>(object_->CreateComponent(GOCVisualModel::GetStaticClass()));
    visual->AddRef();
    rk::gfx::GOCVisualModelSpawner spawner;
    spawner.resModel = "vm_packed";
    const rk::fnd::RflObjectRef info(&spawner, GOCVisualModel::GetSpawnerRecord());
    visual->SetupFromInfo({&info, package.pack});
    EXPECT_EQ(visual->GetDescription().model, packed);
    EXPECT_TRUE(visual->HasUpdatePhase(GOCVisualModel::kUpdatePhase));

    // A name the package lacks, or no package, sets the visual up without a model.
    spawner.resModel = "vm_elsewhere";
    visual->SetupFromInfo({&info, package.pack});
    EXPECT_EQ(visual->GetDescription().model, nullptr);
    spawner.resModel = "vm_packed";
    visual->SetupFromInfo({&info, package.pack});
    visual->SetupFromInfo({&info, nullptr});
    EXPECT_EQ(visual->GetDescription().model, nullptr);

    // Set-up data of another class changes nothing.
    visual->SetupFromInfo({&info, package.pack});
    const rk::fnd::RflTypeRecord other{"OtherSpawner", nullptr, sizeof(spawner), nullptr, 0, nullptr, 0, nullptr, nullptr};
    const rk::fnd::RflObjectRef stranger(&spawner, &other);
    visual->SetupFromInfo({&stranger, nullptr});
    visual->SetupFromInfo({nullptr, nullptr});
    EXPECT_EQ(visual->GetDescription().model, packed);
    visual->Release();

    package.pack->OnUnload(package.buffer->Data(), package.pack->GetSize());
    package.pack->Release();
    delete rk::fnd::ResourceTypeRegistry::GetInstance();
    rk::fnd::ResourceTypeRegistry::GetSingletonNode().instance = nullptr;
}

}  // namespace

// The world transform the animation system keeps the address of follows the component:
// its placement under the owner's frame, then the frame's world, as either moves.
TEST_F(VisualModelFamily, TheWorldTransformFollowsThePlacementAndTheFrame) {
    auto* placed = new (&heap) rk::game::GameObject(&heap);
    manager->AddGameObject(placed);
    auto* transform = static_cast<rk::game::GOCTransform*>(rk::game::GOCTransform::Create(&heap));
    transform->Setup(rk::game::GOCTransformDesc{});
    placed->AddComponent(transform);
    transform->GetFrame()->SetLocalPosition({5.0f, 0.0f, 0.0f, 0.0f});
    transform->GetFrame()->UpdateAndNotify();
    auto* visual = static_cast<GOCVisualModel*>(placed->CreateComponent(GOCVisualModel::GetStaticClass()));
    GOCVisualModel::Description description;
    visual->Setup(&description);
    ASSERT_TRUE(placed->AddComponent(visual));
    const rk::math::Transform* world = visual->GetWorldTransform();
    EXPECT_FLOAT_EQ(world->position.x, 5.0f) << "the frame's world once attached";
    visual->SetLocalTransform({{0.0f, 1.0f, 0.0f, 0.0f}, qel::math::kIdentityQuaternion, {1.0f, 1.0f, 1.0f, 0.0f}});
    EXPECT_FLOAT_EQ(world->position.x, 5.0f);
    EXPECT_FLOAT_EQ(world->position.y, 1.0f);
    transform->GetFrame()->SetLocalPosition({7.0f, 0.0f, 2.0f, 0.0f});
    transform->GetFrame()->UpdateAndNotify();
    EXPECT_EQ(visual->GetWorldTransform(), world);
    EXPECT_FLOAT_EQ(world->position.x, 7.0f);
    EXPECT_FLOAT_EQ(world->position.y, 1.0f);
    EXPECT_FLOAT_EQ(world->position.z, 2.0f);
    EXPECT_TRUE(placed->RemoveComponent(visual));
}
