#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/mode/rule_exchange_record.h"

namespace Gumo {

// The party game's settings.
struct PartyRuleSettings {
    uint8_t chainThreshold;
    uint16_t targetPoints;
    uint16_t marginTime;
    int8_t timeIndex;   // game time 0 = 2, 1 = 3, 2 = 5 minutes
    int8_t dropOption;  // 1: quick drop on, 0: four-block hard drop off, else the template's
    int8_t itemCount;   // 0: one item at a start or knock-out, 1: two
    uint8_t teamPlay;
};

inline constexpr PartyRuleSettings kPartyRuleDefaults = {1, 130, 192, 1, 1, 0, 0};

namespace GameMode::Party {

inline constexpr uint32_t kItemKindsDrawn = 9;
inline constexpr uint32_t kMaxSides = 4;
inline constexpr uint32_t kCharacterClasses = 4;

[[nodiscard]] PartyRuleSettings* GetRuleSettings();
void SetRuleSettings(const PartyRuleSettings& settings);
void ResetRuleSettings();

// Game frames for a time index (out-of-range indices read the nearest entry); play contexts
// 2 and 6 always play 3600 frames.
[[nodiscard]] uint32_t GetTimeLimit(int32_t playContext, int32_t timeIndex);
// Items given at a start or a knock-out.
[[nodiscard]] uint32_t GetItemsPerGrant(int32_t itemCount);
[[nodiscard]] const HandicapEntry& GetHandicapEntry(uint32_t handicap);
// Rank is 1-based, sides at least 2; ranks that cannot occur with that many sides give 0.
[[nodiscard]] uint32_t GetKnockoutBonusBase(uint32_t sides, uint32_t rank);
[[nodiscard]] uint32_t GetStealAmount(uint32_t sides, uint32_t rank);
// Percent of the knock-out bonus a receiver of a handicap gets (0 for handicaps above 4).
[[nodiscard]] uint32_t GetKnockoutHandicapFactor(uint32_t handicap);

void SetupRuleBlock(RuleBlock* block, bool useSettings);
// The online exchange of the settings. Imported indices are brought into their ranges.
void ExportRuleSettings(RuleExchangeRecord* record);
void ImportRuleSettings(const RuleExchangeRecord& record);

// Whether the countdown sound plays on a tick that took the time left from `oldRemaining` to
// `remaining` frames (both above 0): at the crossings of 20 and 10 seconds and at every whole
// second from 5 seconds down.
[[nodiscard]] bool IsCountdownTick(int32_t oldRemaining, int32_t remaining);

// The players of a party game as the standing sees them: the team number (1..4, 0 none) and
// score of each present player index.
struct Standing {
    static constexpr uint32_t kMaxPlayers = 4;
    uint32_t playerCount = 0;
    std::array<bool, kMaxPlayers> present{};
    std::array<uint8_t, kMaxPlayers> team{};
    std::array<uint32_t, kMaxPlayers> score{};

    // A side's index: the player index without a team, else the team + 3.
    [[nodiscard]] uint32_t TeamIndexOf(uint32_t player) const;
    [[nodiscard]] uint32_t TeamScore(uint32_t teamIndex) const;
    // 1 + the sides with a larger score; equal scores share a rank. A missing player counts as
    // side 0.
    [[nodiscard]] uint32_t RankOf(uint32_t player) const;
    // The sides: a player without a team counts alone, a team once.
    [[nodiscard]] uint32_t TeamCount() const;
};

// The drawing player's own match random numbers: a value 0..bound-1.
class ItemRandom {
public:
    virtual uint32_t Random(uint32_t bound) = 0;

protected:
    ~ItemRandom() = default;
};

// What the item draw knows of the drawing player and its opponents.
struct ItemDrawer {
    uint32_t sides = 2;
    uint32_t rank = 1;
    uint32_t characterClass = 0;
    bool isBlobPlayer = true;
    bool hasGarbagePending = false;
    bool opponentPlaysBlob = false;
    bool opponentPlaysKlotan = false;
};

// Draws an item kind (0..10) by the weights of the drawer's rank and character class. The
// item that needs garbage is drawn again while the drawer has none; after a bounded number of
// draws it is left out of the walk so the draw always ends.
[[nodiscard]] uint32_t DrawItem(const ItemDrawer& drawer, ItemRandom& random);

// A player's queue of items waiting to drop: a ring of eight. A full queue refuses more.
class ItemQueue {
public:
    static constexpr uint8_t kCapacity = 8;

    bool Push(uint32_t item);
    // False when empty.
    bool Pop(uint32_t* item);
    [[nodiscard]] uint8_t Count() const { return count_; }
    void Clear() { head_ = count_ = 0; }

private:
    std::array<uint32_t, kCapacity> items_{};
    uint8_t head_ = 0;
    uint8_t count_ = 0;
};

}  // namespace GameMode::Party
}  // namespace Gumo
