#pragma once
#include <cstdint>

#include "src/game/match/replay/operation_stream.h"
#include "src/game/match/replay/replay_body.h"

namespace Gumo::Replay {

// The recording block of one match: the operation streams grow in chains of small units from
// the bottom of one area while the action log grows down from its top, so that the whole
// recording fits the replay's data area whatever the mix of games, streams and log. Made
// once per match; nothing is allocated while recording.
class RecordBlock {
public:
    static constexpr uint32_t kUnitSize = 35;
    static constexpr uint32_t kUnitCount = 4096;
    static constexpr uint32_t kUnitArea = kUnitSize * kUnitCount;
    static constexpr uint32_t kRecordUnits = 4;  // the room a 128-byte game record takes
    static constexpr uint16_t kNoUnit = 0xFFFF;
    static_assert(kUnitArea == kDataAreaSize);
    static_assert(kRecordUnits * kUnitSize >= kGameRecordSize);

    void Reset(uint32_t playerCount, bool raw);
    // Closes the running game and opens the next; false (and the block full) when its record,
    // first stream units or log slot no longer fit.
    [[nodiscard]] bool BeginGame();
    // The running game's record, null between games or once full.
    [[nodiscard]] GameRecord* GetCurrentRecord();
    // False when the stream could not grow; the block is then full.
    [[nodiscard]] bool AddOperation(uint32_t player, uint8_t operation);
    // False when the entry does not fit above the stream units; it is then dropped.
    [[nodiscard]] bool AddLogEntry(const uint8_t (&entry)[kLogEntrySize]);

    [[nodiscard]] bool IsFull() const { return full_; }
    [[nodiscard]] uint32_t GetGameCount() const { return gameCount_; }
    [[nodiscard]] uint32_t GetPlayerCount() const { return playerCount_; }
    // Bytes stored for a player in a game.
    [[nodiscard]] uint32_t GetStreamLength(uint32_t game, uint32_t player) const;

    // Lays the first `games` games out as the replay's data area: their records at the
    // bottom with stream offsets and lengths filled in, the streams after them, the log
    // sections packed against the top.
    void Serialise(uint32_t games, uint8_t (&dataArea)[kDataAreaSize]) const;

private:
    // Hands the operation writer the next byte of one player's unit chain.
    class ChainStore {
    public:
        ChainStore(RecordBlock* block, uint32_t player) : block_(block), player_(player) {}
        [[nodiscard]] uint8_t* Push();

    private:
        RecordBlock* block_;
        uint32_t player_;
    };

    struct Game {
        GameRecord record;
        uint16_t firstUnit[kMaxPlayers];
        uint32_t logSlot;   // offset of the 4-byte count slot in the unit area
        uint32_t logBottom; // lowest byte of the game's log section
    };

    [[nodiscard]] uint16_t TakeUnit();
    [[nodiscard]] uint32_t UnitTop() const { return unitCount_ * kUnitSize; }

    uint8_t area_[kUnitArea];
    uint16_t next_[kUnitCount];
    uint8_t used_[kUnitCount];
    uint32_t unitCount_ = 0;
    uint32_t logLow_ = kUnitArea;
    uint32_t playerCount_ = 0;
    uint16_t currentUnit_[kMaxPlayers];
    OperationStreamWriter<ChainStore> writers_[kMaxPlayers];
    Game games_[kMaxGames];
    uint32_t gameCount_ = 0;
    Game* current_ = nullptr;
    bool full_ = false;
    bool raw_ = false;
};

}  // namespace Gumo::Replay
