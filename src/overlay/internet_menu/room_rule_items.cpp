#include "src/overlay/internet_menu/room_rule_items.h"

#include <algorithm>
#include <cstring>

#include "src/game/klogumo/game_mode/active_rule_settings.h"
#include "src/game/mode/ability/ability_mode.h"
#include "src/game/mode/big_bang_rules.h"
#include "src/game/mode/gumo_gumo2klotan_mode.h"
#include "src/game/mode/gumo_normal_mode.h"
#include "src/game/mode/gumo_small_mode.h"
#include "src/game/mode/party_rules.h"
#include "src/game/mode/swap_rules.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/ui/gamesetting/game_settings_catalogue.h"

namespace app::ui {
namespace {

constexpr int32_t kRuleKindCount = kLastRoomSettingsKind + 1;
constexpr int32_t kRuleNone = RuleItemDef::kNone;

// id, display group, upper, lower, reference, step, next, previous.
constexpr std::array<RuleItemDef, kRuleItemDefCount> kRuleDefs = {{
    {0, 0, 100, 1, 2, 1, kRuleNone, kRuleNone},     {1, 1, 256, -32, 96, 32, kRuleNone, kRuleNone},
    {2, 1, 99, 1, 1, 1, kRuleNone, kRuleNone},      {3, 3, 1, 0, 0, 1, kRuleNone, kRuleNone},
    {4, 4, 2, 0, 0, 1, kRuleNone, kRuleNone},       {5, 3, 2, 1, 1, 1, kRuleNone, kRuleNone},
    {6, 0, 4, 0, 2, 1, kRuleNone, kRuleNone},       {7, 3, 1, 0, 1, 1, kRuleNone, kRuleNone},
    {8, 3, 1, 0, 1, 1, kRuleNone, kRuleNone},       {9, 3, 1, 0, 0, 1, kRuleNone, kRuleNone},
    {10, 1, 20, 1, 1, 1, kRuleNone, kRuleNone},     {11, 0, 990, 10, 70, 10, kRuleNone, kRuleNone},
    {12, 0, 6, 2, 4, 1, kRuleNone, kRuleNone},      {13, 5, 2, 0, 1, 1, kRuleNone, kRuleNone},
    {14, 5, 2, 0, 1, 1, kRuleNone, kRuleNone},      {15, 0, 7, 1, 4, 3, kRuleNone, kRuleNone},
    {16, 5, 2, 0, 1, 1, kRuleNone, kRuleNone},      {17, 6, 2, 0, 0, 1, kRuleNone, kRuleNone},
    {18, 3, 1, 0, 1, 1, kRuleNone, kRuleNone},      {19, 0, 15, 1, 1, 1, kRuleNone, kRuleNone},
    {20, 3, 1, 0, 0, 1, kRuleNone, kRuleNone},      {21, 3, 1, 0, 0, 1, kRuleNone, kRuleNone},
    {22, 7, 1, 0, 0, 1, kRuleNone, kRuleNone},      {23, 8, 4, 0, 2, 1, kRuleNone, kRuleNone},
    {24, 9, 3, 0, 0, 1, kRuleNone, kRuleNone},
}};

// Where one item's value lies in the room record, and how wide it is.
struct RuleField {
    int32_t itemId;
    uint8_t offset;
    uint8_t width;
};
constexpr int32_t kMaxKindFields = 9;

// A kind's items in list order, each with its place in the room record.
struct RuleKindLayout {
    const char* modeKey;
    int32_t count;
    RuleField fields[kMaxKindFields];
};

constexpr RuleKindLayout kRuleKinds[kRuleKindCount] = {
    {"arcade_mode03",
     9,
     {{2, 78, 1}, {0, 77, 1}, {4, 72, 1}, {8, 76, 1}, {1, 80, 2}, {10, 74, 1}, {11, 82, 2}, {12, 75, 1}, {3, 73, 1}}},
    {"arcade_mode01", 3, {{2, 72, 1}, {0, 73, 1}, {8, 74, 1}}},
    {"arcade_mode04", 5, {{2, 72, 1}, {0, 73, 1}, {4, 75, 1}, {8, 76, 1}, {13, 74, 1}}},
    {"arcade_mode05", 3, {{5, 74, 1}, {16, 72, 1}, {17, 73, 1}}},
    {"arcade_mode02", 3, {{14, 72, 1}, {15, 73, 1}, {5, 74, 1}}},
    {"arcade_mode00", 4, {{2, 72, 1}, {0, 73, 1}, {5, 74, 1}, {8, 75, 1}}},
    {"arcade_mode13", 2, {{5, 73, 1}, {24, 72, 1}}},
    {"arcade_mode08", 0, {}},
    {"arcade_mode07", 2, {{23, 72, 2}, {5, 74, 1}}},
    {"arcade_mode06", 2, {{23, 72, 2}, {5, 74, 1}}},
    {"arcade_mode09", 1, {{19, 75, 1}}},
    {"arcade_mode10", 0, {}},
    {"arcade_mode11", 0, {}},
};

// Item 1 runs from -32 and is stored as a 16-bit word: a word past its upper bound is -32.
constexpr int32_t kMarginItem = 1;
constexpr int32_t kMarginUpper = 256;
constexpr int32_t kMarginWrapped = -32;
constexpr uint32_t kRuleBlockFirst = 72;

// Every line-position name, in the one sequence the lists are read from.
constexpr const char* kRuleLineNames[] = {
    "pos_rule_5lines0", "pos_rule_5lines1", "pos_rule_5lines2", "pos_rule_5lines3", "pos_rule_5lines4",
    "pos_rule_4lines0", "pos_rule_4lines1", "pos_rule_4lines2", "pos_rule_4lines3", "pos_rule_3lines0",
    "pos_rule_3lines1", "pos_rule_3lines2", "pos_rule_2lines0", "pos_rule_2lines1", "pos_rule_1line0",
    "sysf_0line",       "pos_rule_5lines0", "pos_rule_5lines1", "pos_rule_5lines2", "pos_rule_5lines3",
    "pos_rule_5lines4", "pos_rule_3lines0", "pos_rule_3lines1", "pos_rule_3lines2", "pos_info_8lines0",
    "pos_info_8lines1", "pos_info_8lines2", "pos_info_8lines3", "pos_info_8lines4", "pos_info_8lines5",
    "pos_info_8lines6", "pos_info_8lines7", "pos_info_8lines8", "pos_info_5lines0", "pos_info_5lines1",
    "pos_info_5lines2", "pos_info_5lines3", "pos_info_5lines4", "pos_4lines0",      "pos_4lines1",
    "pos_4lines2",      "pos_4lines3",      "pos_3lines0",      "pos_3lines1",      "pos_3lines2",
    "pos_2lines0",      "pos_2lines1",      "pos_1lines0",      "in_gumo2",         "in_fever",
    "on_gumo2",         "on_fever",
};
constexpr int32_t kRuleLineFirstRule5 = 0;
constexpr int32_t kRuleLineFirstRule4 = 5;
constexpr int32_t kRuleLineFirstRule3 = 9;
constexpr int32_t kRuleLineFirstRule2 = 12;
constexpr int32_t kRuleLineFirstRule1 = 14;
constexpr int32_t kRuleLineNoLine = 15;
constexpr int32_t kRuleLineFirstInfo8 = 24;
constexpr int32_t kRuleLineFirstInfo5 = 33;
constexpr int32_t kRuleLineFirst4 = 38;
constexpr int32_t kRuleLineFirst3 = 42;
constexpr int32_t kRuleLineFirst2 = 45;
constexpr int32_t kRuleLineFirst1 = 47;
// The information panel of a kind with every item of the blob-against-four-block rule.
constexpr int32_t kRuleInfoFullCount = 9;

bool IsRuleKind(int32_t kind) { return kind >= 0 && kind <= kLastRoomSettingsKind; }
bool IsRuleDefId(int32_t id) { return id >= 0 && id < kRuleItemDefCount; }

// Every constant list entry is an information line of group 0.
bool RuleEntryPasses(const RuleItemEntry& entry, int32_t filter) {
    switch (filter) {
        case kRuleFilterShown: return entry.displayFlag == 0;
        case kRuleFilterGroup0: return entry.group == 0;
        case kRuleFilterGroup1: return entry.group == 1;
        default: return true;
    }
}

RuleItemEntry ConstantRuleEntry(int32_t id) { return RuleItemEntry{id, 0, {0, 0, 0}, 0}; }

uint32_t ReadRuleField(const OnlineRoomSettings& room, const RuleField& field) {
    const uint8_t* bytes = room.ruleValues + (field.offset - kRuleBlockFirst);
    return field.width == 2 ? static_cast<uint32_t>(bytes[0] | (bytes[1] << 8)) : bytes[0];
}

void WriteRuleField(OnlineRoomSettings* room, const RuleField& field, int32_t value) {
    uint8_t* bytes = room->ruleValues + (field.offset - kRuleBlockFirst);
    const auto word = static_cast<uint32_t>(value);
    bytes[0] = static_cast<uint8_t>(word & 0xFF);
    if (field.width == 2) bytes[1] = static_cast<uint8_t>((word >> 8) & 0xFF);
}

bool RuleDefNumeric(const RuleItemDef& def, int32_t value) {
    constexpr int32_t kTimeLimitNone = 5;
    switch (def.group) {
        case 0: return true;
        case 1: return value > def.lower;
        case 2: return value < def.upper;
        case PreGameSetting::kEndlessTimeKind: return value != kTimeLimitNone;
        default: return false;
    }
}

bool LendRuleItemDef(int32_t itemId, PreGameSetting::RoomRuleItemDef* out) {
    if (!IsRuleDefId(itemId) || out == nullptr) return false;
    const RuleItemDef& def = kRuleDefs[itemId];
    out->id = static_cast<uint32_t>(def.id);
    out->valueKind = static_cast<uint32_t>(def.group);
    out->maximum = def.upper;
    out->minimum = def.lower;
    return true;
}

// The room's values by item id; items the kind lacks read 0.
struct RoomRuleValues {
    std::array<int32_t, kRuleItemDefCount> byId{};
};

RoomRuleValues ReadRoomRuleValues(const OnlineRoomSettings& room) {
    RoomRuleValues values;
    std::array<int32_t, kRuleSlotCount> listed{};
    const int32_t count = GetRoomSettingValues(room, listed.data(), sizeof listed);
    const RuleKindLayout& layout = kRuleKinds[room.settingsKind];
    for (int32_t i = 0; i < count; ++i) values.byId[layout.fields[i].itemId] = listed[i];
    return values;
}

// 0 gives -2 (neither drop), 1 stays, 2 gives 0.
int32_t RemapDropOptionA(int32_t value) {
    if (value == 0) return -2;
    if (value == 2) return 0;
    return value;
}
int32_t RemapDropOptionB(int32_t value) { return value == 2 ? 0 : value; }

template <typename Record>
void PutRecordByte(Record* record, size_t offset, int32_t value) {
    const auto byte = static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xFF);
    std::memcpy(reinterpret_cast<uint8_t*>(record) + offset, &byte, 1);
}
template <typename Record>
void PutRecordWord(Record* record, size_t offset, int32_t value) {
    const auto word = static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFF);
    std::memcpy(reinterpret_cast<uint8_t*>(record) + offset, &word, 2);
}

