#pragma once
#include <cstdint>

namespace app::net {
class MatchingInet_Win;
}

namespace app::ui {

// What a club match is handed over as: the match's game kind and the main-menu screen that
// leaves the menus for it.
struct ClubMatchHandOver {
    int32_t gameKind;
    uint32_t menuId;
    // What the players' presence says during that match.
    uint32_t presence;
};

// The club standby's way from the waiting room into the match, on every machine of the room
// alike: the members' ready values and the host's start go through the room's standby
// synchronisation; once they agree the room is locked and the five-second countdown shows,
// once the member count is agreed the match's data sharing begins, and once the countdown
// has left and the sharing is up the match is handed over. Members changing after the start
// was agreed drop the agreement: the countdown goes, the room opens again and the room waits.
class ClubStandbyFlow {
public:
    static constexpr int32_t kCountdownSeconds = 5;
    static constexpr uint8_t kFramesPerSecond = 60;
    // The room's online link in the match settings.
    static constexpr int32_t kOnlineRoomLink = 1;

    enum class State : uint8_t { kEnter, kWaiting, kAgreeing, kCountdown, kHandedOver };

    explicit ClubStandbyFlow(net::MatchingInet_Win* matching) : matching_(matching) {}

    // The match a room of the settings kind plays; kinds past the last play the versus game.
    [[nodiscard]] static ClubMatchHandOver HandOverFor(uint8_t settingsKind);

    // One frame.
    void Step();
    // This player's ready value, sent to the room.
    void SetReady(bool ready);
    // The host starts with whoever is in the room; a guest's start does nothing.
    void StartAsHost();
    // While held, a start ready to go into the match waits (a notice still shows over it).
    void HoldHandOver(bool held) { handOverHeld_ = held; }
    // The countdown has gone and the match's data sharing is up: the match is next.
    [[nodiscard]] bool IsReadyToHandOver() const;

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] bool IsCountdownShown() const { return countdownShown_; }
    // The countdown's digits: the seconds left less one (4 to 0); -1 when it does not show.
    [[nodiscard]] int32_t GetCountdownDigits() const { return countdownShown_ ? seconds_ - 1 : -1; }
    // How often the agreement fell back and the room was opened again.
    [[nodiscard]] uint32_t GetFallBacks() const { return fallBacks_; }
    [[nodiscard]] const ClubMatchHandOver& GetHandOver() const { return handOver_; }

private:
    [[nodiscard]] uint32_t SyncState() const;
    void Agree();
    void FallBack();
    void TickCountdown();
    void HandOver();

    net::MatchingInet_Win* matching_;
    State state_ = State::kEnter;
    bool countdownShown_ = false;
    int32_t seconds_ = 0;
    uint8_t countdownFrames_ = 0;
    bool matchBegun_ = false;
    bool handOverHeld_ = false;
    uint32_t fallBacks_ = 0;
    ClubMatchHandOver handOver_{};
};

}  // namespace app::ui
