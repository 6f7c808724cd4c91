#include "engine/core/transform/transform_frame.h"

#include <gtest/gtest.h>

#include "tests/support/counting_allocator.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "engine/core/math/quaternion.h"
#include "engine/core/memory/allocator.h"
#include "engine/core/transform/transform.h"
#include "engine/core/transform/transform_frame_listener.h"

namespace rk::game {
namespace {

using qel::math::Quaternion;
using qel::math::Vector4;
using rk::math::Transform;

constexpr float kHalfPi = 1.57079632679f;

void ExpectNear(const Vector4& actual, float x, float y, float z) {
    EXPECT_NEAR(actual.x, x, 1e-5f);
    EXPECT_NEAR(actual.y, y, 1e-5f);
    EXPECT_NEAR(actual.z, z, 1e-5f);
}

Quaternion AboutZ(float angle) { return qel::math::QuaternionFromAxisAngle({0, 0, 1, 0}, angle); }
Quaternion AboutX(float angle) { return qel::math::QuaternionFromAxisAngle({1, 0, 0, 0}, angle); }

using test_support::CountingAllocator;

// A frame that counts how often its world transform is recomputed.
class CountingFrame final : public TransformFrame {
public:
    using TransformFrame::TransformFrame;
    void ComputeWorld(const Transform& parentWorld, Transform* world) const override {
        ++computed;
        TransformFrame::ComputeWorld(parentWorld, world);
    }
    mutable int computed = 0;
};

struct Call {
    TransformFrame* frame;
    bool worldChanged;
};

class RecordingListener final : public TransformFrameListener {
public:
    explicit RecordingListener(std::vector<Call>* log = nullptr) : log_(log) {}
    void OnTransformChanged(TransformFrame* frame, bool worldChanged) override {
        calls.push_back({frame, worldChanged});
        seenPosition = frame->GetWorld().position;
        if (log_ != nullptr) log_->push_back({frame, worldChanged});
    }
    std::vector<Call> calls;
    Vector4 seenPosition{};

private:
    std::vector<Call>* log_;
};

TEST(TransformTest, ComposeTurnsTheLocalPositionByTheParentRotationOnly) {
    Transform parent = Transform::Identity();
    parent.position = {1, 0, 0, 0};
    parent.rotation = AboutZ(kHalfPi);
    parent.scale = {2, 3, 4, 0};
    Transform local = Transform::Identity();
    local.position = {1, 0, 0, 0};
    local.scale = {0.5f, 2, 1, 0};

    Transform out;
    Transform::Compose(&out, parent, local);
    ExpectNear(out.position, 1, 1, 0);  // the parent's scale does not stretch it
    ExpectNear(out.scale, 1, 6, 4);
    EXPECT_NEAR(out.rotation.w, parent.rotation.w, 1e-6f);

    Transform::Compose(&local, parent, local);  // out may alias an input
    ExpectNear(local.position, 1, 1, 0);
}

TEST(TransformTest, ComposedRotationAppliesTheLocalRotationFirst) {
    Transform parent = Transform::Identity();
    parent.rotation = AboutX(kHalfPi);
    Transform local = Transform::Identity();
    local.rotation = AboutZ(kHalfPi);
    Transform out;
    Transform::Compose(&out, parent, local);

    // x turns to y about z, then y turns to z about x.
    ExpectNear(qel::math::QuaternionRotateVector(out.rotation, {1, 0, 0, 0}), 0, 0, 1);
}

struct InheritCase {
    bool position;
    bool rotation;
    Vector4 worldPosition;
    bool rotationFromParent;
};
class TransformInheritTest : public ::testing::TestWithParam<InheritCase> {};

TEST_P(TransformInheritTest, WorldTakesWhatTheFlagsInherit) {
    const InheritCase& c = GetParam();
    TransformFrame frame;
    frame.SetFlag(TransformFrame::kInheritPosition, c.position);
    frame.SetFlag(TransformFrame::kInheritRotation, c.rotation);
    Transform local = Transform::Identity();
    local.position = {1, 0, 0, 0};
    local.rotation = AboutX(0.3f);
    local.scale = {2, 2, 2, 0};
    frame.SetLocal(local);

    Transform parent = Transform::Identity();
    parent.position = {1, 0, 0, 0};
    parent.rotation = AboutZ(kHalfPi);
    parent.scale = {3, 3, 3, 0};
    Transform world;
    frame.ComputeWorld(parent, &world);

    ExpectNear(world.position, c.worldPosition.x, c.worldPosition.y, c.worldPosition.z);
    const Quaternion expected =
        c.rotationFromParent ? rk::math::MultiplyQuaternion(parent.rotation, local.rotation)
                             : local.rotation;
    EXPECT_NEAR(world.rotation.x, expected.x, 1e-6f);
    EXPECT_NEAR(world.rotation.w, expected.w, 1e-6f);
    EXPECT_NEAR(world.scale.x, c.position || c.rotation ? 6.0f : 2.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Table, TransformInheritTest,
                         ::testing::Values(InheritCase{false, false, {1, 0, 0, 0}, false},
                                           InheritCase{true, true, {1, 1, 0, 0}, true},
                                           InheritCase{true, false, {1, 1, 0, 0}, false},
                                           InheritCase{false, true, {1, 0, 0, 0}, true}));

TEST(TransformFrameTest, StartsAsAnIdentityRootWithInheritFlags) {
    TransformFrame frame;
    EXPECT_EQ(frame.GetRoot(), &frame);
    EXPECT_EQ(frame.GetParent(), nullptr);
    EXPECT_EQ(frame.GetFlags(), 48);
    EXPECT_EQ(frame.GetWorld().rotation.w, 1.0f);
    EXPECT_EQ(frame.GetWorld().scale.x, 1.0f);
    EXPECT_EQ(frame.GetWorld().scale.w, 0.0f);
    EXPECT_EQ(frame.GetClass(), &TransformFrame::ClassRecord);
}

TEST(TransformFrameTest, CreatedFramesAreCountedAndFreedByTheirLastRelease) {
    CountingAllocator heap;
    TransformFrame* frame = TransformFrame::Create(&heap);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsCounted());
    frame->AddRef();
    frame->Release();
    EXPECT_EQ(heap.LiveBlocks(), 0u);
    EXPECT_EQ(heap.ForeignFrees(), 0u);
    EXPECT_EQ(TransformFrame::Create(nullptr), nullptr);
}

// root - a - b, root - c
class TransformTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(a.AttachTo(&root));
        ASSERT_TRUE(b.AttachTo(&a));
        ASSERT_TRUE(c.AttachTo(&root));
        root.UpdateAndNotify();
        for (CountingFrame* f : {&root, &a, &b, &c}) f->computed = 0;
    }
    CountingFrame root;
    CountingFrame a;
    CountingFrame b;
    CountingFrame c;
};

