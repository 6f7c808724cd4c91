#include "src/game/match/replay/player_summary_pack.h"

#include <cstring>

namespace Gumo::Replay {
namespace {

constexpr uint32_t kGradeCap = 40;

uint16_t Bits(uint16_t word, uint32_t first, uint32_t count) {
    return static_cast<uint16_t>((word >> first) & ((1u << count) - 1));
}

bool BrainPlayed(const GameState::PlayerSetup& setup) { return (setup.teamVoice & GameState::PlayerSetup::kBrainSeatBit) != 0; }

// The online rank of a seat: its league kind and its grade, the grade capped.
uint8_t RankValue(uint16_t leagueBits) {
    const uint32_t grade = Bits(leagueBits, 5, 6);
    const uint32_t kind = Bits(leagueBits, 3, 2);
    return static_cast<uint8_t>(kind * (kGradeCap + 1) + (grade < kGradeCap ? grade : kGradeCap));
}

}  // namespace

uint8_t StoredComputerNumber(const GameState::PlayerSetup& setup) {
    return BrainPlayed(setup) ? 0 : static_cast<uint8_t>(Bits(setup.control, 3, 4));
}

void ComputeComputerOrdinals(const uint8_t (&numbers)[kMaxPlayers], uint32_t count,
                             uint8_t (&ordinals)[kMaxPlayers]) {
    if (count > kMaxPlayers) count = kMaxPlayers;
    for (uint32_t p = 0; p < kMaxPlayers; ++p) {
        ordinals[p] = 0;
        if (p >= count || numbers[p] == 0) continue;
        uint8_t seen = 0;
        for (uint32_t q = 0; q < count; ++q) {
            if (numbers[q] == 0) continue;
            ++seen;
            if (numbers[q] == numbers[p]) break;
        }
        ordinals[p] = seen;
    }
}

void PackPlayerEntry(const GameState::PlayerSetup& setup, const SeatPacking& packing,
                     PlayerEntry& entry) {
    std::memset(&entry, 0, sizeof(entry));
    for (uint32_t i = 0; i < kNameUnits; ++i) entry.name[i].Set(setup.name[i]);
    entry.name[kNameUnits - 1].Set(0);
    uint16_t word96 = 0;
    std::memcpy(&word96, reinterpret_cast<const uint8_t*>(&setup) + 96, sizeof(word96));
    entry.setupWord96.Set(word96);
    entry.winnerFlag.Set(Bits(setup.klotLevel, 14, 1));
    entry.rating.Set(setup.rating);
    entry.setupWord184.Set(setup.leagueValue);
    entry.rank = RankValue(setup.leagueBits);
    SetRegionOrCode(entry, setup.regionCode);
    entry.setupByte186 = setup.leagueByte;
    entry.computerNumber = StoredComputerNumber(setup);
    entry.networkValue[0].Set(setup.networkValueA);
    entry.networkValue[1].Set(setup.networkValueB);
    entry.team = static_cast<uint8_t>(Bits(setup.control, 10, 4));
    entry.onWinningTeam = packing.onWinningTeam ? 1 : 0;
    entry.seatFlags = static_cast<uint8_t>((BrainPlayed(setup) ? 1 : 0) |
                                           (Bits(setup.control, 15, 1) << 1));
    entry.icons[0] = setup.iconChara;
    entry.icons[1] = setup.iconFrame;
    entry.icons[2] = setup.iconBg;
    entry.slotBits = static_cast<uint8_t>((packing.slot & 7) | 0x08 |
                                          (Bits(setup.klotLevel, 15, 1) << 4) |
                                          ((packing.computerOrdinal & 7) << 5));
}

void PackPlayerSummary(const GameState::PlayerSetup& setup, uint8_t computerOrdinal,
                       PlayerSummary& summary) {
    std::memset(&summary, 0, sizeof(summary));
    static_assert(sizeof(summary.setupBytes) == 32);
    std::memcpy(summary.setupBytes, setup.secondName, sizeof(summary.setupBytes));
    uint32_t value68 = 0;
    std::memcpy(&value68, reinterpret_cast<const uint8_t*>(&setup) + 68, sizeof(value68));
    summary.setupValue68.Set(value68);
    const uint16_t control = setup.control;
    summary.handicap = static_cast<uint8_t>(Bits(control, 0, 3));
    summary.computerNumber = StoredComputerNumber(setup);
    summary.controlBits7To8 = static_cast<uint8_t>(Bits(control, 7, 2));
    summary.controlBit9 = static_cast<uint8_t>(Bits(control, 9, 1));
    summary.team = static_cast<uint8_t>(Bits(control, 10, 4));
    summary.controlBit14 = static_cast<uint8_t>(Bits(control, 14, 1));
    summary.setsWon.Set(setup.setsWon);
    summary.rating.Set(setup.rating);
    summary.replayValue.Set(setup.replayValue);
    summary.gumoBuiltByMode = static_cast<uint8_t>(Bits(setup.gumoLevel, 0, 1));
    summary.gumoOwnFlag = static_cast<uint8_t>(Bits(setup.gumoLevel, 1, 1));
    summary.gumoLevel.Set(static_cast<uint16_t>(setup.gumoLevel >> 2));
    summary.klotLevel.Set(Bits(setup.klotLevel, 0, 14));
    uint16_t word96 = 0;
    std::memcpy(&word96, reinterpret_cast<const uint8_t*>(&setup) + 96, sizeof(word96));
    summary.setupWord96.Set(word96);
    summary.klotTeamFlag = static_cast<uint8_t>(Bits(setup.klotLevel, 14, 1));
    summary.klotOptionFlag = static_cast<uint8_t>(Bits(setup.klotLevel, 15, 1));
    summary.seatFlags = static_cast<uint8_t>((BrainPlayed(setup) ? 1 : 0) | (Bits(control, 15, 1) << 1));
    summary.computerOrdinal = computerOrdinal;
}

void UnpackPlayerSummary(const PlayerSummary& summary, const PlayerEntry& entry,
                         GameState::PlayerSetup& setup) {
    for (uint32_t i = 0; i < kNameUnits; ++i) setup.name[i] = entry.name[i].Get();
    setup.name[kNameUnits - 1] = 0;
    std::memcpy(setup.secondName, summary.setupBytes, sizeof(summary.setupBytes));
    const uint32_t value68 = summary.setupValue68.Get();
    std::memcpy(reinterpret_cast<uint8_t*>(&setup) + 68, &value68, sizeof(value68));
    setup.control = static_cast<uint16_t>(
        (summary.handicap & 7) | ((summary.computerNumber & 15) << 3) |
        ((summary.controlBits7To8 & 3) << 7) | ((summary.controlBit9 & 1) << 9) |
        ((summary.team & 15) << 10) | ((summary.controlBit14 & 1) << 14) |
        (((summary.seatFlags >> 1) & 1) << 15));
    setup.setsWon = summary.setsWon.Get();
    setup.rating = summary.rating.Get();
    setup.replayValue = summary.replayValue.Get();
    setup.gumoLevel = static_cast<uint16_t>((summary.gumoBuiltByMode & 1) |
                                            ((summary.gumoOwnFlag & 1) << 1) |
                                            (summary.gumoLevel.Get() << 2));
    setup.klotLevel = static_cast<uint16_t>((summary.klotLevel.Get() & 0x3FFF) |
                                            ((summary.klotTeamFlag & 1) << 14) |
                                            ((summary.klotOptionFlag & 1) << 15));
    const uint16_t word96 = summary.setupWord96.Get();
    std::memcpy(reinterpret_cast<uint8_t*>(&setup) + 96, &word96, sizeof(word96));
    setup.teamVoice = static_cast<uint8_t>((setup.teamVoice & GameState::PlayerSetup::kVoiceMask) | ((summary.seatFlags & 1) << 7));
    setup.leagueValue = entry.setupWord184.Get();
    setup.leagueByte = entry.setupByte186;
    setup.networkValueA = entry.networkValue[0].Get();
    setup.networkValueB = entry.networkValue[1].Get();
    setup.iconChara = entry.icons[0];
    setup.iconFrame = entry.icons[1];
    setup.iconBg = entry.icons[2];
    setup.regionCode = GetRegionOrCode(entry);
}

}  // namespace Gumo::Replay
