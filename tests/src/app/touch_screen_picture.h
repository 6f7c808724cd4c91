#pragma once
// Layout screens under a mouse: the UI collision world of the screen's game, its pointer a
// mouse the test moves in the view's pixels, and clicks at points of the layout.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/message/message_manager.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/ui/collision/ui_collision_world.h"
#include "engine/ui/collision/ui_pointer_device.h"
#include "engine/ui/collision/ui_shape.h"
#include "tests/src/app/layout_screen_picture.h"

namespace app_picture {

// A mouse in the view's pixels.
class TestMouse final : public rk::ui::UIPointerDevice {
public:
    [[nodiscard]] uint8_t GetDeviceType() const override { return 1; }
    bool GetCursorPosition(rk::ui::UIPoint* out) const override {
        *out = at;
        return true;
    }
    [[nodiscard]] float GetPrimaryButton() const override { return button; }

    rk::ui::UIPoint at;
    float button = 0.0f;
};

class TouchScreenPicture : public LayoutScreenPicture {
protected:
    static constexpr uint32_t kViewWidth = 1280;
    static constexpr uint32_t kViewHeight = 720;
    // Frames between two clicks: the pointer takes no new press right after a release.
    static constexpr int kIdleFrames = 20;

    void SetUp() override {
        LayoutScreenPicture::SetUp();
        if (HasFatalFailure()) return;
        collision_ = static_cast<rk::ui::UICollisionWorld*>(
            rk::game::GameServiceClass::Instantiate(rk::ui::UICollisionWorld::GetStaticClass(), &heap_));
        ASSERT_NE(collision_, nullptr);
        collision_->SetPointerDevice(&mouse_);
        collision_->SetViewSize(kViewWidth, kViewHeight);
        collision_->SetLayoutSize(static_cast<float>(kViewWidth), static_cast<float>(kViewHeight));
        world_.Game()->AddService(collision_);
    }
    void TearDown() override {
        LeaveTouchWorld();
        LayoutScreenPicture::TearDown();
    }

    // The screen's objects gone and the collision world out of the game, before anything the
    // objects lean on is taken down; once is enough.
    void LeaveTouchWorld() {
        if (world_.Game() == nullptr) return;
        world_.Game()->KillAllGameObjects();
        world_.Game()->RemoveKilledObjects();
        if (collision_ != nullptr) world_.Game()->RemoveService(collision_);
        collision_ = nullptr;
    }

    // A click (press and release in place) at a point of the layout, 0 to 1 each way, a while
    // after the last one.
    void ClickAt(rk::ui::UIPoint layout) {
        mouse_.at = {layout.x * kViewWidth, layout.y * kViewHeight};
        mouse_.button = 0.0f;
        for (int frame = 0; frame < kIdleFrames; ++frame) collision_->Update(kFrame);
        for (float button : {1.0f, 0.0f}) {
            mouse_.button = button;
            collision_->Update(kFrame);
            rk::fnd::MessageManager::GetInstance()->DispatchMessages();
        }
    }
    static rk::ui::UIRect Bounds(const rk::ui::UIShape* shape) {
        return static_cast<const rk::ui::PolygonShape*>(shape)->GetBounds();
    }
    static rk::ui::UIPoint Middle(const rk::ui::UIShape* shape) {
        const rk::ui::UIRect& bounds = Bounds(shape);
        return {(bounds.min.x + bounds.max.x) * 0.5f, (bounds.min.y + bounds.max.y) * 0.5f};
    }

    TestMouse mouse_;
    rk::ui::UICollisionWorld* collision_ = nullptr;
};

}  // namespace app_picture
