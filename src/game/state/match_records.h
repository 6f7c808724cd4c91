#pragma once
#include <cstdint>

#include "src/game/state/game_state.h"

class Stats;
struct StatsMatchStart;

// What a match tells the save and trophy layer: its start, the statistics sessions, and its
// result with the seats' match totals. The match scene calls it; whoever starts a match
// hands it the recorder the save layer made (none: nothing is recorded).
class MatchRecorder {
public:
    // Each seat's totals record (84 bytes of u32 counters), null where the seat has none.
    struct Totals {
        const uint8_t* seats[GameState::kPlayerCount] = {};
    };

    virtual ~MatchRecorder() = default;
    virtual void OnMatchStart(const GameState& state) = 0;
    virtual void OnSessionsBegin() = 0;
    virtual void OnSessionsEnd() = 0;
    virtual void OnMatchFlush() = 0;
    // The match's result, or a match left before it (aborted).
    virtual void OnMatchResult(const GameState& state, bool aborted, const Totals& totals) = 0;
    // The match shows what the primary user is doing now.
    virtual void OnPublishPresence() = 0;
};

// The save layer's recorder: the local users' statistics sessions, the primary user's play
// counters and trophies, and the rich presence.
class SaveMatchRecorder final : public MatchRecorder {
public:
    // Play context 3 is the demonstration, link 3 replay viewing: neither counts as played.
    static constexpr int32_t kDemoContext = 3;
    static constexpr int32_t kReplayLink = 3;
    static constexpr uint32_t kFirstTotalsCategory = 9;
    static constexpr uint32_t kLastTotalsCategory = 22;

    // A null statistics object records trophies only.
    explicit SaveMatchRecorder(Stats* stats) : stats_(stats) {}

    void OnMatchStart(const GameState& state) override;
    void OnSessionsBegin() override;
    void OnSessionsEnd() override;
    void OnMatchFlush() override;
    void OnMatchResult(const GameState& state, bool aborted, const Totals& totals) override;
    void OnPublishPresence() override;

    // What the statistics read of a match's settings.
    [[nodiscard]] static StatsMatchStart MakeStatsMatchStart(const GameState& state);
    // The seats whose setup carries the winner bit.
    [[nodiscard]] static uint32_t WinnerMask(const GameState& state);
    // A seat played by a person on this machine: no computer identity, not the one-user
    // opponent.
    [[nodiscard]] static bool IsHumanSeat(const GameState::PlayerSetup& setup);

private:
    void RecordTrophies(const GameState& state, const Totals& totals);

    Stats* stats_;
};
