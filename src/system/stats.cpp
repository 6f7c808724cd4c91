#include "src/system/stats.h"

#include <ctime>
#include <utility>

namespace {

class SilentStats final : public IStats {
public:
    void BeginSession(uint64_t) override {}
    void EndSession(uint64_t) override {}
    void MatchStarted(uint64_t, uint32_t, uint32_t) override {}
    void MatchResult(uint64_t, uint32_t, uint32_t, uint32_t) override {}
    void RoundStarted(uint64_t, uint32_t, uint32_t, uint32_t, uint32_t) override {}
    void RoundEnded(uint64_t, uint32_t, uint32_t, uint32_t, uint32_t, float, uint32_t) override {}
};

int64_t SystemSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

// Play contexts.
constexpr uint32_t kContextTitle = 0;
constexpr uint32_t kContextLocal = 1;
constexpr uint32_t kContextSolo = 2;
constexpr uint32_t kContextLocalOnly = 4;
constexpr uint32_t kContextLocalParty = 6;

// Links.
constexpr uint32_t kLinkNone = 0;
constexpr uint32_t kLinkOnline = 2;

// Mode values for online matches.
constexpr uint32_t kModeOnlineIdle = 3;
constexpr uint32_t kModeOnline = 5;

}  // namespace

Stats::Stats(std::unique_ptr<IStats> sink, const UserEntryManager* users, Clock clock)
    : sink_(sink != nullptr ? std::move(sink) : std::make_unique<SilentStats>()),
      users_(users),
      clock_(clock != nullptr ? clock : &SystemSeconds),
      startTime_(clock_()) {}

Stats::~Stats() {
    Flush();
    EndSessions();
}

void Stats::Update(const StatsMatchStart& match) {
    local_ = ((match.playContext == kContextLocal || match.playContext == kContextLocalParty) &&
              match.link == kLinkNone) ||
             match.playContext == kContextLocalOnly;
    quiet_ = match.playContext == kContextTitle || match.playContext == kContextSolo || local_;
    if (match.link == kLinkNone) {
        mode_ = local_ ? 1 : 0;
    } else if (match.link == kLinkOnline) {
        mode_ = match.onlineSessionIdle ? kModeOnlineIdle : kModeOnline;
    } else {
        return;
    }
    if (match.gameKind == 0) kind_ = 1;
    if (match.gameKind == 1) kind_ = 0;

    for (Tracked& entry : tracked_) entry = Tracked{};
    if (local_) {
        for (uint32_t player = 0; player < match.playerCount && player < kMaxLocalUsers; ++player) {
            if (match.players[player].person) Track(player, match.players[player].handicap);
        }
    } else if (!match.onlineSessionFlag && match.localPlayer < kMaxLocalUsers) {
        Track(match.localPlayer, match.players[match.localPlayer].handicap);
    }

    startTime_ = clock_();
    running_ = true;
    for (const Tracked& entry : tracked_) {
        if (!entry.active) continue;
        if (!quiet_) sink_->RoundStarted(entry.user, 0, mode_, kind_, entry.handicap);
        sink_->MatchStarted(entry.user, kind_, entry.handicap);
    }
}

void Stats::Track(uint32_t player, uint32_t handicap) {
    const uint8_t pad = static_cast<uint8_t>(player);
    const uint64_t user = users_ != nullptr ? users_->FindUserByPad(&pad) : 0;
    tracked_[player] = Tracked{user, handicap, player, true};
}

void Stats::BeginSessions() {
    if (!running_ || sessionsBegun_) return;
    sessionsBegun_ = true;
    for (const Tracked& entry : tracked_) {
        if (entry.active) sink_->BeginSession(entry.user);
    }
}

void Stats::EndSessions() {
    if (!running_ || !sessionsBegun_) return;
    sessionsBegun_ = false;
    for (const Tracked& entry : tracked_) {
        if (entry.active) sink_->EndSession(entry.user);
    }
}

void Stats::Flush() {
    if (running_) ReportUser(true);
}

void Stats::ReportUser(bool aborted, uint32_t winnerMask) {
    const float elapsed = static_cast<float>(clock_() - startTime_);
    for (Tracked& entry : tracked_) {
        if (!entry.active || !IsAtMachine(entry.user)) continue;
        const bool won = (winnerMask & (1u << entry.player)) != 0;
        const uint32_t result = aborted ? kAborted : (won ? kWin : kLoss);
        sink_->MatchResult(entry.user, kind_, entry.handicap, result);
        if (!quiet_) sink_->RoundEnded(entry.user, 0, mode_, kind_, entry.handicap, elapsed, result);
        entry.active = false;
    }
    sessionsBegun_ = false;
}

uint32_t Stats::TrackedCount() const {
    uint32_t count = 0;
    for (const Tracked& entry : tracked_) count += entry.active ? 1 : 0;
    return count;
}

bool Stats::IsAtMachine(uint64_t user) const {
    // Empty pad slots read as user 0, which is never a real user.
    if (users_ == nullptr || user == 0) return false;
    UserInformation padUsers[kMaxLocalUsers];
    users_->GetPadUsers(padUsers);
    for (const UserInformation& padUser : padUsers) {
        if (padUser.userId == user) return true;
    }
    return false;
}