TEST_F(TransformTreeTest, AttachingSetsParentAndRootOfTheWholeSubtree) {
    EXPECT_EQ(b.GetRoot(), &root);
    EXPECT_EQ(a.GetParent(), &root);
    TransformFrame* room[4];
    qel::ut::Array<TransformFrame*> lent(room, 0, 4, nullptr);
    ASSERT_TRUE(root.GetChildren(&lent));
    ASSERT_EQ(lent.Count(), 2u);
    EXPECT_EQ(lent[0], &a);
    EXPECT_EQ(lent[1], &c);
    EXPECT_FALSE(root.AttachTo(&b)) << "a frame cannot go below its own descendant";
    EXPECT_FALSE(a.AttachTo(&a));
    EXPECT_FALSE(a.AttachTo(nullptr));
}

TEST_F(TransformTreeTest, ADeepChangeMarksItsAncestorsAndRecomputesOnlyBelowIt) {
    a.SetLocalPosition({0, 2, 0, 0});
    EXPECT_NE(a.GetFlags() & TransformFrame::kLocalChanged, 0);
    EXPECT_NE(root.GetFlags() & TransformFrame::kSubtreeChanged, 0);
    EXPECT_EQ(c.GetFlags() & TransformFrame::kSubtreeChanged, 0);

    root.UpdateAndNotify();
    EXPECT_EQ(root.computed, 0);
    EXPECT_EQ(a.computed, 1);
    EXPECT_EQ(b.computed, 1);
    EXPECT_EQ(c.computed, 0);
    ExpectNear(b.GetWorld().position, 0, 2, 0);
    EXPECT_EQ(root.GetFlags() & TransformFrame::kWalkBits, 0);

    root.UpdateAndNotify();
    EXPECT_EQ(a.computed, 1) << "nothing changed since the last walk";
}

