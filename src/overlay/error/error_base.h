#pragma once
#include <cstdint>

#include "engine/framework/game/game_object_handle.h"
#include "src/ui/outgameobject/outgame_object.h"

namespace app::ui {

class MenuBg;

// A one-button message window over the menu background: the message goes into the window's
// help text, the OK button is shown, hidden, enabled or disabled by the screen above, and a
// press of it is kept until the screen takes it.
class ErrorBase : public OutgameObject {
public:
    static constexpr const char* kProject = "ui_int_window01_popup";
    static constexpr const char* kWindowLayer = "window_popup_bg";
    static constexpr const char* kButtonLayer = "ok_button";
    static constexpr const char* kHelpCast = "sysf_popup_help";
    static constexpr uint32_t kMenuBackgroundIndex = 4;
    static constexpr uint8_t kDrawPriority = 78;
    static constexpr uint32_t kMenuMusicCue = 1;

    explicit ErrorBase(qel::fnd::IAllocator* allocator);
    ~ErrorBase() override;

    void OnAddedToGame(rk::game::GameManager* manager) override;
    [[nodiscard]] int32_t HitTestItem(uint32_t x, uint32_t y) override;
    void OnDecide(int32_t cursor) override;
    [[nodiscard]] bool CanLeave() override { return closeRequested_; }

    // The scene player is made; a screen whose layout is missing still runs, showing nothing.
    [[nodiscard]] virtual bool ArePlayersReady() const;
    [[nodiscard]] virtual bool IsOkPressed() const { return okPressed_; }

    // The text key the window's help text shows.
    void SetMessage(const char* key);
    void SetOkEnabled(bool enabled);
    void SetOkButtonVisible(bool visible);
    // Only the first request counts; a negative scene keeps the return scene there is.
    void RequestClose(int32_t nextScene);
    void PlayIn();
    void PlayLoop();
    // Also tells the menu background to play its change.
    void PlayOut();
    [[nodiscard]] bool AreOutAnimationsDone() const;
    [[nodiscard]] bool IsWindowAnimationDone() const;
    void ClearOkPressed() { okPressed_ = false; }

    [[nodiscard]] const char* GetMessage() const { return message_; }
    [[nodiscard]] bool IsOkEnabled() const { return okEnabled_; }
    [[nodiscard]] bool IsCloseRequested() const { return closeRequested_; }

private:
    void PlayOnBoth(const char* animation);
    [[nodiscard]] bool HasEnded(const char* layer) const;

    rk::game::GameObjectHandle background_;
    const char* message_ = nullptr;
    bool closeRequested_ = false;
    bool okEnabled_ = false;
    bool okPressed_ = false;
};

}  // namespace app::ui
