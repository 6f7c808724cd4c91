#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "src/game/match/input/scripted_operation.h"

namespace Gumo {
class Manager;
}

namespace MatchRunner {

constexpr uint32_t kMaxSeats = 4;

// Told after every tick of a recorded match with the match's manager, to look at (or set up)
// its players and fields between ticks.
using TickWatcher = void (*)(void* context, Gumo::Manager& manager);

struct SeatConfig {
    bool klotan = false;  // plays the four-block rule set
    Gumo::Input::OperationScript script;
    int32_t computerLevel = -1;  // 0..9: a computer brain of that level plays the seat
};

// One headless match: the mode (game kind), the seats and the seed from which every game's
// seed is drawn.
struct MatchConfig {
    int32_t gameKind = 11;
    std::vector<SeatConfig> seats;
    uint32_t seed = 1;
    uint32_t games = 1;             // games at most (fewer when the match ends first)
    uint32_t maxFrames = 60 * 60 * 20;  // per game; a game still running then is stopped
    TickWatcher tickWatcher = nullptr;  // null: nobody watches
    void* tickWatcherContext = nullptr;
};

struct SeatResult {
    uint32_t score = 0;
    uint32_t garbageSent = 0;
    uint32_t garbageReceived = 0;
    uint32_t frames = 0;
    bool fieldOver = false;
    bool klotan = false;
    bool bothRuleSets = false;  // a swap seat: a blob and a four-block field that trade places
    bool mixed = false;         // a mixed seat: blob and four-block pieces in one field
};

struct MatchResult {
    uint32_t playerCount = 0;
    uint32_t games = 0;
    int32_t winner = -1;       // team of the last game's winner, -1 none
    uint32_t endFrame = 0;     // the manager's frame count at the last game's end
    bool finished = false;     // every game ended by the rules (none stopped at the frame limit)
    // A playback ran a game on in play past the end of its recording: the recording was
    // stopped at a frame limit that the replay does not hold and the playback was not given.
    bool playedPastRecording = false;
    uint64_t ticks = 0;        // logic ticks run, seeks included
    uint64_t pieceDigest = 0;  // the first pieces dealt in each game
    SeatResult seats[kMaxSeats];

    [[nodiscard]] bool SameOutcome(const MatchResult& other) const;
};

// Told after every frame of a playback with the ticks run so far (the benchmarks count
// with it).
using TickObserver = void (*)(void* context, uint64_t ticks);

// How a replay is played back: the speed index (1..9, 3 is real time) and, when not 0, the
// frame of the first game at which to seek back to `seekTarget` (the game is replayed from
// its start, as a viewer's seek does).
struct PlaybackConfig {
    uint8_t speedIndex = 3;
    uint32_t seekAtFrame = 0;
    uint32_t seekTarget = 0;
    uint32_t maxFrames = 60 * 60 * 20;
    TickObserver observer = nullptr;
    void* observerContext = nullptr;
};

// Runs a match from its config, recording it. The replay image is written into `image` when
// it is not null. False with a message when the config cannot be run.
[[nodiscard]] bool RunRecorded(const MatchConfig& config, MatchResult* result,
                               std::vector<uint8_t>* image, std::string* error);
// Plays a replay image back to its end. False with a message when the image is refused.
[[nodiscard]] bool RunPlayback(std::span<const uint8_t> image, const PlaybackConfig& config,
                               MatchResult* result, std::string* error);

// Prints a result as the runner shows it.
[[nodiscard]] std::string FormatResult(const MatchResult& result);

}  // namespace MatchRunner
