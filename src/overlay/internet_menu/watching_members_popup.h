#pragma once
#include <cstdint>
#include <memory>

#include "engine/framework/game/game_object.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/outgameobject/watching_list_disp.h"

namespace rk::game {
class GOCInput;
class GameObjectClass;
}  // namespace rk::game
namespace rk::fnd {
class Message;
}
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class GOCUICollider;
}  // namespace rk::ui

namespace app::ui {

// The people watching the current room, as a standby room's pop-up: the spectator list with a
// cursor over its six rows (two columns of three; moves wrap both ways, and a move of one row
// onto a row the room's seats leave empty skips one row further), decide on another
// spectator's row asks for that member's profile, back closes it; the pointer chooses and
// decides on rows too. The owner opens it, polls it
// and reads the profile request; the pop-up never kills itself.
class InternetSpectatorListPopup final : public rk::game::GameObject {
public:
    enum class Phase : uint8_t { kClosed, kOpening, kOpen, kClosing };
    static constexpr uint8_t kDrawPriority = 60;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit InternetSpectatorListPopup(qel::fnd::IAllocator* allocator);
    ~InternetSpectatorListPopup() override;

    // Where the list reads the room (not owned); the running session when none is set. Before
    // the pop-up is added.
    void SetSource(const SpectatorListSource* source) { source_ = source; }
    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    bool DispatchMessage(rk::fnd::Message& message) override;
    // One frame with the actions pressed in it (bit n for slot n, the menus' slots).
    void Step(uint32_t pressedSlots);
    void Open();
    // The pointer over a row (entered) or on it (tapped), while the pop-up is open: entering
    // moves the cursor there, a tap decides on the row.
    void Point(int32_t row, bool tapped);

    [[nodiscard]] Phase GetPhase() const { return phase_; }
    [[nodiscard]] bool IsClosed() const { return phase_ == Phase::kClosed; }
    [[nodiscard]] int32_t GetCursor() const { return cursor_; }
    // The member place whose profile was asked for last (-1 none).
    [[nodiscard]] int32_t GetProfileRequest() const { return profileRequest_; }
    [[nodiscard]] const MenuSoundCounts& GetSounds() const { return sounds_; }
    [[nodiscard]] SpectatorListDisp* GetDisplay() const { return display_.get(); }

    // The row the navigation table points a move at: up and down a row, left and right the
    // other column, wrapping both ways.
    [[nodiscard]] static int32_t NavigationTarget(int32_t row, uint32_t action);

private:
    void MoveCursor(uint32_t action);
    void Decide();
    void Close();

    Phase phase_ = Phase::kClosed;
    int32_t cursor_ = 0;
    int32_t profileRequest_ = -1;
    const SpectatorListSource* source_ = nullptr;
    MenuSoundCounts sounds_;
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::GOCUICollider* collider_ = nullptr;
    std::unique_ptr<SpectatorListDisp> display_;
};

}  // namespace app::ui
