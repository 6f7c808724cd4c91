#include "src/game/unlock_data_manager.h"

#include <cstring>

#include "src/game/save_data.h"
#include "src/game/state/game_state.h"
#include "src/game/state/game_state_links.h"

namespace app::game {
namespace {

// One per program: it mirrors the unlock flags of the single save file the program holds,
// which every screen and match of the program shares.
UnlockDataManager* g_manager = nullptr;

// The unlock area sits 2,400 bytes into the story progress: the unlocked words, then the seen.
constexpr uint32_t kUnlockAreaOffset = 2'400;
constexpr uint32_t kStoryFlagOffset = 2'600;
constexpr uint32_t kAreaWords = UnlockDataManager::kWordCount * 2;
constexpr uint32_t kUnlockAllLast = 71;
constexpr uint16_t kClearedStage = 0x6401;
constexpr uint8_t kStoryFlagsAllOpen = 0x3E;

struct CharacterBit {
    uint32_t id;
    uint32_t bit;
};
// The characters of the selection grid that open by an unlock.
constexpr CharacterBit kEntryBits[] = {{13, 52}, {12, 53}, {15, 54}, {11, 55}, {7, 56},  {9, 57},  {22, 58},
                                       {18, 59}, {5, 60},  {4, 61},  {20, 62}, {8, 63},  {10, 64}, {19, 65},
                                       {21, 66}, {25, 67}, {23, 68}, {26, 69}, {27, 70}};
// The characters won in play.
constexpr CharacterBit kWonBits[] = {{21, 6}, {22, 8}, {23, 9}, {25, 7}, {26, 11}, {27, 10}};

constexpr const char* kCommandKeys[] = {
    "command00_forcevictory",      "command01_comlv9",           "command02_playercom",
    "command03_playercomlv9",      "command04_fullopen",         "command05_tokotonmaxspeed",
    "command05_tokotonmaxspeed_on", "command05_tokotonmaxspeed_off", "command01_comlv9_on",
    "command02_playercom_on",      "command03_playercomlv9_on",  "command01_comlv9off_off",
    "command02_playercom_off",     "command03_playercomlv9_off",
};

bool TestBit(const std::array<uint32_t, UnlockDataManager::kWordCount>& bits, uint32_t bit) {
    return bit < UnlockDataManager::kBitCount && (bits[bit / 32] & (1u << (bit % 32))) != 0;
}

void SetBit(std::array<uint32_t, UnlockDataManager::kWordCount>* bits, uint32_t bit) {
    if (bit < UnlockDataManager::kBitCount) (*bits)[bit / 32] |= 1u << (bit % 32);
}

bool WriteWithSaveBlocks(SaveMainBlock* record) {
    return SaveData::WriteBlock(0, record, sizeof(SaveMainBlock), true) == SaveData::kOk;
}

// The game state's questions about unlocks, answered by the program's manager while it lives.
bool AnswerUnlockedBit(uint32_t bit) { return g_manager != nullptr && g_manager->IsUnlocked(bit); }

bool AnswerCharacterUnlocked(int32_t character) {
    return g_manager != nullptr && character >= 0 && g_manager->IsCharacterUnlocked(static_cast<uint32_t>(character));
}

bool AnswerCharacterAvailable(int32_t character) {
    return g_manager != nullptr && character >= 0 &&
           g_manager->IsCharacterAvailable(static_cast<uint32_t>(character));
}

void LinkUnlockAnswers(bool linked) {
    GameStateLinks links = GetGameStateLinks();
    links.isUnlocked = linked ? &AnswerUnlockedBit : nullptr;
    links.isCharacterUnlocked = linked ? &AnswerCharacterUnlocked : nullptr;
    links.isCharacterAvailable = linked ? &AnswerCharacterAvailable : nullptr;
    SetGameStateLinks(links);
}

}  // namespace

UnlockDataManager* UnlockDataManager::Create() {
    Destroy();
    g_manager = new UnlockDataManager();
    LinkUnlockAnswers(true);
    return g_manager;
}

void UnlockDataManager::Destroy() {
    if (g_manager == nullptr) return;
    LinkUnlockAnswers(false);
    delete g_manager;
    g_manager = nullptr;
}

UnlockDataManager* UnlockDataManager::GetInstance() { return g_manager; }

SaveMainBlock* UnlockDataManager::Record() const { return record_ != nullptr ? record_ : GetPrimarySaveMain(); }

uint32_t* UnlockDataManager::UnlockArea() const {
    SaveMainBlock* record = Record();
    if (record == nullptr) return nullptr;
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(record->stages) + kUnlockAreaOffset);
}

