#include "src/game/match/replay/record_block.h"

#include <cstring>

namespace Gumo::Replay {

void RecordBlock::Reset(uint32_t playerCount, bool raw) {
    unitCount_ = 0;
    logLow_ = kUnitArea;
    playerCount_ = playerCount < kMaxPlayers ? playerCount : kMaxPlayers;
    gameCount_ = 0;
    current_ = nullptr;
    full_ = false;
    raw_ = raw;
    for (uint32_t p = 0; p < kMaxPlayers; ++p) {
        currentUnit_[p] = kNoUnit;
        writers_[p] = OperationStreamWriter<ChainStore>(raw);
    }
}

uint16_t RecordBlock::TakeUnit() {
    if (unitCount_ >= kUnitCount || UnitTop() + kUnitSize > logLow_) return kNoUnit;
    const auto unit = static_cast<uint16_t>(unitCount_++);
    next_[unit] = kNoUnit;
    used_[unit] = 0;
    return unit;
}

bool RecordBlock::BeginGame() {
    current_ = nullptr;
    if (full_ || gameCount_ >= kMaxGames) {
        full_ = true;
        return false;
    }
    // The record's room, one first unit per player and the log's count slot, all or nothing.
    const uint32_t units = kRecordUnits + playerCount_;
    if (unitCount_ + units > kUnitCount ||
        UnitTop() + units * kUnitSize + kLogCountSlotSize > logLow_) {
        full_ = true;
        return false;
    }
    unitCount_ += kRecordUnits;
    Game& game = games_[gameCount_++];
    ClearGameRecord(game.record);
    for (uint32_t p = 0; p < kMaxPlayers; ++p) {
        game.firstUnit[p] = p < playerCount_ ? TakeUnit() : kNoUnit;
        currentUnit_[p] = game.firstUnit[p];
        writers_[p] = OperationStreamWriter<ChainStore>(raw_);
    }
    logLow_ -= kLogCountSlotSize;
    std::memset(area_ + logLow_, 0, kLogCountSlotSize);
    game.logSlot = logLow_;
    game.logBottom = logLow_;
    current_ = &game;
    return true;
}

GameRecord* RecordBlock::GetCurrentRecord() { return current_ ? &current_->record : nullptr; }

uint8_t* RecordBlock::ChainStore::Push() {
    RecordBlock& b = *block_;
    uint16_t unit = b.currentUnit_[player_];
    if (unit == kNoUnit) return nullptr;
    if (b.used_[unit] == kUnitSize) {
        const uint16_t next = b.TakeUnit();
        if (next == kNoUnit) return nullptr;
        b.next_[unit] = next;
        b.currentUnit_[player_] = next;
        unit = next;
    }
    return &b.area_[uint32_t{unit} * kUnitSize + b.used_[unit]++];
}

bool RecordBlock::AddOperation(uint32_t player, uint8_t operation) {
    if (current_ == nullptr || full_ || player >= playerCount_) return false;
    ChainStore store(this, player);
    if (writers_[player].Append(operation, store)) return true;
    full_ = true;
    current_ = nullptr;
    return false;
}

bool RecordBlock::AddLogEntry(const uint8_t (&entry)[kLogEntrySize]) {
    if (current_ == nullptr || full_) return false;
    if (logLow_ < UnitTop() + kLogEntrySize) return false;
    logLow_ -= kLogEntrySize;
    std::memcpy(area_ + logLow_, entry, kLogEntrySize);
    current_->logBottom = logLow_;
    uint8_t* slot = area_ + current_->logSlot;
    const uint16_t count = static_cast<uint16_t>(slot[0] | (slot[1] << 8));
    const uint16_t raised = count == 0xFFFF ? count : static_cast<uint16_t>(count + 1);
    slot[0] = static_cast<uint8_t>(raised);
    slot[1] = static_cast<uint8_t>(raised >> 8);
    return true;
}

uint32_t RecordBlock::GetStreamLength(uint32_t game, uint32_t player) const {
    if (game >= gameCount_ || player >= kMaxPlayers) return 0;
    uint32_t length = 0;
    for (uint16_t unit = games_[game].firstUnit[player]; unit != kNoUnit; unit = next_[unit]) {
        length += used_[unit];
    }
    return length;
}

void RecordBlock::Serialise(uint32_t games, uint8_t (&dataArea)[kDataAreaSize]) const {
    if (games > gameCount_) games = gameCount_;
    uint32_t offset = kGameRecordSize * games;
    for (uint32_t g = 0; g < games; ++g) {
        const Game& game = games_[g];
        GameRecord record = game.record;
        for (uint32_t p = 0; p < kMaxPlayers; ++p) {
            const uint32_t start = offset;
            for (uint16_t unit = game.firstUnit[p]; unit != kNoUnit; unit = next_[unit]) {
                std::memcpy(dataArea + offset, area_ + uint32_t{unit} * kUnitSize, used_[unit]);
                offset += used_[unit];
            }
            record.streamOffset[p].Set(start);
            record.streamLength[p].Set(offset - start);
        }
        const uint32_t logTop = game.logSlot + kLogCountSlotSize;
        record.logLength.Set(logTop - game.logBottom);
        std::memcpy(dataArea + kGameRecordSize * g, &record, sizeof(record));
    }
    // The log sections sit at the same place in the block as in the image.
    if (games > 0) {
        const uint32_t bottom = games_[games - 1].logBottom;
        std::memcpy(dataArea + bottom, area_ + bottom, kUnitArea - bottom);
    }
}

}  // namespace Gumo::Replay
