#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/ik/foot_placement.h"
#include "engine/anim/ik/ik_solve.h"
#include "engine/anim/ik/ik_solver.h"
#include "engine/anim/pose/skeleton_pose.h"
#include "tests/engine/anim/anim_fixtures.h"

namespace {

using namespace animtest;
using rk::anim::SkeletonPose;
using rk::anim::TwoBoneIkRequest;

constexpr int16_t kLeg = 2;
constexpr int16_t kKnee = 3;
constexpr int16_t kFoot = 4;
constexpr float kPi = 3.14159265f;

TwoBoneIkRequest LegRequest(Vector4 target, float maxAngle, float minAngle) {
    TwoBoneIkRequest request{};
    request.rootBone = kLeg;
    request.middleBone = kKnee;
    request.endBone = kFoot;
    request.rootFollower = request.middleFollower = -1;
    // The knee bends forward about +x, so a turn about -x opens it.
    request.hingeAxis = {-1, 0, 0, 0};
    request.cosLowerBound = std::cos(maxAngle);
    request.cosUpperBound = std::cos(minAngle);
    request.aimWeight = request.bendWeight = request.rotationWeight = 1.0f;
    request.targetPosition = target;
    request.targetRotation = request.effectorOffsetRotation = {0, 0, 0, 1};
    request.solvePosition = true;
    return request;
}

// The interior angle at the knee.
float KneeAngle(SkeletonPose* pose) {
    const Vector4 hip = pose->GetModelTransform(kLeg).position;
    const Vector4 knee = pose->GetModelTransform(kKnee).position;
    const Vector4 foot = pose->GetModelTransform(kFoot).position;
    const Vector4 a = rk::anim::Normalize3(qel::math::Subtract3(hip, knee));
    const Vector4 b = rk::anim::Normalize3(qel::math::Subtract3(foot, knee));
    return std::acos(std::clamp(qel::math::Dot3(a, b), -1.0f, 1.0f));
}

class AnimIk : public ::testing::Test {
protected:
    AnimIk() : skeleton_(Write(Biped())), pose_(skeleton_.resource) {
        // Start from a bent knee so that there is a hinge plane.
        Transform knee = pose_.GetLocalTransform(kKnee);
        knee.rotation = qel::math::QuaternionFromAxisAngle({1, 0, 0, 0}, 0.6f);
        pose_.SetLocalTransform(kKnee, knee);
    }
    Loaded<rk::anim::ResSkeletonPxd> skeleton_;
    SkeletonPose pose_;
};

TEST_F(AnimIk, ReachesATargetWithinReach) {
    const Vector4 target = {kLegX, 0.3f, 0.3f, 0};
    rk::anim::SolveTwoBoneIk(LegRequest(target, 3.0f, 0.2f), &pose_);
    ExpectNear(pose_.GetModelTransform(kFoot).position, target, 1e-3f);
}

TEST_F(AnimIk, AnOutOfReachTargetStraightensOnlyToTheBoundAndAimsAtIt) {
    const Vector4 target = {kLegX, -2.0f, 0.5f, 0};
    rk::anim::SolveTwoBoneIk(LegRequest(target, 2.8f, 0.2f), &pose_);
    EXPECT_NEAR(KneeAngle(&pose_), 2.8f, 1e-3f);
    const Vector4 hip = pose_.GetModelTransform(kLeg).position;
    const Vector4 reach = rk::anim::Normalize3(qel::math::Subtract3(pose_.GetModelTransform(kFoot).position, hip));
    const Vector4 aim = rk::anim::Normalize3(qel::math::Subtract3(target, hip));
    EXPECT_NEAR(qel::math::Dot3(reach, aim), 1.0f, 1e-4f);
}

TEST_F(AnimIk, ATargetTooCloseFoldsOnlyToTheBound) {
    rk::anim::SolveTwoBoneIk(LegRequest({kLegX, kHipHeight - 0.05f, 0.01f, 0}, 3.0f, 0.5f), &pose_);
    EXPECT_NEAR(KneeAngle(&pose_), 0.5f, 1e-3f);
}

TEST_F(AnimIk, BendWeightZeroKeepsTheJointAngle) {
    const float before = KneeAngle(&pose_);
    TwoBoneIkRequest request = LegRequest({kLegX, 0.5f, 0.4f, 0}, 3.0f, 0.2f);
    request.bendWeight = 0.0f;
    rk::anim::SolveTwoBoneIk(request, &pose_);
    EXPECT_NEAR(KneeAngle(&pose_), before, 1e-4f);
}

TEST(AnimIkFunctions, RotationBetweenVectorsAndBlendFactors) {
    const Quaternion opposite = rk::anim::RotationBetweenVectors({1, 0, 0, 0}, {-1, 0, 0, 0}, 0.3f);
    EXPECT_NEAR(opposite.w, 0.0f, 1e-6f);  // a half turn whatever the weight
    EXPECT_NEAR(qel::math::Dot3({opposite.x, opposite.y, opposite.z, 0}, {1, 0, 0, 0}), 0.0f, 1e-6f);
    const Quaternion same = rk::anim::RotationBetweenVectors({0, 1, 0, 0}, {0, 1, 0, 0}, 1.0f);
    EXPECT_EQ(same.w, 1.0f);
    const Quaternion quarter = rk::anim::RotationBetweenVectors({1, 0, 0, 0}, {0, 1, 0, 0}, 1.0f);
    ExpectSameRotation(quarter, qel::math::QuaternionFromAxisAngle({0, 0, 1, 0}, kPi / 2));

    EXPECT_EQ(rk::anim::IkBlendFactor(1.5f, 0.016f), 1.0f);
    EXPECT_NEAR(rk::anim::IkBlendFactor(0.2f, 1.0f / 60.0f), 0.2f, 1e-6f);
    EXPECT_NEAR(rk::anim::IkBlendFactor(0.5f, 2.0f / 60.0f), 0.75f, 1e-6f);
}

// Ground of one plane through the origin with the given normal.
class Plane final : public rk::anim::IkGroundQuery {
public:
    explicit Plane(Vector4 normal) : normal_(rk::anim::Normalize3(normal)) {}
    bool RayCast(const Vector4& start, const Vector4& end, uint32_t filter, float* fraction, Vector4* normal) override {
        (void)filter;
        const float a = qel::math::Dot3(start, normal_);
        const float b = qel::math::Dot3(end, normal_);
        if (a < 0.0f || b > 0.0f || a == b) return false;
        *fraction = a / (a - b);
        *normal = normal_;
        return true;
    }

private:
    Vector4 normal_;
};

// The pitch of a normal about x, from up.
float Pitch(const Vector4& normal) { return std::atan2(normal.z, normal.y); }

TEST(AnimFootProbe, FlatGroundAndSlopesAreCappedAtTheLimits) {
    struct Case {
        const char* name;
        Vector4 groundNormal;
        float pitch;
    };
    const Case cases[] = {
        {"flat", {0, 1, 0, 0}, 0.0f},
        {"gentle", {0, std::cos(0.3f), std::sin(0.3f), 0}, 0.3f},
        {"steeper than the limit", {0, std::cos(1.1f), std::sin(1.1f), 0}, rk::anim::kQuarterTurnHalf},
        {"steep the other way", {0, std::cos(1.1f), -std::sin(1.1f), 0}, -rk::anim::kQuarterTurnHalf},
    };
    for (const Case& c : cases) {
        Plane ground(c.groundNormal);
        rk::anim::FootIkLeg leg;
        rk::anim::FootIkInput input;
        input.ground = &ground;
        Vector4 position;
        Vector4 normal;
        ASSERT_TRUE(rk::anim::ProbeFootGround(&leg, input, {0, 0.1f, 0, 0}, {0, 0.1f, 0.2f, 0}, 0.0f, &position, &normal))
            << c.name;
        EXPECT_NEAR(std::fabs(Pitch(normal)), std::fabs(c.pitch), 1e-3f) << c.name;
        EXPECT_NEAR(normal.x, 0.0f, 1e-4f) << c.name;  // no roll on ground level across the foot
    }
    // Ground tilted sideways by 40 degrees rolls the normal by 20 at most.
    Plane tilted({std::sin(0.7f), std::cos(0.7f), 0, 0});
    rk::anim::FootIkLeg leg;
    rk::anim::FootIkInput input;
    input.ground = &tilted;
    Vector4 position;
    Vector4 normal;
    ASSERT_TRUE(rk::anim::ProbeFootGround(&leg, input, {0, 0.1f, 0, 0}, {0, 0.1f, 0.2f, 0}, 0.0f, &position, &normal));
    EXPECT_NEAR(std::asin(std::fabs(normal.x)), rk::anim::kDefaultRollLimit, 1e-3f);
    // Flat ground: the contact is the ankle point moved onto it.
    Plane flat({0, 1, 0, 0});
    input.ground = &flat;
    ASSERT_TRUE(rk::anim::ProbeFootGround(&leg, input, {0.3f, 0.1f, 0, 0}, {0.3f, 0.1f, 0.2f, 0}, 0.0f, &position, &normal));
    ExpectNear(position, {0.3f, 0, 0, 0});
    // Nothing under the foot.
    Plane below({0, 1, 0, 0});
    EXPECT_FALSE(rk::anim::ProbeFootGround(&leg, input, {0, 5, 0, 0}, {0, 5, 0.2f, 0}, 0.0f, &position, &normal));
}

TEST_F(AnimIk, FootPlacementPutsTheAnkleOnRaisedGround) {
    Plane ground({0, 1, 0, 0});
    rk::anim::FootIkLeg leg;
    leg.hipBone = kLeg;
    leg.kneeBone = kKnee;
    leg.ankleBone = kFoot;
    leg.hingeAxis = {-1, 0, 0, 0};
    leg.kneeCosLowerBound = std::cos(3.0f);
    leg.kneeCosUpperBound = std::cos(0.2f);
    const float ankleHeight = pose_.GetModelTransform(kFoot).position.y;
    // With reference height 0 the ankle keeps its animated height over the ground it finds.
    rk::anim::FootIkInput input;
    input.ground = &ground;
    input.blendFactor = input.riseFactor = input.fallFactor = 1.0f;
    input.lowHeightFactor = input.highHeightFactor = input.rotationFactor = 1.0f;
    input.world = Transform::Identity();
    input.world.position = {0, -0.1f, 0, 0};  // the ground lies 0.1 above the model's ground
    input.ankle = pose_.GetModelTransform(kFoot);
    rk::anim::FootIkOutput output;
    rk::anim::SolveFootPlacement(&leg, input, &output, &pose_);
    EXPECT_TRUE(output.contact);
    EXPECT_NEAR(output.heightOffset, 0.1f, 1e-3f);
    EXPECT_NEAR(pose_.GetModelTransform(kFoot).position.y, ankleHeight + 0.1f, 2e-3f);
}

}  // namespace

