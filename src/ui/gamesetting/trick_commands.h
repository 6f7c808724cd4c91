#pragma once
#include <cstdint>

#include "platform/input/dik_key.h"
#include "src/game/state/game_state.h"

// The hidden commands of the settings screen: keys and shoulder holds that seat a person's
// slot with a computer (optionally at the strongest level) or make an endless game start at
// its highest speed. They are written into the player setups as the screen starts the match.
namespace app::ui::PreGameSetting {

inline constexpr uint32_t kKeyComputerSeat = platform::input::dik::kF3;
inline constexpr uint32_t kKeyStrongestLevel = platform::input::dik::kF4;
inline constexpr uint32_t kKeyMaxSpeed = platform::input::dik::kF6;
inline constexpr uint32_t kRightShoulder = 0x100;
inline constexpr uint32_t kLeftShoulder = 0x200;
inline constexpr uint32_t kTrickSe = 107;

// Texts of the command display.
inline constexpr int32_t kTrickTextMaxSpeedSet = 5;
inline constexpr int32_t kTrickTextMaxSpeedOn = 6;
inline constexpr int32_t kTrickTextMaxSpeedOff = 7;
inline constexpr int32_t kTrickTextComputerOn = 9;
inline constexpr int32_t kTrickTextStrongestOn = 10;
inline constexpr int32_t kTrickTextComputerOff = 12;
inline constexpr int32_t kTrickTextStrongestOff = 13;
inline constexpr int32_t kTrickTextShoulderComputer = 2;
inline constexpr int32_t kTrickTextShoulderPerson = 3;

struct TrickFlags {
    bool computer = false;
    bool strongest = false;
};

// The seat commands: not in team, tournament, special or story play, nor on a link.
[[nodiscard]] bool AllowsSeatTricks(const GameState::MatchSettings& match, bool online);
// The speed command: special point scenes and special rules of the blob endless kinds.
[[nodiscard]] bool AllowsMaxSpeedTrick(const GameState::MatchSettings& match);

// What the shoulders held as the match starts make of a seat's flags: a seat a person has
// taken gets them (the right shoulder a computer, with the left also the strongest level); a
// free seat toggles them.
[[nodiscard]] TrickFlags FlagsAfterShoulders(TrickFlags flags, uint32_t held, bool seatFree);

// A seat with the computer flag is played by computer number seat + 1, at the strongest
// blob and four-block levels with the second flag; a seat without it loses the mark.
void ApplySeatTrick(GameState::PlayerSetup* setup, uint32_t seat, TrickFlags flags);
// Every seat's endless game starts at its highest speed.
void ApplyMaxSpeed(GameState::PlayerSetup* setup);

}  // namespace app::ui::PreGameSetting
