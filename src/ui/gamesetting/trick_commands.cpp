#include "src/ui/gamesetting/trick_commands.h"

#include "src/game/rules/game_kind.h"
#include "src/ui/gamesetting/player_setup_fields.h"

namespace app::ui::PreGameSetting {
namespace {

constexpr uint16_t kMaxSpeedBit = 0x2;       // in the blob level word
constexpr uint16_t kBlobLevelKeep = 0x3;
constexpr uint16_t kBlobStrongest = 9u << 2;
constexpr uint16_t kLowByte = 0xFF;
constexpr uint16_t kFourBlockKeep = 0xC009;
constexpr uint16_t kFourBlockStrongest = 9;

bool IsBlobEndlessKind(int32_t kind) { return kind == 0 || kind == 10 || kind == 11; }

}  // namespace

bool AllowsSeatTricks(const GameState::MatchSettings& match, bool online) {
    switch (match.playContext) {
        case Gumo::kContextTeamBattle:
        case Gumo::kContextTournament:
        case Gumo::kContextSpecialScene:
        case Gumo::kContextSpecialRules:
        case Gumo::kContextStory: return false;
        default: return !online && match.link == 0;
    }
}

bool AllowsMaxSpeedTrick(const GameState::MatchSettings& match) {
    const bool special = match.playContext == Gumo::kContextSpecialScene || match.playContext == Gumo::kContextSpecialRules;
    return special && IsBlobEndlessKind(match.gameKind);
}

TrickFlags FlagsAfterShoulders(TrickFlags flags, uint32_t held, bool seatFree) {
    const bool right = (held & kRightShoulder) != 0;
    const bool both = right && (held & kLeftShoulder) != 0;
    if (!seatFree) {
        if (right) flags.computer = true;
        if (both) flags.strongest = true;
        return flags;
    }
    if (right) flags.computer = !flags.computer;
    if (both) flags.strongest = !flags.strongest;
    return flags;
}

void ApplySeatTrick(GameState::PlayerSetup* setup, uint32_t seat, TrickFlags flags) {
    if (!flags.computer) {
        setup->teamVoice = static_cast<uint8_t>(setup->teamVoice & ~GameState::PlayerSetup::kBrainSeatBit);
        return;
    }
    setup->teamVoice = static_cast<uint8_t>(setup->teamVoice | GameState::PlayerSetup::kBrainSeatBit);
    const uint16_t id = static_cast<uint16_t>(((seat + 1) & kComputerIdMask) << kComputerIdShift);
    setup->control = static_cast<uint16_t>((setup->control & ~(kComputerIdMask << kComputerIdShift)) | id);
    if (!flags.strongest) return;
    const uint16_t low = static_cast<uint16_t>((setup->gumoLevel & kBlobLevelKeep) | kBlobStrongest);
    setup->gumoLevel = static_cast<uint16_t>((setup->gumoLevel & ~kLowByte) | low);
    setup->klotLevel = static_cast<uint16_t>((setup->klotLevel & kFourBlockKeep) | kFourBlockStrongest);
}

void ApplyMaxSpeed(GameState::PlayerSetup* setup) { setup->gumoLevel = static_cast<uint16_t>(setup->gumoLevel | kMaxSpeedBit); }

}  // namespace app::ui::PreGameSetting
