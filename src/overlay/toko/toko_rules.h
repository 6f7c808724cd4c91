#pragma once
#include <array>
#include <cstdint>
#include <string>

// The rules of the endless scenes that read nothing but their arguments: the fall speed the
// winning streak sets, the wins shown, the stage cycle behind the solo endless games and the
// choice of the next opponent of the streak.
namespace Gumo::Toko {

// Every fifth win raises the speed band; from 80 wins the band stays at 16.
inline constexpr int32_t kWinsPerBand = 5;
inline constexpr int32_t kLastBand = 16;
inline constexpr int32_t kWinsOfLastBand = 80;
// The wins a streak shows and stores; the count behind it runs on.
inline constexpr int32_t kShownWinsCap = 999;

// The fall level of a speed band (bands above 15 use band 15's level).
[[nodiscard]] uint8_t GetFallLevelForBand(int32_t band);
// The band of a win count as the streak reports it, and of the wins already counted.
[[nodiscard]] int32_t BandForReportedWins(int32_t wins);
[[nodiscard]] int32_t BandForCountedWins(int32_t wins);
[[nodiscard]] int32_t CapShownWins(int32_t wins);

// What one reported win count changes: the counts to keep, whether a wins display shows it,
// and the fall level every field takes when the band changed.
struct WinsChange {
    int32_t rawWins = 0;
    int32_t shownWins = 0;
    bool showsWins = false;
    bool bandChanged = false;
    int32_t band = 0;
    uint8_t fallLevel = 0;
    // The background flashes for a band above the first.
    bool flashes = false;
};
[[nodiscard]] WinsChange ApplyReportedWins(int32_t oldShownWins, int32_t reportedWins);

// A win count as its displays write it: three digits, capped so that it always fits.
[[nodiscard]] std::string FormatWinCount(int64_t wins);

// The three stages a solo endless game cycles through (-1 for kinds that keep their stage).
[[nodiscard]] std::array<int32_t, 3> StageCycleOfKind(int32_t gameKind);

// --- The next opponent of a winning streak ---------------------------------------------------

inline constexpr uint32_t kGroupCount = 6;
inline constexpr uint32_t kRecentCount = 3;
inline constexpr uint8_t kNoCharacter = 0xFF;

// The row of the group weights for a win count.
[[nodiscard]] uint32_t WeightRowOfWins(int32_t wins);
[[nodiscard]] const std::array<uint8_t, kGroupCount>& GroupWeights(uint32_t row);
// The group a number below 100 falls in for a weight row.
[[nodiscard]] uint32_t GroupOfRoll(uint32_t row, uint32_t roll);
// What a character counts as when opponents are compared: an alternate look counts as its
// base character; an id with no character gives kNoCharacter.
[[nodiscard]] uint8_t CharacterCode(uint8_t character);
// The computer levels' rise with a long streak: one from 100 wins, two from 501.
[[nodiscard]] uint32_t LevelBonusOfWins(int32_t wins);

// What the draw of an opponent needs to know beyond the tables.
class OpponentPool {
public:
    virtual ~OpponentPool() = default;
    virtual bool IsUnlocked(uint8_t character) const = 0;
    // The match generator's next number below n.
    virtual uint32_t Random(uint32_t n) = 0;
};

// A group with no candidate is drawn again, but never for ever: after this many draws with no
// candidate the groups of the row are searched in order (and then every group), so that the
// draw ends on the same frame however the unlocks and the recent opponents stand.
inline constexpr uint32_t kMostDraws = 16;

struct OpponentDraw {
    uint8_t character = kNoCharacter;  // kNoCharacter: no character can be drawn at all
    uint32_t draws = 0;                // the group draws taken
};
// Draws the next opponent: never the other player's character (by its code), nor one of the
// recent opponents.
[[nodiscard]] OpponentDraw DrawOpponent(OpponentPool& pool, int32_t wins, uint8_t otherCharacter,
                                        const std::array<uint8_t, kRecentCount>& recent);

}  // namespace Gumo::Toko
