#include "src/ui/gamesetting/rule_transfer.h"

#include <cstring>

#include "src/game/klogumo/game_mode/active_rule_settings.h"
#include "src/game/mode/ability/ability_mode.h"
#include "src/game/mode/big_bang_rules.h"
#include "src/game/mode/gumo_fever_mode.h"
#include "src/game/mode/gumo_gumo2klotan_mode.h"
#include "src/game/mode/gumo_normal_mode.h"
#include "src/game/mode/gumo_small_mode.h"
#include "src/game/mode/party_rules.h"
#include "src/game/mode/swap_rules.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/ui/gamesetting/setting_set_choice.h"

namespace app::ui::PreGameSetting {
namespace {

constexpr size_t kRecordBufferSize = 64;
using RecordBytes = std::array<uint8_t, kRecordBufferSize>;

// A rule record seen as bytes: read whole, changed, written back through its mode.
struct RecordAccess {
    size_t size;
    void (*read)(uint8_t* out);
    void (*write)(const uint8_t* in);
    void (*reset)();
};

template <typename Record, Record* (*Get)(), void (*Set)(const Record&), void (*Reset)()>
constexpr RecordAccess MakeAccess() {
    static_assert(sizeof(Record) <= kRecordBufferSize);
    return RecordAccess{
        sizeof(Record),
        [](uint8_t* out) { std::memcpy(out, Get(), sizeof(Record)); },
        [](const uint8_t* in) {
            Record record;
            std::memcpy(&record, in, sizeof(Record));
            Set(record);
        },
        Reset,
    };
}

using Gumo::GameMode::Gumo2KlotanMode;
using Gumo::GameMode::NormalMode;
using Gumo::GameMode::SmallMode;

constexpr RecordAccess kVersusRecord =
    MakeAccess<Gumo::GameMode::Gumo2KlotanRuleSettings, &Gumo2KlotanMode::GetRuleSettings,
               &Gumo2KlotanMode::SetRuleSettings, &Gumo2KlotanMode::ResetRuleSettings>();
constexpr RecordAccess kSwapRecord =
    MakeAccess<Gumo::SwapRuleSettings, &Gumo::GameMode::Swap::GetRuleSettings, &Gumo::GameMode::Swap::SetRuleSettings,
               &Gumo::GameMode::Swap::ResetRuleSettings>();
constexpr RecordAccess kMixedRecord =
    MakeAccess<KloGumo::ActiveRuleSettings, &KloGumo::GetActiveRuleSettings, &KloGumo::SetActiveRuleSettings,
               &KloGumo::ResetActiveRuleSettings>();
constexpr RecordAccess kBigBangRecord =
    MakeAccess<Gumo::GameMode::BigBangRuleSettings, &Gumo::GameMode::BigBang::GetRuleSettings,
               &Gumo::GameMode::BigBang::SetRuleSettings, &Gumo::GameMode::BigBang::ResetRuleSettings>();
constexpr RecordAccess kPartyRecord =
    MakeAccess<Gumo::PartyRuleSettings, &Gumo::GameMode::Party::GetRuleSettings,
               &Gumo::GameMode::Party::SetRuleSettings, &Gumo::GameMode::Party::ResetRuleSettings>();
constexpr RecordAccess kSkillRecord =
    MakeAccess<Gumo::GameMode::AbilityRuleSettings, &Gumo::GameMode::AbilityMode::GetRuleSettings,
               &Gumo::GameMode::AbilityMode::SetRuleSettings, &Gumo::GameMode::AbilityMode::ResetRuleSettings>();
constexpr RecordAccess kNormalRecord =
    MakeAccess<Gumo::GameMode::BlobRuleSettings, &NormalMode::GetRuleSettings, &NormalMode::SetRuleSettings,
               &NormalMode::ResetRuleSettings>();
constexpr RecordAccess kSmallRecord =
    MakeAccess<Gumo::GameMode::BlobRuleSettings, &SmallMode::GetRuleSettings, &SmallMode::SetRuleSettings,
               &SmallMode::ResetRuleSettings>();

// How a record field becomes a slot value and back.
enum class Field : uint8_t {
    kByte,            // unsigned byte
    kByteOneIsNone,   // unsigned byte whose stored 1 reads as -1
    kSignedByte,      // signed byte; -1 and -2 read as the special values
    kSignedOneIsNone, // signed byte whose stored 1 reads as -1
    kSignedPlusOne,   // signed byte shown one higher
    kSwitch,          // non-zero reads 1; stored as (value = 1)
    kWord,            // u16
    kTimeLimit,       // u16 seconds shown as a time-limit index
};

struct SlotField {
    uint8_t slot;
    uint8_t offset;
    Field field;
    bool computerSwitchOnly;  // only when the slot holds the computer switch
};

struct SetTransfer {
    uint8_t setId;
    const SlotField* fields;
    uint8_t count;
};

constexpr SlotField kSet0[] = {{0, 0, Field::kByteOneIsNone, false}, {1, 1, Field::kByte, false},
                               {2, 22, Field::kSwitch, false},       {3, 6, Field::kWord, false},
                               {4, 3, Field::kByteOneIsNone, false}, {5, 4, Field::kWord, false},
                               {6, 2, Field::kByte, false},          {7, 34, Field::kByte, false},
                               {8, 35, Field::kByte, true}};
constexpr SlotField kSet1[] = {{0, 0, Field::kByteOneIsNone, false}, {1, 1, Field::kByte, false},
                               {2, 21, Field::kSwitch, false},       {3, 12, Field::kSwitch, false},
                               {4, 34, Field::kByte, false},         {5, 35, Field::kByte, true}};
constexpr SlotField kSet2[] = {{0, 0, Field::kByteOneIsNone, false}, {1, 1, Field::kByte, false},
                               {2, 6, Field::kWord, false},          {3, 20, Field::kSignedByte, false},
                               {4, 12, Field::kSwitch, false},       {5, 34, Field::kByte, false},
                               {6, 35, Field::kByte, true}};
constexpr SlotField kSet3[] = {{0, 12, Field::kSignedOneIsNone, false}, {1, 13, Field::kSignedByte, false},
                               {2, 14, Field::kSignedByte, false},      {3, 15, Field::kSignedByte, false},
                               {4, 16, Field::kSwitch, false},          {5, 20, Field::kByte, true}};
constexpr SlotField kSet4[] = {{0, 0, Field::kByteOneIsNone, false}, {1, 1, Field::kByte, false},
                               {2, 2, Field::kSwitch, false},        {3, 38, Field::kByte, true}};
constexpr SlotField kSet5[] = {{0, 8, Field::kByte, false}, {1, 10, Field::kSignedPlusOne, false},
                               {2, 9, Field::kSignedByte, false}, {3, 14, Field::kByte, true}};
constexpr SlotField kSet6[] = {{0, 6, Field::kByte, false}, {1, 8, Field::kSignedByte, false},
                               {2, 7, Field::kSignedByte, false}, {3, 9, Field::kByte, true}};
constexpr SlotField kSet7[] = {{0, 6, Field::kByteOneIsNone, false}, {1, 7, Field::kByte, false},
                               {2, 9, Field::kSwitch, false},        {3, 8, Field::kSignedByte, false},
                               {4, 10, Field::kByte, true}};
constexpr SlotField kSet8[] = {{0, 38, Field::kSwitch, false}, {1, 36, Field::kByte, false}};
constexpr SlotField kEndlessSet[] = {{0, 12, Field::kTimeLimit, false}, {1, 14, Field::kSwitch, false}};
constexpr SlotField kSet18[] = {{0, 36, Field::kByte, false}};

template <size_t N>
constexpr SetTransfer Transfer(uint8_t setId, const SlotField (&fields)[N]) {
    return SetTransfer{setId, fields, static_cast<uint8_t>(N)};
}

constexpr SetTransfer kTransfers[] = {
    Transfer(0, kSet0),  Transfer(1, kSet1),        Transfer(2, kSet2),        Transfer(3, kSet3),
    Transfer(4, kSet4),  Transfer(5, kSet5),        Transfer(6, kSet6),        Transfer(7, kSet7),
    Transfer(8, kSet8),  Transfer(16, kEndlessSet), Transfer(17, kEndlessSet), Transfer(18, kSet18),
};

constexpr uint8_t kFirstPresetSet = 9;
constexpr uint8_t kLastPresetSet = 15;
constexpr uint8_t kMixedVersusSet = 2;
constexpr uint8_t kMarathonSoloSet = 8;

// The mixed versus set always leaves with these in the versus record.
constexpr uint8_t kMixedEraseOffset = 2;
constexpr uint8_t kMixedEraseCount = 4;
constexpr uint8_t kMixedChainOffset = 3;
constexpr uint8_t kMixedChainThreshold = 1;
constexpr uint8_t kTargetPointsOffset = 4;
constexpr uint16_t kMixedTargetPoints = 70;
constexpr uint8_t kMarathonEndlessOffset = 38;

const SetTransfer* FindTransfer(uint8_t setId) {
    for (const SetTransfer& transfer : kTransfers) {
        if (transfer.setId == setId) return &transfer;
    }
    return nullptr;
}

const RecordAccess* RecordOfSet(uint8_t setId, int32_t gameKind) {
    switch (setId) {
        case 0:
        case 1:
        case 2:
        case 8:
        case 18: return &kVersusRecord;
        case 3: return &kSwapRecord;
        case 4: return &kMixedRecord;
        case 5: return &kBigBangRecord;
        case 6: return &kPartyRecord;
        case 7: return &kSkillRecord;
        case 16:
        case 17: return gameKind == Gumo::kKindSmall ? &kSmallRecord : &kNormalRecord;
        default: return nullptr;
    }
}

uint16_t ReadWord(const RecordBytes& bytes, uint8_t offset) {
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1u] << 8));
}