TEST_F(TransformTreeTest, ParentWorldComposesWithTheChildsLocal) {
    Transform placement = Transform::Identity();
    placement.position = {1, 0, 0, 0};
    placement.rotation = AboutZ(kHalfPi);
    root.SetLocal(placement);
    a.SetLocalPosition({1, 0, 0, 0});
    root.UpdateAndNotify();
    ExpectNear(a.GetWorld().position, 1, 1, 0);
    ExpectNear(b.GetWorld().position, 1, 1, 0);
}

TEST_F(TransformTreeTest, HeldFramesAreSkippedOnlyByWalksThatSkipThem) {
    a.SetFlag(TransformFrame::kHeld, true);
    a.SetLocalPosition({3, 0, 0, 0});
    TransformFrame::Changed room[4];
    TransformFrame::ChangedList changed(room, 0, 4, nullptr);
    root.UpdateSubtree(&changed, false);
    EXPECT_EQ(a.computed, 0);
    EXPECT_EQ(b.computed, 0);

    root.UpdateSubtree(&changed, true);
    EXPECT_EQ(a.computed, 0) << "the skipping walk cleared the marks above it";

    a.MarkHeldDirty();
    root.UpdateSubtree(&changed, true);
    EXPECT_EQ(a.computed, 1);
    EXPECT_EQ(b.computed, 1);
    ExpectNear(b.GetWorld().position, 3, 0, 0);
}

TEST_F(TransformTreeTest, MarkHeldDirtyPassesThroughFramesThatAreNotHeld) {
    b.SetFlag(TransformFrame::kHeld, true);
    root.MarkHeldDirty();
    EXPECT_EQ(a.GetFlags() & TransformFrame::kLocalChanged, 0);
    EXPECT_NE(b.GetFlags() & TransformFrame::kLocalChanged, 0);
    EXPECT_NE(root.GetFlags() & TransformFrame::kSubtreeChanged, 0);
    root.UpdateAndNotify();
    EXPECT_EQ(a.computed, 0);
    EXPECT_EQ(b.computed, 1);
}

TEST_F(TransformTreeTest, ANewListenerIsToldOnceWithoutAWorldChange) {
    RecordingListener listener;
    ASSERT_TRUE(b.AddListener(&listener));
    EXPECT_NE(root.GetFlags() & TransformFrame::kSubtreeListenerAdded, 0);
    root.UpdateAndNotify();
    ASSERT_EQ(listener.calls.size(), 1u);
    EXPECT_EQ(listener.calls[0].frame, &b);
    EXPECT_FALSE(listener.calls[0].worldChanged);
    EXPECT_EQ(b.computed, 0);

    root.UpdateAndNotify();
    EXPECT_EQ(listener.calls.size(), 1u);

    a.SetLocalPosition({0, 0, 5, 0});
    root.UpdateAndNotify();
    ASSERT_EQ(listener.calls.size(), 2u);
    EXPECT_TRUE(listener.calls[1].worldChanged);
    ExpectNear(listener.seenPosition, 0, 0, 5);
}

TEST_F(TransformTreeTest, ListenersAreToldAfterTheWholeWalkInWalkOrder) {
    std::vector<Call> log;
    RecordingListener onA(&log);
    RecordingListener onB(&log);
    RecordingListener onC(&log);
    a.AddListener(&onA);
    b.AddListener(&onB);
    c.AddListener(&onC);
    root.UpdateAndNotify();
    log.clear();

    root.SetLocalPosition({0, 1, 0, 0});
    root.UpdateAndNotify();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].frame, &a);
    EXPECT_EQ(log[1].frame, &b);
    EXPECT_EQ(log[2].frame, &c);
    // When b's listener ran, the walk had already reached c.
    ExpectNear(onB.seenPosition, 0, 1, 0);
    ExpectNear(c.GetWorld().position, 0, 1, 0);
}