void ApplyVersusKlotanRules(const RoomRuleValues& v) {
    Gumo::GameMode::Gumo2KlotanRuleSettings rules = *Gumo::GameMode::Gumo2KlotanMode::GetRuleSettings();
    PutRecordByte(&rules, 0, v.byId[2]);
    PutRecordByte(&rules, 1, v.byId[0]);
    PutRecordByte(&rules, 2, v.byId[12]);
    PutRecordByte(&rules, 3, v.byId[10]);
    PutRecordWord(&rules, 4, v.byId[11]);
    PutRecordWord(&rules, 6, v.byId[1]);
    PutRecordByte(&rules, 12, v.byId[8] == 1);
    PutRecordByte(&rules, 20, RemapDropOptionA(v.byId[4]));
    PutRecordByte(&rules, 21, v.byId[4] == 0 || v.byId[4] == 1);
    PutRecordByte(&rules, 22, v.byId[4] == 1);
    PutRecordByte(&rules, 34, v.byId[3] != 0);
    Gumo::GameMode::Gumo2KlotanMode::SetRuleSettings(rules);
}

void ApplyMixedRules(const RoomRuleValues& v) {
    KloGumo::ActiveRuleSettings rules = *KloGumo::GetActiveRuleSettings();
    PutRecordByte(&rules, 0, v.byId[2]);
    PutRecordByte(&rules, 1, v.byId[0]);
    PutRecordByte(&rules, 2, v.byId[8] == 1);
    KloGumo::SetActiveRuleSettings(rules);
}

