// The effect component: effects it plays, how long it keeps them and what detaching does.
#include <gtest/gtest.h>

#include "engine/framework/game/step_timing.h"
#include "engine/render/gfx/effect/effect_instance.h"
#include "engine/render/gfx/effect/goc_effect.h"
#include "tests/engine/render/gfx/effect/effect_world.h"

namespace rk::eff {
namespace {

class GOCEffectTest : public test::EffectWorld {
protected:
    GOCEffect* AttachEffectComponent(const GOCEffect::Description& desc = {}) {
        object_ = NewObject();
        auto* component = static_cast<GOCEffect*>(object_->CreateComponent(GOCEffect::GetStaticClass()));
        component->Setup(desc);
        object_->AddComponent(component);
        return component;
    }

    static EffectPlayDesc Fixed(const char* name, float x) {
        EffectPlayDesc desc;
        desc.name = name;
        desc.follow = 1;
        desc.attachKind = EffectAttachInfo::kKindFixed;
        desc.transform.position = {x, 2.0f, 0.0f, 0.0f};
        return desc;
    }

    void Step(GOCEffect* component, float seconds) {
        rk::game::StepTiming timing;
        timing.deltaTime = seconds;
        component->Update(GOCEffect::kUpdatePhase, timing);
    }

    rk::game::GameObject* object_ = nullptr;
};

TEST_F(GOCEffectTest, AFixedEffectIsPlacedScaledAndTintedByTheComponent) {
    StartEffectSystem();
    GOCEffect::Description desc;
    desc.scaleMode = GOCEffect::kScaleModeFixed;
    desc.fixedScale = 2.0f;
    GOCEffect* component = AttachEffectComponent(desc);
    EXPECT_EQ(component->GetManager(), manager_);
    EXPECT_TRUE(component->HasUpdatePhase(GOCEffect::kUpdatePhase));
    EffectPlayDesc play = Fixed("spark", 4.0f);
    play.scaleFactor = 1.5f;
    play.hasOffset = 1;
    play.offset.position = {1.0f, 0.0f, 0.0f, 0.0f};
    EffectHandle handle;
    component->PlayEffect(play, &handle);
    ASSERT_TRUE(handle.IsValid());
    const EffectInstance* instance = handle.GetInstance();
    EXPECT_EQ(instance->GetTransform().m[3][0], 5.0f) << "the offset is applied in the placement's frame";
    EXPECT_EQ(instance->GetTransform().m[3][1], 2.0f);
    EXPECT_EQ(instance->GetScale()->x, 3.0f);
    EXPECT_EQ(instance->GetDrawGroup(), GOCEffect::kDefaultDrawGroup);
    EXPECT_EQ(instance->GetAlpha(), 255);
    EXPECT_EQ(component->GetActiveEffects().size(), 1u);
}

TEST_F(GOCEffectTest, OneShotAndTimedEffectsAreReleasedAfterTheirUpdates) {
    StartEffectSystem();
    GOCEffect* component = AttachEffectComponent();
    EffectPlayDesc once = Fixed("spark", 0.0f);
    once.follow = 0;
    EffectPlayDesc timed = Fixed("smoke", 0.0f);
    timed.timeLimit = 1.5f;
    component->PlayEffect(once, nullptr);
    component->PlayEffect(timed, nullptr);
    ASSERT_EQ(component->GetActiveEffects().size(), 2u);
    Step(component, 0.5f);
    EXPECT_EQ(component->GetActiveEffects().size(), 1u) << "the one-shot effect goes at the first update";
    Step(component, 0.5f);
    EXPECT_EQ(component->GetActiveEffects().size(), 1u);
    Step(component, 0.5f);
    EXPECT_TRUE(component->GetActiveEffects().empty()) << "1.5 s are up at the third update";
    EXPECT_EQ(component->GetReleasedEffects().size(), 2u);
}

TEST_F(GOCEffectTest, DetachingStopsFollowedEffectsExceptThoseKeptAndLeavesReleasedOnes) {
    StartEffectSystem();
    GOCEffect* component = AttachEffectComponent();
    EffectPlayDesc kept = Fixed("spark", 0.0f);
    kept.keepOnDetach = 1;
    EffectPlayDesc once = Fixed("smoke", 0.0f);
    once.follow = 0;
    EffectHandle stopped;
    EffectHandle stays;
    EffectHandle released;
    component->PlayEffect(Fixed("spark", 0.0f), &stopped);
    component->PlayEffect(kept, &stays);
    component->PlayEffect(once, &released);
    Step(component, 0.1f);
    object_->RemoveComponent(component);
    EXPECT_EQ(stopped.GetInstance()->GetStopMode(), 1);
    EXPECT_FALSE(stays.GetInstance()->IsStopped());
    EXPECT_FALSE(released.GetInstance()->IsStopped());
}

TEST_F(GOCEffectTest, WithoutASystemOrWithAnotherPlacementNothingIsRecorded) {
    GOCEffect* component = AttachEffectComponent();
    EffectHandle handle(3, nullptr);
    component->PlayEffect(Fixed("spark", 0.0f), &handle);
    EXPECT_FALSE(handle.IsValid());
    EXPECT_TRUE(component->GetActiveEffects().empty());

    StartEffectSystem();
    EffectPlayDesc framed = Fixed("spark", 0.0f);
    framed.attachKind = 0;
    EffectHandle untouched(3, nullptr);
    component->PlayEffect(framed, &untouched);
    EXPECT_EQ(untouched.GetGeneration(), 3u) << "a placement that is not built writes nothing";
    EXPECT_TRUE(component->GetActiveEffects().empty());
}

}  // namespace
}  // namespace rk::eff