void WriteWord(RecordBytes* bytes, uint8_t offset, uint16_t value) {
    (*bytes)[offset] = static_cast<uint8_t>(value & 0xFF);
    (*bytes)[offset + 1u] = static_cast<uint8_t>(value >> 8);
}

uint16_t SignExtend(uint8_t byte) { return static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(byte))); }

uint16_t LoadField(const RecordBytes& bytes, const SlotField& field) {
    const uint8_t byte = bytes[field.offset];
    switch (field.field) {
        case Field::kByte: return byte;
        case Field::kByteOneIsNone: return byte == 1 ? kValueNone : byte;
        case Field::kSignedOneIsNone: return byte == 1 ? kValueNone : SignExtend(byte);
        case Field::kSignedByte: return SignExtend(byte);
        case Field::kSignedPlusOne: return static_cast<uint16_t>(SignExtend(byte) + 1);
        case Field::kSwitch: return byte != 0 ? 1 : 0;
        case Field::kWord: return ReadWord(bytes, field.offset);
        case Field::kTimeLimit: return GetTimeLimitIndex(ReadWord(bytes, field.offset));
    }
    return 0;
}

void StoreField(RecordBytes* bytes, const SlotField& field, uint16_t value) {
    uint8_t& byte = (*bytes)[field.offset];
    switch (field.field) {
        case Field::kByte:
        case Field::kSignedByte: byte = static_cast<uint8_t>(value & 0xFF); break;
        case Field::kByteOneIsNone:
        case Field::kSignedOneIsNone: byte = value == kValueNone ? 1 : static_cast<uint8_t>(value & 0xFF); break;
        case Field::kSignedPlusOne: byte = static_cast<uint8_t>((value - 1) & 0xFF); break;
        case Field::kSwitch: byte = value == 1 ? 1 : 0; break;
        case Field::kWord: WriteWord(bytes, field.offset, value); break;
        case Field::kTimeLimit: WriteWord(bytes, field.offset, GetGameSettingsTableValue(static_cast<int16_t>(value))); break;
    }
}

