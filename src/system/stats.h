#pragma once
#include <cstdint>
#include <memory>

#include "src/system/user_entry_manager.h"

// Where play sessions are reported. This platform has no statistics service: the default
// sink does nothing.
class IStats {
public:
    virtual ~IStats() = default;
    virtual void BeginSession(uint64_t user) = 0;
    virtual void EndSession(uint64_t user) = 0;
    virtual void MatchStarted(uint64_t user, uint32_t kind, uint32_t handicap) = 0;
    virtual void MatchResult(uint64_t user, uint32_t kind, uint32_t handicap, uint32_t result) = 0;
    virtual void RoundStarted(uint64_t user, uint32_t round, uint32_t mode, uint32_t kind, uint32_t handicap) = 0;
    virtual void RoundEnded(uint64_t user, uint32_t round, uint32_t mode, uint32_t kind, uint32_t handicap,
                            float elapsedSeconds, uint32_t result) = 0;
};

// What the statistics need of a match's settings when it starts.
struct StatsMatchStart {
    struct Player {
        bool person = false;  // not a computer player
        uint32_t handicap = 0;
    };
    uint32_t playContext = 0;
    uint32_t link = 0;
    uint32_t gameKind = 0;
    uint32_t playerCount = 0;
    Player players[kMaxLocalUsers] = {};
    uint32_t localPlayer = 0;
    bool onlineSessionFlag = false;
    // An online session object exists and one of its flag words is 0.
    bool onlineSessionIdle = false;
};

// Follows the local users' play sessions from a match's start to its result.
class Stats {
public:
    static constexpr uint32_t kWin = 0;
    static constexpr uint32_t kLoss = 1;
    static constexpr uint32_t kAborted = 2;

    // Calendar seconds.
    using Clock = int64_t (*)();

    // A null sink reports nowhere; a null clock reads the system's.
    Stats(std::unique_ptr<IStats> sink, const UserEntryManager* users, Clock clock = nullptr);
    // Reports running sessions as aborted and ends them.
    ~Stats();
    Stats(const Stats&) = delete;
    Stats& operator=(const Stats&) = delete;

    // At a match start.
    void Update(const StatsMatchStart& match);
    void BeginSessions();
    void EndSessions();
    // Reports every tracked user as aborted.
    void Flush();
    // Reports every tracked user still at the machine: won when its player index has its
    // bit in winnerMask, lost otherwise, or aborted; then stops tracking them.
    void ReportUser(bool aborted, uint32_t winnerMask = 0);

    [[nodiscard]] bool IsRunning() const { return running_; }
    [[nodiscard]] uint32_t TrackedCount() const;
    [[nodiscard]] uint32_t ModeValue() const { return mode_; }
    [[nodiscard]] uint32_t KindValue() const { return kind_; }
    [[nodiscard]] bool IsQuiet() const { return quiet_; }

private:
    struct Tracked {
        uint64_t user = 0;
        uint32_t handicap = 0;
        uint32_t player = 0;
        bool active = false;
    };

    [[nodiscard]] bool IsAtMachine(uint64_t user) const;
    void Track(uint32_t player, uint32_t handicap);

    std::unique_ptr<IStats> sink_;
    const UserEntryManager* users_;
    Clock clock_;
    bool running_ = false;
    bool sessionsBegun_ = false;
    bool local_ = false;
    bool quiet_ = false;
    uint32_t mode_ = 0;
    uint32_t kind_ = 0;
    int64_t startTime_ = 0;
    Tracked tracked_[kMaxLocalUsers] = {};
};
