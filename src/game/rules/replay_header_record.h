#pragma once
#include <cstddef>
#include <cstdint>

#include "src/game/rules/little_endian.h"

// The head of a stored replay, byte for byte: the one description of its 436 bytes, which
// the match's recorder and player and the blob rules' information panel all read.
namespace Gumo::Replay {

constexpr uint32_t kMagic = 0x50455251;  // "QREP" read as one little-endian word
constexpr uint8_t kVersion = 19;
constexpr uint32_t kMaxPlayers = 4;
constexpr uint32_t kNameUnits = 18;  // UTF-16 units of a stored name, terminator included

// The 64-byte description of one seat in the header, taken from its setup at the match start.
struct PlayerEntry {
    LeU16 name[kNameUnits];     // UTF-16, zero-terminated
    LeU16 setupWord96;
    LeU16 winnerFlag;           // bit 14 of the setup's four-block level word
    LeU16 rating;
    LeU16 setupWord184;
    uint8_t rank;
    uint8_t region;             // a valid region code 1..47, else 0
    uint8_t setupByte186;
    uint8_t computerNumber;     // 0 for a human seat
    LeU32 networkValue[2];      // the first is the online rating value
    uint8_t team;
    uint8_t onWinningTeam;
    uint8_t seatFlags;          // bit 0 seat played by a brain, bit 1 level-up seat
    uint8_t otherCode;          // the setup's region byte when it is not a valid region code
    uint8_t icons[3];
    uint8_t slotBits;           // 0-2 slot, 3 present, 4 option flag, 5-7 computer ordinal
};
static_assert(sizeof(PlayerEntry) == 64);
static_assert(offsetof(PlayerEntry, setupWord96) == 36);
static_assert(offsetof(PlayerEntry, rating) == 40);
static_assert(offsetof(PlayerEntry, rank) == 44);
static_assert(offsetof(PlayerEntry, computerNumber) == 47);
static_assert(offsetof(PlayerEntry, networkValue) == 48);
static_assert(offsetof(PlayerEntry, team) == 56);
static_assert(offsetof(PlayerEntry, otherCode) == 59);
static_assert(offsetof(PlayerEntry, slotBits) == 63);

// The 436-byte head of a replay: what the store lists and compares without the body.
struct Header {
    uint8_t magic[4];
    uint8_t version;
    uint8_t playContext;        // 4 eight-player table, 8 adventure
    uint8_t gameKind;
    uint8_t playerCount;
    uint8_t onlineKind;         // 0 offline, 1 or 2 online
    uint8_t localPlayerIndex;
    LeU16 winsPerSet;
    LeU32 flags;                // bit 1 protected from automatic replacement
    uint8_t ownerClass;         // 0 own match, 1 recorded as a spectator
    uint8_t reserved17;
    uint8_t tags[2];
    LeU16 gameCount;
    LeU16 matchSeconds;
    LeU32 finalClock;           // milliseconds at finalising; part of the replay's identity
    LeU16 identityRandom;
    uint8_t reserved30;
    uint8_t kindFlags;          // bit 0 the four-block manager's game-kind-one flag
    LeU16 createdYear;          // year modulo 100
    uint8_t createdMonth;
    uint8_t createdDay;
    uint8_t createdHour;
    uint8_t createdMinute;
    uint8_t createdSecond;      // stored as twice the packed two-second count
    uint8_t reserved39;
    PlayerEntry players[kMaxPlayers];
    LeU16 modeRuleA;
    LeU16 modeRuleB;
    uint8_t modeRuleBytes[9];
    uint8_t reserved309[3];
    LeU32 exchangeValueA;       // written by the online exchange only
    LeU32 exchangeValueB;
    LeU16 contributorName[kNameUnits];
    LeU16 contributorYear;
    uint8_t contributorMonth;
    uint8_t contributorDay;
    uint8_t contributorHour;
    uint8_t contributorMinute;
    uint8_t reserved362[2];
    LeU32 bgmSelection;
    uint8_t gumoSkin;
    uint8_t blockSkin;
    uint8_t stageBackground;
    uint8_t reserved371[65];
};
static_assert(sizeof(Header) == 436);
static_assert(offsetof(Header, version) == 4);
static_assert(offsetof(Header, playerCount) == 7);
static_assert(offsetof(Header, winsPerSet) == 10);
static_assert(offsetof(Header, flags) == 12);
static_assert(offsetof(Header, ownerClass) == 16);
static_assert(offsetof(Header, tags) == 18);
static_assert(offsetof(Header, gameCount) == 20);
static_assert(offsetof(Header, matchSeconds) == 22);
static_assert(offsetof(Header, finalClock) == 24);
static_assert(offsetof(Header, identityRandom) == 28);
static_assert(offsetof(Header, kindFlags) == 31);
static_assert(offsetof(Header, createdYear) == 32);
static_assert(offsetof(Header, createdSecond) == 38);
static_assert(offsetof(Header, players) == 40);
static_assert(offsetof(Header, modeRuleA) == 296);
static_assert(offsetof(Header, modeRuleBytes) == 300);
static_assert(offsetof(Header, exchangeValueA) == 312);
static_assert(offsetof(Header, contributorName) == 320);
static_assert(offsetof(Header, contributorYear) == 356);
static_assert(offsetof(Header, contributorMonth) == 358);
static_assert(offsetof(Header, bgmSelection) == 364);
static_assert(offsetof(Header, gumoSkin) == 368);
static_assert(offsetof(Header, stageBackground) == 370);

constexpr uint32_t kProtectedFlag = 1u << 1;

}  // namespace Gumo::Replay
