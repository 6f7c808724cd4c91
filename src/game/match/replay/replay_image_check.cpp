#include "src/game/match/replay/replay_image_check.h"

#include <cstdio>
#include <cstring>

#include "src/game/match/replay/mode_rule_summary.h"
#include "src/game/match/replay/operation_stream.h"

namespace Gumo::Replay {
namespace {

constexpr uint8_t kLastGameKind = 14;
constexpr uint8_t kLastPlayContext = 8;
constexpr uint8_t kNoPlayContext = 0xFF;  // context -1 stored as a byte
constexpr uint8_t kEightPlayerContext = 4;
constexpr uint8_t kSkillBattleKind = 5;
constexpr uint8_t kLastOnlineKind = 2;
constexpr uint8_t kLastOwnerClass = 1;
constexpr uint8_t kLastTag = 10;
constexpr uint8_t kKindFlagBits = 0x07;
constexpr uint8_t kLastTeam = 4;
constexpr uint8_t kLastComputerNumber = 15;
constexpr uint8_t kLastHandicap = 7;
constexpr uint8_t kLastComputerOrdinal = 7;
constexpr uint8_t kLastSeatFlags = 3;
constexpr uint16_t kLastLevel = 0x3FFF;  // 14-bit level fields
constexpr uint16_t kLastWinsPerSet = 255;  // read back into a byte of the mode's record
constexpr uint32_t kLastFrame = 21602340;  // the longest game the manager counts
constexpr uint8_t kEntryPresent = 0x08;
constexpr uint8_t kSlotMask = 0x07;
constexpr uint8_t kOrdinalShift = 5;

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
    return ImageCheck{error, game, player, value, nullptr, nullptr};
}

// A value outside the range its field may hold.
ImageCheck OutOfRange(ImageError error, const char* field, uint64_t value, const char* expected,
                      uint32_t game = 0, uint32_t player = 0) {
    return ImageCheck{error, game, player, value, field, expected};
}

// Finds the first field of a list whose value is above its limit.
struct Limit {
    const char* field;
    uint64_t value;
    uint64_t limit;
    const char* expected;
};

template <size_t N>
const Limit* FirstAbove(const Limit (&limits)[N]) {
    for (const Limit& l : limits) {
        if (l.value > l.limit) return &l;
    }
    return nullptr;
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

// The values of the header that playback hands to the match settings and the mode.
ImageCheck CheckHeaderValues(const Header& header) {
    const uint64_t lastLocal = header.playContext == kEightPlayerContext ? 7 : header.playerCount - 1u;
    const Limit limits[] = {
        {"format version", header.version, kVersion, "1 to 19"},
        {"online kind", header.onlineKind, kLastOnlineKind, "0 to 2"},
        {"local player index", header.localPlayerIndex, lastLocal, "below the player count"},
        {"owner class", header.ownerClass, kLastOwnerClass, "0 or 1"},
        {"first tag", header.tags[0], kLastTag, "0 to 10"},
        {"second tag", header.tags[1], kLastTag, "0 to 10"},
        {"kind flags", header.kindFlags, kKindFlagBits, "bits 0 to 2 only"},
        {"wins per set", header.winsPerSet.Get(), kLastWinsPerSet, "0 to 255"},
    };
    if (header.version == 0) return OutOfRange(ImageError::kBadHeaderValue, "format version", 0, "1 to 19");
    if (const Limit* bad = FirstAbove(limits)) {
        return OutOfRange(ImageError::kBadHeaderValue, bad->field, bad->value, bad->expected);
    }
    ModeRuleProblem problem;
    if (!CheckModeRuleSummary(header, &problem)) {
        return OutOfRange(ImageError::kBadModeRules, problem.field, problem.value, problem.expected);
    }
    return {};
}

// A seat's header entry and body summary: present exactly for the seats of the match, every
// packed field within its bit width, and the two halves telling the same story.
ImageCheck CheckSeat(const Header& header, const PlayerEntry& entry, const PlayerSummary& summary,
                     uint32_t p) {
    const bool present = (entry.slotBits & kEntryPresent) != 0;
    if (p >= header.playerCount) {
        if (!present) return {};
        return OutOfRange(ImageError::kBadPlayerEntry, "present flag", 1, "0 beyond the player count", 0, p);
    }
    if (!present) return OutOfRange(ImageError::kBadPlayerEntry, "present flag", 0, "1 for a seat of the match", 0, p);
    const uint8_t slot = entry.slotBits & kSlotMask;
    if (header.playContext != kEightPlayerContext && slot != p) {
        return OutOfRange(ImageError::kBadPlayerEntry, "slot", slot, "the seat's own index", 0, p);
    }
    const Limit entryLimits[] = {
        {"team", entry.team, kLastTeam, "0 to 4"},
        {"computer number", entry.computerNumber, kLastComputerNumber, "0 to 15"},
        {"winning team flag", entry.onWinningTeam, 1, "0 or 1"},
        {"seat flags", entry.seatFlags, kLastSeatFlags, "bits 0 and 1 only"},
        {"winner flag", entry.winnerFlag.Get(), 1, "0 or 1"},
    };
    if (const Limit* bad = FirstAbove(entryLimits)) {
        return OutOfRange(ImageError::kBadPlayerEntry, bad->field, bad->value, bad->expected, 0, p);
    }
    const Limit summaryLimits[] = {
        {"handicap", summary.handicap, kLastHandicap, "0 to 7"},
        {"computer number", summary.computerNumber, kLastComputerNumber, "0 to 15"},
        {"control bits 7 and 8", summary.controlBits7To8, 3, "0 to 3"},
        {"control bit 9", summary.controlBit9, 1, "0 or 1"},
        {"team", summary.team, kLastTeam, "0 to 4"},
        {"control bit 14", summary.controlBit14, 1, "0 or 1"},
        {"mode-built flag", summary.gumoBuiltByMode, 1, "0 or 1"},
        {"own flag", summary.gumoOwnFlag, 1, "0 or 1"},
        {"blob level", summary.gumoLevel.Get(), kLastLevel, "0 to 16383"},
        {"four-block level", summary.klotLevel.Get(), kLastLevel, "0 to 16383"},
        {"four-block team flag", summary.klotTeamFlag, 1, "0 or 1"},
        {"four-block option flag", summary.klotOptionFlag, 1, "0 or 1"},
        {"seat flags", summary.seatFlags, kLastSeatFlags, "bits 0 and 1 only"},
        {"computer ordinal", summary.computerOrdinal, kLastComputerOrdinal, "0 to 7"},
    };
    if (const Limit* bad = FirstAbove(summaryLimits)) {
        return OutOfRange(ImageError::kBadPlayerSummary, bad->field, bad->value, bad->expected, 0, p);
    }
    const Limit agreement[] = {
        {"team", entry.team, summary.team, "the summary's team"},
        {"computer number", entry.computerNumber, summary.computerNumber, "the summary's computer number"},
        {"seat flags", entry.seatFlags, summary.seatFlags, "the summary's seat flags"},
        {"computer ordinal", static_cast<uint64_t>(entry.slotBits >> kOrdinalShift), summary.computerOrdinal,
         "the summary's computer ordinal"},
    };
    for (const Limit& l : agreement) {
        if (l.value != l.limit) return OutOfRange(ImageError::kBadPlayerEntry, l.field, l.value, l.expected, 0, p);
    }
    return {};
}

// A run marker of a compressed stream must carry a count of 1 to 255.
bool HasWholeRuns(std::span<const uint8_t> stream) {
    for (size_t at = 0; at < stream.size(); ++at) {
        if ((stream[at] & kRunMarker) == 0) continue;
        if (at + 1 >= stream.size() || stream[at + 1] == 0) return false;
        ++at;
    }
    return true;
}

ImageCheck CheckGameValues(const Image& image) {
    const Header& header = image.header;
    const bool raw = header.gameKind == kSkillBattleKind;
    for (uint32_t g = 0; g < header.gameCount.Get(); ++g) {
        const GameRecord& record = RecordAt(image, g);
        if (record.frameCount.Get() > kLastFrame) {
            return OutOfRange(ImageError::kBadGameRecord, "end frame", record.frameCount.Get(), "at most 21602340", g,
                              kMaxPlayers);
        }
        if (record.stopFrame.Get() > kLastFrame) {
            return OutOfRange(ImageError::kBadGameRecord, "stop frame", record.stopFrame.Get(), "at most 21602340", g,
                              kMaxPlayers);
        }
        for (uint32_t p = 0; p < kMaxPlayers; ++p) {
            const bool seat = p < header.playerCount;
            if (record.handicap[p] > (seat ? kLastHandicap : 0)) {
                return OutOfRange(ImageError::kBadGameRecord, "handicap", record.handicap[p],
                                  seat ? "0 to 7" : "0 beyond the player count", g, p);
            }
            if (!seat && record.streamLength[p].Get() != 0) {
                return OutOfRange(ImageError::kBadGameRecord, "stream length", record.streamLength[p].Get(),
                                  "0 beyond the player count", g, p);
            }
            if (!raw && !HasWholeRuns(GetStream(image, g, p))) {
                return OutOfRange(ImageError::kBadGameRecord, "operation run count", 0, "1 to 255", g, p);
            }
        }
    }
    return {};
}

ImageCheck CheckContents(const Image& image) {
    ImageCheck check = CheckHeaderValues(image.header);
    for (uint32_t p = 0; p < kMaxPlayers && check.IsValid(); ++p) {
        check = CheckSeat(image.header, image.header.players[p], image.body.summaries[p], p);
    }
    if (!check.IsValid()) return check;
    if (image.body.spectator > 1) {
        return OutOfRange(ImageError::kBadHeaderValue, "spectator flag", image.body.spectator, "0 or 1");
    }
    return CheckGameValues(image);
}

const char* PlaceOf(ImageError error) {
    switch (error) {
        case ImageError::kBadHeaderValue: return "header";
        case ImageError::kBadModeRules: return "header";
        case ImageError::kBadPlayerEntry: return "entry";
        default: return "summary";
    }
}

}  // namespace

ImageCheck CheckImage(std::span<const uint8_t> bytes) {
    if (bytes.size() != sizeof(Image)) return Fail(ImageError::kWrongSize, bytes.size());
    const Image& image = *reinterpret_cast<const Image*>(bytes.data());
    ImageCheck check = CheckHeader(image.header);
    if (!check.IsValid()) return check;
    check = CheckGames(image);
    if (!check.IsValid()) return check;
    return CheckContents(image);
}

std::string DescribeImageCheck(const ImageCheck& check) {
    char text[200];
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
        case ImageError::kBadHeaderValue:
        case ImageError::kBadModeRules:
            std::snprintf(text, sizeof(text), "replay %s: %s is %llu, expected %s", PlaceOf(check.error),
                          check.field, value, check.expected);
            break;
        case ImageError::kBadPlayerEntry:
        case ImageError::kBadPlayerSummary:
            std::snprintf(text, sizeof(text), "replay player %u %s: %s is %llu, expected %s", check.player,
                          PlaceOf(check.error), check.field, value, check.expected);
            break;
        case ImageError::kBadGameRecord:
            if (check.player < kMaxPlayers) {
                std::snprintf(text, sizeof(text), "replay game %u, player %u: %s is %llu, expected %s",
                              check.game, check.player, check.field, value, check.expected);
            } else {
                std::snprintf(text, sizeof(text), "replay game %u record: %s is %llu, expected %s", check.game,
                              check.field, value, check.expected);
            }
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
