// Plays N seeded matches spread over every kind of match the runner knows (modes, rule sets,
// two and four seats; seats that are scripted, idle or computers of many levels) and reports
// each one that does not end, and each one in which a seat in play lands no piece for a minute
// of game time (that seat's game could only end by the other seats or the frame limit), with
// the match_runner command line that plays it.
//   match_sweep [--matches=N] [--first-seed=S] [--jobs=J] [--scripts=FOLDER] [--max-frames=F]
// FOLDER holds the scripts drop.txt, hard.txt, attacker.txt and spread.txt (by default
// tests/data/golden_replays/scripts below the working folder: run it from the tree's root).
// F stops every game after F frames (by default the runner's twenty minutes).
// Exit status: 0 when every match ended and every seat kept landing pieces, 1 otherwise, 2 on
// a bad command line.
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/operate/klotan_operate.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/operate/gumo_operate_base.h"
#include "tools/match_runner/match_runner_options.h"

namespace {

// Each kind is the runner's arguments without the seed; SCRIPTS/ stands for the script folder.
constexpr const char* kKinds[] = {
    "--mode=versus --players=blob,blob --script=0:SCRIPTS/drop.txt",
    "--mode=versus --players=blob,four-block --script=0:SCRIPTS/drop.txt",
    "--mode=versus --players=four-block,blob --script=0:SCRIPTS/hard.txt",
    "--mode=versus --players=blob,blob --script=0:SCRIPTS/attacker.txt --script=1:SCRIPTS/drop.txt",
    "--mode=versus --players=blob,four-block --script=0:SCRIPTS/attacker.txt --script=1:SCRIPTS/hard.txt",
    "--mode=versus --players=blob,blob --computer=0:5 --computer=1:5",
    "--mode=versus --players=blob,blob --computer=0:9 --computer=1:0",
    "--mode=versus --players=blob,blob --computer=0:4 --computer=1:4",
    "--mode=versus --players=blob,blob --computer=0:1 --computer=1:3",
    "--mode=normal --computer=0:2 --computer=1:4",
    "--mode=versus --players=blob,four-block --computer=0:9 --computer=1:5",
    "--mode=versus --players=four-block,four-block --computer=0:0 --computer=1:9",
    "--mode=versus --players=blob,four-block,blob,four-block --script=0:SCRIPTS/attacker.txt "
    "--script=1:SCRIPTS/hard.txt --script=2:SCRIPTS/spread.txt --script=3:SCRIPTS/drop.txt",
    "--mode=versus --players=blob,blob,blob,blob --computer=0:0 --computer=1:5 --computer=2:9",
    "--mode=versus --players=blob,four-block,blob,four-block --computer=0:9 --computer=1:9 --computer=2:5 "
    "--computer=3:0",
    "--mode=normal --computer=0:9 --computer=1:0",
    "--mode=normal --script=0:SCRIPTS/spread.txt --script=1:SCRIPTS/attacker.txt",
    "--mode=small --computer=0:5 --script=1:SCRIPTS/drop.txt",
    "--mode=fever --computer=0:5 --computer=1:5",
    "--mode=fever --script=0:SCRIPTS/attacker.txt",
    "--mode=swap --computer=0:9 --computer=1:0",
    "--mode=swap --script=0:SCRIPTS/drop.txt",
    "--mode=bigbang --computer=0:9 --computer=1:5",
    "--mode=bigbang --players=blob,four-block --computer=0:0",
    "--mode=party --players=blob,four-block --computer=0:5 --computer=1:5",
    "--mode=party --players=blob,blob,four-block,four-block --computer=0:9 --computer=2:0",
    "--mode=skill --players=blob,four-block --computer=0:0 --computer=1:9",
    "--mode=skill --players=blob,blob --script=0:SCRIPTS/attacker.txt",
    "--mode=boss --computer=0:5",
    "--mode=boss --computer=0:9",
    "--mode=mixed --computer=0:5 --computer=1:5",
    "--mode=mixed --computer=0:9 --computer=1:0",
    "--mode=mixed --computer=0:9",
    "--mode=mixed --script=0:SCRIPTS/drop.txt",
    "--mode=mixed --script=0:SCRIPTS/drop.txt --script=1:SCRIPTS/drop.txt",
    "--mode=mixed --computer=0:3 --computer=1:7",
    "--mode=marathon --players=four-block,four-block --script=0:SCRIPTS/hard.txt",
    "--mode=lines --players=four-block,four-block --computer=0:9 --computer=1:0",
    "--mode=time --players=four-block,four-block --computer=0:5 --script=1:SCRIPTS/hard.txt",
};
constexpr size_t kKindCount = sizeof(kKinds) / sizeof(kKinds[0]);

struct SweepOptions {
    uint64_t matches = 1000;
    uint64_t firstSeed = 1;
    uint64_t jobs = 4;
    uint64_t maxFrames = 0;  // 0: the runner's own limit
    std::string scripts = "tests/data/golden_replays/scripts";
};

bool ParseCount(const std::string& text, uint64_t low, uint64_t* out) {
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < low) return false;
    *out = value;
    return true;
}

