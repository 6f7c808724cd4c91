#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace app {

// What the program's own command-line options ask of its computer-versus-computer match.
struct ComputerMatchOptions {
    bool help = false;
    bool mixed = false;  // the mixed game: blob and four-block pieces in one field per seat
    bool klotan[2] = {false, false};  // the seat plays the four-block rule set
    int32_t levels[2] = {9, 0};       // computer level of each seat, 0..9
    uint32_t seed = 1;
    // A replay to view instead of a match to play: the replay store file a run saved into
    // (its data.bin) and the slot (none: the first that holds a replay).
    std::string replayFile;
    int32_t replaySlot = -1;
    // Frames to write as PNG pictures into this folder (none when empty), every captureEvery-th.
    std::string captureFolder;
    uint32_t captureEvery = 60;
    // The screen tour instead of a match: its pictures go into this folder (none when empty).
    std::string tourFolder;
    // An option of the match itself was given (--game, --players, --levels, --seed, --replay,
    // --replay_slot): with a display the program plays that match instead of showing the title.
    bool matchAsked = false;
};

// The usage of the match options, with a working example.
[[nodiscard]] const char* GetComputerMatchUsage();

// Takes the match options (--game, --players, --levels, --seed, --replay, --replay_slot, --capture,
// --capture_every, --tour, --help) out of the arguments and
// leaves the others, in order, for the framework's own parser. False with a message when a
// match option is malformed.
[[nodiscard]] bool ExtractComputerMatchOptions(const std::vector<std::string>& args, ComputerMatchOptions* out,
                                               std::vector<std::string>* rest, std::string* error);

// The options the boot read, for the application to start its match with.
void SetComputerMatchOptions(const ComputerMatchOptions& options);
[[nodiscard]] const ComputerMatchOptions& GetComputerMatchOptions();

}  // namespace app
