#pragma once
#include <cstdint>
#include <memory>

#include "src/ui/outgameobject/popup_controller.h"

namespace app::ui {

// The online screens' wait: the loading logo with the matching loop sound while a network
// request runs. The owner closes it when the awaited work ends (result 1); a wait that never
// ends is cut after a minute of frames with result 2, and the screen decides what follows.
class WaitingLogoPopup final : public PopupController {
public:
    static constexpr const char* kLogoLayer = "loading_logo";
    static constexpr uint32_t kLoopSound = 91;
    static constexpr uint32_t kNoSound = 0xFFFFFFFFu;
    static constexpr int32_t kTimeOutFrames = 3600;
    static constexpr int32_t kResultClosedByOwner = 1;
    static constexpr int32_t kResultTimedOut = 2;

    WaitingLogoPopup(std::unique_ptr<OrvaniteScenePlayer> player, int32_t kind);
    ~WaitingLogoPopup() override;

    void PlayWindowAnimation(bool open) override;
    void OnOpen() override;
    void OnOpened() override;
    void OnClose() override;
    void OnUpdate() override;
    // Every cursor move is refused and the buttons do nothing.
    [[nodiscard]] bool OnCursorMove(int32_t item) override;
    void OnAction(int32_t action, int32_t item) override;

    [[nodiscard]] uint32_t GetSound() const { return sound_; }
    [[nodiscard]] int32_t GetFrameCounter() const { return frames_; }

private:
    void StopSound();

    uint32_t sound_ = kNoSound;
    int32_t frames_ = 0;
    bool closing_ = false;
};

}  // namespace app::ui