void ApplySwapRules(const RoomRuleValues& v) {
    Gumo::SwapRuleSettings rules = *Gumo::GameMode::Swap::GetRuleSettings();
    PutRecordByte(&rules, 12, v.byId[2]);
    PutRecordByte(&rules, 13, v.byId[0]);
    PutRecordByte(&rules, 14, v.byId[13]);
    PutRecordByte(&rules, 15, RemapDropOptionA(v.byId[4]));
    PutRecordByte(&rules, 16, v.byId[8] == 1);
    Gumo::GameMode::Swap::SetRuleSettings(rules);
}

void ApplyPartyRules(const RoomRuleValues& v) {
    Gumo::PartyRuleSettings rules = *Gumo::GameMode::Party::GetRuleSettings();
    PutRecordByte(&rules, 6, v.byId[16]);
    PutRecordByte(&rules, 7, RemapDropOptionB(v.byId[5]));
    PutRecordByte(&rules, 8, v.byId[17]);
    Gumo::GameMode::Party::SetRuleSettings(rules);
}

void ApplyBigBangRules(const RoomRuleValues& v) {
    Gumo::GameMode::BigBangRuleSettings rules = *Gumo::GameMode::BigBang::GetRuleSettings();
    PutRecordByte(&rules, 8, v.byId[14]);
    PutRecordByte(&rules, 9, RemapDropOptionB(v.byId[5]));
    PutRecordByte(&rules, 10, v.byId[15] - 1);
    Gumo::GameMode::BigBang::SetRuleSettings(rules);
}

