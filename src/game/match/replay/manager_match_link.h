#pragma once
#include "src/game/match/replay/replay_match_link.h"

namespace Gumo {
class Manager;
}

namespace Gumo::Replay {

// The blob match manager as the replay sees it. The match that creates the manager makes one
// and keeps it for the match; it registers itself as the current match link.
class ManagerMatchLink : public MatchLink {
public:
    explicit ManagerMatchLink(Manager* manager);
    ~ManagerMatchLink() override;
    ManagerMatchLink(const ManagerMatchLink&) = delete;
    ManagerMatchLink& operator=(const ManagerMatchLink&) = delete;

    uint16_t GetWinsPerSet() const override;
    void SetWinsPerSet(uint16_t wins) override;
    uint16_t GetSetCount(uint32_t seat) const override;
    void SetSetCount(uint32_t seat, uint16_t sets) override;
    void SetSpeed(float speed) override;
    float GetSpeed() const override;
    uint32_t GetSeed() const override;
    uint32_t GetFrameCount() const override;
    void RetireComputersNow() override;
    bool IsPlaying() const override;
    bool IsFinished() const override;
    bool GetSeatFrame(uint32_t seat, uint32_t* frame) const override;
    SeatFacts GetSeatFacts(uint32_t seat) const override;
    bool IsGameKindOneFlag() const override;
    void StopBgmForPause(bool force) override;

private:
    Manager* manager_;
};

}  // namespace Gumo::Replay
