#include "tools/match_runner/match_runner_options.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "src/game/match/replay/replay_body.h"

namespace MatchRunner {
namespace {

struct ModeName {
    const char* name;
    int32_t kind;
};
constexpr ModeName kModes[] = {{"fever", 0},      {"versus", 1},   {"swap", 2},     {"bigbang", 3}, {"party", 4},
                               {"skill", 5},      {"boss", 6},     {"mixed", 9},    {"small", 10},  {"normal", 11},
                               {"marathon", 12},  {"lines", 13},   {"time", 14}};

// A whole decimal number within [low, high].
bool ParseNumber(const std::string& text, uint64_t low, uint64_t high, uint64_t* out) {
    if (text.empty()) return false;
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
    *out = value;
    return true;
}

bool SplitOption(const std::string& arg, std::string* key, std::string* value) {
    if (arg.rfind("--", 0) != 0) return false;
    const size_t eq = arg.find('=');
    *key = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
    *value = eq == std::string::npos ? std::string() : arg.substr(eq + 1);
    return true;
}

// A script is text of a few kilobytes; a replay has one fixed size. Reading stops one byte
// past the limit, so that a device or a pipe that never ends cannot fill the memory.
constexpr size_t kMaxScriptBytes = 16u << 20;
constexpr size_t kMaxReplayBytes = sizeof(Gumo::Replay::Image);

// Reads a whole file of at most `limit` bytes. False with the reason on failure.
bool ReadFile(const std::string& path, size_t limit, std::string* text, std::string* why) {
    std::error_code code;
    if (std::filesystem::is_directory(path, code)) {
        *why = "is a folder, not a file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *why = "cannot be opened";
        return false;
    }
    text->clear();
    char chunk[1 << 16];
    while (text->size() <= limit && in) {
        const size_t want = std::min(sizeof(chunk), limit + 1 - text->size());
        in.read(chunk, static_cast<std::streamsize>(want));
        text->append(chunk, static_cast<size_t>(in.gcount()));
        if (in.gcount() == 0) break;
    }
    if (in.bad()) {
        *why = "cannot be read";
        return false;
    }
    if (text->size() > limit) {
        *why = "is larger than " + std::to_string(limit) + " bytes";
        return false;
    }
    return true;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Written beside the target and renamed, so that a failed write leaves no half file.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // The close flushes: a full disk shows there, not at the write.
        out.close();
        if (out.fail()) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool ParsePlayers(const std::string& list, MatchConfig* match, std::string* error) {
    match->seats.clear();
    std::stringstream stream(list);
    std::string item;
    while (std::getline(stream, item, ',')) {
        SeatConfig seat;
        if (item == "blob") {
            seat.klotan = false;
        } else if (item == "four-block" || item == "block") {
            seat.klotan = true;
        } else {
            *error = "unknown player kind \"" + item + "\" (use blob or four-block)";
            return false;
        }
        match->seats.push_back(seat);
    }
    if (match->seats.size() < 2 || match->seats.size() > kMaxSeats) {
        *error = "--players needs 2 to 4 comma-separated kinds";
        return false;
    }
    return true;
}

}  // namespace

const char* GetUsage() {
    return "usage: match_runner [options]\n"
           "  record a match:\n"
           "    --mode=NAME          normal (the default), small, fever, versus, swap, bigbang, party,\n"
           "                         skill, boss (seat 1 is the boss; boss battles keep no replay),\n"
           "                         marathon, lines, time, mixed (blob and four-block pieces in one\n"
           "                         field), or a game kind number\n"
           "    --players=K,K[,K,K]  blob or four-block per seat (2 to 4 seats; default blob,blob)\n"
           "    --seed=N             the match seed (default 1)\n"
           "    --script=SEAT:FILE   the operation bytes of a seat (SEAT 0 to 3, see below)\n"
           "    --computer=SEAT:LEVEL  a computer brain of level 0..9 plays the seat\n"
           "    --games=N            games at most (default 1)\n"
           "    --max-frames=N       frames per game before it is stopped (default 72000, twenty\n"
           "                         minutes); a stopped game prints \"finished no (frame limit)\";\n"
           "                         give the same value to play its replay back\n"
           "    --write-replay=FILE  write the match's replay\n"
           "  play a replay back:\n"
           "    --replay=FILE        the replay to play\n"
           "    --speed=1..9         playback speed index (3 is real time, 9 the fastest)\n"
           "    --seek-at=F --seek-to=T  at frame F of the first game, seek to frame T\n"
           "  --help               this text\n"
           "\n"
           "A seat without a script presses nothing: its pieces fall by themselves until its\n"
           "field is full. A game ends when the rules end it or at --max-frames.\n"
           "The chain-seed files are read from image/x64/raw below the working folder, else\n"
           "from the image folder the environment variable FALLBLOCK_IMAGE_FOLDER names.\n"
           "\n"
           "Script files (text; \"#\" starts a comment; numbers are decimal or 0x hex):\n"
           "  stream             first line: one byte per frame the seat controls, in order;\n"
           "  0x08*300 0x01 0x20 \"BYTE*COUNT\" repeats a byte; after the last byte the seat\n"
           "                     presses nothing\n"
           "  frames             first line: bytes on given frames of the seat, 0 on all others;\n"
           "  120 0x04           \"FRAME BYTE\" or \"FIRST-LAST BYTE\" per line\n"
           "Operation bits (OR them together; 240 is never an operation):\n"
           "  0x01 left   0x02 right   0x04 up: hard drop where the rules allow it\n"
           "  0x08 down: soft drop, locks a piece that touches the stack\n"
           "  0x10 turn counter-clockwise   0x20 turn clockwise   0x40 hold (four-block)\n"
           "\n"
           "Example: a blob seat that drops every piece straight down against a four-block seat\n"
           "that moves left and drops, written to a replay and played back at the fastest speed:\n"
           "  printf 'stream\\n0x08*5000\\n' > drop.txt\n"
           "  printf 'stream\\n0x01*4 0x04*2 0x01*4 0x04*2\\n' > left.txt\n"
           "  match_runner --mode=versus --players=blob,four-block --seed=7 \\\n"
           "      --script=0:drop.txt --script=1:left.txt --write-replay=match.rep\n"
           "  match_runner --replay=match.rep --speed=9\n"
           "Example: two computer players, level 9 against level 0:\n"
           "  match_runner --mode=versus --players=blob,blob --computer=0:9 --computer=1:0 --seed=7\n"
           "Example: a big-bang match (timed rounds of preset chain patterns, the round scores\n"
           "attacking the other players' hit points) between two computer players:\n"
           "  match_runner --mode=bigbang --players=blob,blob --computer=0:9 --computer=1:3 --seed=7\n"
           "Example: a party match (three minutes; a full field is emptied and its opponents earn a\n"
           "bonus; the best score wins) between a blob and a four-block computer player:\n"
           "  match_runner --mode=party --players=blob,four-block --computer=0:5 --computer=1:5 --seed=3\n"
           "Example: a swap match (every seat plays a blob and a four-block field and the two trade\n"
           "places at every swap) between two computer players:\n"
           "  match_runner --mode=swap --computer=0:9 --computer=1:2 --seed=5\n"
           "Example: the mixed game, level 9 against level 2:\n"
           "  match_runner --mode=mixed --computer=0:9 --computer=1:2 --seed=7\n"
           "Example: a skill duel (hit points; fallen garbage and top-outs cost them) between a blob\n"
           "and a four-block computer player:\n"
           "  match_runner --mode=skill --players=blob,four-block --computer=0:2 --computer=1:9 --seed=5\n";
}

int32_t ParseModeName(const std::string& name) {
    for (const ModeName& mode : kModes) {
        if (name == mode.name) return mode.kind;
    }
    uint64_t kind = 0;
    return ParseNumber(name, 0, 14, &kind) ? static_cast<int32_t>(kind) : -1;
}

bool ParseOptions(const std::vector<std::string>& args, RunnerOptions* out, std::string* error) {
    *out = RunnerOptions{};
    out->match.seats.resize(2);
    bool recordOnly = false;
    bool playbackOnly = false;
    std::vector<std::pair<uint32_t, int32_t>> computerLevels;  // applied once the seats are known
    for (const std::string& arg : args) {
        std::string key, value;
        if (!SplitOption(arg, &key, &value)) {
            *error = "unexpected argument \"" + arg + "\"";
            return false;
        }
        uint64_t number = 0;
        if (key == "help") {
            if (arg.find('=') != std::string::npos) {
                *error = "--help takes no value";
                return false;
            }
            out->help = true;
        } else if (key == "mode") {
            out->match.gameKind = ParseModeName(value);
            if (out->match.gameKind < 0) {
                *error = "unknown mode \"" + value + "\"";
                return false;
            }
            recordOnly = true;
        } else if (key == "players") {
            if (!ParsePlayers(value, &out->match, error)) return false;
            recordOnly = true;
        } else if (key == "seed") {
            if (!ParseNumber(value, 0, 0x7FFFFFFF, &number)) {
                *error = "--seed needs a number from 0 to 2147483647";
                return false;
            }
            out->match.seed = static_cast<uint32_t>(number);
            recordOnly = true;
        } else if (key == "script") {
            const size_t colon = value.find(':');
            if (colon == std::string::npos || !ParseNumber(value.substr(0, colon), 0, kMaxSeats - 1, &number) ||
                colon + 1 >= value.size()) {
                *error = "--script needs SEAT:FILE with a seat from 0 to 3";
                return false;
            }
            if (out->scriptPaths.size() <= number) out->scriptPaths.resize(number + 1);
            out->scriptPaths[number] = value.substr(colon + 1);
            recordOnly = true;
        } else if (key == "computer") {
            const size_t colon = value.find(':');
            uint64_t level = 0;
            if (colon == std::string::npos || !ParseNumber(value.substr(0, colon), 0, kMaxSeats - 1, &number) ||
                !ParseNumber(value.substr(colon + 1), 0, 9, &level)) {
                *error = "--computer needs SEAT:LEVEL with a seat from 0 to 3 and a level from 0 to 9";
                return false;
            }
            computerLevels.emplace_back(static_cast<uint32_t>(number), static_cast<int32_t>(level));
            recordOnly = true;
        } else if (key == "games") {
            if (!ParseNumber(value, 1, 99, &number)) {
                *error = "--games needs a number from 1 to 99";
                return false;
            }
            out->match.games = static_cast<uint32_t>(number);
            recordOnly = true;
        } else if (key == "max-frames") {
            if (!ParseNumber(value, 1, 21602340, &number)) {
                *error = "--max-frames needs a number from 1 to 21602340";
                return false;
            }
            out->match.maxFrames = out->play.maxFrames = static_cast<uint32_t>(number);
        } else if (key == "write-replay") {
            if (value.empty()) {
                *error = "--write-replay needs a file name";
                return false;
            }
            out->writeReplayPath = value;
        } else if (key == "replay") {
            if (value.empty()) {
                *error = "--replay needs a file name";
                return false;
            }
            out->replayPath = value;
            out->playback = true;
        } else if (key == "speed") {
            if (!ParseNumber(value, 1, 9, &number)) {
                *error = "--speed needs a number from 1 to 9";
                return false;
            }
            out->play.speedIndex = static_cast<uint8_t>(number);
            playbackOnly = true;
        } else if (key == "seek-at" || key == "seek-to") {
            if (!ParseNumber(value, 1, 21602340, &number)) {
                *error = "--" + key + " needs a frame from 1 to 21602340";
                return false;
            }
            (key == "seek-at" ? out->play.seekAtFrame : out->play.seekTarget) = static_cast<uint32_t>(number);
            playbackOnly = true;
        } else {
            *error = "unknown option --" + key;
            return false;
        }
    }
    if (out->playback && recordOnly) {
        *error = "--replay plays a recorded match; it takes no --mode, --players, --seed, --script, --computer or "
                 "--games";
        return false;
    }
    if (!out->playback && playbackOnly) {
        *error = "--speed, --seek-at and --seek-to play a replay back; they need --replay";
        return false;
    }
    if (out->playback && !out->writeReplayPath.empty()) {
        *error = "--replay plays a replay back and records none; it takes no --write-replay";
        return false;
    }
    if ((out->play.seekAtFrame == 0) != (out->play.seekTarget == 0)) {
        *error = "--seek-at and --seek-to go together";
        return false;
    }
    if (out->scriptPaths.size() > out->match.seats.size()) {
        *error = "--script names a seat the match does not have";
        return false;
    }
    for (const auto& [seat, level] : computerLevels) {
        if (seat >= out->match.seats.size()) {
            *error = "--computer names a seat the match does not have";
            return false;
        }
        if (seat < out->scriptPaths.size() && !out->scriptPaths[seat].empty()) {
            *error = "a seat takes either --script or --computer";
            return false;
        }
        out->match.seats[seat].computerLevel = level;
    }
    return true;
}

bool LoadScripts(RunnerOptions* options, std::string* error) {
    for (size_t seat = 0; seat < options->scriptPaths.size(); ++seat) {
        const std::string& path = options->scriptPaths[seat];
        if (path.empty()) continue;
        std::string text;
        std::string why;
        if (!ReadFile(path, kMaxScriptBytes, &text, &why)) {
            *error = "cannot read script " + path + ": it " + why;
            return false;
        }
        std::string message;
        if (!Gumo::Input::ParseOperationScript(text, &options->match.seats[seat].script, &message)) {
            *error = path + ": " + message;
            return false;
        }
    }
    return true;
}

int RunTool(const std::vector<std::string>& args, std::string* out, std::string* err) {
    RunnerOptions options;
    std::string error;
    if (!ParseOptions(args, &options, &error)) {
        *err = "match_runner: " + error + "\n" + GetUsage();
        return 2;
    }
    if (options.help) {
        *out = GetUsage();
        return 0;
    }
    MatchResult result;
    if (options.playback) {
        std::string text;
        std::string why;
        if (!ReadFile(options.replayPath, kMaxReplayBytes, &text, &why)) {
            *err = "match_runner: cannot read replay " + options.replayPath + ": it " + why + "\n";
            return 1;
        }
        const std::vector<uint8_t> image(text.begin(), text.end());
        if (!RunPlayback(image, options.play, &result, &error)) {
            *err = "match_runner: " + options.replayPath + ": " + error + "\n";
            return 1;
        }
        if (result.playedPastRecording) {
            *err = "match_runner: " + options.replayPath +
                   ": a game played on past the end of its recording; the replay does not hold the frame "
                   "limit it was recorded with: give that --max-frames to play it as recorded\n";
        }
    } else {
        if (!LoadScripts(&options, &error)) {
            *err = "match_runner: " + error + "\n";
            return 1;
        }
        std::vector<uint8_t> image;
        if (!RunRecorded(options.match, &result, &image, &error)) {
            *err = "match_runner: " + error + "\n";
            return 1;
        }
        if (!options.writeReplayPath.empty()) {
            if (image.empty()) {
                *err = "match_runner: no game was recorded; no replay written\n";
                return 1;
            }
            if (!WriteFile(options.writeReplayPath, image)) {
                *err = "match_runner: cannot write replay " + options.writeReplayPath + "\n";
                return 1;
            }
        }
    }
    *out = FormatResult(result);
    return 0;
}

}  // namespace MatchRunner
