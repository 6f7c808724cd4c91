#pragma once
#include <cstdint>

// What the internet error screen does for each error kind: the message it shows first, the
// state it then enters (3 notify the room, 5 back to a menu, 7 and 9 leave the session), and
// the menu scene it returns to.
namespace app::ui {

inline constexpr uint32_t kErrorKindCount = 19;
inline constexpr uint32_t kErrorStateNotifyRoom = 3;
inline constexpr uint32_t kErrorStateBackToMenu = 5;
inline constexpr uint32_t kErrorStateLeaveQuietly = 7;
inline constexpr uint32_t kErrorStateLeaveSession = 9;

struct ErrorInetRoute {
    const char* messageKey;
    uint32_t nextState;
    bool okEnabled;  // the player confirms before the next state
};

// A kind outside the table is a network error that leaves the session.
[[nodiscard]] ErrorInetRoute GetErrorInetRoute(uint32_t kind, uint32_t roomRule);

// The menu scene the error screen closes to: the online menu for kind 8 or without the
// matching service, the puzzle league menu for a room of kind 0, else one of the two club
// menus by the club flag.
[[nodiscard]] uint32_t ChooseErrorReturnScene(uint32_t kind, bool hasMatching, uint32_t roomKind, uint8_t clubFlag);

}  // namespace app::ui