namespace {

using rk::anim::LookAtIkLimits;
using rk::anim::LookAtIkRequest;

Vector4 Aim(const Transform& bone) { return qel::math::QuaternionRotateVector(bone.rotation, {0, 0, 1, 0}); }

TEST(AnimLookAt, TurnsOntoATargetInsideTheConeAndOntoTheConeOtherwise) {
    const LookAtIkRequest request = {{0, 0, 1, 0}, {0, 0, 0, 0}, {0, 0, 1, 0}, 0.8f};
    Transform bone = Transform::Identity();
    const Vector4 target = {0.3f, 0.2f, 2.0f, 0};
    rk::anim::SolveLookAtIk(request, target, 1.0f, &bone, nullptr);
    ExpectNear(Aim(bone), rk::anim::Normalize3(target));

    Transform behind = Transform::Identity();
    rk::anim::SolveLookAtIk(request, {1.0f, 0, -1.0f, 0}, 1.0f, &behind, nullptr);
    EXPECT_NEAR(std::acos(qel::math::Dot3(Aim(behind), {0, 0, 1, 0})), 0.8f, 1e-4f);
    EXPECT_GT(Aim(behind).x, 0.0f);

    // Limits clamp the azimuth after the cone: at most 0.3 to the side.
    const LookAtIkLimits limits = {0.5f, -0.5f, 0.3f, -0.3f, {0, 1, 0, 0}};
    Transform limited = Transform::Identity();
    rk::anim::SolveLookAtIk(request, {2.0f, 0, 1.0f, 0}, 1.0f, &limited, &limits);
    EXPECT_NEAR(std::fabs(std::atan2(Aim(limited).x, Aim(limited).z)), 0.3f, 1e-3f);
    // Half the weight turns half way (the swing is below a quarter turn).
    Transform half = Transform::Identity();
    rk::anim::SolveLookAtIk(request, {std::sin(0.4f), 0, std::cos(0.4f), 0}, 0.5f, &half, nullptr);
    EXPECT_NEAR(std::atan2(Aim(half).x, Aim(half).z), 0.2f, 1e-4f);
}

TEST(AnimLookAt, AnEyeBesideTheAimAxisAddsTheTurnThatBringsItOntoTheTarget) {
    struct Case {
        float distance;
        float turn;
    };
    const float h = 0.1f;
    for (const Case c : {Case{1.0f, std::asin(h / 1.0f)}, Case{0.25f, std::asin(h / 0.25f)}, Case{h, kPi / 2}}) {
        const LookAtIkRequest request = {{0, 0, 1, 0}, {h, 0, 0, 0}, {0, 0, 1, 0}, 3.0f};
        Transform bone = Transform::Identity();
        rk::anim::SolveLookAtIk(request, {0, 0, c.distance, 0}, 1.0f, &bone, nullptr);
        EXPECT_NEAR(std::acos(std::clamp(qel::math::Dot3(Aim(bone), {0, 0, 1, 0}), -1.0f, 1.0f)), c.turn, 1e-3f)
            << c.distance;
    }
    const LookAtIkRequest plain = {{0, 0, 1, 0}, {0, 0, 0, 0}, {0, 0, 1, 0}, 3.0f};
    Transform bone = Transform::Identity();
    rk::anim::SolveLookAtIk(plain, {0, 0, 1.0f, 0}, 1.0f, &bone, nullptr);
    ExpectSameRotation(bone.rotation, {0, 0, 0, 1});
}

}  // namespace

