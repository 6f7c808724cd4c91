#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The save-data start-up: reads the user's save image and its three blocks into the primary
// user's records, builds new save data on first start, and asks the player what to do when
// the data is damaged or cannot be made.
namespace SaveStartup {

// Per block 0..2 and the replay store (3).
enum class BlockStatus : int32_t { kUnknown = -1, kIntact = 0, kMissing = 1, kDamaged = 2 };
constexpr uint32_t kStatusCount = 4;

// Load results.
constexpr uint32_t kLoadRunning = 0;
constexpr uint32_t kLoadDone = 1;
constexpr uint32_t kLoadFailed = 2;

// The message windows of the start-up, by their text keys.
constexpr const char* kBrokenDataText = "savedata_break_error";
constexpr const char* kCreateFailedText = "savedata_create_error";
// Button modes: OK only, and Yes/No with the cursor on No.
constexpr uint32_t kButtonsOk = 1;
constexpr uint32_t kButtonsYesNo = 3;

// The player's answer to a window: true for OK or Yes.
using AskPlayer = bool (*)(const char* textKey, uint32_t buttonMode, void* context);

struct LoadOutcome {
    uint32_t loadResult = kLoadFailed;
    BlockStatus status[kStatusCount] = {BlockStatus::kUnknown, BlockStatus::kUnknown, BlockStatus::kUnknown,
                                        BlockStatus::kUnknown};
    // The load rebuilt a damaged file but could not write it (a full disk).
    bool repairUnwritten = false;
};

// The load body: selects the user's entry, loads the image and reads the blocks.
LoadOutcome Load(uint64_t userId);
// The create body: default records written as a new save file; true when written.
bool Create(uint64_t userId);

enum class Finish : uint32_t {
    kCreated = 1,   // new save data on first start
    kAccepted = 2,  // existing data was loaded (damaged blocks repaired with their defaults)
    kQuit = 3,      // the player was told the data cannot be used: the program ends
};

struct Result {
    Finish finish = Finish::kQuit;
    LoadOutcome load;
    std::vector<std::string> messages;  // what was wrong, for the log
};

// The steps of Run, for a start-up spread over frames and worker threads. Each failure is
// noted in the result (and said on standard error).
// Sets the user's save folder when none is set, locks it and opens the storage; false when
// another copy of the program holds the folder.
bool Open(uint64_t userId, Result* result);
// What the loaded blocks ask for next; notes what is wrong with them.
enum class Verdict : uint32_t {
    kAccepted,    // every block intact
    kCreate,      // no save data at all: new data is made silently
    kAskDamaged,  // a block damaged or missing: the player is asked
    kCannotUse,   // the file cannot be read
};
Verdict Judge(Result* result);
// Create, with a note when the new file cannot be written.
bool CreateNoted(uint64_t userId, Result* result);
// After the player's Yes to damaged data: a copy of the file is kept aside, then the damaged
// blocks take their defaults and are written back (the intact ones keep what they hold).
// False, with a note and nothing reset when no copy can be kept, or when the repair cannot
// be written.
bool Repair(Result* result);

// Runs the whole start-up for a user. When no save folder is set, the user's data folder is
// used. A damaged block is reported; when the player answers Yes a copy of the file is kept
// aside, then the block takes its defaults and is written back while the intact blocks keep
// what was loaded.
Result Run(uint64_t userId, AskPlayer ask, void* context);

}  // namespace SaveStartup