void ApplySkillRules(const RoomRuleValues& v) {
    Gumo::GameMode::AbilityRuleSettings rules = *Gumo::GameMode::AbilityMode::GetRuleSettings();
    PutRecordByte(&rules, 6, v.byId[2]);
    PutRecordByte(&rules, 7, v.byId[0]);
    PutRecordByte(&rules, 8, RemapDropOptionA(v.byId[5]));
    PutRecordByte(&rules, 9, v.byId[8] == 1);
    Gumo::GameMode::AbilityMode::SetRuleSettings(rules);
}

void ApplySkillBossRules(const RoomRuleValues& v) {
    uint16_t word = Gumo::GameMode::AbilityMode::GetBossSettings();
    PutRecordByte(&word, 0, v.byId[24]);
    PutRecordByte(&word, 1, RemapDropOptionA(v.byId[5]));
    Gumo::GameMode::AbilityMode::SetBossSettings(word);
}

// The time limit goes in as seconds, kept to the stored word's low byte.
template <typename Mode>
void ApplyBlobRules(const RoomRuleValues& v) {
    constexpr int32_t kLowByte = 0xFF;
    Gumo::GameMode::BlobRuleSettings rules = *Mode::GetRuleSettings();
    PutRecordWord(&rules, 12, PreGameSetting::GetEndlessTimeLimit(PreGameSetting::kEndlessTimeKind, v.byId[23]) & kLowByte);
    PutRecordByte(&rules, 14, v.byId[5] == 1);
    Mode::SetRuleSettings(rules);
}

