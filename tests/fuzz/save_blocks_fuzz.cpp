#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "src/game/save_data.h"
#include "src/game/state/game_state.h"
#include "src/game/state/save_blocks.h"
#include "src/game/unlock_data_manager.h"

using app::game::UnlockDataManager;

namespace {

constexpr uint64_t kFuzzUser = 1;
constexpr uint32_t kUnlockBits = 512;
constexpr uint32_t kCharacterIds = 64;

void* SaveBlockRecord(uint32_t block) {
    switch (block) {
        case 0: return GetPrimarySaveMain();
        case 1: return GetPrimarySaveSecond();
        default: return GetPrimarySaveThird();
    }
}

}  // namespace

// The contents of the save blocks, past their checksums: the input is laid over the three
// blocks of a save image, whose tags, versions and checksums are then made right, so that
// every block reads back whole into the game state as a start-up reads it. The records are
// then used as the program uses them when it starts: the profile kept aside and the unlocks
// asked for every bit and character.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<uint8_t[]> image(new uint8_t[SaveData::kImageSize]());
    std::memcpy(image.get(), data, size < SaveData::kStampOffset ? size : SaveData::kStampOffset);
    SaveData::InitImage(image.get());
    SaveData::SelectUser(kFuzzUser);
    if (!SaveData::AdoptImage(std::move(image), SaveData::kImageSize)) __builtin_trap();
    AddUserSaveSlot(&kFuzzUser, 1);
    for (uint32_t b = 0; b < SaveData::kBlockCount; ++b) {
        if (SaveData::ReadBlock(b, SaveBlockRecord(b), SaveData::kBlocks[b].size) != SaveData::kOk) __builtin_trap();
        if (b == 0) BackupPrimaryProfile();
    }
    UnlockDataManager* unlocks = UnlockDataManager::Create();
    unlocks->SetSaveRecord(GetPrimarySaveMain());
    unlocks->Load(true);
    volatile uint32_t sink = unlocks->HasUnseenUnlocks() ? 1 : 0;
    for (uint32_t bit = 0; bit < kUnlockBits; ++bit) sink = sink + unlocks->IsUnlocked(bit) + unlocks->IsSeen(bit);
    for (uint32_t id = 0; id < kCharacterIds; ++id) {
        sink = sink + unlocks->IsCharacterUnlocked(id) + unlocks->IsCharacterEntryUnlocked(id) +
               unlocks->IsCharacterAvailable(id);
    }
    UnlockDataManager::Destroy();
    SaveData::ClearUsers();
    return 0;
}
