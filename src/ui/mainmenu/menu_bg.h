#pragma once
#include <array>
#include <cstdint>

#include "engine/core/message/message.h"
#include "engine/framework/game/game_object.h"
#include "src/system/app_message.h"

namespace rk::game {
class GameObjectClass;
}
namespace rk::ui {
class GOCSprite;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// Plays the transition over the menu background.
class MsgMenuBgChange final : public app::fnd::AppMessage {
public:
    static constexpr uint32_t kId = 8409;
    MsgMenuBgChange() : AppMessage(kId) {}
    [[nodiscard]] rk::fnd::MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override {
        return rk::fnd::CloneMessage(*this, allocator);
    }
};

// Shows the menu background of an index of the table.
class MsgMenuBgDrawBg final : public app::fnd::AppMessage {
public:
    static constexpr uint32_t kId = 8410;
    explicit MsgMenuBgDrawBg(uint32_t background) : AppMessage(kId), index(background) {}
    [[nodiscard]] rk::fnd::MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override {
        return rk::fnd::CloneMessage(*this, allocator);
    }
    uint32_t index;
};

// The background behind every menu: one of seven stage layouts, switched by message, and a
// transition layer played over it. It lives in game-object layer 3 with the other out-game
// widgets.
class MenuBg final : public rk::game::GameObject {
public:
    static constexpr uint32_t kBackgroundCount = 7;
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    static constexpr int32_t kObjectLayer = 3;

    [[nodiscard]] static const rk::game::GameObjectClass* GetClassRecord();
    // The layout project (and scene) of a background, null outside the table.
    [[nodiscard]] static const char* GetBackgroundProject(uint32_t index);

    explicit MenuBg(qel::fnd::IAllocator* allocator);

    // The background shown first; set before the object is added.
    void SetBackground(uint32_t index) { current_ = index; }
    [[nodiscard]] uint32_t GetBackground() const { return current_; }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    bool OnMessage(rk::fnd::Message& message) override;

    // Shows only that background and makes it current; false, changing nothing, for the
    // current index and for an index outside the table.
    bool DrawBackground(uint32_t index);
    void PlayChange();

private:
    std::array<rk::ui::LayerController*, kBackgroundCount> backgrounds_{};
    std::array<rk::ui::GOCSprite*, kBackgroundCount> sprites_{};
    rk::ui::LayerController* change_ = nullptr;
    rk::ui::GOCSprite* changeSprite_ = nullptr;
    uint32_t current_ = kNone;
};

}  // namespace app::ui
