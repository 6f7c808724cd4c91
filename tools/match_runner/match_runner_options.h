#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/match_runner/match_session.h"

namespace MatchRunner {

// What the command line asks for: record a match from scripts, or play a replay back.
struct RunnerOptions {
    bool help = false;
    bool playback = false;
    MatchConfig match;
    std::vector<std::string> scriptPaths;  // per seat; empty: the seat presses nothing
    std::string replayPath;                // playback source
    std::string writeReplayPath;           // where a recorded match's replay goes
    PlaybackConfig play;
};

[[nodiscard]] const char* GetUsage();
// The game kind of a mode name ("normal", "small", "fever", "versus", "marathon", "lines",
// "time") or of a number; -1 when unknown.
[[nodiscard]] int32_t ParseModeName(const std::string& name);
// Reads the arguments (without the program name). False with a message on bad input.
[[nodiscard]] bool ParseOptions(const std::vector<std::string>& args, RunnerOptions* out,
                                std::string* error);
// Reads every seat's script file into the match config. False with a message naming the file.
[[nodiscard]] bool LoadScripts(RunnerOptions* options, std::string* error);
// The whole tool: parses, runs, prints; answers the process exit code.
int RunTool(const std::vector<std::string>& args, std::string* out, std::string* err);

}  // namespace MatchRunner