void ApplyMarathonRules(const RoomRuleValues& v) {
    Gumo::GameMode::Gumo2KlotanRuleSettings rules = *Gumo::GameMode::Gumo2KlotanMode::GetRuleSettings();
    PutRecordByte(&rules, 36, v.byId[19]);
    PutRecordByte(&rules, 38, 0);
    Gumo::GameMode::Gumo2KlotanMode::SetRuleSettings(rules);
}

}  // namespace

int32_t SettingsKindToRoomRule(int32_t kind) { return kind >= 1 && kind <= kLastRoomSettingsKind ? kind + 1 : 1; }

int32_t RoomRuleToSettingsKind(int32_t rule) {
    constexpr int32_t kFirstRule = 2;
    constexpr int32_t kLastRule = kLastRoomSettingsKind + 1;
    return rule >= kFirstRule && rule <= kLastRule ? rule - 1 : 0;
}

int32_t ShownSettingsKind(int32_t kind) { return IsRuleKind(kind) ? kind : 0; }

int32_t CountRuleItems(int32_t kind, int32_t filter) {
    if (!IsRuleKind(kind)) return 0;
    const RuleKindLayout& layout = kRuleKinds[kind];
    int32_t count = 0;
    for (int32_t i = 0; i < layout.count; ++i) {
        if (RuleEntryPasses(ConstantRuleEntry(layout.fields[i].itemId), filter)) ++count;
    }
    return count;
}

int32_t FindRuleItemIndex(int32_t kind, int32_t groupFilter, int32_t n) {
    if (groupFilter != kRuleFilterGroup0 && groupFilter != kRuleFilterGroup1) return -1;
    const RuleKindLayout& layout = kRuleKinds[ShownSettingsKind(kind)];
    int32_t seen = 0;
    for (int32_t i = 0; i < layout.count; ++i) {
        if (!RuleEntryPasses(ConstantRuleEntry(layout.fields[i].itemId), groupFilter)) continue;
        if (seen == n) return i;
        ++seen;
    }
    return -1;
}

bool GetRuleItemDefaultDef(RuleItemDef* out, int32_t id) {
    if (out == nullptr || !IsRuleDefId(id)) return false;
    *out = kRuleDefs[id];
    return true;
}

int32_t GetRoomSettingValues(const OnlineRoomSettings& room, int32_t* out, uint32_t sizeBytes) {
    const uint32_t room32 = sizeBytes / sizeof(int32_t);
    if (out != nullptr) std::fill(out, out + room32, 0);
    const int32_t kind = room.settingsKind;
    if (!IsRuleKind(kind)) return 0;
    const RuleKindLayout& layout = kRuleKinds[kind];
    for (int32_t i = 0; i < layout.count && out != nullptr && static_cast<uint32_t>(i) < room32; ++i) {
        const RuleField& field = layout.fields[i];
        auto value = static_cast<int32_t>(ReadRuleField(room, field));
        if (field.itemId == kMarginItem && value > kMarginUpper) value = kMarginWrapped;
        out[i] = value;
    }
    return layout.count;
}

const char* GetArcadeModeKey(int32_t kind) { return IsRuleKind(kind) ? kRuleKinds[kind].modeKey : ""; }

const char* GetRuleItemNameKey(int32_t itemId) { return PreGameSetting::GetGameSettingsNameKey(itemId); }

const char* GetRuleInfoInAnimName(int32_t kind) {
    constexpr const char* kInLines[] = {"in_0lines", "in_1lines", "in_2lines", "in_3lines", "in_4lines", "in_5lines"};
    constexpr int32_t kMostPlainLines = 5;
    const int32_t count = CountRuleItems(kind, kRuleFilterShown);
    if (count == kRuleInfoFullCount) return "in_8lines";
    return count >= 0 && count <= kMostPlainLines ? kInLines[count] : kInLines[0];
}

