#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/memory/global_allocator.h"
#include "engine/core/message/message_manager.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_object_system.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/render/gfx/effect/effect_manager.h"
#include "engine/render/gfx/effect/effect_runtime.h"
#include "engine/render/gfx/effect/res_effect.h"
#include "engine/resource/resource/resource_manager.h"
#include "tests/support/counting_allocator.h"

namespace rk::eff::test {

// A game whose effect manager runs an effect system over a resource manager holding the
// effects "spark" and "smoke" (bytes that stand for their images).
class EffectWorld : public ::testing::Test {
protected:
    void SetUp() override {
        previousHolder_ = rk::fnd::GetGlobalAllocatorHolder();
        holder_ = &heap_;
        rk::fnd::SetGlobalAllocatorHolder(&holder_);
        rk::fnd::MessageManager::GetSingletonNode().instance = rk::fnd::MessageManager::Create();
        rk::game::GameObjectSystemDesc desc;
        desc.objectHeapSize = 1 << 20;
        desc.componentHandleCount = 256;
        rk::game::GameObjectSystem::SetDescription(desc);
        ASSERT_NE(rk::game::GameObjectSystem::Create(&heap_), nullptr);
        game_ = new (&heap_) rk::game::GameManager(&heap_, nullptr);
        game_->AddRef();
        manager_ = static_cast<EffectManager*>(rk::game::GameServiceClass::Instantiate(EffectManager::GetStaticClass(), &heap_));
        ASSERT_NE(manager_, nullptr);
        game_->AddService(manager_);
        resources_ = new (&heap_) rk::fnd::ResourceManager(&heap_);
        AddEffect("spark");
        AddEffect("smoke");
    }

    void TearDown() override {
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        game_->RemoveService(manager_);
        for (ResEffect* effect : effects_) {
            resources_->NotifyResourceRemoved(effect);
            effect->Release();
        }
        delete resources_;
        resources_ = nullptr;
        game_->Release();
        rk::game::GameObjectSystem::Destroy();
        qel::fnd::SingletonNode& node = rk::fnd::MessageManager::GetSingletonNode();
        node.destroy(node.instance);
        node.instance = nullptr;
        rk::fnd::SetGlobalAllocatorHolder(previousHolder_);
        EXPECT_EQ(heap_.LiveBlocks(), 0u) << "something was not given back";
    }

    // Starts the effect system; returns its runtime.
    EffectRuntime* StartEffectSystem() {
        auto runtime = std::make_unique<EffectRuntime>();
        EffectRuntime* kept = runtime.get();
        EXPECT_TRUE(manager_->InitializeContext(std::move(runtime), resources_));
        return kept;
    }

    ResEffect* AddEffect(const char* name) {
        auto* effect = static_cast<ResEffect*>(rk::fnd::ManagedResource::CreateSimple(ResEffect::GetTypeInfo(), name, &heap_));
        effect->AddRef();
        effect->OnLoad(image_.data(), image_.size(), nullptr);
        resources_->NotifyResourceAdded(effect);
        effects_.push_back(effect);
        return effect;
    }

    rk::game::GameObject* NewObject() {
        auto* object = new (&heap_) rk::game::GameObject(&heap_);
        game_->AddGameObject(object);
        return object;
    }

    test_support::CountingAllocator heap_;
    rk::game::GameManager* game_ = nullptr;
    EffectManager* manager_ = nullptr;
    rk::fnd::ResourceManager* resources_ = nullptr;
    std::vector<ResEffect*> effects_;
    std::vector<uint8_t> image_ = std::vector<uint8_t>(16, 0xAB);

private:
    rk::fnd::AllocatorHolder holder_ = nullptr;
    rk::fnd::AllocatorHolder* previousHolder_ = nullptr;
};

}  // namespace rk::eff::test
