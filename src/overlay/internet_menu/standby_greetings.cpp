#include "src/overlay/internet_menu/standby_greetings.h"

#include <cstdio>
#include <cstring>

#include "src/sound/sound_front_end.h"

namespace app::ui {
namespace {

constexpr int32_t kGreetingRowLength = 5;
constexpr int32_t kGreetingRows = 3;
// An empty history entry's page: past the last, never open.
constexpr int32_t kGreetingNoPage = 18;
// A character greeting speaks: the character's greeting voices start at this number.
constexpr uint32_t kStandbyGreetingVoiceBase = 45;
constexpr uint8_t kGreetingOtherVoice = 6;
constexpr std::array<uint8_t, 28> kGreetingVoices = {17, 16, 14, 0,  2,  1,  13, 15, 12, 3,  18, 5,  6,  19,
                                                     8,  7,  9,  10, 4,  20, 11, 21, 22, 23, 27, 25, 26, 24};

int32_t GreetingNeighbour(const GreetingNavEntry& entry, int32_t direction) {
    switch (direction) {
        case 0: return entry.up;
        case 1: return entry.down;
        case 2: return entry.left;
        default: return entry.right;
    }
}

}  // namespace

bool FormatGreetingKey(std::string* out, int32_t number) {
    if (out == nullptr) return false;
    out->clear();
    if (number < 0 || number >= kGreetingCount) return false;
    char key[32];
    if (!IsCharacterGreeting(number)) {
        std::snprintf(key, sizeof key, "greeting_basic_%02d", static_cast<int>(number));
    } else {
        const int32_t character = (number - kBasicGreetingCount) / kGreetingsPerCharacter;
        std::snprintf(key, sizeof key, "greeting_CHR%02d_%02d", static_cast<int>(character + 1),
                      static_cast<int>(number % kGreetingsPerCharacter));
    }
    *out = key;
    return true;
}

bool FormatGreetingCharacterCode(std::string* out, int32_t character) {
    if (out == nullptr) return false;
    out->clear();
    if (character < 0 || character >= kGreetingCharacterCount) return false;
    char code[8];
    std::snprintf(code, sizeof code, "chr%02d", static_cast<int>(character + 1));
    *out = code;
    return true;
}

bool FormatGreetingPictureName(std::string* out, int32_t number) {
    if (out == nullptr) return false;
    out->clear();
    if (number < 0 || number >= kGreetingCount) return false;
    char name[48];
    if (!IsCharacterGreeting(number)) {
        std::snprintf(name, sizeof name, "uiMIRVEK_default_greeting%02d", static_cast<int>(number + 1));
    } else {
        std::string code;
        (void)FormatGreetingCharacterCode(&code, (number - kBasicGreetingCount) / kGreetingsPerCharacter);
        std::snprintf(name, sizeof name, "uiMIRVEK_%s_greeting%02d", code.c_str(),
                      static_cast<int>(number % kGreetingsPerCharacter + 1));
    }
    *out = name;
    return true;
}

bool IsCharacterGreeting(int32_t number) { return number >= kBasicGreetingCount; }

void PlayGreetingVoice(uint32_t player, int32_t greeting) {
    if (!IsCharacterGreeting(greeting) || greeting >= kGreetingCount) return;
    Sound::SoundFrontEnd* sound = Sound::GetFrontEnd();
    if (sound == nullptr) return;
    const int32_t character = (greeting - kBasicGreetingCount) / kGreetingsPerCharacter;
    const auto variant = static_cast<uint32_t>(greeting % kGreetingsPerCharacter);
    sound->PlayVoice(player, GreetingVoiceCharacter(character), kStandbyGreetingVoiceBase + variant, false);
}

int32_t GreetingPageOf(int32_t number) {
    if (number < 0 || number >= kGreetingCount) return kGreetingNoPage;
    return number / kGreetingPageSlots + 1;
}

int32_t GreetingOnPage(int32_t page, int32_t slot, const GreetingHistory& history) {
    if (slot < 0 || slot >= kGreetingPageSlots || page < 0 || page > kLastGreetingPage) return -1;
    if (page == 0) return history[static_cast<size_t>(slot)] == kNoGreeting ? -1 : history[static_cast<size_t>(slot)];
    const int32_t number = (page - 1) * kGreetingPageSlots + slot;
    return number < kGreetingCount ? number : -1;
}

uint32_t GreetingHistoryLength(const GreetingHistory& history) {
    uint32_t length = 0;
    while (length < history.size() && history[length] != kNoGreeting) ++length;
    return length;
}

void RecordGreeting(GreetingHistory* history, uint8_t number) {
    if (history == nullptr) return;
    size_t place = history->size() - 1;
    for (size_t i = 0; i < history->size(); ++i) {
        if ((*history)[i] == number) place = i;
    }
    for (size_t i = place; i > 0; --i) (*history)[i] = (*history)[i - 1];
    (*history)[0] = number;
}

int32_t StepGreetingPage(int32_t page, int32_t step, const GreetingHistory& history) {
    int32_t next = (page + (step < 0 ? kGreetingPageCount - 1 : 1)) % kGreetingPageCount;
    if (next == 0 && history[0] == kNoGreeting) next = step < 0 ? kLastGreetingPage : 1;
    return next;
}

GreetingNavTable GreetingGridTable() {
    GreetingNavTable table{};
    for (int32_t i = 0; i < kGreetingPageSlots; ++i) {
        const int32_t row = i / kGreetingRowLength;
        const int32_t column = i % kGreetingRowLength;
        table[static_cast<size_t>(i)] = {
            static_cast<int8_t>(((row + kGreetingRows - 1) % kGreetingRows) * kGreetingRowLength + column),
            static_cast<int8_t>(((row + 1) % kGreetingRows) * kGreetingRowLength + column),
            static_cast<int8_t>(row * kGreetingRowLength + (column + kGreetingRowLength - 1) % kGreetingRowLength),
            static_cast<int8_t>(row * kGreetingRowLength + (column + 1) % kGreetingRowLength),
        };
    }
    return table;
}

GreetingNavTable BuildGreetingHistoryTable(const GreetingHistory& history) {
    const GreetingNavTable grid = GreetingGridTable();
    const auto length = static_cast<int32_t>(GreetingHistoryLength(history));
    GreetingNavTable table{};
    for (int32_t i = 0; i < length; ++i) {
        std::array<int8_t, 4> moves{};
        for (int32_t direction = 0; direction < 4; ++direction) {
            int32_t target = GreetingNeighbour(grid[static_cast<size_t>(i)], direction);
            // The grid's moves go round, so the chain meets a used entry (at worst this one).
            while (target >= length) target = GreetingNeighbour(grid[static_cast<size_t>(target)], direction);
            moves[static_cast<size_t>(direction)] = static_cast<int8_t>(target);
        }
        table[static_cast<size_t>(i)] = {moves[0], moves[1], moves[2], moves[3]};
    }
    return table;
}

uint32_t OpenGreetingPages(const std::array<bool, 5>& unlocked) {
    uint32_t pages = 0x3;
    for (size_t pair = 0; pair < unlocked.size(); ++pair) {
        if (unlocked[pair]) pages |= 0x3u << (2 + 2 * pair);
    }
    return pages;
}

uint8_t GreetingVoiceCharacter(int32_t character) {
    return character >= 0 && character < static_cast<int32_t>(kGreetingVoices.size())
               ? kGreetingVoices[static_cast<size_t>(character)]
               : kGreetingOtherVoice;
}

bool LoadGreetingHistory(const uint8_t* block, uint32_t size, GreetingHistory* history) {
    if (block == nullptr || history == nullptr || size < kGreetingHistoryOffset + kGreetingHistorySize) return false;
    std::memcpy(history->data(), block + kGreetingHistoryOffset, kGreetingHistorySize);
    return true;
}

bool StoreGreetingHistory(const GreetingHistory& history, uint8_t* block, uint32_t size) {
    if (block == nullptr || size < kGreetingHistoryOffset + kGreetingHistorySize) return false;
    std::memcpy(block + kGreetingHistoryOffset, history.data(), kGreetingHistorySize);
    return true;
}

}  // namespace app::ui
