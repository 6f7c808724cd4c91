#pragma once
#include <cstdint>

#include "engine/framework/game/game_object_handle.h"
#include "src/overlay/internet_menu/matching_wait_panel.h"
#include "src/ui/topmenu/top_menu_screen.h"

namespace app::ui {

// A screen that shows the waiting window while the matching object works towards a room (the
// club join, the league search). The screens differ in what they wait for and where they go;
// the way in, the lost-room window, leaving the room and the way out are the same, and live
// here.
class MatchingWaitScreen : public TopMenuScreen {
public:
    enum class State : uint8_t { kOpening, kWaiting, kJoined, kErrorShown, kNotice, kLeaveRoom, kLeaving, kClosing, kDone };

    ~MatchingWaitScreen() override;

    // The matching object to wait on; by default the running connection's internet matching.
    void SetMatching(net::MatchingInet_Win* matching) { matchingSource_.Give(matching); }

    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    void Step(uint32_t pressedSlots);
    void HandlePointer(uint32_t /*messageId*/, uint32_t /*shape*/) override {}

    [[nodiscard]] State GetState() const { return state_; }
    // Whether the window went out on a joined room.
    [[nodiscard]] bool HasSucceeded() const { return succeeded_; }
    // The error window while it shows; null otherwise.
    [[nodiscard]] rk::game::GameObject* GetErrorPopup() const;
    // The text key of the last error window shown (null for none).
    [[nodiscard]] const char* GetErrorKey() const { return errorKey_; }
    // The waiting loop's sound while it plays (the sound front end's serial), else kNoSound.
    static constexpr uint32_t kNoSound = 0xFFFFFFFFu;
    [[nodiscard]] uint32_t GetWaitingSound() const { return waitingSound_; }
    // The menus' music the window plays, and the waiting loop's sound effect.
    static constexpr uint32_t kMusicCue = 4;
    static constexpr uint32_t kMusicSlot = 0;
    static constexpr uint32_t kWaitingSoundEffect = 91;
    // The tip the window shows (1 to 23), chosen once as the window opens; 0 before.
    [[nodiscard]] int32_t GetTip() const { return tip_; }

protected:
    explicit MatchingWaitScreen(qel::fnd::IAllocator* allocator);

    // Opens the waiting window (`textKey`: its line, or none) over the screens' background.
    void OpenWaitingWindow(rk::game::GameManager* manager, const char* textKey);
    [[nodiscard]] net::MatchingInet_Win* Matching() const { return matchingSource_.Get(); }
    void SetState(State state) { state_ = state; }
    // Shows the window with that text key (the lost room's by default); the room is left once
    // it has closed.
    void ShowError(const char* textKey = matching_wait_panel::kRoomLostKey);
    // The window goes out; `succeeded` says where the screen goes once it has.
    void PlayOut(bool succeeded);

    // One frame of waiting for the room.
    virtual void StepWaiting() = 0;
    // The room is joined.
    virtual void FinishJoin() = 0;
    // Whether the room must be left on the way back: the screen may have got no further than
    // asking to join.
    [[nodiscard]] virtual bool ShouldLeaveRoom(const net::MatchingInet_Win& matching) const = 0;
    // The window has gone out.
    virtual void FinishLeaving(bool succeeded) = 0;
    // The tip for what the player waits for.
    [[nodiscard]] virtual int32_t PickTipIndex() = 0;

private:
    void StepLeaveRoom();
    void StartWaitingSound();
    void StopWaitingSound();
    void ShowTip();

    State state_ = State::kOpening;
    bool succeeded_ = false;
    matching_wait_panel::MatchingSource matchingSource_;
    matching_wait_panel::MatchingWaitPanel window_;
    int32_t tip_ = 0;
    rk::game::GameObjectHandle errorPopup_;
    const char* errorKey_ = nullptr;
    uint32_t waitingSound_ = kNoSound;
};

}  // namespace app::ui