const char* GetRuleInfoOnAnimName(int32_t /*kind*/) { return "on_gumo2"; }

const char* const* GetRuleLineLayoutNames(int32_t kind, int32_t panel) {
    if (panel == kRulePanelInfo) {
        switch (CountRuleItems(kind, kRuleFilterShown)) {
            case 1: return &kRuleLineNames[kRuleLineFirst1];
            case 2: return &kRuleLineNames[kRuleLineFirst2];
            case 3: return &kRuleLineNames[kRuleLineFirst3];
            case 4: return &kRuleLineNames[kRuleLineFirst4];
            case 5: return &kRuleLineNames[kRuleLineFirstInfo5];
            case kRuleInfoFullCount: return &kRuleLineNames[kRuleLineFirstInfo8];
            default: return nullptr;
        }
    }
    if (panel != kRulePanelMatch && panel != kRulePanelGame) return nullptr;
    switch (CountRuleItems(kind, panel == kRulePanelMatch ? kRuleFilterGroup0 : kRuleFilterGroup1)) {
        case 0: return &kRuleLineNames[kRuleLineNoLine];
        case 1: return &kRuleLineNames[kRuleLineFirstRule1];
        case 2: return &kRuleLineNames[kRuleLineFirstRule2];
        case 3: return &kRuleLineNames[kRuleLineFirstRule3];
        case 4: return &kRuleLineNames[kRuleLineFirstRule4];
        case 5: return &kRuleLineNames[kRuleLineFirstRule5];
        default: return nullptr;
    }
}

bool IsRuleValueNumeric(int32_t itemId, int32_t value) {
    return IsRuleDefId(itemId) && RuleDefNumeric(kRuleDefs[itemId], value);
}

RoomRuleItems::RoomRuleItems() : defs_(kRuleDefs) {}

void RoomRuleItems::InitRuleItems(int32_t kind, bool defaultsEnabled) {
    defs_ = kRuleDefs;
    defaultsEnabled_ = defaultsEnabled ? 1 : 0;
    const RuleKindLayout& layout = kRuleKinds[ShownSettingsKind(kind)];
    items_ = {};
    itemCount_ = layout.count;
    for (int32_t i = 0; i < layout.count; ++i) items_[i] = ConstantRuleEntry(layout.fields[i].itemId);
}

int32_t RoomRuleItems::ListRuleItems(int32_t filter, int32_t* out, int32_t size) const {
    if (out == nullptr || size <= 0) return 0;
    std::fill(out, out + size, 0);
    int32_t written = 0;
    for (int32_t i = 0; i < itemCount_ && written < size; ++i) {
        if (RuleEntryPasses(items_[i], filter)) out[written++] = i;
    }
    return written;
}

const RuleItemDef* RoomRuleItems::FindDef(int32_t id) const { return IsRuleDefId(id) ? &defs_[id] : nullptr; }

bool RoomRuleItems::GetRuleItemDef(RuleItemDef* out, int32_t id) const {
    const RuleItemDef* def = FindDef(id);
    if (out == nullptr || def == nullptr) return false;
    *out = *def;
    return true;
}

const int32_t* RoomRuleItems::GetRuleItemDefaults() {
    values_.fill(0);
    for (int32_t i = 0; i < itemCount_; ++i) {
        const RuleItemDef* def = FindDef(items_[i].id);
        values_[i] = defaultsEnabled_ != 0 && def != nullptr ? def->group : 0;
    }
    return values_.data();
}

void RoomRuleItems::SetRuleItems(const uint32_t* values, const uint32_t* ids, int32_t count) {
    itemCount_ = std::clamp(count, 0, kRuleSlotCount);
    for (int32_t i = 0; i < itemCount_; ++i) {
        if (values != nullptr) values_[i] = static_cast<int32_t>(values[i]);
        if (ids != nullptr) items_[i].id = static_cast<int32_t>(ids[i]);
    }
}

