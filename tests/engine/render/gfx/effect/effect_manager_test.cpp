// The effect system without particles: handles that die with their effect or their system,
// the draw-pass lookup, and effect creation by name.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/gfx/effect/effect_frame_jobs.h"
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

TEST(EffectScale, TheRowsLengthsAreTheScaleAndTheUnitRowsTheRotation) {
    qel::math::Matrix44 m = qel::math::IdentityMatrix();
    m.m[0][0] = 0.0f;  // a zero first row
    m.m[1][0] = 3.0f;
    m.m[1][1] = 4.0f;
    m.m[2][2] = -2.0f;
    m.m[3][0] = 9.0f;
    qel::math::Vector4 scale{};
    qel::math::Matrix44 rotation{};
    DecomposeScaleRotation(m, &scale, &rotation);
    EXPECT_EQ(scale.x, 0.0f);
    EXPECT_FLOAT_EQ(scale.y, 5.0f);
    EXPECT_FLOAT_EQ(scale.z, 2.0f);
    EXPECT_EQ(scale.w, 0.0f);
    EXPECT_EQ(rotation.m[0][0], 0.0f);
    EXPECT_FLOAT_EQ(rotation.m[1][0], 0.6f);
    EXPECT_FLOAT_EQ(rotation.m[1][1], 0.8f);
    EXPECT_FLOAT_EQ(rotation.m[2][2], -1.0f);
    EXPECT_EQ(rotation.m[3][0], 0.0f) << "no translation";
    EXPECT_EQ(rotation.m[3][3], 1.0f);
    DecomposeScaleRotation(m, nullptr, nullptr);  // either output may be left out

    const uint8_t running = 1;
    EffectInstance instance("turn");
    EffectSlot slot{1, &instance, &running};
    const EffectHandle handle(1, &slot);
    handle.SetUnscaledTransform(m);
    const qel::math::Matrix44& orientation = instance.GetParameterBlock()->orientation;
    EXPECT_FLOAT_EQ(orientation.m[1][1], 0.8f);
    EXPECT_FLOAT_EQ(orientation.m[2][2], -1.0f);
    EXPECT_EQ(orientation.m[3][0], 9.0f) << "the translation row is kept";
    for (int column = 0; column < 4; ++column) EXPECT_TRUE(std::isfinite(orientation.m[0][column])) << "a zero row stays finite";
}

TEST_F(EffectManagerTest, ThePassFlagIsTheFlagOfThePassTheDrawModeSelects) {
    StartEffectSystem();
    struct Case {
        uint8_t drawMode;
        uint32_t opaque;
        uint8_t flag;
    };
    const Case cases[] = {{2, 0, 1}, {3, 0, 0}, {0, 0, 0}, {1, 1, 0}, {200, 0, 0}};
    for (const Case& c : cases) {
        effimagewriter::EmitterDesc emitter;
        emitter.drawMode = c.drawMode;
        emitter.words = {{2428, c.opaque}};
        const std::vector<uint8_t> image = effimagewriter::WriteEffectImage({.emitters = {emitter}});
        ResEffect effect(&heap);
        effect.OnLoad(const_cast<uint8_t*>(image.data()), image.size(), nullptr);
        EXPECT_EQ(manager_->GetEffectPassFlag(&effect), c.flag) << int{c.drawMode};
    }
    EXPECT_EQ(manager_->GetEffectPassFlag(nullptr), 0);
}

TEST_F(EffectManagerTest, CreationListenersHearOfEveryEffectMadeWithItsObject) {
    StartEffectSystem();
    struct Listener final : EffectCreationListener {
        void OnEffectCreated(void* object, const EffectHandle& handle) override {
            objects.push_back(object);
            handles.push_back(handle);
        }
        std::vector<void*> objects;
        std::vector<EffectHandle> handles;
    } listener;
    manager_->AddCreationListener(&listener);
    int owner = 0;
    EffectHandle made;
    manager_->CreateEffect(&made, "spark", qel::math::IdentityMatrix(), &owner, 0, 0, 0, 0.0f);
    EffectHandle missing;
    manager_->CreateEffect(&missing, "fog", qel::math::IdentityMatrix(), &owner, 0, 0, 0, 0.0f);
    ASSERT_EQ(listener.objects.size(), 1u) << "nothing made, nobody told";
    EXPECT_EQ(listener.objects[0], &owner);
    EXPECT_EQ(listener.handles[0].GetSlot(), made.GetSlot());
    manager_->RemoveCreationListener(&listener);
    manager_->CreateEffect(&made, "smoke", qel::math::IdentityMatrix(), 0);
    EXPECT_EQ(listener.objects.size(), 1u);
}

TEST_F(EffectManagerTest, TheManagersFrameWorkRunsOnlyWithASystem) {
    std::array<float, 32> scales{};
    scales.fill(1.0f);
    rk::game::GameStepContext step;
    step.timing.deltaTime = 1.0f / 60.0f;
    step.layerTimeScales = scales.data();
    manager_->PreStep(step);  // no context: nothing to do
    manager_->PostUpdate(step.timing);
    EffectRuntime* runtime = StartEffectSystem();
    ASSERT_NE(manager_->GetContext()->frameJobs, nullptr);
    manager_->PreStep(step);
    EXPECT_TRUE(manager_->GetContext()->frameJobs->StepRan());
    step.timing.drawFrame = 1;
    manager_->PostUpdate(step.timing);
    EXPECT_EQ(runtime->GetRenderCount(), 1u);
}

}  // namespace
}  // namespace rk::eff
