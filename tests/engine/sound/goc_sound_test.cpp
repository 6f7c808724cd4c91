#include <gtest/gtest.h>

#include "engine/core/message/message_manager.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_object_system.h"
#include "engine/sound/goc_sound.h"
#include "tests/engine/sound/sound_test_world.h"

namespace {

using P = rk::snd::SoundPlayback;

// A game world whose manager holds the sound manager, and one object with a sound component.
class GOCSoundTest : public test::SoundWorld {
protected:
    void SetUp() override {
        test::SoundWorld::SetUp();
        rk::fnd::MessageManager::GetSingletonNode().instance = rk::fnd::MessageManager::Create();
        rk::game::GameObjectSystemDesc desc;
        desc.objectHeapSize = 1 << 20;
        desc.componentHandleCount = 256;
        rk::game::GameObjectSystem::SetDescription(desc);
        ASSERT_NE(rk::game::GameObjectSystem::Create(&heap_), nullptr);
        game_ = new (&heap_) rk::game::GameManager(&heap_, nullptr);
        game_->AddRef();
        game_->AddService(manager_);
        object_ = new (&heap_) rk::game::GameObject(&heap_);
        game_->AddGameObject(object_);
        component_ = static_cast<rk::snd::GOCSound*>(rk::snd::GOCSound::Create(&heap_));
        rk::snd::GOCSoundSetup setup;
        setup.handleCapacity = 4;
        ASSERT_TRUE(component_->Setup(setup));
        ASSERT_TRUE(object_->AddComponent(component_));
        LoadTestSheet();
    }
    void TearDown() override {
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        game_->RemoveService(manager_);
        game_->Release();
        rk::game::GameObjectSystem::Destroy();
        qel::fnd::SingletonNode& node = rk::fnd::MessageManager::GetSingletonNode();
        node.destroy(node.instance);
        node.instance = nullptr;
        test::SoundWorld::TearDown();
    }

    rk::game::GameManager* game_ = nullptr;
    rk::game::GameObject* object_ = nullptr;
    rk::snd::GOCSound* component_ = nullptr;
};

TEST_F(GOCSoundTest, AComponentOnAnObjectWithoutATransformPlaysAndRegistersItself) {
    EXPECT_EQ(component_->GetSoundManager(), manager_);
    EXPECT_EQ(component_->GetPositionSource(), nullptr);
    ASSERT_EQ(manager_->GetComponents().size(), 1u);
    const rk::snd::SoundHandle handle = component_->Play("blip", 0.0f);
    EXPECT_TRUE(handle.IsPlaying());
    EXPECT_EQ(kit_->GetPlayLog().at(0).category, rk::snd::kCategorySe);
    EXPECT_EQ(component_->GetHandles().size(), 1u);
    EXPECT_TRUE(component_->Play("nothing", 0.0f).IsNull());
    EXPECT_EQ(component_->GetHandles().size(), 1u);
}

TEST_F(GOCSoundTest, RemovingAComponentThatWasNeverAddedChangesNothing) {
    rk::snd::GOCSound stranger(&heap_);
    manager_->RemoveComponent(&stranger);
    ASSERT_EQ(manager_->GetComponents().size(), 1u);
    EXPECT_EQ(manager_->GetComponents()[0], component_);
}

TEST_F(GOCSoundTest, AnEndedSoundLeavesTheComponentAtTheNextPositionUpdate) {
    component_->Play("blip", 0.0f);
    component_->Play("hum", 0.0f);
    Step(0.2f);
    EXPECT_EQ(component_->GetHandles().size(), 2u);
    component_->Update(rk::snd::GOCSound::kPositionPhase, rk::game::StepTiming{});
    EXPECT_EQ(component_->GetHandles().size(), 1u);
}

TEST_F(GOCSoundTest, RemovingTheComponentStopsItsLoopsAndLetsTheRestPlayOut) {
    const rk::snd::SoundHandle loop = component_->Play("hum", 0.0f);
    const rk::snd::SoundHandle blip = component_->Play("blip", 0.0f);
    component_->AddRef();  // kept alive past the removal to look at it
    ASSERT_TRUE(object_->RemoveComponent(component_));
    EXPECT_EQ(StateOf(loop), P::kStopRequested);
    EXPECT_EQ(StateOf(blip), P::kPlaying);
    EXPECT_TRUE(manager_->GetComponents().empty());
    component_->Release();
}

TEST_F(GOCSoundTest, FollowedAndPendingPositionsPlaceThreeDimensionalSounds) {
    const qel::math::Vector4 start{0.0f, 0.0f, 0.0f, 0.0f};
    const rk::snd::SoundHandle followed = backend_->Play3D(rk::snd::kCategorySe, "hum", &start, nullptr);
    const rk::snd::SoundHandle placed = backend_->Play3D(rk::snd::kCategorySe, "hum", &start, nullptr);
    qel::math::Vector4 target{1.0f, 2.0f, 3.0f, 0.0f};
    component_->AddFollower(followed, &target, qel::math::Vector4{10.0f, 0.0f, 0.0f, 0.0f}, true);
    component_->AddPendingPosition(placed, &target, qel::math::Vector4{0.0f, 0.0f, 1.0f, 0.0f});
    component_->Update(rk::snd::GOCSound::kPositionPhase, rk::game::StepTiming{});
    EXPECT_FLOAT_EQ(followed.GetPosition().x, 11.0f);
    EXPECT_FLOAT_EQ(placed.GetPosition().z, 4.0f);
    target.x = 5.0f;
    component_->Update(rk::snd::GOCSound::kPositionPhase, rk::game::StepTiming{});
    EXPECT_FLOAT_EQ(followed.GetPosition().x, 15.0f);
    EXPECT_FLOAT_EQ(placed.GetPosition().x, 1.0f);  // placed once only
}

}  // namespace
