#include <gtest/gtest.h>

#include "engine/anim/manager/animation_manager.h"
#include "engine/anim/manager/animation_phase_hooks.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/anim/pose/pose_job_dispatcher.h"
#include "engine/framework/game/go_component.h"
#include "tests/engine/anim/anim_fixtures.h"

namespace {

using namespace animtest;
using rk::anim::AnimationManager;

class Sight final : public rk::anim::AnimationVisibilityHook {
public:
    bool IsVisible(const Transform& world) override {
        ++asked;
        return world.position.x < 10.0f;
    }
    int asked = 0;
};

class Filter final : public rk::anim::AnimationUpdateFilter {
public:
    bool ShouldUpdate(rk::game::GOComponent* component, rk::anim::AnimationVisibilityHook* hook) override {
        (void)component;
        (void)hook;
        ++asked;
        return answer;
    }
    bool answer = false;
    int asked = 0;
};

class AnimManager : public ::testing::Test {
protected:
    AnimManager() : manager_(new (&Heap()) AnimationManager(&Heap())), component_(new (&Heap()) rk::game::GOComponent(&Heap())) {
        component_->AddRef();
    }
    ~AnimManager() override {
        delete manager_;
        component_->Release();
    }
    AnimationManager* manager_;
    rk::game::GOComponent* component_;
};

TEST_F(AnimManager, RegistersPerLayerAndHoldsAnimationComponents) {
    EXPECT_STREQ(AnimationManager::GetStaticClass()->GetName(), "AnimationManager");
    const uint32_t references = component_->GetReferenceCount();
    manager_->AddAnimation(component_, 3);
    manager_->AddIk(component_, 3);
    manager_->AddAnimation(component_, 40);  // no such layer
    EXPECT_EQ(manager_->GetAnimationCount(3), 1);
    EXPECT_EQ(manager_->GetIkCount(3), 1);
    EXPECT_EQ(component_->GetReferenceCount(), references + 1);
    // A component that changes layer leaves the old group first.
    manager_->RemoveAnimation(component_, 3);
    manager_->AddAnimation(component_, 5);
    EXPECT_EQ(manager_->GetAnimationCount(3), 0);
    EXPECT_EQ(manager_->GetAnimationCount(5), 1);
    manager_->RemoveIk(component_, 3);
    manager_->RemoveIk(component_, 3);  // absent: nothing changes
    EXPECT_EQ(manager_->GetIkCount(3), 0);
    manager_->AddGated(component_);
    EXPECT_EQ(manager_->GetGatedCount(), 1);
    manager_->RemoveGated(component_);
    EXPECT_EQ(manager_->GetGatedCount(), 0);
    manager_->OnAddedToGame();
    EXPECT_NE(manager_->GetSampleBlendDispatcher(), nullptr);
    EXPECT_NE(manager_->GetCalcPoseDispatcher(), nullptr);
}

TEST_F(AnimManager, GatesUpdatesThroughTheHookAndTheFilter) {
    Transform near = Transform::Identity();
    Transform far = Transform::Identity();
    far.position.x = 20.0f;
    EXPECT_TRUE(manager_->ShouldUpdate(component_, far, 1));  // no hook: always
    Sight sight;
    Filter filter;
    manager_->SetVisibilityHook(&sight);
    manager_->SetUpdateFilter(&filter);
    EXPECT_FALSE(manager_->ShouldUpdate(component_, far, 1));
    EXPECT_EQ(filter.asked, 0);  // not visible: the filter is not asked
    EXPECT_TRUE(manager_->ShouldUpdate(component_, near, 0));
    EXPECT_EQ(filter.asked, 0);  // sub-mode 0 never asks it
    EXPECT_FALSE(manager_->ShouldUpdate(component_, near, 1));
    EXPECT_EQ(filter.asked, 1);
    EXPECT_EQ(sight.asked, 3);
}

}  // namespace

namespace {

TEST(AnimPhaseHooks, KeepsTheAnimationManagerServiceWhileItIsThere) {
    rk::anim::AnimationPhaseHooks hooks(nullptr, nullptr);
    rk::game::GameService* manager =
        rk::game::GameServiceClass::Instantiate(AnimationManager::GetStaticClass(), &Heap());
    ASSERT_NE(manager, nullptr);
    static const rk::game::GameServiceClass kOther("Other", [](qel::fnd::IAllocator* allocator) {
        return static_cast<rk::game::GameService*>(new (allocator) AnimationManager(allocator));
    });
    rk::game::GameService* other = rk::game::GameServiceClass::Instantiate(&kOther, &Heap());
    hooks.OnServiceAdded(other);  // a service of an unrelated class is not kept
    EXPECT_EQ(hooks.GetService(), nullptr);
    hooks.OnServiceAdded(manager);
    EXPECT_EQ(hooks.GetService(), manager);
    hooks.OnServiceRemoved(other);
    EXPECT_EQ(hooks.GetService(), manager);
    hooks.OnServiceRemoved(manager);
    EXPECT_EQ(hooks.GetService(), nullptr);
    hooks.OnServiceAdded(manager);
    hooks.OnGameManagerDestroyed(nullptr);
    EXPECT_EQ(hooks.GetService(), nullptr);
    delete manager;
    delete other;
}

}  // namespace
