#include "src/game/character_info.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "src/game/param/character_common_param.h"
#include "src/game/unlock_data_manager.h"

namespace CharacterInfo {
namespace {

const app::rfl::CharacterCommonParam* g_param = nullptr;

constexpr const char* kColorNames[] = {"red", "green", "blue", "yellow", "purple"};

struct GroupList {
    uint32_t group;
    std::initializer_list<uint32_t> ids;
};

struct IconRow {
    uint8_t picture;
    uint8_t backgroundAndFrame;
};
// The default player icon by character id; id 25 shows picture 76 with its alternate image.
constexpr IconRow kIcons[kSelectableCount] = {
    {3, 0},   {7, 18},  {4, 6},   {2, 0},   {14, 24}, {5, 6},   {0, 6},   {13, 0},  {9, 24},  {11, 12},
    {12, 18}, {17, 12}, {70, 24}, {72, 6},  {69, 12}, {71, 0},  {73, 18}, {68, 24}, {6, 18},  {8, 0},
    {18, 24}, {10, 12}, {16, 18}, {74, 18}, {1, 18},  {75, 6},  {77, 24}, {26, 12}, {166, 6}, {15, 12},
    {19, 6},  {22, 18}, {30, 6},  {27, 24}, {44, 0},  {21, 24}, {32, 12}, {31, 24}, {96, 18}, {97, 18},
};
constexpr uint32_t kAlternateIconId = 25;

constexpr uint16_t kSetupSkinBit = 1u << 15;
constexpr uint32_t kFirstWonCharacterBit = 6;
constexpr uint32_t kLastWonCharacterBit = 11;

// Close to 1/99 but rounded so that level 99 lands on the maximum in float arithmetic.
constexpr float kPerLevel = 0.01010101f;

bool Print(std::string* out, const char* format, uint32_t a, const char* b = "", const char* c = "") {
    if (out == nullptr) return false;
    char text[96];
    std::snprintf(text, sizeof(text), format, a, b, c);
    *out = text;
    return true;
}

const app::rfl::CharacterParam* Entry(uint32_t id) {
    return g_param != nullptr && id < kCharacterCount ? &g_param->charaParam[id] : nullptr;
}

}  // namespace

void SetCommonParam(const app::rfl::CharacterCommonParam* param) { g_param = param; }

bool FormatCharacterNameKey(std::string* out, uint32_t id) { return Print(out, "character_name%02u", id); }
bool FormatCharacterProfileKey(std::string* out, uint32_t id) { return Print(out, "character_profile%02u", id); }

bool FormatCharacterImageKey(std::string* out, uint32_t id, bool skin, bool alternate) {
    const char* again = alternate && HasCharacterSkin(id) ? "re" : "";
    return Print(out, "uiMIRVEK_chr_img%02u%s%s", id + 1, GetSkinSuffix(id, skin), again);
}

bool FormatBracketImageKey(std::string* out, uint32_t id, bool skin) {
    return Print(out, "uiMIRVEK_bracket_chr_img%02u%s", id + 1, GetSkinSuffix(id, skin));
}

bool FormatCharacterKey(std::string* out, const char* prefix, const GameState::PlayerSetup& setup) {
    if (out == nullptr || prefix == nullptr) return false;
    *out = prefix;
    *out += GetSkinSuffix(setup.characterId, (setup.klotLevel & kSetupSkinBit) != 0);
    return true;
}

const char* GetSkinSuffix(uint32_t id, bool skin) {
    if (!skin) return "";
    const app::rfl::CharacterParam* entry = Entry(id);
    return entry != nullptr && entry->voiceChangedResSuffixType == 1 ? "_d" : "";
}

bool HasCharacterSkin(uint32_t id) {
    const app::rfl::CharacterParam* entry = Entry(id);
    return entry != nullptr && entry->hasFlipedTexture;
}

uint8_t GetCharacterContentFlag(uint32_t id) {
    const app::rfl::CharacterParam* entry = Entry(id);
    return entry != nullptr ? static_cast<uint8_t>(entry->style) : 0;
}

uint32_t GetCharacterGroup(uint32_t id) {
    static const GroupList kGroups[] = {
        {1, {9, 11, 14, 21, 27, 29, 36}},
        {2, {2, 5, 6, 13, 25, 28, 30, 32}},
        {3, {1, 10, 16, 18, 22, 23, 24, 31, 38, 39}},
        {4, {4, 8, 12, 17, 20, 26, 33, 35, 37}},
    };
    for (const GroupList& list : kGroups) {
        if (std::find(list.ids.begin(), list.ids.end(), id) != list.ids.end()) return list.group;
    }
    return 0;
}

const char* GetColorName(uint32_t index) { return index < 5 ? kColorNames[index] : kColorNames[0]; }

uint32_t MapCharacterVoiceId(uint32_t id, bool alternate) {
    if (id >= 1 && id <= 24) return id;
    if (id == 25) return alternate ? 26 : 25;
    if (id >= 26 && id <= 39) return id + 1;
    return 0;
}

int32_t PortraitCrop(uint32_t id, bool secondLook) {
    const bool ownLook = MapCharacterVoiceId(id, true) != MapCharacterVoiceId(id, false);
    return secondLook && ownLook ? static_cast<int32_t>(kCharacterCount) : static_cast<int32_t>(id);
}

PlayerIcon GetCharacterProfileValue(uint32_t id) {
    const IconRow row = id < kSelectableCount ? kIcons[id] : IconRow{0, 6};
    uint8_t picture = row.picture;
    if (id == kAlternateIconId && HasCharacterSkin(id)) ++picture;
    return {static_cast<uint16_t>(picture + 256 * row.backgroundAndFrame), row.backgroundAndFrame};
}

bool GetCharacterStatsAtLevel(uint32_t* out, uint32_t id, uint32_t level, const StatRange* ranges) {
    if (out == nullptr || id >= kCharacterCount) return false;
    if (ranges == nullptr) return true;
    const auto clamped = static_cast<float>(std::min(level, kMaxLevel));
    for (uint32_t i = 0; i < kStatCount; ++i) {
        const float spread = static_cast<float>(ranges[i].maximum) - static_cast<float>(ranges[i].minimum);
        out[i] = static_cast<uint32_t>(static_cast<float>(ranges[i].minimum) + spread * clamped * kPerLevel);
    }
    return true;
}

uint32_t GetCharacterExpToNext(uint32_t level, uint32_t experience, const uint32_t* cumulative) {
    if (cumulative == nullptr) return 0;
    const uint32_t next = level + 1;
    if (next >= kLevelCount) return 0;
    return cumulative[next] - experience;
}

// Without an unlock keeper nothing is locked.
uint32_t CountSelectableCharacters() {
    app::game::UnlockDataManager* unlocks = app::game::UnlockDataManager::GetInstance();
    if (unlocks == nullptr) return kSelectableCount;
    uint32_t locked = 0;
    for (uint32_t bit = kFirstWonCharacterBit; bit <= kLastWonCharacterBit; ++bit) {
        if (!unlocks->IsUnlocked(bit)) ++locked;
    }
    return kSelectableCount - locked;
}

bool IsCharacterSelectable(uint32_t id) {
    if (id >= kSelectableCount) return false;
    app::game::UnlockDataManager* unlocks = app::game::UnlockDataManager::GetInstance();
    return unlocks == nullptr || unlocks->IsCharacterEntryUnlocked(id);
}

uint32_t MapCutInKind(uint32_t kind) { return kind <= 3 ? kind : 0; }

uint32_t MapSpotKind(uint32_t kind) {
    switch (kind) {
        case 1: return 32;
        case 2: return 64;
        default: return 16;
    }
}

}  // namespace CharacterInfo
