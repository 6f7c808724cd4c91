#pragma once
#include <cstddef>
#include <cstdint>

#include "src/game/state/item_card_data.h"

// A team of the skill-battle modes: three members, their item cards and the team's values.
// 686 bytes are used; tables keep the records 688 bytes apart, which is the record's size here.
struct TeamData {
    static constexpr uint32_t kMemberCount = 3;
    static constexpr uint32_t kItemCardCount = 4;
    static constexpr uint32_t kUsedBytes = 686;

    struct MemberHead {
        uint8_t characterId;  // 0xFF = none
        uint8_t level;        // 99 in a boss team
        uint8_t flags;        // bit 0
    };
    // Copied into the player setup's member records (style, valueA, valueD).
    struct MemberExtra {
        uint8_t style;
        uint8_t valueA;
        uint8_t valueD;
    };

    MemberHead heads[kMemberCount];
    MemberExtra extras[kMemberCount];
    uint8_t unused18[6];
    ItemCardData itemCards[kItemCardCount];
    uint8_t teamFlag;   // goes to bit 14 of the player setup's four-block level
    uint8_t teamLevel;  // 99 for a boss team
    uint8_t unused666[6];
    uint8_t byte672;
    uint8_t unused673;
    uint16_t values[5];  // a boss team takes them from the boss record
    uint8_t voice;       // bits 0-6 go to the player setup
    uint8_t byte685;
    uint8_t stride[2];

    // The empty team: no members, cleared cards.
    TeamData();

    // Heads, extras, the four cards and the flag and level bytes.
    void CopyFrom(const TeamData& other);
    // The same plus the values from byte 672 to the end of the used bytes.
    void CopyFromFull(const TeamData& other);
};
static_assert(sizeof(TeamData) == 688);
static_assert(offsetof(TeamData, extras) == 9);
static_assert(offsetof(TeamData, itemCards) == 24);
static_assert(offsetof(TeamData, teamFlag) == 664);
static_assert(offsetof(TeamData, teamLevel) == 665);
static_assert(offsetof(TeamData, byte672) == 672);
static_assert(offsetof(TeamData, values) == 674);
static_assert(offsetof(TeamData, voice) == 684);
static_assert(offsetof(TeamData, byte685) == 685);