bool ParseSweepOptions(int argc, char** argv, SweepOptions* out, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const size_t eq = arg.find('=');
        const std::string key = arg.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : arg.substr(eq + 1);
        bool ok = eq != std::string::npos;
        if (key == "--matches") ok = ok && ParseCount(value, 1, &out->matches);
        else if (key == "--first-seed") ok = ok && ParseCount(value, 0, &out->firstSeed) && out->firstSeed <= 0x7FFFFFFF;
        else if (key == "--jobs") ok = ok && ParseCount(value, 1, &out->jobs) && out->jobs <= 64;
        else if (key == "--scripts") ok = ok && !(out->scripts = value).empty();
        else if (key == "--max-frames") ok = ok && ParseCount(value, 1, &out->maxFrames) && out->maxFrames <= 0xFFFFFFFF;
        else ok = false;
        if (!ok) {
            *error = "bad argument \"" + arg + "\"";
            return false;
        }
    }
    return true;
}

// The match of one sweep index: the kinds take turns, each with its own run of seeds.
std::string CommandLine(const SweepOptions& options, uint64_t index) {
    std::string kind = kKinds[index % kKindCount];
    for (size_t at = kind.find("SCRIPTS/"); at != std::string::npos; at = kind.find("SCRIPTS/", at)) {
        kind.replace(at, 8, options.scripts + "/");
        at += options.scripts.size() + 1;
    }
    std::string line = kind + " --seed=" + std::to_string(options.firstSeed + index / kKindCount);
    if (options.maxFrames != 0) line += " --max-frames=" + std::to_string(options.maxFrames);
    return line;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Watches a match tick by tick for a seat whose field is in play but lands no piece for a
// minute of game time: its piece stays under control for good, or its field never starts the
// next one. The clock of a seat starts again at every landing and whenever its field is not in
// play (before a game starts, after it is decided, while the seat is out).
class LandingWatch {
public:
    static constexpr uint32_t kStallTicks = 60 * 60;

    static void OnTick(void* self, Gumo::Manager& manager) { static_cast<LandingWatch*>(self)->Watch(manager); }

    [[nodiscard]] bool Stalled() const { return stalledSeat_ >= 0; }
    // Which seat landed nothing, and for how long, as the report shows it.
    [[nodiscard]] std::string Describe() const {
        return "seat " + std::to_string(stalledSeat_) + " landed no piece from tick " + std::to_string(stalledFrom_) +
               " to " + std::to_string(stalledFrom_ + kStallTicks);
    }

private:
    struct Seat {
        uint64_t pieces = 0;
        uint32_t since = 0;  // the tick of the last landing, or of the last tick out of play
    };

    // The pieces a side's piece operation has landed; 0 for a side without one.
    static uint64_t PiecesLanded(const Gumo::Player::GumoPlayerBase* side) {
        Gumo::Operate::IOperate* operate = side ? side->GetOperate() : nullptr;
        if (const auto* blob = dynamic_cast<const Gumo::Operate::GumoOperateBase*>(operate)) return blob->GetPieceCount();
        if (const auto* four = dynamic_cast<const Klotan::Operate::Base*>(operate)) return four->GetPieceCounter();
        return 0;
    }

    static bool IsInPlay(const Gumo::Player::GumoPlayerBase* side) {
        const Gumo::Field::GumoFieldBase* field = side ? side->GetField() : nullptr;
        return field && field->IsInPlay() && !side->IsFieldOver();
    }

    void Watch(Gumo::Manager& manager) {
        const uint32_t tick = manager.GetTickCount();
        const bool decided = manager.IsFinished();
        for (uint32_t index = 0; index < manager.GetPlayerCount() && index < MatchRunner::kMaxSeats; ++index) {
            // A swap seat plays two fields that trade places; either one landing counts.
            const Gumo::Player::GumoPlayerBase* sides[2] = {manager.GetPlayer(index, 1), manager.GetPlayer(index, 3)};
            if (sides[1] == sides[0]) sides[1] = nullptr;
            uint64_t pieces = 0;
            bool inPlay = false;
            for (const Gumo::Player::GumoPlayerBase* side : sides) {
                pieces += PiecesLanded(side);
                inPlay = inPlay || IsInPlay(side);
            }
            Seat& seat = seats_[index];
            // A new game starts its ticks again.
            if (pieces != seat.pieces || !inPlay || decided || tick < seat.since) {
                seat.pieces = pieces;
                seat.since = tick;
            } else if (!Stalled() && tick - seat.since >= kStallTicks) {
                stalledSeat_ = static_cast<int32_t>(index);
                stalledFrom_ = seat.since;
            }
        }
    }

    Seat seats_[MatchRunner::kMaxSeats];
    int32_t stalledSeat_ = -1;
    uint32_t stalledFrom_ = 0;
};

enum class Outcome { kEnded, kFrameLimit, kStalled, kHung, kRefused };

Outcome PlayOne(const std::string& line, std::string* why) {
    MatchRunner::RunnerOptions options;
    if (!MatchRunner::ParseOptions(Words(line), &options, why) || !MatchRunner::LoadScripts(&options, why)) {
        return Outcome::kRefused;
    }
    LandingWatch watch;
    options.match.tickWatcher = &LandingWatch::OnTick;
    options.match.tickWatcherContext = &watch;
    MatchRunner::MatchResult result;
    if (!MatchRunner::RunRecorded(options.match, &result, nullptr, why)) return Outcome::kHung;
    if (watch.Stalled()) {
        *why = watch.Describe();
        return Outcome::kStalled;
    }
    return result.finished ? Outcome::kEnded : Outcome::kFrameLimit;
}

}  // namespace

