#pragma once
#include <cstddef>
#include <cstdint>

#include "src/game/rules/little_endian.h"
#include "src/game/match/replay/replay_header.h"

namespace Gumo::Replay {

constexpr uint32_t kDataAreaSize = 143360;
constexpr uint32_t kGameRecordSize = 128;
constexpr uint32_t kMaxGames = kDataAreaSize / kGameRecordSize;  // 1,120
constexpr uint32_t kLogCountSlotSize = 4;
constexpr uint32_t kLogEntrySize = 8;

// The rest of a seat's setup, packed so that playback can rebuild the setup record.
struct PlayerSummary {
    uint8_t setupBytes[32];     // setup bytes 36..67
    LeU32 setupValue68;
    uint8_t handicap;
    uint8_t computerNumber;
    uint8_t controlBits7To8;
    uint8_t controlBit9;
    uint8_t team;
    uint8_t controlBit14;
    LeU16 setsWon;
    LeU16 rating;
    LeU16 replayValue;
    uint8_t gumoBuiltByMode;
    uint8_t gumoOwnFlag;
    LeU16 gumoLevel;
    LeU16 klotLevel;
    LeU16 setupWord96;
    uint8_t klotTeamFlag;
    uint8_t reserved57;
    uint8_t klotOptionFlag;
    uint8_t reserved59;
    uint8_t seatFlags;          // bit 0 seat played by a brain, bit 1 level-up seat
    uint8_t computerOrdinal;
    uint8_t reserved62[2];
};
static_assert(sizeof(PlayerSummary) == 64);
static_assert(offsetof(PlayerSummary, setupValue68) == 32);
static_assert(offsetof(PlayerSummary, handicap) == 36);
static_assert(offsetof(PlayerSummary, controlBit14) == 41);
static_assert(offsetof(PlayerSummary, setsWon) == 42);
static_assert(offsetof(PlayerSummary, replayValue) == 46);
static_assert(offsetof(PlayerSummary, gumoBuiltByMode) == 48);
static_assert(offsetof(PlayerSummary, gumoLevel) == 50);
static_assert(offsetof(PlayerSummary, setupWord96) == 54);
static_assert(offsetof(PlayerSummary, klotTeamFlag) == 56);
static_assert(offsetof(PlayerSummary, klotOptionFlag) == 58);
static_assert(offsetof(PlayerSummary, seatFlags) == 60);
static_assert(offsetof(PlayerSummary, computerOrdinal) == 61);

// One side of an adventure match: the two fall levels the story stage set.
struct SideEntry {
    uint8_t fallLevels[2];
    uint8_t reserved[30];
};
static_assert(sizeof(SideEntry) == 32);

// Everything one game needs to run again, at the start of the data area.
struct GameRecord {
    LeU32 seed;
    LeU32 klotanValue;          // the four-block manager's value at game start, 0 without one
    LeU32 stopFrame;            // frame at which the computer players were retired, 0 none
    LeU32 frameCount;           // the match manager's frame count at the game's end
    uint8_t reserved16[16];
    LeU32 streamOffset[kMaxPlayers];  // from the start of the data area
    LeU32 streamLength[kMaxPlayers];
    LeU32 logLength;
    uint8_t handicap[kMaxPlayers];
    uint8_t reserved72[56];
};
static_assert(sizeof(GameRecord) == kGameRecordSize);
static_assert(offsetof(GameRecord, stopFrame) == 8);
static_assert(offsetof(GameRecord, frameCount) == 12);
static_assert(offsetof(GameRecord, streamOffset) == 32);
static_assert(offsetof(GameRecord, streamLength) == 48);
static_assert(offsetof(GameRecord, logLength) == 64);
static_assert(offsetof(GameRecord, handicap) == 68);

struct Body {
    PlayerSummary summaries[kMaxPlayers];
    SideEntry sides[2];
    LeU32 stageValue;
    LeU16 adventureField;
    uint8_t adventureChapter;
    uint8_t adventureByte;
    uint8_t reserved328[184];
    // Game records from the bottom, then the operation streams, and the action log packed
    // against the top with the first game's section highest.
    uint8_t dataArea[kDataAreaSize];
    uint8_t skillRecords[2][256];
    uint8_t spectator;
    uint8_t reserved144385[127];
};
static_assert(sizeof(Body) == 144512);
static_assert(offsetof(Body, sides) == 256);
static_assert(offsetof(Body, stageValue) == 320);
static_assert(offsetof(Body, adventureField) == 324);
static_assert(offsetof(Body, adventureChapter) == 326);
static_assert(offsetof(Body, adventureByte) == 327);
static_assert(offsetof(Body, dataArea) == 512);
static_assert(offsetof(Body, skillRecords) == 143872);
static_assert(offsetof(Body, spectator) == 144384);

// A whole replay as the store and the online exchange hand it around.
struct Image {
    Header header;
    Body body;
};
static_assert(sizeof(Image) == 144948);
static_assert(offsetof(Image, body) == 436);
static_assert(alignof(Image) == 1);

void ClearPlayerSummaries(Body& body);
void ClearGameRecord(GameRecord& record);
void ClearSideEntries(Body& body);
void ClearBody(Body& body);
void ClearFile(Image& image);

}  // namespace Gumo::Replay
