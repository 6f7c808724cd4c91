#include "src/app/computer_match_options.h"

#include <charconv>

#include "src/system/save/ext_save_data_utility.h"

namespace app {
namespace {

constexpr uint32_t kSeatCount = 2;

ComputerMatchOptions g_options;
constexpr uint64_t kMaxLevel = 9;
constexpr uint64_t kMaxSeed = 0x7FFFFFFF;
// The replay store's last slot.
constexpr uint64_t kMaxReplaySlot = ExtSaveDataUtility::kSlotCount - 1;
constexpr uint64_t kMaxCaptureInterval = 3600;  // a minute of game time

bool ParseNumber(const std::string& text, uint64_t high, uint64_t* out) {
    if (text.empty()) return false;
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value > high) return false;
    *out = value;
    return true;
}

// Two items with one comma between them; a comma more (an empty third item) is refused.
bool SplitPair(const std::string& text, std::string items[kSeatCount]) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos) return false;
    items[0] = text.substr(0, comma);
    items[1] = text.substr(comma + 1);
    return true;
}

bool ParsePlayers(const std::string& value, ComputerMatchOptions* out) {
    std::string items[kSeatCount];
    if (!SplitPair(value, items)) return false;
    for (uint32_t i = 0; i < kSeatCount; ++i) {
        if (items[i] == "blob") out->klotan[i] = false;
        else if (items[i] == "four-block") out->klotan[i] = true;
        else return false;
    }
    return true;
}

bool ParseLevels(const std::string& value, ComputerMatchOptions* out) {
    std::string items[kSeatCount];
    if (!SplitPair(value, items)) return false;
    for (uint32_t i = 0; i < kSeatCount; ++i) {
        uint64_t level = 0;
        if (!ParseNumber(items[i], kMaxLevel, &level)) return false;
        out->levels[i] = static_cast<int32_t>(level);
    }
    return true;
}

bool IsMatchOption(const std::string& key) {
    for (const char* option : {"--game", "--players", "--levels", "--seed", "--replay", "--replay_slot"}) {
        if (key == option) return true;
    }
    return false;
}

}  // namespace

void SetComputerMatchOptions(const ComputerMatchOptions& options) { g_options = options; }
const ComputerMatchOptions& GetComputerMatchOptions() { return g_options; }

const char* GetComputerMatchUsage() {
    return "Without a display the program plays one computer-versus-computer match and ends; with one it\n"
           "shows the start-up notices and the title, or plays the match a match option asks for.\n"
           "match options:\n"
           "  --game=G        versus (the default: each seat plays its own rule set) or mixed\n"
           "                  (every seat gets blob and four-block pieces in one field)\n"
           "  --players=K,K   blob or four-block for each of the two seats of the versus game\n"
           "                  (default blob,blob)\n"
           "  --levels=A,B    computer level 0..9 of each seat (default 9,0)\n"
           "  --seed=N        the match seed, 0..2147483647 (default 1); it also seeds the\n"
           "                  title's demos\n"
           "  --replay=FILE   view a saved replay instead: FILE is the replay store a run saved\n"
           "                  into (its data.bin); without a display the replay plays headless\n"
           "                  and its result is printed\n"
           "  --replay_slot=N the store's slot to view (default: the first that holds a replay)\n"
           "  --capture=DIR   draw frames and write them into DIR as frame_NNNNNN.png (also\n"
           "                  without a display, where nothing is drawn otherwise)\n"
           "  --capture_every=N  capture every Nth frame, 1..3600 (default 60: one a second)\n"
           "  --tour=DIR      walk the game's screens headless by scripted input and write a picture\n"
           "                  of each into DIR (NN_name.png) with a contact sheet (tour.png); exit\n"
           "                  status 1 when a resource was missing or GL reported an error\n"
           "  --help          this text\n"
           "online options (one blob match against another copy of the program through a hub;\n"
           "services.ini in the save folder named below gives hub_user_id and hub_user_name):\n"
           "  --create_lobby  make a two-player lobby, print \"lobby N\" and wait for the guest\n"
           "  +connect_lobby N  join lobby N as an invited player\n"
           "  --host_ip=A.B.C.D:PORT  the hub (default port 27960; else hub_address in services.ini)\n"
           "  online, this machine's computer plays its seat at the first level of --levels\n"
           "example: FALLBLOCK_HEADLESS=1 ./run.sh --players=four-block,blob --levels=9,0 --seed=4\n"
           "         FALLBLOCK_HEADLESS=1 ./run.sh --game=mixed --levels=9,2 --seed=4\n";
}

bool ExtractComputerMatchOptions(const std::vector<std::string>& args, ComputerMatchOptions* out,
                                 std::vector<std::string>* rest, std::string* error) {
    *out = ComputerMatchOptions{};
    rest->clear();
    for (const std::string& arg : args) {
        const size_t equals = arg.find('=');
        const std::string key = arg.substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : arg.substr(equals + 1);
        out->matchAsked = out->matchAsked || IsMatchOption(key);
        if (key == "--help" || key == "-h") {
            if (equals != std::string::npos) {
                *error = key + " takes no value";
                return false;
            }
            out->help = true;
        } else if (key == "--game") {
            if (value != "versus" && value != "mixed") {
                *error = "--game needs versus or mixed, as in --game=mixed";
                return false;
            }
            out->mixed = value == "mixed";
        } else if (key == "--players") {
            if (!ParsePlayers(value, out)) {
                *error = "--players needs two of blob and four-block, as in --players=blob,four-block";
                return false;
            }
        } else if (key == "--levels") {
            if (!ParseLevels(value, out)) {
                *error = "--levels needs two levels from 0 to 9, as in --levels=9,0";
                return false;
            }
        } else if (key == "--seed") {
            uint64_t seed = 0;
            if (!ParseNumber(value, kMaxSeed, &seed)) {
                *error = "--seed needs a number from 0 to 2147483647";
                return false;
            }
            out->seed = static_cast<uint32_t>(seed);
        } else if (key == "--replay") {
            if (value.empty()) {
                *error = "--replay needs the replay store file, as in --replay=data.bin";
                return false;
            }
            out->replayFile = value;
        } else if (key == "--replay_slot") {
            uint64_t slot = 0;
            if (!ParseNumber(value, kMaxReplaySlot, &slot)) {
                *error = "--replay_slot needs a slot from 0 to " + std::to_string(kMaxReplaySlot);
                return false;
            }
            out->replaySlot = static_cast<int32_t>(slot);
        } else if (key == "--capture") {
            if (value.empty()) {
                *error = "--capture needs a folder, as in --capture=frames";
                return false;
            }
            out->captureFolder = value;
        } else if (key == "--capture_every") {
            uint64_t every = 0;
            if (!ParseNumber(value, kMaxCaptureInterval, &every) || every == 0) {
                *error = "--capture_every needs a number of frames from 1 to 3600";
                return false;
            }
            out->captureEvery = static_cast<uint32_t>(every);
        } else if (key == "--tour") {
            if (value.empty()) {
                *error = "--tour needs a folder for its pictures, as in --tour=tour";
                return false;
            }
            out->tourFolder = value;
        } else {
            rest->push_back(arg);
        }
    }
    return true;
}

}  // namespace app