bool SlotApplies(const TransferContext& context, const SlotField& field) {
    if (!field.computerSwitchOnly) return true;
    return context.items != nullptr && (*context.items)[field.slot].itemId == kItemComputerSwitch;
}

// The eight-player block keeps its tournament switch in byte 9 (the set-up clears bytes 8 and 9).
bool IsTournament(const TransferContext& context) { return context.playContext == Gumo::kContextTournament; }

int32_t TournamentSlot(const TransferContext& context) {
    return context.items != nullptr ? FindItemSlot(*context.items, kItemTournamentSwitch) : -1;
}

void LoadTournamentSwitch(const TransferContext& context, SettingValueArray* values) {
    const int32_t slot = TournamentSlot(context);
    if (!IsTournament(context) || slot < 0) return;
    (*values)[static_cast<uint32_t>(slot)] = GetGameSetting8P()->byte9 != 0 ? 1 : 0;
}

void StoreTournamentSwitch(const TransferContext& context, const SettingValueArray& values) {
    const int32_t slot = TournamentSlot(context);
    if (!IsTournament(context) || slot < 0) return;
    GameState::GameSetting8P block;
    std::memcpy(&block, GetGameSetting8P(), sizeof(block));
    block.byte9 = values[static_cast<uint32_t>(slot)] == 1 ? 1 : 0;
    SetGameSetting8P(&block);
}