int32_t RoomRuleItems::GetRuleItems(uint32_t* values, uint32_t* ids) const {
    for (int32_t i = 0; i < itemCount_; ++i) {
        if (values != nullptr) values[i] = static_cast<uint32_t>(values_[i]);
        if (ids != nullptr) ids[i] = static_cast<uint32_t>(items_[i].id);
    }
    return itemCount_;
}

bool RoomRuleItems::StepRuleItem(int32_t index, bool backwards) {
    if (index < 0 || index >= itemCount_) return false;
    const RuleItemDef* def = FindDef(items_[index].id);
    if (def == nullptr) return false;
    const int32_t to = backwards ? def->previous : def->next;
    if (to == kRuleNone || FindDef(to) == nullptr) return false;
    items_[index].id = to;
    return true;
}

bool RoomRuleItems::StepRuleItemDef(RuleValueSlots* slots, RuleItemDef* out, int32_t index, bool backwards) {
    if (index < 0 || index >= itemCount_) return false;
    // A chain holds each definition once at most; the bound keeps a looped one from hanging.
    for (int32_t hops = 0; hops < kRuleItemDefCount && StepRuleItem(index, backwards); ++hops) {
    }
    const RuleItemDef* def = FindDef(items_[index].id);
    if (def == nullptr) return false;
    if (out != nullptr) *out = *def;
    if (slots != nullptr) {
        (*slots)[index] = RuleValueSlot{def->lower, backwards ? def->upper : def->lower, def->upper, def->step};
    }
    return true;
}

int32_t RoomRuleItems::GetRuleValueById(const RuleValueSlots& slots, int32_t id) const {
    for (int32_t i = 0; i < itemCount_; ++i) {
        const RuleItemDef* def = FindDef(items_[i].id);
        if (def != nullptr && def->id == id) return GetRuleSlotValue(slots, i);
    }
    return 0;
}

int32_t RoomRuleItems::GetRuleSlotValue(const RuleValueSlots& slots, int32_t index) {
    return index >= 0 && index < kRuleSlotCount ? slots[index].value : -1;
}

void RoomRuleItems::LoadRuleValueSlots(RuleValueSlots* dst, const RuleValueSlots* src) const {
    if (dst != nullptr) *dst = src != nullptr ? *src : slots_;
}

void RoomRuleItems::StoreRuleValueSlots(const RuleValueSlots* src, RuleValueSlots* dst) {
    if (src == nullptr) return;
    (dst != nullptr ? *dst : slots_) = *src;
}

bool RoomRuleItems::PackRoomSettingValues(int32_t kind, const RuleValueSlots& slots, OnlineRoomSettings* room) const {
    if (room == nullptr) return false;
    room->settingsKind = static_cast<uint8_t>(kind);
    if (!IsRuleKind(kind)) return false;
    const RuleKindLayout& layout = kRuleKinds[kind];
    for (int32_t i = 0; i < layout.count; ++i) {
        WriteRuleField(room, layout.fields[i], GetRuleValueById(slots, layout.fields[i].itemId));
    }
    return true;
}

void ApplyGameSettingEdits() {
    const OnlineRoomSettings& room = OnlineMenuState::GetCurrentRoomSettings();
    if (!IsRuleKind(room.settingsKind)) return;
    const RoomRuleValues values = ReadRoomRuleValues(room);
    switch (room.settingsKind) {
        case 0: ApplyVersusKlotanRules(values); return;
        case 1: ApplyMixedRules(values); return;
        case 2: ApplySwapRules(values); return;
        case 3: ApplyPartyRules(values); return;
        case 4: ApplyBigBangRules(values); return;
        case 5: ApplySkillRules(values); return;
        case 6: ApplySkillBossRules(values); return;
        case 8: ApplyBlobRules<Gumo::GameMode::SmallMode>(values); return;
        case 9: ApplyBlobRules<Gumo::GameMode::NormalMode>(values); return;
        case 10: ApplyMarathonRules(values); return;
        default: return;
    }
}

void RegisterRoomRuleItemLookup() { PreGameSetting::SetRoomRuleItemLookup(&LendRuleItemDef); }

}  // namespace app::ui
