#pragma once
// Out-game screens on layouts of the game image, drawn by the UI manager in the main
// pipeline's HUD group at 640 x 360 with the program's layout programs, texts and fonts, their
// objects stepped by hand as the game step runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/message/message_manager.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_handle.h"
#include "engine/ui/collision/ui_shape.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/orvanite/camera.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/app/ui_modules.h"
#include "src/ui/outgameobject/obj_footer.h"
#include "tests/src/app/legacy_screen_picture.h"
#include "tests/src/app/screen_game.h"

namespace app_picture {

// The rectangle a cast is drawn on, in its scene's 0-to-1 units.
struct DrawnBox {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    [[nodiscard]] bool Holds(const DrawnBox& o) const {
        return left <= o.left && o.right <= right && top <= o.top && o.bottom <= bottom;
    }
    [[nodiscard]] bool Overlaps(const DrawnBox& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

inline DrawnBox BoxOf(Orvanite::Cast& cast) {
    std::array<rk::ui::UIPoint, 4> quad{};
    EXPECT_TRUE(rk::ui::GetCastQuad(cast, &quad)) << cast.GetName();
    DrawnBox box{quad[0].x, quad[0].y, quad[0].x, quad[0].y};
    for (const rk::ui::UIPoint& corner : quad) {
        box.left = std::min(box.left, corner.x);
        box.right = std::max(box.right, corner.x);
        box.top = std::min(box.top, corner.y);
        box.bottom = std::max(box.bottom, corner.y);
    }
    return box;
}

class LayoutScreenPicture : public LegacyScreenPicture {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        LegacyScreenPicture::SetUp();
        if (HasFatalFailure()) return;
        world_.Create(&heap_, true);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(modules_.Start(world_.Game(), "en"));
        ASSERT_NE(modules_.GetFonts(), nullptr);
    }

    // The screens' text objects go before the fonts and texts they draw with, and those
    // before the game whose UI manager holds them.
    void TearDown() override {
        if (world_.Game() != nullptr) {
            world_.Game()->KillAllGameObjects();
            world_.Game()->RemoveKilledObjects();
        }
        modules_.Stop();
        world_.Destroy();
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

    // The menus' footer showing the guide of a label.
    app::ui::ObjFooter* AddFooter(int32_t label) {
        auto* footer = static_cast<app::ui::ObjFooter*>(app::ui::ObjFooter::Create(&heap_));
        app::ui::ObjFooter::Labels labels;
        labels.label = label;
        footer->SetLabels(labels);
        return Add(footer);
    }

    // The frames as the game step runs them: the fonts' glyphs first, then the objects' own
    // updates, then their sprites and compositions.
    void Frames(int count) {
        const rk::game::StepTiming timing{kFrame};
        for (int i = 0; i < count; ++i) {
            modules_.GetFonts()->Update();
            for (rk::game::GameObject* object : objects_) {
                object->Update(timing, 1);
                for (rk::game::GOComponent* component : object->GetComponentList()) {
                    if (auto* sprite = dynamic_cast<rk::ui::GOCSprite*>(component)) sprite->Step(kFrame);
                    if (auto* composition = dynamic_cast<rk::ui::GOCUIComposition*>(component)) {
                        composition->Update(rk::ui::GOCUIComposition::kUpdatePhase, timing);
                    }
                }
            }
            rk::fnd::MessageManager::GetInstance()->DispatchMessages();
        }
    }

    // A sprite of its own on a layout project, for looking at where its casts are drawn.
    rk::ui::GOCSprite* AddProjectSprite(const char* project) {
        auto* object = new (&heap_) rk::game::GameObject(&heap_);
        Add(object);
        auto* sprite = static_cast<rk::ui::GOCSprite*>(object->CreateComponent(rk::ui::GOCSprite::GetStaticClass()));
        object->AddComponent(sprite);
        rk::ui::GOCSprite::SetupDesc desc;
        desc.project = rk::ui::GetProjectResource(project);
        EXPECT_NE(desc.project, nullptr) << project;
        sprite->Setup(desc);
        return sprite;
    }

    app::UiModules modules_;
    ScreenGame world_;
    std::vector<rk::game::GameObject*> objects_;
};

}  // namespace app_picture
