#pragma once
#include <cstdint>

#include "src/game/match/main/manager_port.h"
#include "src/system/task_base.h"

namespace Gumo {
class Manager;
}

namespace Gumo::P2P {

// The blob match manager as the scene hands it to the main task's sequence.
class ManagerPort2P final : public Main::ManagerPort {
public:
    // The port follows the manager task weakly: it reads null once the manager is killed.
    void Bind(Manager* manager);
    [[nodiscard]] Manager* GetManager() const;

    void SetSeed(uint32_t seed) override;
    [[nodiscard]] uint32_t GetSeed() const override;
    [[nodiscard]] float GetSpeed() const override;
    void InitGame() override;
    void ResetGame() override;
    void EndGame() override;
    void StartPlay() override;
    void ForceFinish() override;
    [[nodiscard]] bool IsFinished() const override;
    [[nodiscard]] bool IsPlaying() const override;
    [[nodiscard]] bool IsPlayEnded() const override;
    [[nodiscard]] bool IsBeforeResult() const override;
    [[nodiscard]] bool GetEndRequest() const override;
    void SetEndRequest() override;
    [[nodiscard]] uint32_t GetPlayerCount() const override;
    [[nodiscard]] bool HasPlayer(uint32_t index) const override;
    [[nodiscard]] uint32_t GetDisplayIndex(uint32_t index) const override;
    [[nodiscard]] bool IsPlayerFinished(uint32_t index) const override;
    [[nodiscard]] bool IsFieldOver(uint32_t index) const override;
    [[nodiscard]] uint32_t GetWinCount(uint32_t index) const override;
    [[nodiscard]] uint32_t GetWinsPerSet() const override;
    [[nodiscard]] uint32_t GetSetCount(uint32_t index) const override;
    void SetSetCount(uint32_t index, uint32_t count) override;
    [[nodiscard]] uint32_t GetSetsForMatch() const override;
    [[nodiscard]] bool UsesSetCount() const override;
    [[nodiscard]] uint32_t Random(uint32_t n) override;
    [[nodiscard]] uint32_t GetRankingPlace(uint32_t place) override;
    void ReleaseCutIns() override;
    void AccumulatePlayerStats() override;
    void FinishThinks() override;
    void ApplyHandicaps() override;
    void StopBgmForPause(bool force) override;
    void RetireComputersNow() override;
    void ResetAssistLevels() override;
    void RequestResult(bool start) override;
    [[nodiscard]] bool IsResultPending() const override;
    [[nodiscard]] bool CanRequestResult() const override;
    void SetResultValue(int32_t value) override;
    void ResetResultExchange() override;
    [[nodiscard]] bool GetDevPlayerStatus(uint32_t index, DevPlayerStatus* out) const override;

private:
    TaskRef manager_;
};

}  // namespace Gumo::P2P
