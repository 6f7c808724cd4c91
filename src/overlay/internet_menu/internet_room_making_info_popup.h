#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_object.h"
#include "src/overlay/internet_menu/room_options.h"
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

namespace app::ui {

// The room options asked right after the room-making screen has come in: a window with the
// rows the network mode and the room rule offer (key, style, connection, spectators) and OK.
// Up and down move between the shown rows, left and right change the row's value, decide on
// a row goes to OK and on OK closes; back closes as a cancel. The owner polls it and reads the
// options once it has closed; the pop-up never kills itself.
class InternetRoomMakingInfoPopup final : public rk::game::GameObject {
public:
    enum class Phase : uint8_t { kOpening, kOpen, kPressing, kClosing, kClosed };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator, RoomOptions::Network network, int32_t roomRule);
    static const rk::game::GameObjectClass* GetStaticClass();

    InternetRoomMakingInfoPopup(qel::fnd::IAllocator* allocator, RoomOptions::Network network, int32_t roomRule);

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    // One frame with the actions pressed in it (bit n for slot n, the menus' slots).
    void Step(uint32_t pressedSlots);

    [[nodiscard]] Phase GetPhase() const { return phase_; }
    [[nodiscard]] bool IsClosed() const { return phase_ == Phase::kClosed; }
    [[nodiscard]] bool IsCancelled() const { return cancelled_ != 0; }
    [[nodiscard]] const RoomOptions& GetOptions() const { return options_; }
    [[nodiscard]] const MenuSoundCounts& GetSounds() const { return sounds_; }

private:
    void StepOpen(uint32_t pressedSlots);
    void ShowRow(int32_t row);
    void LightCursor();
    void Close(bool cancelled);
    [[nodiscard]] rk::ui::LayerController* PlaceOf(int32_t row) const;

    RoomOptions options_;
    RoomOptions::Network network_;
    int32_t roomRule_;
    Phase phase_ = Phase::kOpening;
    uint8_t cancelled_ = 0;
    MenuSoundCounts sounds_;
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* window_ = nullptr;
    rk::ui::LayerController* okButton_ = nullptr;
    std::array<rk::ui::LayerController*, RoomOptions::kOptionRows> places_{};
};

}  // namespace app::ui
