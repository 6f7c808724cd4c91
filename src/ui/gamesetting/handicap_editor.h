#pragma once
#include <array>
#include <cstdint>

#include "src/ui/gamesetting/setting_pages.h"

// The handicap page's rules: each player's level 0..4, set either in turn by one controller
// or at once by every person with their own, confirmed player by player. The screen shows
// what happened through the events of each frame.
namespace app::ui::PreGameSetting {

inline constexpr uint32_t kMaxPlayers = 8;

struct HandicapSeat {
    uint8_t level = 0;
    bool computer = false;
};

struct HandicapSetup {
    uint32_t playerCount = 0;
    std::array<HandicapSeat, kMaxPlayers> seats{};
    int32_t gameKind = 0;
    int32_t playContext = 0;
    uint32_t layoutKind = 0;  // 0 one player, 1 two, 2 three or four, 3 eight
    bool onlineLink = false;  // an online link: the page takes no input
};

// One frame's buttons: the active controller's for the one-controller way, each player's own
// (computers on controller 0) for the every-person way; a pointer click on an arrow of a
// player (up or down) or on the page.
struct HandicapInput {
    PageButtons active;
    std::array<PageButtons, kMaxPlayers> perPlayer{};
    int32_t clickedPlayer = -1;
    bool clickedUp = false;
    bool clickedDown = false;
    bool clickedPage = false;
};

enum class HandicapEvent : uint8_t {
    kLevelChanged,  // a player's level changed (the arrow presses; a cursor sound)
    kConfirmed,     // a player confirmed (decide sound, balloon out, OK mark in)
    kUnconfirmed,   // a player reopened (cancel sound)
    kOpened,        // a player's balloon and arrow open
};

class HandicapEditor {
public:
    static constexpr uint32_t kMaxEvents = 2 * kMaxPlayers + 2;
    enum class Outcome : uint8_t { kEditing, kCancelled, kAllConfirmed };

    struct Event {
        HandicapEvent kind;
        uint8_t player;
    };

    explicit HandicapEditor(const HandicapSetup& setup);

    // Every person edits with their own controller when a layout of several players has no
    // computer or more than one person.
    [[nodiscard]] bool IsEveryoneAtOnce() const;
    void Update(const HandicapInput& input);

    [[nodiscard]] Outcome GetOutcome() const { return outcome_; }
    [[nodiscard]] uint8_t GetLevel(uint32_t player) const { return setup_.seats[player].level; }
    [[nodiscard]] uint32_t GetCursor() const { return cursor_; }
    [[nodiscard]] uint8_t GetConfirmedMask() const { return confirmed_; }
    [[nodiscard]] bool IsConfirmed(uint32_t player) const { return ((confirmed_ >> player) & 1u) != 0; }
    [[nodiscard]] uint32_t GetEventCount() const { return eventCount_; }
    [[nodiscard]] const Event& GetEvent(uint32_t index) const { return events_[index]; }

private:
    void UpdateInTurn(const HandicapInput& input);
    void UpdateAtOnce(const HandicapInput& input);
    bool ChangeLevel(uint32_t player, const PageButtons& buttons, const HandicapInput& input);
    void Confirm(uint32_t player);
    void Unconfirm(uint32_t player);
    void MoveCursorAfterConfirm();
    [[nodiscard]] bool MayAct(uint32_t player) const;
    [[nodiscard]] bool UsesEvenLevels() const;
    [[nodiscard]] bool ConfirmsInOrder() const;
    [[nodiscard]] uint32_t HumanCount() const;
    [[nodiscard]] uint8_t AllMask() const;
    void Push(HandicapEvent kind, uint32_t player);

    HandicapSetup setup_;
    uint32_t cursor_ = 0;
    uint8_t confirmed_ = 0;
    Outcome outcome_ = Outcome::kEditing;
    std::array<Event, kMaxEvents> events_{};
    uint32_t eventCount_ = 0;
};

}  // namespace app::ui::PreGameSetting
