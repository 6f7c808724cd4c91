#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/framework/game/game_service_class.h"
#include "engine/render/gfx/effect/effect_manager.h"
#include "engine/render/gfx/effect/effect_runtime.h"
#include "tests/engine/framework/game/game_test_support.h"
#include "tests/engine/render/gfx/effect/effect_library.h"

namespace rk::eff::test {

// A game whose effect manager can run an effect system over a resource manager holding the
// effects "spark" and "smoke".
class EffectWorld : public rk::game::test::GameWorldTest {
protected:
    void SetUp() override {
        rk::game::test::GameWorldTest::SetUp();
        manager_ = static_cast<EffectManager*>(rk::game::GameServiceClass::Instantiate(EffectManager::GetStaticClass(), &heap));
        ASSERT_NE(manager_, nullptr);
        game_ = manager;
        game_->AddService(manager_);
        library_ = std::make_unique<EffectLibrary>(&heap, std::initializer_list<const char*>{"spark", "smoke"});
    }

    void TearDown() override {
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        game_->RemoveService(manager_);
        library_.reset();
        rk::game::test::GameWorldTest::TearDown();
    }

    // Starts the effect system; returns its runtime.
    EffectRuntime* StartEffectSystem() {
        auto runtime = std::make_unique<EffectRuntime>();
        EffectRuntime* kept = runtime.get();
        EXPECT_TRUE(manager_->InitializeContext(std::move(runtime), library_->GetResources()));
        return kept;
    }

    rk::game::GameObject* NewObject() {
        auto* object = new (&heap) rk::game::GameObject(&heap);
        game_->AddGameObject(object);
        return object;
    }

    rk::game::GameManager* game_ = nullptr;
    EffectManager* manager_ = nullptr;
    std::unique_ptr<EffectLibrary> library_;
};

}  // namespace rk::eff::test