namespace {

using rk::anim::IkKind;

TEST(AnimIkSolvers, AnswerOnlyForTheirOwnKindAndChains) {
    rk::anim::HandIkParameter hands;
    hands.chains.resize(2);
    rk::anim::LookAtIkParameter look;
    const std::vector<const rk::anim::IkParameterSet*> sets = {&look, &hands};
    rk::anim::IkSolver* hand = rk::anim::CreateIkSolver(&Heap(), IkKind::kHand);
    rk::anim::IkSolver* lookAt = rk::anim::CreateIkSolver(&Heap(), IkKind::kLookAt);
    hand->Setup(sets);
    struct Case {
        rk::anim::IkSolver* solver;
        IkKind kind;
        int32_t index;
        bool accepted;
    };
    const Case cases[] = {
        {hand, IkKind::kHand, 0, true},    {hand, IkKind::kHand, 1, true},   {hand, IkKind::kHand, 2, false},
        {hand, IkKind::kHand, -1, false},  {hand, IkKind::kFoot, 0, false},  {lookAt, IkKind::kLookAt, 0, true},
        {lookAt, IkKind::kLookAt, 1, false}, {lookAt, IkKind::kHand, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.solver->SetWeight(c.kind, 0.25f, c.index), c.accepted) << static_cast<int>(c.kind) << c.index;
        float weight = 0.0f;
        EXPECT_EQ(c.solver->GetWeight(c.kind, &weight, c.index), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(weight, 0.25f);
        }
    }
    EXPECT_FALSE(hand->SetTargetPosition(IkKind::kHand, {0, 0, 0, 0}, 0));
    EXPECT_TRUE(lookAt->SetTargetPosition(IkKind::kLookAt, {0, 0, 1, 0}, 0));
    EXPECT_FALSE(lookAt->SetTargetTransform(IkKind::kLookAt, {{0, 0, 0, 0}, {0, 0, 0, 1}}, 0));
    std::vector<rk::anim::FootIkResult> results;
    EXPECT_FALSE(hand->GetResults(&results));
    hand->Release();
    lookAt->Release();
    EXPECT_EQ(rk::anim::CreateIkSolver(&Heap(), static_cast<IkKind>(3)), nullptr);
}

TEST_F(AnimIk, TheHandSolverReachesAWorldTargetAndSkipsUnweightedChains) {
    rk::anim::HandIkParameter arms;
    arms.chains.push_back({{-1, 0, 0, 0}, {0, 0, 0, 0}, 3.0f, 0.2f, kLeg, kKnee, kFoot, false});
    rk::anim::IkSolver* solver = rk::anim::CreateIkSolver(&Heap(), IkKind::kHand);
    solver->Setup({&arms});
    rk::anim::IkCharacter character;
    character.pose = &pose_;
    character.world.position = {0, 0, 10, 0};
    const Vector4 worldTarget = {kLegX, 0.3f, 10.3f, 0};
    ASSERT_TRUE(solver->SetTargetTransform(IkKind::kHand, {worldTarget, {0, 0, 0, 1}}, 0));
    solver->SetWeight(IkKind::kHand, 0.0f, 0);
    const Vector4 before = pose_.GetModelTransform(kFoot).position;
    solver->Update(arms, character, 1.0f / 60.0f);
    ExpectNear(pose_.GetModelTransform(kFoot).position, before, 0.0f);
    solver->SetWeight(IkKind::kHand, 1.0f, 0);
    rk::anim::LookAtIkParameter other;
    solver->Update(other, character, 1.0f / 60.0f);  // a set of another class changes nothing
    ExpectNear(pose_.GetModelTransform(kFoot).position, before, 0.0f);
    solver->Update(arms, character, 1.0f / 60.0f);
    ExpectNear(pose_.GetModelTransform(kFoot).position, {kLegX, 0.3f, 0.3f, 0}, 1e-3f);
    solver->Release();
    // A chain naming a bone the skeleton lacks is skipped.
    rk::anim::HandIkParameter wrong;
    wrong.chains.push_back({{-1, 0, 0, 0}, {0, 0, 0, 0}, 3.0f, 0.2f, kLeg, kKnee, 40, false});
    rk::anim::IkSolver* guarded = rk::anim::CreateIkSolver(&Heap(), IkKind::kHand);
    guarded->Setup({&wrong});
    guarded->Update(wrong, character, 1.0f / 60.0f);
    ExpectNear(pose_.GetModelTransform(kFoot).position, {kLegX, 0.3f, 0.3f, 0}, 1e-3f);
    guarded->Release();
}

TEST_F(AnimIk, TheFootSolverKeepsAnUnweightedChainsLastResult) {
    rk::anim::FootIkParameter feet;
    rk::anim::FootIkChain chain{};
    chain.hingeAxis = {-1, 0, 0, 0};
    chain.maximumTargetHeight = 0.7f;
    chain.minimumTargetHeight = -0.1f;
    chain.maximumKneeAngle = 3.0f;
    chain.minimumKneeAngle = 0.2f;
    chain.hipBone = kLeg;
    chain.kneeBone = kKnee;
    chain.ankleBone = kFoot;
    std::fill(std::begin(chain.rates), std::end(chain.rates), 1.0f);
    feet.chains = {chain};
    rk::anim::IkSolver* solver = rk::anim::CreateIkSolver(&Heap(), IkKind::kFoot);
    solver->Setup({&feet});
    Plane ground({0, 1, 0, 0});
    rk::anim::IkCharacter character;
    character.pose = &pose_;
    character.ground = &ground;
    character.world.position = {0, -0.1f, 0, 0};
    solver->Update(feet, character, 1.0f / 60.0f);
    std::vector<rk::anim::FootIkResult> results;
    ASSERT_TRUE(solver->GetResults(&results));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].contact);
    EXPECT_NEAR(results[0].heightOffset, 0.1f, 1e-3f);
    solver->SetWeight(IkKind::kFoot, 0.0f, 0);
    character.world.position = {0, -0.3f, 0, 0};
    solver->Update(feet, character, 1.0f / 60.0f);
    ASSERT_TRUE(solver->GetResults(&results));
    EXPECT_NEAR(results[0].heightOffset, 0.1f, 1e-3f);
    solver->Release();
}

}  // namespace
