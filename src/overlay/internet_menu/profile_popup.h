#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_object.h"
#include "src/overlay/internet_menu/profile_member_choice.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace rk::game {
class GOCInput;
class GameObjectClass;
}  // namespace rk::game
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui
namespace app::net {
class BaseMatching;
}

namespace app::ui {

// The members of the current online room, one button per player place: up and down choose a
// member (never this player), decide opens that member's profile or, in the remove mode, sends
// the member away from the room, and the window stays open; back closes it. A room without
// player places closes it at once; while the sign-in object is busy the buttons wait. The
// owner sets the refresh flag when the room's members change, polls the pop-up and reads that
// it has closed; the pop-up never kills itself.
class ProfilePopup final : public rk::game::GameObject {
public:
    enum class Phase : uint8_t { kOpening, kOpen, kClosing, kClosed };
    static constexpr const char* kProject = "ui_int_profile_popup";
    static constexpr const char* kScene = "ui_int_profile_popup";
    static constexpr uint8_t kDrawPriority = 60;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator, bool removeMode);
    static const rk::game::GameObjectClass* GetStaticClass();

    ProfilePopup(qel::fnd::IAllocator* allocator, bool removeMode);

    // The room it lists; the session's matching when none is set.
    void SetMatching(net::BaseMatching* matching) { matching_ = matching; }
    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    // One frame with the actions pressed in it (bit n for slot n, the menus' slots).
    void Step(uint32_t pressedSlots);
    void Open();
    void RequestNameRefresh() { refreshNames_ = 1; }

    [[nodiscard]] Phase GetPhase() const { return phase_; }
    [[nodiscard]] bool IsClosed() const { return phase_ == Phase::kClosed; }
    [[nodiscard]] const ProfileMemberChoice& GetChoice() const { return choice_; }
    // The player place whose profile was asked for last (-1 none).
    [[nodiscard]] int32_t GetProfileRequest() const { return profileRequest_; }
    [[nodiscard]] const MenuSoundCounts& GetSounds() const { return sounds_; }

private:
    [[nodiscard]] net::BaseMatching* Matching() const;
    void RefreshMemberNames();
    void RefreshButtonAnimations();
    void Decide();
    void Close();

    bool removeMode_;
    Phase phase_ = Phase::kOpening;
    uint8_t refreshNames_ = 0;
    int32_t profileRequest_ = -1;
    net::BaseMatching* matching_ = nullptr;
    ProfileMemberChoice choice_;
    MenuSoundCounts sounds_;
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* window_ = nullptr;
    std::array<rk::ui::LayerController*, ProfileMemberChoice::kMaxButtons> buttons_{};
};

}  // namespace app::ui
