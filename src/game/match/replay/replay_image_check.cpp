#include "src/game/match/replay/replay_image_check.h"

#include <cstdio>
#include <cstring>

namespace Gumo::Replay {
namespace {

constexpr uint8_t kLastGameKind = 14;
constexpr uint8_t kLastPlayContext = 8;
constexpr uint8_t kNoPlayContext = 0xFF;  // context -1 stored as a byte

bool IsTerminated(const LeU16 (&name)[kNameUnits]) {
    for (const LeU16& unit : name) {
        if (unit.Get() == 0) return true;
    }
    return false;
}

const GameRecord& RecordAt(const Image& image, uint32_t game) {
    return *reinterpret_cast<const GameRecord*>(image.body.dataArea + kGameRecordSize * game);
}

uint32_t GameCountOf(const Image& image) {
    const uint32_t count = image.header.gameCount.Get();
    return count < kMaxGames ? count : kMaxGames;
}

// The top of a game's log section (sections are packed downwards from the area's end), or
// 0 when the sections before it already overrun the area.
uint64_t LogTop(const Image& image, uint32_t game) {
    uint64_t top = kDataAreaSize;
    for (uint32_t g = 0; g < game; ++g) {
        const uint64_t length = RecordAt(image, g).logLength.Get();
        if (length > top) return 0;
        top -= length;
    }
    return top;
}

ImageCheck Fail(ImageError error, uint64_t value, uint32_t game = 0, uint32_t player = 0) {
    return ImageCheck{error, game, player, value};
}

ImageCheck CheckHeader(const Header& header) {
    if (!HasMagic(header)) {
        uint32_t word = 0;
        std::memcpy(&word, header.magic, sizeof(word));
        return Fail(ImageError::kBadMagic, word);
    }
    if (header.playerCount == 0 || header.playerCount > kMaxPlayers) {
        return Fail(ImageError::kBadPlayerCount, header.playerCount);
    }
    if (header.gameKind > kLastGameKind) return Fail(ImageError::kBadGameKind, header.gameKind);
    if (header.playContext > kLastPlayContext && header.playContext != kNoPlayContext) {
        return Fail(ImageError::kBadPlayContext, header.playContext);
    }
    const uint32_t games = header.gameCount.Get();
    if (games == 0 || games > kMaxGames) return Fail(ImageError::kBadGameCount, games);
    for (uint32_t p = 0; p < kMaxPlayers; ++p) {
        if (!IsTerminated(header.players[p].name)) return Fail(ImageError::kBadPlayerName, 0, 0, p);
    }
    if (!IsTerminated(header.contributorName)) {
        return Fail(ImageError::kBadPlayerName, 0, 0, kMaxPlayers);
    }
    return {};
}

ImageCheck CheckGames(const Image& image) {
    const uint32_t games = image.header.gameCount.Get();
    const uint64_t recordsEnd = uint64_t{kGameRecordSize} * games;
    // Every log section first, so that the streams can be held below the lowest one.
    uint64_t logBottom = kDataAreaSize;
    for (uint32_t g = 0; g < games; ++g) {
        const GameRecord& record = RecordAt(image, g);
        const uint64_t length = record.logLength.Get();
        if (length > logBottom - recordsEnd) return Fail(ImageError::kBadActionLog, length, g);
        if (length != 0) {
            if (length < kLogCountSlotSize) return Fail(ImageError::kBadActionLog, length, g);
            const uint16_t count = GetLogEntryCount(image, g);
            if (kLogCountSlotSize + uint64_t{kLogEntrySize} * count > length) {
                return Fail(ImageError::kBadActionLog, count, g);
            }
        }
        logBottom -= length;
    }
    for (uint32_t g = 0; g < games; ++g) {
        const GameRecord& record = RecordAt(image, g);
        for (uint32_t p = 0; p < kMaxPlayers; ++p) {
            const uint64_t offset = record.streamOffset[p].Get();
            const uint64_t length = record.streamLength[p].Get();
            if (length == 0) continue;  // an empty stream is never read
            if (offset < recordsEnd || offset + length > logBottom) {
                return Fail(ImageError::kBadStream, offset, g, p);
            }
        }
    }
    return {};
}

}  // namespace

ImageCheck CheckImage(std::span<const uint8_t> bytes) {
    if (bytes.size() != sizeof(Image)) return Fail(ImageError::kWrongSize, bytes.size());
    const Image& image = *reinterpret_cast<const Image*>(bytes.data());
    ImageCheck check = CheckHeader(image.header);
    if (!check.IsValid()) return check;
    return CheckGames(image);
}

std::string DescribeImageCheck(const ImageCheck& check) {
    char text[160];
    const auto value = static_cast<unsigned long long>(check.value);
    switch (check.error) {
        case ImageError::kNone:
            return "replay is valid";
        case ImageError::kWrongSize:
            std::snprintf(text, sizeof(text), "replay is %llu bytes long, expected %zu", value,
                          sizeof(Image));
            break;
        case ImageError::kBadMagic:
            std::snprintf(text, sizeof(text), "not a replay: the image does not begin with QREP");
            break;
        case ImageError::kBadPlayerCount:
            std::snprintf(text, sizeof(text), "replay has %llu players, expected 1 to %u", value,
                          kMaxPlayers);
            break;
        case ImageError::kBadGameKind:
            std::snprintf(text, sizeof(text), "replay has unknown game kind %llu", value);
            break;
        case ImageError::kBadPlayContext:
            std::snprintf(text, sizeof(text), "replay has unknown play context %llu", value);
            break;
        case ImageError::kBadGameCount:
            std::snprintf(text, sizeof(text), "replay has %llu games, expected 1 to %u", value,
                          kMaxGames);
            break;
        case ImageError::kBadPlayerName:
            if (check.player < kMaxPlayers) {
                std::snprintf(text, sizeof(text), "replay player %u has an unterminated name",
                              check.player);
            } else {
                std::snprintf(text, sizeof(text), "replay contributor has an unterminated name");
            }
            break;
        case ImageError::kBadActionLog:
            std::snprintf(text, sizeof(text),
                          "replay game %u has an action log that does not fit its section",
                          check.game);
            break;
        case ImageError::kBadStream:
            std::snprintf(text, sizeof(text),
                          "replay game %u, player %u: operation stream lies outside its area",
                          check.game, check.player);
            break;
    }
    return text;
}

const GameRecord* GetGameRecord(const Image& image, uint32_t game) {
    return game < GameCountOf(image) ? &RecordAt(image, game) : nullptr;
}

std::span<const uint8_t> GetStream(const Image& image, uint32_t game, uint32_t player) {
    const GameRecord* record = GetGameRecord(image, game);
    if (record == nullptr || player >= kMaxPlayers) return {};
    const uint64_t offset = record->streamOffset[player].Get();
    const uint64_t length = record->streamLength[player].Get();
    if (length == 0 || offset + length > kDataAreaSize) return {};
    return {image.body.dataArea + offset, static_cast<size_t>(length)};
}

std::span<const uint8_t> GetLogSection(const Image& image, uint32_t game) {
    const GameRecord* record = GetGameRecord(image, game);
    if (record == nullptr) return {};
    const uint64_t top = LogTop(image, game);
    const uint64_t length = record->logLength.Get();
    if (length > top) return {};
    return {image.body.dataArea + (top - length), static_cast<size_t>(length)};
}

uint16_t GetLogEntryCount(const Image& image, uint32_t game) {
    const std::span<const uint8_t> section = GetLogSection(image, game);
    if (section.size() < kLogCountSlotSize) return 0;
    const size_t slot = section.size() - kLogCountSlotSize;
    return static_cast<uint16_t>(section[slot] | (section[slot + 1] << 8));
}

}  // namespace Gumo::Replay
