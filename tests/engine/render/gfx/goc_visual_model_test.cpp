// The visual model component in a game object: its set-up, the parent it follows (found
// whichever of the two joins first, lost when the parent goes), the pose it hands down and
// when its own skinning is rebuilt.
#include "engine/render/gfx/goc_visual_model.h"

#include <gtest/gtest.h>

#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_update_queue.h"
#include "tests/engine/framework/game/game_test_support.h"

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

}  // namespace
