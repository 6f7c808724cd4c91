#pragma once
#include <cstdint>
#include <initializer_list>

#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_object_handle.h"
#include "src/ui/topmenu/menu_environment.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace rk::ui {
class LayerController;
}

namespace app::ui {

class UIIndex;

// Slots the menus bind their actions to, and the footer's action bits.
namespace menu_action {
inline constexpr uint32_t kAdvance = 0;
inline constexpr uint32_t kBack = 1;
inline constexpr uint32_t kHint = 2;
inline constexpr uint32_t kUp = 3;
inline constexpr uint32_t kDown = 4;
inline constexpr uint32_t kLeft = 5;
inline constexpr uint32_t kRight = 6;
inline constexpr uint32_t kCount = 7;
inline constexpr uint8_t kFooterDecide = 0x1;
inline constexpr uint8_t kFooterBack = 0x2;
inline constexpr uint8_t kFooterHint = 0x4;
[[nodiscard]] inline constexpr bool Pressed(uint32_t slots, uint32_t slot) { return (slots & (1u << slot)) != 0; }
}  // namespace menu_action

// What the top main menu and the panel menus under it share: they live on the menu layer and
// talk to its other objects by message, count the cues they play, take the footer's and the
// return button's touches as the keys of the next frame, hand the collision world's pointer
// messages to the screen, and may show the notice for entries whose screens come later.
class TopMenuScreen : public rk::game::GameObject {
public:
    static constexpr int32_t kLayer = 3;

    // The keys of one frame, the footer's touches since the last frame folded in.
    struct Keys {
        bool decide = false;
        bool back = false;
        bool hint = false;
    };

    ~TopMenuScreen() override;

    void SetEnvironment(const MenuEnvironment& environment) { environment_ = environment; }
    bool DispatchMessage(rk::fnd::Message& message) override;

    // A pointer message of the collision world on the hit shape whose user value is `shape`.
    virtual void HandlePointer(uint32_t messageId, uint32_t shape) = 0;
    // The footer's buttons: 0 back, 1 decide, and the hint button on a screen that has one.
    bool OnFooterTouch(uint32_t button);
    // The focus move on the arrows: `move(slot)` is asked for each arrow slot pressed this
    // frame, up, down, left, right in that order, until it answers that it moved the focus;
    // true when one did. A screen's `move` plays the cursor cue itself when it moves.
    template <typename Move>
    [[nodiscard]] static bool MoveFocusByArrows(uint32_t pressedSlots, Move&& move) {
        for (const uint32_t slot : {menu_action::kUp, menu_action::kDown, menu_action::kLeft, menu_action::kRight}) {
            if (menu_action::Pressed(pressedSlots, slot) && move(slot)) return true;
        }
        return false;
    }

    [[nodiscard]] const MenuSoundCounts& GetSounds() const { return sounds_; }
    [[nodiscard]] rk::game::GameObject* GetNotice() const { return notice_.Get(); }
    // The screen header made with the menu; null before it was added or without a game.
    [[nodiscard]] UIIndex* GetHeader() const;

protected:
    TopMenuScreen(qel::fnd::IAllocator* allocator, bool hasHintButton);

    void SendToLayer(rk::fnd::Message& message);
    // The active user's name: its change-user button and whether the name shows.
    void SendUserNameLook(bool changeButton, bool display);
    // Whether the name ignores its own input while this screen takes it.
    void SendUserNameExclude(bool exclude);
    // Makes the screen header with the menu's indices as a child of the menu.
    void AddHeader(uint32_t mainIndex, uint32_t subIndex, uint32_t kind);
    // The header leaves with the menu: its main line always, its sub line when it shows one.
    void PlayHeaderOut();
    // Reads this frame's keys from the pressed action slots and the footer, and forgets the
    // footer's touches.
    [[nodiscard]] Keys TakeKeys(uint32_t pressedSlots);
    void ForgetFooterTouches() { footerAction_ = 0; }
    // The screen fade back to normal, then the top layer's opening: true once both are done.
    [[nodiscard]] bool AdvanceOpening(const rk::ui::LayerController* top) const;
    // Shows the notice; false when there is no game to show it in.
    bool OpenLaterNotice();
    // True while the notice is shown; once it has gone, false and the handle is let go.
    [[nodiscard]] bool IsNoticeShown();

    MenuEnvironment environment_;
    MenuSoundCounts sounds_;

private:
    const bool hasHintButton_;
    uint8_t footerAction_ = 0;
    rk::game::GameObjectHandle notice_;
    rk::game::GameObjectHandle header_;
};

}  // namespace app::ui
