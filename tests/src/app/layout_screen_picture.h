#pragma once
// Picture fixture for screens and widgets that show layouts: the game with the UI manager, the
// layout module and the image's text tables, drawing at the 1280 x 720 the layouts are made
// for (the layout runtime places casts in screen pixels), and the objects stepped as the game
// step runs them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/message/message_manager.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_handle.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/orvanite/camera.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/text/text_app_module.h"
#include "tests/src/app/legacy_screen_picture.h"
#include "tests/src/app/screen_game.h"

namespace app_picture {

inline constexpr float kLayoutFrame = 1.0f / 60.0f;
inline constexpr uint32_t kLayoutWidth = 1280;
inline constexpr uint32_t kLayoutHeight = 720;

class LayoutScreenPicture : public LegacyScreenPicture {
protected:
    void SetUp() override {
        width_ = kLayoutWidth;
        height_ = kLayoutHeight;
        LegacyScreenPicture::SetUp();
        if (HasFatalFailure()) return;
        world_.Create(&heap_, true);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(module_.Initialize(gpu_test::SharedGlDevice(), kLayoutWidth, kLayoutHeight));
        world_.Ui()->SetModule(&module_);
        texts_.Initialize(*manager_);
        texts_.SetLanguage("en");
    }

    void TearDown() override {
        world_.Destroy();
        module_.Shutdown();
        texts_.Shutdown();
        Orvanite::SetScreenSize({});
        LegacyScreenPicture::TearDown();
    }

    // Adds the object, and takes in the children it made when it was added.
    template <typename T>
    T* Add(T* object) {
        world_.Game()->AddGameObject(object);
        objects_.push_back(object);
        for (uint32_t child : object->GetChildren()) {
            if (rk::game::GameObject* made = rk::game::GameObjectHandle(child).Get()) objects_.push_back(made);
        }
        return object;
    }

    // The objects' own updates, then their sprites and compositions, then the queued messages.
    void Frames(int count) {
        const rk::game::StepTiming timing{kLayoutFrame};
        for (int i = 0; i < count; ++i) {
            for (rk::game::GameObject* object : objects_) {
                object->Update(timing, 1);
                for (rk::game::GOComponent* component : object->GetComponentList()) {
                    if (auto* sprite = dynamic_cast<rk::ui::GOCSprite*>(component)) sprite->Step(kLayoutFrame);
                    if (auto* composition = dynamic_cast<rk::ui::GOCUIComposition*>(component)) {
                        composition->Update(rk::ui::GOCUIComposition::kUpdatePhase, timing);
                    }
                }
            }
            rk::fnd::MessageManager::GetInstance()->DispatchMessages();
        }
    }

    rk::ui::OrvaniteModule module_;
    rk::ui::TextAppModule texts_;
    ScreenGame world_;
    std::vector<rk::game::GameObject*> objects_;
};

}  // namespace app_picture
