// The effect system without particles: handles that die with their effect or their system,
// the draw-pass lookup, and effect creation by name.
#include <gtest/gtest.h>

#include "engine/render/gfx/effect/effect_instance.h"
#include "tests/engine/render/gfx/effect/effect_world.h"

namespace rk::eff {
namespace {

TEST(EffectHandle, TheNullHandleNeverValidatesAndEveryOperationOnItIsHarmless) {
    EffectRuntime runtime;
    const EffectHandle none;
    EXPECT_TRUE(runtime.IsEnabled());
    EXPECT_FALSE(none.IsValid());
    none.Stop(0);
    none.SetAlpha(3);
    none.Start();
    EXPECT_EQ(none.GetName(), nullptr);
    const qel::math::Vector4 scale = none.GetScale();
    EXPECT_EQ(scale.x, 1.0f);
    EXPECT_EQ(scale.y, 1.0f);
    EXPECT_EQ(scale.z, 1.0f);
    EXPECT_EQ(scale.w, 0.0f);
}

TEST(EffectHandle, AMatchingGenerationValidatesButOperationsNeedTheEffect) {
    const uint8_t running = 1;
    EffectSlot slot{7, nullptr, &running};
    const EffectHandle handle(7, &slot);
    EXPECT_TRUE(handle.IsValid());
    handle.SetDrawGroup(3);  // no effect in the slot: nothing to reach
    EXPECT_EQ(handle.GetName(), nullptr);

    EffectInstance instance("glow");
    slot.instance = &instance;
    handle.SetDrawGroup(3);
    handle.SetColor({1, 2, 3, 4});
    handle.SetAlpha(9);
    EXPECT_EQ(instance.GetDrawGroup(), 3u);
    EXPECT_EQ(instance.GetColor(), (std::array<uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(instance.GetAlpha(), 9);
    EXPECT_STREQ(handle.GetName(), "glow");

    slot.generation = 8;
    handle.SetAlpha(200);
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(instance.GetAlpha(), 9) << "a handle of an earlier generation is ignored";
}

class EffectManagerTest : public test::EffectWorld {};

TEST_F(EffectManagerTest, WithoutASystemNothingIsMadeAndNoPassIsFound) {
    EffectHandle handle;
    EXPECT_EQ(manager_->CreateEffect(&handle, "spark", qel::math::IdentityMatrix(), 2), &handle);
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(manager_->FindDrawPass(4, 0), -1);
    EXPECT_EQ(game_->GetService(EffectManager::GetStaticClass()), manager_);
}

TEST_F(EffectManagerTest, TheDrawPassIsTheClosestHigherPriorityOfTheGroup) {
    StartEffectSystem();
    struct Case {
        uint32_t group;
        uint32_t priority;
        int32_t pass;
    };
    const Case cases[] = {
        {4, 253, 1},  // 254 is closer than 255
        {4, 254, 2},
        {4, 255, -1},
        {3, 255, -1},  // an equal priority is not above
        {3, 128, 0},
        {5, 0, -1},
        {9, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(manager_->FindDrawPass(c.group, c.priority), c.pass) << c.group << "/" << c.priority;
    }
}

TEST_F(EffectManagerTest, AnEffectIsMadePlacedAndStartedByName) {
    EffectRuntime* runtime = StartEffectSystem();
    manager_->GetContext()->defaultInstanceParameters = {1, 2, 3, 4};
    qel::math::Matrix44 world = qel::math::MakeTranslationMatrix(5.0f, 6.0f, 7.0f);
    EffectHandle handle;
    manager_->CreateEffect(&handle, "spark", world, nullptr, 3, 12, 77, 0.5f);
    ASSERT_TRUE(handle.IsValid());
    const EffectInstance* instance = handle.GetInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->WasCreated());
    EXPECT_STREQ(instance->GetName(), "spark");
    EXPECT_EQ(instance->GetTransform().m[3][0], 5.0f);
    EXPECT_EQ(instance->GetTransform().m[3][2], 7.0f);
    EXPECT_EQ(instance->GetDrawGroup(), 12u);
    EXPECT_EQ(instance->GetLayer(), 3u);
    EXPECT_EQ(instance->GetStartIndex(), 0);
    EXPECT_EQ(instance->GetStartCount(), 1u);
    EXPECT_EQ(runtime->GetLastUserValue(), 77u);
    auto* block = const_cast<EffectInstance*>(instance)->GetParameterBlock();
    EXPECT_EQ(block->values, (std::array<uint32_t, 4>{1, 2, 3, 4}));

    EffectHandle missing;
    manager_->CreateEffect(&missing, "fog", world, 0);
    EXPECT_FALSE(missing.IsValid());
    library_->Get(1)->OnUnload(nullptr, 0);
    manager_->CreateEffect(&missing, "smoke", world, 0);
    EXPECT_FALSE(missing.IsValid()) << "an effect without loaded data is not made";
    EXPECT_EQ(runtime->GetCreatedCount(), 1u);
}

TEST_F(EffectManagerTest, AStoppedEffectsSlotIsReusedAndShutdownEndsEveryHandle) {
    EffectRuntime* runtime = StartEffectSystem();
    EffectHandle first;
    EffectHandle second;
    manager_->CreateEffect(&first, "spark", qel::math::IdentityMatrix(), 0);
    manager_->CreateEffect(&second, "smoke", qel::math::IdentityMatrix(), 0);
    first.Stop(1);
    EXPECT_TRUE(first.IsValid()) << "a stopped effect plays out";
    EXPECT_EQ(first.GetInstance()->GetStopMode(), 1);
    EXPECT_EQ(runtime->GetRunningCount(), 1u);

    EffectHandle third;
    manager_->CreateEffect(&third, "spark", qel::math::IdentityMatrix(), 0);
    EXPECT_EQ(third.GetSlot(), first.GetSlot());
    EXPECT_FALSE(first.IsValid()) << "the slot holds a later effect now";
    first.SetAlpha(0);
    EXPECT_EQ(third.GetInstance()->GetAlpha(), 255);

    ShutdownRuntime(runtime);
    EXPECT_FALSE(second.IsValid());
    EXPECT_FALSE(third.IsValid());
    manager_->CreateEffect(&third, "spark", qel::math::IdentityMatrix(), 0);
    EXPECT_FALSE(third.IsValid());
}

}  // namespace
}  // namespace rk::eff
