#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_object.h"
#include "src/overlay/internet_menu/watcher_seats.h"
#include "src/ui/mainmenu/menu_layers.h"

struct OnlineRoomSettings;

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

// What a room is set to, shown to a player who looks for a room to watch: a window listing the
// rule settings of the room under the cursor, one row each, and one button. Deciding presses
// the button and closes once its press has played; back closes at once. The owner fills the
// rows before it opens the window, polls it and reads that it has closed; the pop-up never
// kills itself.
class InternetSpectatorGameSettingInfoPopup final : public rk::game::GameObject {
public:
    enum class Phase : uint8_t { kOpening, kOpen, kPressing, kClosing, kClosed };
    static constexpr const char* kProject = "ui_int_gamesetting";
    static constexpr const char* kScene = "ui_int_gamesetting";
    static constexpr uint8_t kDrawPriority = 99;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit InternetSpectatorGameSettingInfoPopup(qel::fnd::IAllocator* allocator);

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    // One frame with the actions pressed in it (bit n for slot n, the menus' slots).
    void Step(uint32_t pressedSlots);

    // The rows of the room's rules, lit from the top; the rest unlit.
    void SetGameSettingInfo(const OnlineRoomSettings& room);
    // Shows the window again after it has closed (the rows as last set).
    void Open();

    [[nodiscard]] Phase GetPhase() const { return phase_; }
    [[nodiscard]] bool IsClosed() const { return phase_ == Phase::kClosed; }
    [[nodiscard]] const std::array<GameSettingInfoLine, kGameSettingInfoLines>& GetLines() const { return lines_; }
    [[nodiscard]] const MenuSoundCounts& GetSounds() const { return sounds_; }

private:
    void ShowLines();
    void Close();

    Phase phase_ = Phase::kOpening;
    MenuSoundCounts sounds_;
    std::array<GameSettingInfoLine, kGameSettingInfoLines> lines_{};
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* window_ = nullptr;
    rk::ui::LayerController* button_ = nullptr;
    std::array<rk::ui::LayerController*, kGameSettingInfoLines> rows_{};
};

}  // namespace app::ui
