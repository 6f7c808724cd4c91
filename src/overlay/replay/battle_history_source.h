#pragma once
#include <cstdint>
#include <vector>

#include "src/game/gumo/action_record.h"
#include "src/overlay/replay/battle_history_timeline.h"

namespace Gumo::P2P {

// What the battle history reads of the replay being viewed and of its match, and the seek it
// asks for. The program's source reads the current replay player and match manager; a test
// gives its own.
class BattleHistorySource {
public:
    virtual ~BattleHistorySource() = default;
    // The current game's events, each with its absolute frame; false without a readable log.
    virtual bool ReadEvents(std::vector<BattleHistoryEvent>* events) const = 0;
    [[nodiscard]] virtual uint32_t GetPlayerCount() const = 0;
    [[nodiscard]] virtual int32_t GetGameKind() const = 0;
    // The local player's frame count (0 without one).
    [[nodiscard]] virtual int32_t GetLocalFrame() const = 0;
    [[nodiscard]] virtual bool IsMatchPlaying() const = 0;
    // A computer plays that seat.
    [[nodiscard]] virtual bool IsComputer(uint32_t player) const = 0;
    // The seat's character wears its other costume (its face differs).
    [[nodiscard]] virtual bool IsAlternateCostume(uint32_t player) const = 0;
    // The replay player's controls show the history (the shoulder buttons opened it).
    [[nodiscard]] virtual bool IsOverlayRequested() const = 0;
    // Plays the current game again up to `frame`.
    virtual void SeekToFrame(int32_t frame) = 0;
};

// One unpacked log entry as the history reads it: `base` is the frame of the same player's
// previous entry (the log keeps the frames between them).
[[nodiscard]] BattleHistoryEvent ToBattleHistoryEvent(const ActionRecord& unpacked, uint32_t sincePrevious, int32_t base);

// The program's source: the current replay player and match manager.
class ReplayBattleHistorySource final : public BattleHistorySource {
public:
    bool ReadEvents(std::vector<BattleHistoryEvent>* events) const override;
    uint32_t GetPlayerCount() const override;
    int32_t GetGameKind() const override;
    int32_t GetLocalFrame() const override;
    bool IsMatchPlaying() const override;
    bool IsComputer(uint32_t player) const override;
    bool IsAlternateCostume(uint32_t player) const override;
    bool IsOverlayRequested() const override;
    void SeekToFrame(int32_t frame) override;
};

}  // namespace Gumo::P2P