int main(int argc, char** argv) {
    SweepOptions options;
    std::string error;
    if (!ParseSweepOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "match_sweep: %s\nusage: match_sweep [--matches=N] [--first-seed=S] [--jobs=J] "
                             "[--scripts=FOLDER] [--max-frames=F]\n", error.c_str());
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    std::atomic<uint64_t> next{0};
    std::atomic<uint64_t> counts[5] = {};
    // Games stopped at the runner's frame limit are counted per kind (many kinds have rounds
    // that long); the first of each kind is shown as an example.
    std::vector<uint64_t> limitedPerKind(kKindCount, 0);
    std::vector<std::string> limitedExample(kKindCount);
    std::mutex printLock;
    auto worker = [&] {
        for (uint64_t index = next++; index < options.matches; index = next++) {
            const std::string line = CommandLine(options, index);
            std::string why;
            const Outcome outcome = PlayOne(line, &why);
            ++counts[static_cast<int>(outcome)];
            if (outcome == Outcome::kEnded) continue;
            const std::lock_guard<std::mutex> guard(printLock);
            if (outcome == Outcome::kFrameLimit) {
                const size_t kind = index % kKindCount;
                if (limitedPerKind[kind]++ == 0) limitedExample[kind] = line;
                continue;
            }
            const char* label = outcome == Outcome::kStalled ? "stopped landing"
                                : outcome == Outcome::kHung  ? "did not end"
                                                             : "refused";
            std::printf("%s: match_runner %s  # %s\n", label, line.c_str(), why.c_str());
            std::fflush(stdout);
        }
    };
    std::vector<std::thread> threads;
    for (uint64_t j = 0; j < options.jobs; ++j) threads.emplace_back(worker);
    for (std::thread& thread : threads) thread.join();
    for (size_t kind = 0; kind < kKindCount; ++kind) {
        if (limitedPerKind[kind] == 0) continue;
        std::printf("stopped at the frame limit %llu times, for example: match_runner %s\n",
                    static_cast<unsigned long long>(limitedPerKind[kind]), limitedExample[kind].c_str());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%llu matches of %zu kinds in %.1f s: %llu ended by the rules, %llu stopped at the frame limit, "
                "%llu stopped landing, %llu did not end, %llu refused\n",
                static_cast<unsigned long long>(options.matches), kKindCount, seconds,
                static_cast<unsigned long long>(counts[0].load()), static_cast<unsigned long long>(counts[1].load()),
                static_cast<unsigned long long>(counts[2].load()), static_cast<unsigned long long>(counts[3].load()),
                static_cast<unsigned long long>(counts[4].load()));
    return counts[2] == 0 && counts[3] == 0 && counts[4] == 0 ? 0 : 1;
}