TEST(TransformFrameTest, RemovingAListenerMovesTheLastIntoItsPlace) {
    std::vector<Call> log;
    RecordingListener first(&log);
    RecordingListener second(&log);
    RecordingListener third(&log);
    TransformFrame frame;
    frame.AddListener(&first);
    frame.AddListener(&second);
    frame.AddListener(&third);
    frame.RemoveListener(&first);
    frame.NotifyListeners(true);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(third.calls.size(), 1u);
    EXPECT_EQ(first.calls.size(), 0u);
    EXPECT_EQ(frame.GetListenerCount(), 2u);
}

TEST(TransformFrameTest, ListenersBeyondTheInlineRoomNeedAnAllocator) {
    RecordingListener listeners[TransformFrame::kInlineListeners + 1];
    TransformFrame fixed;
    for (uint32_t i = 0; i < TransformFrame::kInlineListeners; ++i) {
        EXPECT_TRUE(fixed.AddListener(&listeners[i]));
    }
    EXPECT_FALSE(fixed.AddListener(&listeners[TransformFrame::kInlineListeners]));

    CountingAllocator heap;
    {
        TransformFrame growing(&heap);
        for (RecordingListener& l : listeners) EXPECT_TRUE(growing.AddListener(&l));
        growing.UpdateAndNotify();
        for (RecordingListener& l : listeners) EXPECT_EQ(l.calls.size(), 1u);
        EXPECT_EQ(heap.LiveBlocks(), 1u);
    }
    EXPECT_EQ(heap.LiveBlocks(), 0u);
    EXPECT_EQ(heap.ForeignFrees(), 0u);
}

TEST(TransformFrameTest, AWalkTellsEveryChangedFrameBeyondItsStackRoom) {
    TransformFrame root;
    TransformFrame children[TransformFrame::kInlineChanged + 5];
    RecordingListener listeners[TransformFrame::kInlineChanged + 5];
    for (size_t i = 0; i < std::size(children); ++i) {
        children[i].AttachTo(&root);
        children[i].AddListener(&listeners[i]);
    }
    root.UpdateAndNotify();
    for (const RecordingListener& l : listeners) EXPECT_EQ(l.calls.size(), 1u);
}

TEST(TransformFrameTest, DestroyingAParentLeavesItsChildrenWhereTheyAre) {
    TransformFrame child;
    TransformFrame grandchild;
    {
        TransformFrame parent;
        Transform placement = Transform::Identity();
        placement.position = {5, 0, 0, 0};
        placement.rotation = AboutZ(kHalfPi);
        parent.SetLocal(placement);
        child.AttachTo(&parent);
        grandchild.AttachTo(&child);
        child.SetLocalPosition({1, 0, 0, 0});
        parent.UpdateAndNotify();
        ExpectNear(child.GetWorld().position, 5, 1, 0);
    }
    EXPECT_EQ(child.GetParent(), nullptr);
    EXPECT_EQ(child.GetRoot(), &child);
    EXPECT_EQ(grandchild.GetRoot(), &child);
    ExpectNear(child.GetLocal().position, 5, 1, 0);

    // A later change below the new root keeps the placement it had.
    grandchild.SetLocalPosition({0, 0, 1, 0});
    child.UpdateAndNotify();
    ExpectNear(child.GetWorld().position, 5, 1, 0);
    ExpectNear(grandchild.GetWorld().position, 5, 1, 1);
}

TEST(TransformFrameTest, DetachKeepsTheWorldPlacementAndUnlinks) {
    TransformFrame parent;
    TransformFrame child;
    parent.SetLocalPosition({2, 0, 0, 0});
    child.AttachTo(&parent);
    child.SetLocalPosition({0, 3, 0, 0});
    parent.UpdateAndNotify();
    child.Detach();
    EXPECT_EQ(parent.GetChildCount(), 0u);
    EXPECT_EQ(child.GetRoot(), &child);
    child.SetLocalRotation(AboutZ(0.0f));
    child.UpdateAndNotify();
    ExpectNear(child.GetWorld().position, 2, 3, 0);

    // Moving to another parent keeps the local transform, now relative to that parent.
    TransformFrame other;
    other.SetLocalPosition({0, 0, 10, 0});
    child.AttachTo(&other);
    other.UpdateAndNotify();
    ExpectNear(child.GetWorld().position, 2, 3, 10);
}

}  // namespace
}  // namespace rk::game