void UnlockDataManager::Load(bool force) {
    if (loaded_ && !force) return;
    loaded_ = true;
    const uint32_t* area = UnlockArea();
    if (area == nullptr) return;
    std::memcpy(unlocked_.data(), area, sizeof(unlocked_));
    std::memcpy(seen_.data(), area + kWordCount, sizeof(seen_));
}

bool UnlockDataManager::IsUnlocked(uint32_t bit) {
    Load(false);
    return TestBit(unlocked_, bit);
}

bool UnlockDataManager::IsSeen(uint32_t bit) {
    Load(false);
    return TestBit(seen_, bit);
}

// Loads first: a bit set before the lazy load would be overwritten by it, and a save before
// any query would write the new bit over every bit already in the record.
void UnlockDataManager::Unlock(uint32_t bit) {
    Load(false);
    SetBit(&unlocked_, bit);
}

void UnlockDataManager::MarkSeen(uint32_t bit) {
    Load(false);
    SetBit(&seen_, bit);
}

bool UnlockDataManager::HasUnseenUnlocks() const { return unlocked_ != seen_; }

bool UnlockDataManager::IsCharacterUnlocked(uint32_t id) {
    for (const CharacterBit& entry : kWonBits) {
        if (entry.id == id) return IsUnlocked(entry.bit);
    }
    return true;
}

bool UnlockDataManager::IsCharacterEntryUnlocked(uint32_t id) {
    for (const CharacterBit& entry : kEntryBits) {
        if (entry.id == id) return IsUnlocked(entry.bit);
    }
    return true;
}

bool UnlockDataManager::IsCharacterAvailable(uint32_t id) {
    const SaveMainBlock* record = Record();
    if (id <= 20) return record != nullptr && (record->unlockFlags[4 + id / 8] & (1u << (id % 8))) != 0;
    if (id == 24) return record != nullptr && (record->unlockFlags[6] & (1u << 5)) != 0;
    if (id <= 27) return IsCharacterUnlocked(id);
    return id < kCharacterCount;
}

bool UnlockDataManager::Save(MainBlockWriter writer) {
    uint32_t* area = UnlockArea();
    if (area == nullptr) return false;
    Load(false);
    std::array<uint32_t, kAreaWords> words{};
    std::memcpy(words.data(), unlocked_.data(), sizeof(unlocked_));
    std::memcpy(words.data() + kWordCount, seen_.data(), sizeof(seen_));
    if (!dirty_ && std::memcmp(area, words.data(), sizeof(words)) == 0) return false;
    std::memcpy(area, words.data(), sizeof(words));
    dirty_ = false;
    return (writer != nullptr ? writer : &WriteWithSaveBlocks)(Record());
}

void UnlockDataManager::UnlockAll(bool save, MainBlockWriter writer) {
    Load(false);
    for (uint32_t bit = 1; bit <= kUnlockAllLast; ++bit) SetBit(&unlocked_, bit);
    if (SaveMainBlock* record = Record()) {
        for (AdventureStageProgress& stage : record->stages) {
            if ((stage.flags & 1u) == 0) stage.flags |= kClearedStage;
        }
        uint8_t& storyFlags = reinterpret_cast<uint8_t*>(record->stages)[kStoryFlagOffset];
        storyFlags = static_cast<uint8_t>((storyFlags & ~1u) | kStoryFlagsAllOpen);
    }
    if (save) (void)Save(writer);
}

void UnlockDataManager::OnUserInfoEvent(uint32_t event) {
    if (event == 0 || event == 6) loaded_ = false;
}

const char* GetCommandMessageKey(int32_t n) {
    constexpr int32_t kCount = static_cast<int32_t>(sizeof(kCommandKeys) / sizeof(kCommandKeys[0]));
    return n >= 0 && n < kCount ? kCommandKeys[n] : "";
}

}  // namespace app::game
