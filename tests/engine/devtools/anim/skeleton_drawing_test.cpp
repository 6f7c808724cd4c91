#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/ik/ik_solver.h"
#include "engine/anim/pose/skeleton_pose.h"
#include "engine/devtools/anim/skeleton_drawing.h"
#include "tests/engine/devtools/anim/devtools_anim_fixtures.h"

namespace {

using devtest::Heap;
using devtest::Loaded;

using devtest::RecordingDrawer;
using rk::anim::Transform;
using rk::anim::Vector4;

constexpr rk::dbg::DebugDrawFilter kSkeletonOptions = {0x5, 7};

TEST(SkeletonDrawing, DrawsThreeAxesAndOneNamePerBoneInTheWorld) {
    Loaded<rk::anim::ResSkeletonPxd> skeleton(devtest::Write(animtest::Biped()));
    rk::anim::SkeletonPose pose(skeleton.resource);
    Transform world = Transform::Identity();
    world.position = {10, 0, 0, 0};
    RecordingDrawer drawer;
    rk::anim::DrawBoneAxes(&drawer, &pose, world, kSkeletonOptions);
    ASSERT_EQ(drawer.lines.size(), 24u);
    const uint32_t colors[] = {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu};
    for (size_t i = 0; i < drawer.lines.size(); ++i) EXPECT_EQ(drawer.lines[i].color, colors[i % 3]) << i;
    for (uint32_t mask : drawer.filters) EXPECT_EQ(mask, 0x5u);  // the options pass through
    // The hips: one metre up, moved with the world; the x axis 0.05 long.
    animtest::ExpectNear(drawer.lines[3].a, {10, 1, 0, 0});
    animtest::ExpectNear(drawer.lines[3].b, {10.05f, 1, 0, 0});

    rk::anim::DrawBoneNames(&drawer, &pose, world, 0x12345678u, kSkeletonOptions);
    ASSERT_EQ(drawer.texts.size(), 8u);
    EXPECT_EQ(drawer.texts[4].text, "Foot_L");
    EXPECT_EQ(drawer.texts[4].color, 0x12345678u);
    animtest::ExpectNear(drawer.texts[4].position, {10.2f, 0.1f, 0, 0});
    rk::anim::DrawBoneNames(nullptr, &pose, world, 0, kSkeletonOptions);  // no drawer: nothing
}

TEST(IkSolverDebugDraw, ShowsEachSolversTargetsInItsColour) {
    Loaded<rk::anim::ResSkeletonPxd> skeleton(devtest::Write(animtest::Biped()));
    rk::anim::SkeletonPose pose(skeleton.resource);
    rk::anim::IkCharacter character;
    character.pose = &pose;

    rk::anim::HandIkParameter hands;
    hands.chains.push_back(rk::anim::HandIkChain{{0, 0, 1, 0}, {0, 0, 0, 0}, 3.0f, 0.0f, 2, 3, 4, false});
    auto* hand = rk::anim::CreateIkSolver(&Heap(), rk::anim::IkKind::kHand);
    hand->Setup({&hands});
    const rk::anim::IkTargetTransform target{{0, 2, 0, 0}, {0, 0, 0, 1}};
    ASSERT_TRUE(hand->SetTargetTransform(rk::anim::IkKind::kHand, target, 0));
    RecordingDrawer drawer;
    rk::anim::LookAtIkParameter look;
    hand->DebugDraw(&drawer, look, character);  // another class: nothing
    EXPECT_TRUE(drawer.boxes.empty());
    hand->DebugDraw(&drawer, hands, character);
    ASSERT_EQ(drawer.boxes.size(), 1u);
    EXPECT_FLOAT_EQ(drawer.boxes[0].b.x, 0.1f);
    ASSERT_EQ(drawer.texts.size(), 1u);
    EXPECT_EQ(drawer.texts[0].text, "hand target");
    ASSERT_EQ(drawer.lines.size(), 1u);  // from the hand's bone (Foot_L) to the target
    animtest::ExpectNear(drawer.lines[0].a, {0.2f, 0.1f, 0, 0});
    animtest::ExpectNear(drawer.lines[0].b, {0, 2, 0, 0});
    EXPECT_EQ(drawer.lines[0].color, 0xFF0000FFu);
    hand->Release();

    look.rotatedBone = 1;
    look.referenceBone = 1;
    auto* eyes = rk::anim::CreateIkSolver(&Heap(), rk::anim::IkKind::kLookAt);
    RecordingDrawer lookDrawer;
    ASSERT_TRUE(eyes->SetWeight(rk::anim::IkKind::kLookAt, 0.0f, 0));
    eyes->DebugDraw(&lookDrawer, look, character);  // weight 0: nothing at all
    EXPECT_TRUE(lookDrawer.lines.empty() && lookDrawer.texts.empty());
    ASSERT_TRUE(eyes->SetWeight(rk::anim::IkKind::kLookAt, 1.0f, 0));
    eyes->DebugDraw(&lookDrawer, look, character);
    EXPECT_EQ(lookDrawer.texts.at(0).text, "lookat target");
    EXPECT_EQ(lookDrawer.lines.size(), 11u);  // the sight line and two arrows of five lines
    EXPECT_EQ(lookDrawer.lines.back().color, 0xFFFF00FFu);
    eyes->Release();

    rk::anim::FootIkParameter feet;
    auto* foot = rk::anim::CreateIkSolver(&Heap(), rk::anim::IkKind::kFoot);
    RecordingDrawer footDrawer;
    foot->DebugDraw(&footDrawer, feet, character);  // no chains, no results
    EXPECT_TRUE(footDrawer.lines.empty());
    foot->Release();
}

TEST(DebugDrawerShapes, ArrowsAndMarkersFollowTheirGeometry) {
    RecordingDrawer drawer;
    drawer.DrawArrow({1, 1, 1, 0}, {1, 1, 1, 0}, 1, 0.0f, {});
    EXPECT_TRUE(drawer.lines.empty());  // degenerate: not even the shaft
    drawer.DrawArrow({0, 0, 0, 0}, {0, 0, 1, 0}, 1, 0.0f, {});
    ASSERT_EQ(drawer.lines.size(), 5u);
    for (size_t i = 1; i < 5; ++i) {
        const Vector4& head = drawer.lines[i].b;
        EXPECT_NEAR(head.z, 0.85f, 1e-5f);
        EXPECT_NEAR(std::sqrt(head.x * head.x + head.y * head.y), 0.15f, 1e-5f);
    }
    drawer.lines.clear();
    drawer.DrawMarker({0, 0, 0, 0}, {0, 1, 0, 0}, 0.1f, 2, 0.0f, {});
    EXPECT_EQ(drawer.lines.size(), 9u);  // a square and an arrow
}

}  // namespace
