#pragma once
#include <cstdint>

#include "src/game/match/main/replay_link.h"
#include "src/game/rules/operation_hooks.h"

namespace Gumo::Replay {

class Record;
class Player;

// Connects a recorder to the match: the main task's sequence (match and game start and end,
// the save choice) and the operate objects, which hand it every effective operation byte.
// Registers both current instances while it lives.
class RecordLinks final : public Main::ReplayLink, public Operate::IOperationSink {
public:
    explicit RecordLinks(Record* record);
    ~RecordLinks() override;
    RecordLinks(const RecordLinks&) = delete;
    RecordLinks& operator=(const RecordLinks&) = delete;

    bool IsPlayback() const override { return false; }
    void SetupMatch() override;
    void BeginGame() override;
    void StoreGameSeed(uint32_t seed) override;
    void EndGame() override;
    void WritePlayerSummaries() override;
    void StartSave(uint32_t player, bool manual) override;
    bool IsSaving() const override;
    bool IsSaved() const override;

    void AddOperation(uint32_t playerIndex, uint8_t byte) override;

private:
    Record* record_;
};

// Connects a replay player to the match: the sequence reads the game's seed and the seek
// and end state from it, and the operate objects take their recorded bytes from it.
class PlayerLinks final : public Main::ReplayLink, public Operate::IOperationSource {
public:
    explicit PlayerLinks(Player* player);
    ~PlayerLinks() override;
    PlayerLinks(const PlayerLinks&) = delete;
    PlayerLinks& operator=(const PlayerLinks&) = delete;

    bool IsPlayback() const override { return true; }
    void SetupMatch() override;
    void BeginGame() override;
    uint32_t GetGameSeed() const override;
    void EndGame() override;
    bool IsSeeking() const override;
    bool IsSeekPending() const override;
    bool IsReplayFinished() const override;
    void Rewind() override;
    void StartSave(uint32_t player, bool manual) override;
    bool IsSaving() const override;
    bool IsSaved() const override;

    bool TakeOperation(uint32_t playerIndex, uint8_t* byte) override;

private:
    Player* player_;
};

}  // namespace Gumo::Replay
