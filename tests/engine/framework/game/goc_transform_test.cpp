#include "engine/framework/game/goc_transform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/registration/singleton_node.h"
#include "engine/core/transform/transform_frame.h"
#include "engine/core/transform/transform_frame_listener.h"
#include "engine/framework/game/game_object_layer.h"
#include "engine/framework/game/game_step_runner.h"
#include "engine/framework/game/transform_layer_lists.h"
#include "tests/engine/framework/game/game_test_support.h"

namespace rk::game::test {
namespace {

constexpr float kHalfSqrt2 = 0.70710678f;

void ExpectPosition(const qel::math::Vector4& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

class TransformTest : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        TransformLayerLists::GetSingletonNode().instance = TransformLayerLists::CreateInstance();
        ASSERT_NE(TransformLayerLists::GetInstance(), nullptr);
        static const GameStepGroupDesc kGroups[] = {{GameStepGroupDesc::kPreSimulation, 0xFFFFFFFFu, "all"}};
        GameStepRunnerDesc desc;
        desc.manager = manager;
        desc.groups = kGroups;
        desc.groupCount = 1;
        runner = new (&heap) GameStepGroupRunner(&heap, desc);
        runner->AddRef();
    }
    void TearDown() override {
        runner->Release();
        manager->Release();
        manager = nullptr;
        qel::fnd::SingletonNode& node = TransformLayerLists::GetSingletonNode();
        node.destroy(node.instance);
        node.instance = nullptr;
        GameWorldTest::TearDown();
    }
    TestObject* AddPlaced(const std::string& tag, qel::math::Vector4 position,
                          qel::math::Quaternion rotation = {0, 0, 0, 1}, GameObject* parent = nullptr) {
        TestObject* object = MakeObject(tag);
        object->logUpdates = false;
        const InitialTransform placement{position, rotation};
        manager->AddGameObject(object, &placement, parent);
        return object;
    }
    static GOCTransform* TransformOf(GameObject* object) {
        return static_cast<GOCTransform*>(object->GetComponent(GOCTransform::GetStaticClass()));
    }
    void Step() { runner->Tick(StepTiming{}, nullptr); }

