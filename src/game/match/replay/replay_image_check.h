#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "src/game/match/replay/replay_body.h"

namespace Gumo::Replay {

enum class ImageError : uint8_t {
    kNone,
    kWrongSize,
    kBadMagic,
    kBadPlayerCount,
    kBadGameKind,
    kBadPlayContext,
    kBadGameCount,
    kBadPlayerName,
    kBadActionLog,
    kBadStream,
    kBadHeaderValue,
    kBadPlayerEntry,
    kBadPlayerSummary,
    kBadGameRecord,
    kBadModeRules,
};

// What was wrong with an image, and where: the game and player it concerns when the fault
// lies in one game's record or one seat, the offending value and, for a value out of its
// range, the field's name and the values it may hold.
struct ImageCheck {
    ImageError error = ImageError::kNone;
    uint32_t game = 0;
    uint32_t player = 0;
    uint64_t value = 0;
    const char* field = nullptr;
    const char* expected = nullptr;

    [[nodiscard]] bool IsValid() const { return error == ImageError::kNone; }
};

// Checks every count, offset and length that playback follows, so that an image that passes
// can be played without reading outside it, and every value that playback copies into the
// match (seat descriptions, per-game records, mode rules, operation streams) against the
// range the recorder writes. Images come from the store and from peers, so nothing in them
// is trusted.
[[nodiscard]] ImageCheck CheckImage(std::span<const uint8_t> bytes);
// A one-line explanation for the load error notice and the logs.
[[nodiscard]] std::string DescribeImageCheck(const ImageCheck& check);

// Views into a checked image; empty or null when the game or player lies outside it.
[[nodiscard]] const GameRecord* GetGameRecord(const Image& image, uint32_t game);
[[nodiscard]] std::span<const uint8_t> GetStream(const Image& image, uint32_t game,
                                                 uint32_t player);
// The game's action-log section: the 4-byte count slot at its top, the entries below it.
[[nodiscard]] std::span<const uint8_t> GetLogSection(const Image& image, uint32_t game);
// The number of entries of a game's action log (0 when it has no section).
[[nodiscard]] uint16_t GetLogEntryCount(const Image& image, uint32_t game);

}  // namespace Gumo::Replay