void LoadPresets(const TransferContext& context, SettingValueArray* values) {
    if (context.items == nullptr) return;
    for (uint32_t slot = 0; slot < kSetSlotCount; ++slot) (*values)[slot] = (*context.items)[slot].preset;
}

void SetVersusByte(uint8_t offset, uint8_t value) {
    RecordBytes bytes{};
    kVersusRecord.read(bytes.data());
    bytes[offset] = value;
    kVersusRecord.write(bytes.data());
}

const RecordAccess* RecordOfKind(int32_t gameKind) {
    switch (gameKind) {
        case Gumo::kKindGumoVersusKlotan:
        case Gumo::kKindMarathon:
        case Gumo::kKindLineRace:
        case Gumo::kKindTimeAttack: return &kVersusRecord;
        case Gumo::kKindSwap: return &kSwapRecord;
        case Gumo::kKindBigBang: return &kBigBangRecord;
        case Gumo::kKindParty: return &kPartyRecord;
        case Gumo::kKindMixedActive: return &kMixedRecord;
        case Gumo::kKindSmall: return &kSmallRecord;
        case Gumo::kKindNormal: return &kNormalRecord;
        default: return nullptr;
    }
}

void ResetRecords(const TransferContext& context) {
    if (context.setId <= kMarathonSoloSet) {
        RecordOfSet(context.setId, context.gameKind)->reset();
        if (context.setId == kMarathonSoloSet) SetVersusByte(kMarathonEndlessOffset, 1);
        return;
    }
    if (context.gameKind == Gumo::kKindFever) {
        Gumo::GameMode::FeverMode::ResetRuleSettings();
        return;
    }
    const RecordAccess* record = RecordOfKind(context.gameKind);
    if (record == nullptr) return;
    record->reset();
    const bool fourBlockFamily = context.gameKind >= Gumo::kKindMarathon && context.gameKind <= Gumo::kKindTimeAttack;
    if (fourBlockFamily && context.playerCount >= 2) SetVersusByte(kMarathonEndlessOffset, 0);
}

}  // namespace

void LoadSettingValues(const TransferContext& context, SettingValueArray* values) {
    if (context.setId >= kFirstPresetSet && context.setId <= kLastPresetSet) {
        LoadPresets(context, values);
    } else if (const SetTransfer* transfer = FindTransfer(context.setId); transfer != nullptr) {
        RecordBytes bytes{};
        RecordOfSet(context.setId, context.gameKind)->read(bytes.data());
        for (uint8_t i = 0; i < transfer->count; ++i) {
            const SlotField& field = transfer->fields[i];
            if (SlotApplies(context, field)) (*values)[field.slot] = LoadField(bytes, field);
        }
    }
    LoadTournamentSwitch(context, values);
}

void StoreSettingValues(const TransferContext& context, const SettingValueArray& values) {
    if (const SetTransfer* transfer = FindTransfer(context.setId); transfer != nullptr) {
        const RecordAccess* record = RecordOfSet(context.setId, context.gameKind);
        RecordBytes bytes{};
        record->read(bytes.data());
        for (uint8_t i = 0; i < transfer->count; ++i) {
            const SlotField& field = transfer->fields[i];
            if (SlotApplies(context, field)) StoreField(&bytes, field, values[field.slot]);
        }
        if (context.setId == kMixedVersusSet) {
            bytes[kMixedEraseOffset] = kMixedEraseCount;
            bytes[kMixedChainOffset] = kMixedChainThreshold;
        }
        record->write(bytes.data());
    }
    StoreTournamentSwitch(context, values);
}

void ResetSettingValues(const TransferContext& context, SettingValueArray* values) {
    ResetRecords(context);
    if (IsTournament(context)) {
        GameState::GameSetting8P block;
        std::memcpy(&block, GetGameSetting8P(), sizeof(block));
        block.byte9 = 0;
        SetGameSetting8P(&block);
    }
    LoadSettingValues(context, values);
}

void PrepareMixedVersusRecord(const TransferContext& context, SettingValueArray* values) {
    RecordBytes bytes{};
    kVersusRecord.read(bytes.data());
    bytes[kMixedEraseOffset] = kMixedEraseCount;
    bytes[kMixedChainOffset] = kMixedChainThreshold;
    WriteWord(&bytes, kTargetPointsOffset, kMixedTargetPoints);
    kVersusRecord.write(bytes.data());
    LoadSettingValues(context, values);
}

}  // namespace app::ui::PreGameSetting
