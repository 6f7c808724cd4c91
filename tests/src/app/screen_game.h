#pragma once
// The game the out-game screens run in, for fixtures that already derive from another test:
// the message queue, the object system and a game manager on one heap, with the UI manager as
// the game's service where a screen shows layouts.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/message/message_manager.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_system.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/ui/manager/ui_manager.h"

namespace app_picture {

class ScreenGame {
public:
    // Fails the calling test fatally when a part cannot be made; Destroy takes down what was.
    void Create(qel::fnd::IAllocator* heap, bool withUiManager) {
        rk::fnd::MessageManager::GetSingletonNode().instance = rk::fnd::MessageManager::Create();
        rk::game::GameObjectSystemDesc desc;
        desc.objectHeapSize = 1 << 20;
        desc.componentHandleCount = 256;
        rk::game::GameObjectSystem::SetDescription(desc);
        ASSERT_NE(rk::game::GameObjectSystem::Create(heap), nullptr);
        game_ = new (heap) rk::game::GameManager(heap, nullptr);
        game_->AddRef();
        if (!withUiManager) return;
        ui_ = static_cast<rk::ui::UIManager*>(
            rk::game::GameServiceClass::Instantiate(rk::ui::UIManager::GetStaticClass(), heap));
        ASSERT_NE(ui_, nullptr);
        ui_->Setup(rk::ui::UIManager::MakeDefaultSetup());
        game_->AddService(ui_);
    }

    // The game's objects are killed, then the parts go in the reverse order.
    void Destroy() {
        if (game_ != nullptr) {
            game_->KillAllGameObjects();
            game_->RemoveKilledObjects();
            if (ui_ != nullptr) {
                ui_->SetModule(nullptr);
                game_->RemoveService(ui_);
            }
            game_->Release();
            rk::game::GameObjectSystem::Destroy();
        }
        game_ = nullptr;
        ui_ = nullptr;
        qel::fnd::SingletonNode& node = rk::fnd::MessageManager::GetSingletonNode();
        if (node.instance != nullptr) node.destroy(node.instance);
        node.instance = nullptr;
    }

    [[nodiscard]] rk::game::GameManager* Game() const { return game_; }
    [[nodiscard]] rk::ui::UIManager* Ui() const { return ui_; }

private:
    rk::game::GameManager* game_ = nullptr;
    rk::ui::UIManager* ui_ = nullptr;
};

}  // namespace app_picture
