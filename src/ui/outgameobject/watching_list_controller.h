#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/game/game_object.h"
#include "src/ui/outgameobject/watching_list_disp.h"

namespace rk::game {
class GameObjectClass;
}
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
}  // namespace rk::ui

namespace Game {

// What the list needs of the running match, filled by the match scene's side.
// It is also where the list reads the room's spectators from.
class SpectatorListPort : public app::ui::SpectatorListSource {
public:
    // A match manager runs, and its pause menu exists and is closed.
    [[nodiscard]] virtual bool IsMatchOpen() const = 0;
    [[nodiscard]] virtual bool IsPlaying() const = 0;
    // The repeat buttons of the current player's pad; the keyboard's start key (code 0x42)
    // adds the start bit and Escape (code 0x01) takes it away.
    [[nodiscard]] virtual uint32_t ReadRepeatButtons() = 0;
    [[nodiscard]] virtual bool IsMatchSoundEnabled() const = 0;
    virtual void PlaySystemSound(uint32_t sound) = 0;
};

// The pop-up list of the people watching an online match, opened and closed with start while
// play runs; the match asks it to close when play stops.
class SpectatorListController final : public rk::game::GameObject {
public:
    static constexpr uint8_t kDrawPriority = 103;
    static constexpr int32_t kObjectLayer = 3;
    static constexpr uint32_t kStartButton = 0x8;
    static constexpr uint32_t kOpenSound = 1;
    static constexpr uint32_t kCloseSound = 2;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    explicit SpectatorListController(qel::fnd::IAllocator* allocator);
    ~SpectatorListController() override;

    // Before it is added (not owned; null: no match, nothing happens).
    void SetPort(SpectatorListPort* port) { port_ = port; }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    void RequestHide() { hideRequested_ = 1; }

    [[nodiscard]] bool IsShown() const { return shown_ != 0; }
    [[nodiscard]] bool IsHideRequested() const { return hideRequested_ != 0; }
    [[nodiscard]] app::ui::SpectatorListDisp* GetDisplay() const { return display_.get(); }

private:
    void Toggle();
    void PlaySound(uint32_t sound);

    SpectatorListPort* port_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    std::unique_ptr<app::ui::SpectatorListDisp> display_;
    uint8_t shown_ = 0;
    uint8_t hideRequested_ = 0;
};

}  // namespace Game
