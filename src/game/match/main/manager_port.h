#pragma once
#include <cstdint>

namespace Gumo::Main {

// The match manager as the main task drives it: the operations the sequence calls to set up,
// start, stop and end games and to read the counts that decide the match. The scene hands
// the main task a port onto the manager it created; while no port is set the main task runs
// as before a manager exists.
class ManagerPort {
public:
    virtual ~ManagerPort() = default;

    virtual void SetSeed(uint32_t seed) = 0;
    [[nodiscard]] virtual uint32_t GetSeed() const = 0;
    [[nodiscard]] virtual float GetSpeed() const = 0;
    virtual void InitGame() = 0;
    virtual void ResetGame() = 0;
    virtual void EndGame() = 0;
    virtual void StartPlay() = 0;
    virtual void ForceFinish() = 0;
    [[nodiscard]] virtual bool IsFinished() const = 0;
    [[nodiscard]] virtual bool IsPlaying() const = 0;
    [[nodiscard]] virtual bool IsPlayEnded() const = 0;
    [[nodiscard]] virtual bool IsBeforeResult() const = 0;
    [[nodiscard]] virtual bool GetEndRequest() const = 0;
    virtual void SetEndRequest() = 0;

    [[nodiscard]] virtual uint32_t GetPlayerCount() const = 0;
    // A player task exists at the index (the side in play for a swap pair).
    [[nodiscard]] virtual bool HasPlayer(uint32_t index) const = 0;
    [[nodiscard]] virtual uint32_t GetDisplayIndex(uint32_t index) const = 0;
    [[nodiscard]] virtual bool IsPlayerFinished(uint32_t index) const = 0;
    [[nodiscard]] virtual bool IsFieldOver(uint32_t index) const = 0;

    [[nodiscard]] virtual uint32_t GetWinCount(uint32_t index) const = 0;
    [[nodiscard]] virtual uint32_t GetWinsPerSet() const = 0;
    [[nodiscard]] virtual uint32_t GetSetCount(uint32_t index) const = 0;
    virtual void SetSetCount(uint32_t index, uint32_t count) = 0;
    [[nodiscard]] virtual uint32_t GetSetsForMatch() const = 0;
    [[nodiscard]] virtual bool UsesSetCount() const = 0;
    [[nodiscard]] virtual uint32_t Random(uint32_t n) = 0;
    [[nodiscard]] virtual uint32_t GetRankingPlace(uint32_t place) = 0;

    virtual void ReleaseCutIns() = 0;
    virtual void AccumulatePlayerStats() = 0;
    virtual void FinishThinks() = 0;
    virtual void ApplyHandicaps() = 0;
    virtual void StopBgmForPause(bool force) = 0;
    virtual void RetireComputersNow() = 0;
    // The blob manager's assist-level reset (setups, adjustments, set counter, win stars).
    virtual void ResetAssistLevels() = 0;

    // Online result exchange.
    virtual void RequestResult(bool start) = 0;
    [[nodiscard]] virtual bool IsResultPending() const = 0;
    [[nodiscard]] virtual bool CanRequestResult() const = 0;
    virtual void SetResultValue(int32_t value) = 0;
    // Back to no exchange (state 0, value -1).
    virtual void ResetResultExchange() = 0;

    // --- Developer overlay ------------------------------------------------------------
    // What the overlay shows of a player; -1 marks a value the player does not have.
    struct DevPlayerStatus {
        int32_t comLevelGumo = 0;
        int32_t comLevelKlot = 0;
        int32_t marginLevel = -1;
        int32_t blobFallLevel = -1;
        int32_t blockFallLevel = -1;
        uint32_t garbage = 0;
    };
    // False when no player exists at the index.
    [[nodiscard]] virtual bool GetDevPlayerStatus(uint32_t /*index*/, DevPlayerStatus* /*out*/) const {
        return false;
    }
    // The debug seed drops: a preset table dropped into the player's field. False when the
    // rules hold no such table (nothing is changed then).
    virtual bool DropDevBlobSeed(uint32_t /*index*/, int32_t /*fallTable*/, bool /*instantFire*/) { return false; }
    virtual bool DropDevBlockSeed(uint32_t /*index*/, int32_t /*generationTable*/) { return false; }
};

}  // namespace Gumo::Main
