#include "src/game/match/replay/replay_header.h"

#include <cstring>
#include <utility>

namespace Gumo::Replay {
namespace {

constexpr uint8_t kMagicBytes[4] = {'Q', 'R', 'E', 'P'};
constexpr uint8_t kFirstRegion = 1;
constexpr uint8_t kLastRegion = 47;
// League class codes: the first tier's one code, the top tier's five, and the middle tier
// below and above the top tier's.
constexpr uint32_t kFirstTierCode = 1;
constexpr uint32_t kMiddleTierFirstCode = 2;
constexpr uint32_t kTopTierFirstCode = 15;
constexpr uint32_t kTopTierLastCode = 19;
// The middle tier's code whose level is shown but not counted as a numbered one.
constexpr uint32_t kUnnumberedMiddleCode = 10;
constexpr const char* kFirstTier = "1";
constexpr const char* kMiddleTier = "2";
constexpr const char* kTopTier = "3";

// Names compare up to their terminator; a name that fills its field ends with the field.
bool SameName(const LeU16 (&a)[kNameUnits], const LeU16 (&b)[kNameUnits]) {
    for (uint32_t i = 0; i < kNameUnits; ++i) {
        const uint16_t unit = a[i].Get();
        if (unit != b[i].Get()) return false;
        if (unit == 0) return true;
    }
    return true;
}

template <size_t N>
void SwapAll(LeU16 (&units)[N]) {
    for (LeU16& unit : units) unit.Swap();
}

}  // namespace

bool FormatLeagueClass(std::string& tier, std::string& level, uint32_t code) {
    tier.clear();
    level.clear();
    if (code == kFirstTierCode) {
        tier = kFirstTier;
        return false;
    }
    if (code < kMiddleTierFirstCode) return false;
    if (code >= kTopTierFirstCode && code <= kTopTierLastCode) {
        tier = kTopTier;
        level = std::to_string(code - kTopTierFirstCode);
        return true;
    }
    tier = kMiddleTier;
    level = std::to_string(code - kMiddleTierFirstCode);
    return code != kUnnumberedMiddleCode;
}

void ClearHeader(Header& header) { std::memset(&header, 0, sizeof(header)); }

void StampHeader(Header& header) {
    std::memcpy(header.magic, kMagicBytes, sizeof(kMagicBytes));
    header.version = kVersion;
}

bool HasMagic(const Header& header) {
    return std::memcmp(header.magic, kMagicBytes, sizeof(kMagicBytes)) == 0;
}

bool IsSameHeader(const Header& a, const Header& b) {
    if (a.version != b.version || a.playContext != b.playContext || a.gameKind != b.gameKind ||
        a.playerCount != b.playerCount) {
        return false;
    }
    if (a.winsPerSet.Get() != b.winsPerSet.Get() || a.finalClock.Get() != b.finalClock.Get() ||
        a.identityRandom.Get() != b.identityRandom.Get() ||
        a.createdYear.Get() != b.createdYear.Get()) {
        return false;
    }
    if (a.createdMonth != b.createdMonth || a.createdDay != b.createdDay ||
        a.createdHour != b.createdHour || a.createdMinute != b.createdMinute ||
        a.createdSecond != b.createdSecond) {
        return false;
    }
    for (uint32_t p = 0; p < kMaxPlayers; ++p) {
        if (!SameName(a.players[p].name, b.players[p].name)) return false;
    }
    return true;
}

bool IsSameHeaderBytes(const void* a, const void* b) {
    return IsSameHeader(*static_cast<const Header*>(a), *static_cast<const Header*>(b));
}

void SwapHeaderByteOrder(Header& header) {
    // The magic is swapped as the one word it is compared as.
    std::swap(header.magic[0], header.magic[3]);
    std::swap(header.magic[1], header.magic[2]);
    header.winsPerSet.Swap();
    header.flags.Swap();
    header.gameCount.Swap();
    header.matchSeconds.Swap();
    header.finalClock.Swap();
    header.identityRandom.Swap();
    header.createdYear.Swap();
    for (PlayerEntry& entry : header.players) {
        SwapAll(entry.name);
        entry.setupWord96.Swap();
        entry.rating.Swap();
        entry.setupWord184.Swap();
        entry.networkValue[0].Swap();
        entry.networkValue[1].Swap();
    }
    header.modeRuleA.Swap();
    header.modeRuleB.Swap();
    header.exchangeValueA.Swap();
    header.exchangeValueB.Swap();
    SwapAll(header.contributorName);
    header.contributorYear.Swap();
    header.bgmSelection.Swap();
}

void SetRegionOrCode(PlayerEntry& entry, uint8_t code) {
    const bool isRegion = code >= kFirstRegion && code <= kLastRegion;
    entry.region = isRegion ? code : 0;
    entry.otherCode = isRegion ? 0 : code;
}

uint8_t GetRegionOrCode(const PlayerEntry& entry) {
    return entry.region != 0 ? entry.region : entry.otherCode;
}

}  // namespace Gumo::Replay