    GameStepGroupRunner* runner = nullptr;
};

TEST_F(TransformTest, ObjectAddedWithAPlacementHasItAfterTheAttach) {
    GameObject* object = AddPlaced("o", {1, 2, 3, 0});
    GOCTransform* transform = TransformOf(object);
    ASSERT_NE(transform, nullptr);
    ExpectPosition(transform->GetFrame()->GetLocal().position, 1, 2, 3);
    ExpectPosition(transform->GetFrame()->GetWorld().position, 1, 2, 3);
    EXPECT_EQ(transform->GetFrame()->GetOwner(), transform);
    EXPECT_TRUE(manager->GetLayer(0)->GetPhaseList(1).Contains(object));
    EXPECT_TRUE(manager->GetLayer(0)->GetPhaseList(2).Contains(object));
}

TEST_F(TransformTest, ChildComposesParentByLocal) {
    const qel::math::Quaternion quarterTurnZ{0, 0, kHalfSqrt2, kHalfSqrt2};
    GameObject* parent = AddPlaced("parent", {1, 0, 0, 0}, quarterTurnZ);
    GameObject* child = AddPlaced("child", {1, 0, 0, 0}, {0, 0, 0, 1}, parent);
    GOCTransform* childTransform = TransformOf(child);
    EXPECT_EQ(childTransform->GetParent(), TransformOf(parent));
    EXPECT_EQ(TransformOf(parent)->GetChildCount(), 1u);
    ExpectPosition(childTransform->GetFrame()->GetWorld().position, 1, 1, 0);
}

TEST_F(TransformTest, ChildFollowsItsParentAtTheNextStep) {
    GameObject* parent = AddPlaced("parent", {0, 0, 0, 0});
    GameObject* child = AddPlaced("child", {0, 2, 0, 0}, {0, 0, 0, 1}, parent);
    TransformOf(parent)->GetFrame()->SetLocalPosition({3, 0, 0, 0});
    Step();
    ExpectPosition(TransformOf(child)->GetFrame()->GetWorld().position, 3, 2, 0);
}

TEST_F(TransformTest, DetachingTheParentKeepsTheChildsWorldPlacement) {
    const qel::math::Quaternion quarterTurnZ{0, 0, kHalfSqrt2, kHalfSqrt2};
    GameObject* parent = AddPlaced("parent", {5, 0, 0, 0}, quarterTurnZ);
    GameObject* child = AddPlaced("child", {0, 0, 0, 0}, {0, 0, 0, 1}, parent);
    GOCTransform* childTransform = TransformOf(child);
    ExpectPosition(childTransform->GetFrame()->GetWorld().position, 5, 0, 0);

    ASSERT_TRUE(parent->RemoveComponent(TransformOf(parent)));
    EXPECT_EQ(childTransform->GetParent(), nullptr);
    ExpectPosition(childTransform->GetLocalPosition(), 5, 0, 0);
    EXPECT_NEAR(childTransform->GetLocalRotation().z, kHalfSqrt2, 1e-5f);
    EXPECT_NEAR(childTransform->GetLocalRotation().w, kHalfSqrt2, 1e-5f);
    Step();
    ExpectPosition(childTransform->GetFrame()->GetWorld().position, 5, 0, 0);
}

TEST_F(TransformTest, KillingAParentWithAChildLeavesTheChildInPlace) {
    GameObject* parent = AddPlaced("parent", {5, 0, 0, 0});
    GameObject* child = AddPlaced("child", {1, 0, 0, 0}, {0, 0, 0, 1}, parent);
    parent->Kill();
    // Not a child object: only its transform hangs under the parent's.
    Step();
    EXPECT_FALSE(child->IsKilled());
    ExpectPosition(TransformOf(child)->GetFrame()->GetWorld().position, 6, 0, 0);
    EXPECT_EQ(TransformOf(child)->GetParent(), nullptr);
}

TEST_F(TransformTest, LayerChangeMovesTheComponentBetweenLayerLists) {
    GameObject* object = AddPlaced("o", {0, 0, 0, 0});
    TransformLayerLists* lists = TransformLayerLists::GetInstance();
    EXPECT_EQ(lists->GetFirstList(0).Count(), 1u);
    object->SetLayer(6);
    Step();
    EXPECT_EQ(lists->GetFirstList(0).Count(), 0u);
    ASSERT_EQ(lists->GetFirstList(6).Count(), 1u);
    EXPECT_EQ(lists->GetFirstList(6).Front(), TransformOf(object));
    object->Kill();
    Step();
    EXPECT_EQ(lists->GetFirstList(6).Count(), 0u);
}

class CountingListener : public TransformFrameListener {
public:
    void OnTransformChanged(TransformFrame*, bool worldChanged) override {
        ++calls;
        lastWorldChanged = worldChanged;
    }
    int calls = 0;
    bool lastWorldChanged = true;
};

TEST_F(TransformTest, NewFrameListenerIsCalledOnceWithoutAChangeAtTheNextStep) {
    GameObject* object = AddPlaced("o", {0, 0, 0, 0});
    CountingListener listener;
    TransformFrame* frame = TransformOf(object)->GetFrame();
    frame->AddListener(&listener);
    Step();
    EXPECT_EQ(listener.calls, 1);
    EXPECT_FALSE(listener.lastWorldChanged);
    Step();
    EXPECT_EQ(listener.calls, 1);
    frame->SetLocalPosition({1, 0, 0, 0});
    Step();
    EXPECT_EQ(listener.calls, 2);
    EXPECT_TRUE(listener.lastWorldChanged);
    frame->RemoveListener(&listener);
}

struct DecomposeCase {
    rk::math::Transform in;
};
class DecomposeTest : public ::testing::TestWithParam<DecomposeCase> {};

TEST_P(DecomposeTest, MatrixRoundTripKeepsPositionRotationAndScale) {
    const rk::math::Transform& in = GetParam().in;
    const rk::math::Transform out = GOCTransform::DecomposeThroughMatrix(in);
    ExpectPosition(out.position, in.position.x, in.position.y, in.position.z);
    ExpectPosition(out.scale, in.scale.x, in.scale.y, in.scale.z);
    // q and -q are one rotation.
    const float sign = (out.rotation.w * in.rotation.w + out.rotation.x * in.rotation.x +
                        out.rotation.y * in.rotation.y + out.rotation.z * in.rotation.z) < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(out.rotation.x * sign, in.rotation.x, 1e-5f);
    EXPECT_NEAR(out.rotation.y * sign, in.rotation.y, 1e-5f);
    EXPECT_NEAR(out.rotation.z * sign, in.rotation.z, 1e-5f);
    EXPECT_NEAR(out.rotation.w * sign, in.rotation.w, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecomposeTest,
    ::testing::Values(DecomposeCase{rk::math::Transform::Identity()},
                      DecomposeCase{{{1, 2, 3, 0}, {0, 0, kHalfSqrt2, kHalfSqrt2}, {1, 1, 1, 0}}},
                      DecomposeCase{{{-4, 0, 9, 0}, {kHalfSqrt2, 0, 0, kHalfSqrt2}, {2, 3, 4, 0}}},
                      // A half turn: the trace is negative, another branch of the extraction.
                      DecomposeCase{{{0, 0, 0, 0}, {0, 1, 0, 0}, {0.5f, 0.5f, 2, 0}}},
                      DecomposeCase{{{0, 0, 0, 0}, {0, 0, 1, 0}, {1, 1, 1, 0}}},
                      DecomposeCase{{{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1, 0}}}));

TEST(DecomposeZeroTest, ZeroScaleGivesAFiniteRotation) {
    const rk::math::Transform out =
        GOCTransform::DecomposeThroughMatrix({{1, 1, 1, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}});
    EXPECT_FALSE(std::isnan(out.rotation.w));
    ExpectPosition(out.position, 1, 1, 1);
    ExpectPosition(out.scale, 0, 0, 0);
}

}  // namespace
}  // namespace rk::game::test
