#include "engine/render/gfx/model_pose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/math/quaternion.h"

namespace rk::gfx {
namespace {

using math::Transform;
using qel::math::Matrix44;
using qel::math::Quaternion;
using qel::math::Vector4;

// Nodes given by their model-space placement (the bind matrices hold its inverse).
class FakeSkeleton final : public ModelPoseSkeleton {
public:
    struct Node {
        uint32_t parent;
        Matrix44 modelMatrix;
    };
    explicit FakeSkeleton(std::vector<Node> nodes) : nodes_(std::move(nodes)) {
        for (const Node& node : nodes_) {
            Matrix44 bind;
            EXPECT_TRUE(qel::math::InvertMatrix(node.modelMatrix, &bind));
            binds_.push_back(bind);
        }
    }
    uint32_t GetNodeCount() const override { return static_cast<uint32_t>(nodes_.size()); }
    const Matrix44* GetBindMatrices() const override { return binds_.data(); }
    uint32_t GetParentIndex(uint32_t node) const override { return nodes_[node].parent; }

private:
    std::vector<Node> nodes_;
    std::vector<Matrix44> binds_;
};

Matrix44 Placed(const Quaternion& rotation, const Vector4& position) {
    Matrix44 m = qel::math::MakeRotationMatrixFromQuaternion(rotation);
    m.m[3][0] = position.x;
    m.m[3][1] = position.y;
    m.m[3][2] = position.z;
    return m;
}

Transform At(float x, float y, float z, Quaternion rotation = qel::math::kIdentityQuaternion) {
    return {{x, y, z, 0.0f}, rotation, {1.0f, 1.0f, 1.0f, 0.0f}};
}

void ExpectNear(const Transform& actual, const Transform& expected, const char* what) {
    constexpr float kTolerance = 1e-5f;
    EXPECT_NEAR(actual.position.x, expected.position.x, kTolerance) << what;
    EXPECT_NEAR(actual.position.y, expected.position.y, kTolerance) << what;
    EXPECT_NEAR(actual.position.z, expected.position.z, kTolerance) << what;
    // q and -q are the same rotation.
    const float sign = actual.rotation.w * expected.rotation.w + actual.rotation.x * expected.rotation.x +
                               actual.rotation.y * expected.rotation.y + actual.rotation.z * expected.rotation.z <
                           0.0f
                       ? -1.0f
                       : 1.0f;
    EXPECT_NEAR(sign * actual.rotation.x, expected.rotation.x, kTolerance) << what;
    EXPECT_NEAR(sign * actual.rotation.y, expected.rotation.y, kTolerance) << what;
    EXPECT_NEAR(sign * actual.rotation.z, expected.rotation.z, kTolerance) << what;
    EXPECT_NEAR(sign * actual.rotation.w, expected.rotation.w, kTolerance) << what;
    EXPECT_NEAR(actual.scale.x, expected.scale.x, kTolerance) << what;
}

const Quaternion kQuarterAboutZ = {0.0f, 0.0f, std::sqrt(0.5f), std::sqrt(0.5f)};

TEST(ModelPoseMathTest, ComposeTurnsButDoesNotScaleTheChildAndInverseUndoesIt) {
    Transform parent = At(1, 0, 0);
    parent.scale = {2.0f, 2.0f, 2.0f, 0.0f};
    const Transform composed = ComposeModelTransform(parent, At(1, 0, 0));
    EXPECT_FLOAT_EQ(composed.position.x, 2.0f);
    EXPECT_FLOAT_EQ(composed.scale.y, 2.0f);

    const Transform turned = ComposeModelTransform(At(0, 0, 5, kQuarterAboutZ), At(1, 0, 0));
    ExpectNear(turned, At(0, 1, 5, kQuarterAboutZ), "a quarter turn about z takes x to y");

    const Transform model = At(3, 4, 5, kQuarterAboutZ);
    ExpectNear(LocalFromModel(At(0, 0, 5, kQuarterAboutZ), ComposeModelTransform(At(0, 0, 5, kQuarterAboutZ), model)),
               model, "local from model undoes compose");

    Transform flat = At(1, 1, 1);
    flat.scale = {0.0f, 4.0f, -0.0000005f, 0.0f};
    flat.rotation = {0.0f, 0.0f, 0.0f, 0.0f};
    const Transform inverse = InverseModelTransform(flat);
    EXPECT_EQ(inverse.scale.x, 1.0f);
    EXPECT_EQ(inverse.scale.y, 0.25f);
    EXPECT_EQ(inverse.scale.z, 1.0f);
    EXPECT_EQ(inverse.rotation.w, 0.0f);
}

// Root at (0, 0, 5) turned a quarter about z; child 1 unit along the root's x; grandchild 1
// unit further; a second root apart.
FakeSkeleton Chain() {
    return FakeSkeleton({{ModelPoseSkeleton::kNoParent, Placed(kQuarterAboutZ, {0, 0, 5, 1})},
                         {0, Placed(kQuarterAboutZ, {0, 1, 5, 1})},
                         {1, Placed(kQuarterAboutZ, {0, 2, 5, 1})},
                         {ModelPoseSkeleton::kNoParent, Placed(qel::math::kIdentityQuaternion, {7, 0, 0, 1})}});
}

TEST(ModelPoseTest, BindPoseGivesModelAndLocalTransforms) {
    FakeSkeleton skeleton = Chain();
    ModelPose pose(nullptr, &skeleton);
    pose.ResetToBindPose();
    Transform t;
    pose.GetModelTransform(&t, 2);
    ExpectNear(t, At(0, 2, 5, kQuarterAboutZ), "grandchild model");
    pose.GetLocalTransform(&t, 1);
    ExpectNear(t, At(1, 0, 0), "child relative to its parent");
    pose.GetLocalTransform(&t, 0);
    ExpectNear(t, At(0, 0, 5, kQuarterAboutZ), "a root's local is its model");
}

TEST(ModelPoseTest, MovingARootCarriesItsDescendantsAndKeepsTheirLocals) {
    FakeSkeleton skeleton = Chain();
    ModelPose pose(nullptr, &skeleton);
    pose.ResetToBindPose();
    pose.SetLocalTransform(0, At(0, 0, 0));  // the root's turn undone, moved to the origin
    Transform t;
    pose.GetModelTransform(&t, 2);
    ExpectNear(t, At(2, 0, 0), "grandchild follows");
    pose.GetLocalTransform(&t, 2);
    ExpectNear(t, At(1, 0, 0), "grandchild local stays");
    pose.GetLocalTransform(&t, 1);
    ExpectNear(t, At(1, 0, 0), "child local stays");
    const std::vector<Transform>& all = pose.GetModelTransforms();
    ExpectNear(all[1], At(1, 0, 0), "child in the full list");
    ExpectNear(all[3], At(7, 0, 0), "the other root is untouched");

    // A second local change below, read through the full list only.
    pose.SetLocalTransform(1, At(0, 3, 0));
    ExpectNear(pose.GetModelTransforms()[2], At(1, 3, 0), "grandchild after the child moved");
}

TEST(ModelPoseTest, SettingAModelTransformLeavesTheChildrenWhereTheyWere) {
    FakeSkeleton skeleton = Chain();
    ModelPose pose(nullptr, &skeleton);
    pose.ResetToBindPose();
    pose.SetModelTransform(1, At(10, 0, 0));
    Transform t;
    pose.GetModelTransform(&t, 2);
    ExpectNear(t, At(0, 2, 5, kQuarterAboutZ), "the child stays in model space");
    pose.GetLocalTransform(&t, 2);
    ExpectNear(t, At(-10, 2, 5, kQuarterAboutZ), "its local follows from the new parent");
    pose.GetLocalTransform(&t, 1);
    ExpectNear(t, LocalFromModel(At(0, 0, 5, kQuarterAboutZ), At(10, 0, 0)), "the node's own local");
    // Now a local change of the root moves the child that keeps its local.
    pose.SetLocalTransform(0, At(0, 0, 0));
    pose.GetModelTransform(&t, 1);
    ExpectNear(t, ComposeModelTransform(At(0, 0, 0), LocalFromModel(At(0, 0, 5, kQuarterAboutZ), At(10, 0, 0))),
               "the node moves with the root");
}

TEST(ModelPoseTest, ZeroLengthColumnsKeepTheirRowsUnscaled) {
    // A node whose placement has no x column in its turning part (it swaps x with the
    // fourth axis): the row stays as it is and the rotation stays a number.
    Matrix44 swapped = {};
    swapped.m[0][3] = 1.0f;
    swapped.m[1][1] = 1.0f;
    swapped.m[2][2] = 1.0f;
    swapped.m[3][0] = 1.0f;
    FakeSkeleton skeleton({{ModelPoseSkeleton::kNoParent, swapped}});
    ModelPose pose(nullptr, &skeleton);
    pose.ResetToBindPose();
    Transform t;
    pose.GetModelTransform(&t, 0);
    EXPECT_FALSE(std::isnan(t.rotation.w));
    ExpectNear(t, At(1, 0, 0), "the position, with no turn");

    // Uniformly scaled axes are normalised before the rotation is taken.
    Matrix44 scaled = Placed(kQuarterAboutZ, {1, 2, 3, 1});
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) scaled.m[r][c] *= 3.0f;
    }
    FakeSkeleton big({{ModelPoseSkeleton::kNoParent, scaled}});
    ModelPose bigPose(nullptr, &big);
    bigPose.ResetToBindPose();
    bigPose.GetModelTransform(&t, 0);
    ExpectNear(t, At(1, 2, 3, kQuarterAboutZ), "uniform scale leaves the rotation");
    EXPECT_FLOAT_EQ(t.scale.x, 1.0f);
}

}  // namespace
}  // namespace rk::gfx
