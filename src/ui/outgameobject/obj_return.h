#pragma once
#include <cstdint>
#include <vector>

#include "engine/framework/game/game_object.h"

namespace rk::ui {
class GOCSprite;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

class CommonButtonDelegateProtocol;

// The on-screen return button the menus share. The owning screen binds its sprite and
// layer; menus register as delegates and receive its taps as their cancel.
class ObjReturn final : public rk::game::GameObject {
public:
    static constexpr int32_t kLayer = 3;
    static constexpr uint8_t kDefaultPriority = 41;
    static constexpr int32_t kTapButton = 2;
    static constexpr int32_t kTapEvent = 3;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit ObjReturn(qel::fnd::IAllocator* allocator);

    bool DispatchMessage(rk::fnd::Message& message) override;

    void Bind(rk::ui::GOCSprite* sprite, rk::ui::LayerController* button) {
        sprite_ = sprite;
        button_ = button;
    }
    // Each delegate is kept once; removing one that is absent changes nothing.
    void RegisterDelegate(CommonButtonDelegateProtocol* delegate);
    void UnregisterDelegate(CommonButtonDelegateProtocol* delegate);
    void SetMode(uint16_t mode) { mode_ = mode; }
    [[nodiscard]] uint16_t GetMode() const { return mode_; }
    [[nodiscard]] bool IsInputEnabled() const { return inputEnabled_; }
    [[nodiscard]] size_t GetDelegateCount() const { return delegates_.size(); }

private:
    void OnTap();

    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::LayerController* button_ = nullptr;
    bool inputEnabled_ = true;
    uint16_t mode_ = 0;
    std::vector<CommonButtonDelegateProtocol*> delegates_;
};

}  // namespace app::ui
