#include "src/overlay/system/platform_startup_save.h"

#include <cstdio>
#include <cstring>

#include "src/game/save_data.h"
#include "src/game/state/game_state.h"
#include "src/game/state/save_blocks.h"
#include "src/system/save/data_bin.h"
#include "src/system/save/ext_save_data_utility.h"
#include "src/system/save/storage.h"
#include "src/system/trophy_system.h"

namespace SaveStartup {
namespace {

constexpr uint32_t kReplayStoreStatus = 3;
constexpr const char* kBlockNames[SaveData::kBlockCount] = {"main", "network", "system"};

void* BlockRecord(uint32_t block) {
    switch (block) {
        case 0: return GetPrimarySaveMain();
        case 1: return GetPrimarySaveSecond();
        default: return GetPrimarySaveThird();
    }
}

void InitBlockDefaults(uint32_t block) {
    switch (block) {
        case 0: InitNewSaveData(GetPrimarySaveMain()); break;
        case 1: InitSaveSecondBlock(GetPrimarySaveSecond()); break;
        default: InitSaveThirdBlock(GetPrimarySaveThird()); break;
    }
}

BlockStatus StatusOf(uint32_t readResult) {
    return readResult == SaveData::kOk ? BlockStatus::kIntact
           : readResult == SaveData::kDamaged ? BlockStatus::kDamaged
                                              : BlockStatus::kMissing;
}

bool AllMissing(const LoadOutcome& load) {
    for (const BlockStatus status : load.status) {
        if (status != BlockStatus::kMissing) return false;
    }
    return true;
}

void Note(Result* result, std::string message) {
    std::fprintf(stderr, "save data: %s\n", message.c_str());
    result->messages.push_back(std::move(message));
}

// Damaged or missing blocks take their defaults and are written back; the others stay.
bool RepairBlocks(Result* result) {
    bool written = true;
    for (uint32_t b = 0; b < SaveData::kBlockCount; ++b) {
        if (result->load.status[b] == BlockStatus::kIntact) continue;
        InitBlockDefaults(b);
        written = SaveData::WriteBlock(b, BlockRecord(b), SaveData::kBlocks[b].size, true) == SaveData::kOk && written;
        Note(result, std::string("the ") + kBlockNames[b] + " block now holds its defaults");
    }
    return written && SaveData::PollWrites() == SaveData::kOk;
}

void EnsureSaveFolder(uint64_t userId) {
    if (!Storage::GetSaveFolder().empty()) return;
    Storage::SetSaveFolder(Storage::DefaultSaveFolder(userId));
}

}  // namespace

LoadOutcome Load(uint64_t userId) {
    LoadOutcome outcome;
    SaveData::SelectUser(userId);
    DataBin::SetError(Storage::kErrorNone);
    if (!SaveData::LoadImage()) {
        // A file that is there but cannot be read is not a first start: say so instead of
        // failing later to write over it.
        // So is one rebuilt from its damaged blocks whose new file cannot be written: the
        // program ends rather than play on with no file, the damaged file left as it was.
        const uint32_t error = DataBin::GetError();
        if (error == Storage::kErrorRead || error == Storage::kErrorWrite) {
            outcome.loadResult = kLoadFailed;
            outcome.repairUnwritten = error == Storage::kErrorWrite;
            SaveData::SelectCurrentUser();
            return outcome;
        }
        DataBin::Open(0);
        for (BlockStatus& status : outcome.status) status = BlockStatus::kMissing;
        DataBin::SetError(Storage::kErrorNone);
        outcome.loadResult = kLoadDone;
        SaveData::SelectCurrentUser();
        return outcome;
    }
    AddUserSaveSlot(&userId, 1);
    for (uint32_t b = 0; b < SaveData::kBlockCount; ++b) {
        const uint32_t read = SaveData::ReadBlock(b, BlockRecord(b), SaveData::kBlocks[b].size);
        if (read != SaveData::kOk && read != SaveData::kAbsent && read != SaveData::kDamaged) {
            outcome.loadResult = kLoadFailed;
            SaveData::SelectCurrentUser();
            return outcome;
        }
        outcome.status[b] = StatusOf(read);
        if (b == 0) BackupPrimaryProfile();
    }
    if (ExtSaveDataUtility* store = ExtSaveDataUtility::GetInstance()) store->CopyImageFromSaveBuffer();
    outcome.status[kReplayStoreStatus] = BlockStatus::kIntact;
    outcome.loadResult = kLoadDone;
    return outcome;
}

bool Create(uint64_t userId) {
    DataBin::SetError(Storage::kErrorNone);
    AddUserSaveSlot(&userId, 1);
    InitNewSaveData(GetPrimarySaveMain());
    InitSaveSecondBlock(GetPrimarySaveSecond());
    InitSaveThirdBlock(GetPrimarySaveThird());
    SaveData::CreateImage(GetPrimarySaveMain(), GetPrimarySaveSecond(), GetPrimarySaveThird());
    return DataBin::GetError() == Storage::kErrorNone;
}

bool Open(uint64_t userId, Result* result) {
    EnsureSaveFolder(userId);
    // A second copy of the program on the same saves would overwrite the first one's in turn.
    std::string lockError;
    if (!Storage::LockSaveFolder(&lockError)) {
        Note(result, lockError);
        return false;
    }
    Storage::Init();
    DataBin::Open(0);
    return true;
}

Verdict Judge(Result* result) {
    // Trophies count into the play statistics of the save just read or made.
    TrophySystem::SetRecordSource(GetPlayStatistics);
    if (result->load.loadResult != kLoadDone) {
        Note(result, result->load.repairUnwritten
                         ? "the repaired save file cannot be written; the damaged one stays, a copy kept as " +
                               SaveData::GetKeptCopyPath()
                         : std::string("the save file cannot be read"));
        return Verdict::kCannotUse;
    }
    if (AllMissing(result->load)) return Verdict::kCreate;
    bool damaged = false;
    for (uint32_t b = 0; b < SaveData::kBlockCount; ++b) {
        if (result->load.status[b] == BlockStatus::kIntact) continue;
        damaged = true;
        Note(result, std::string("the ") + kBlockNames[b] + " block is " +
                         (result->load.status[b] == BlockStatus::kDamaged ? "damaged (its checksum does not match)"
                                                                          : "missing (wrong tag or version)"));
    }
    return damaged ? Verdict::kAskDamaged : Verdict::kAccepted;
}

bool CreateNoted(uint64_t userId, Result* result) {
    if (Create(userId)) return true;
    Note(result, "new save data cannot be written");
    return false;
}

// What the damaged blocks held is kept in a copy of the file before they are reset.
bool Repair(Result* result) {
    if (!SaveData::KeepDamagedCopy()) {
        Note(result, "a copy of the damaged save file cannot be kept; nothing is reset");
        return false;
    }
    if (RepairBlocks(result)) return true;
    Note(result, "the repaired save data cannot be written");
    return false;
}

Result Run(uint64_t userId, AskPlayer ask, void* context) {
    Result result;
    if (!Open(userId, &result)) {
        ask(kCreateFailedText, kButtonsOk, context);
        return result;
    }
    result.load = Load(userId);
    switch (Judge(&result)) {
        case Verdict::kAccepted:
            result.finish = Finish::kAccepted;
            return result;
        case Verdict::kCreate:
            if (CreateNoted(userId, &result)) {
                result.finish = Finish::kCreated;
                return result;
            }
            break;
        case Verdict::kCannotUse:
            break;
        case Verdict::kAskDamaged:
            // The window comes back for as long as the repair cannot be written and the player agrees.
            while (ask(kBrokenDataText, kButtonsYesNo, context)) {
                if (Repair(&result)) {
                    result.finish = Finish::kAccepted;
                    return result;
                }
            }
            return result;
    }
    ask(kCreateFailedText, kButtonsOk, context);
    return result;
}

}  // namespace SaveStartup
