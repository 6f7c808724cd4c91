#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

struct OnlineRoomSettings;

namespace app::ui {

// The spectator list has six rows in two columns (0 1 / 2 3 / 4 5); the rows that can hold a
// spectator are those the room's player seats leave of its eight member places.
inline constexpr int32_t kSpectatorRows = 6;
inline constexpr int32_t kSpectatorColumns = 2;
// Seats taken as the room's when there is no matching session.
inline constexpr int32_t kSpectatorDefaultSeats = 2;

[[nodiscard]] int32_t SpectatorCapacity(int32_t playerSeats);

// Where the list's cursor lands when the navigation table points it at `target` from
// `current`: the target when it can be selected; for a move of one row up or down onto a row
// that cannot, the row one further (wrapping over the six rows), tried once; -1 when the move
// is refused.
[[nodiscard]] int32_t SpectatorCursorLanding(int32_t current, int32_t target,
                                             const std::function<bool(int32_t row)>& canSelect);

// One row of the game-setting information pop-up: shown on ("PRM_on") with its rule's name
// and value, or off.
struct GameSettingInfoLine {
    bool on = false;
    std::string nameKey;
    // A text key, or the literal decimal number when `literal` is set.
    std::string value;
    bool literal = false;
};
inline constexpr int32_t kGameSettingInfoLines = 9;

// The rows a room's rule settings fill, in the order its kind's main panel lists them.
[[nodiscard]] std::array<GameSettingInfoLine, kGameSettingInfoLines> GameSettingInfoLines(
    const OnlineRoomSettings& room);

}  // namespace app::ui
