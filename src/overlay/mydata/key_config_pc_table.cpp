#include "src/overlay/mydata/key_config_pc_table.h"

#include "src/system/win/input_win.h"

namespace app::ui::MydataOptionTab {
namespace {

using Table = KeyConfigPcTable;

// The actions in the order the rows show them: pause, right, left, the rotations, soft drop,
// hard drop, hold and the three skills.
constexpr uint32_t kDisplayActions[Table::kActionCount] = {
    Table::kPause,      Table::kRight,    Table::kLeft, Table::kRotateRight, Table::kRotateLeft, Table::kSoftDrop,
    Table::kHardDrop,   Table::kHold,     Table::kSkill1, Table::kSkill2,    Table::kSkill3,
};

// Key codes: the classic keyboard numbers below 242, the mouse's pseudo keys from 242 up.
constexpr uint8_t kUp = 200;
constexpr uint8_t kLeftArrow = 203;
constexpr uint8_t kRightArrow = 205;
constexpr uint8_t kDown = 208;
constexpr uint8_t kFirstMouseKey = 242;

struct KeyPicture {
    uint8_t key;
    uint8_t picture;
};
constexpr KeyPicture kKeyPictures[] = {
    {254, 0},  {255, 1},  {251, 2},  {252, 3},  {253, 4},  {kLeftArrow, 5}, {kDown, 6},  {kRightArrow, 7},
    {kUp, 8},  {248, 10}, {249, 11}, {250, 12}, {247, 13}, {246, 14},       {242, 15},   {244, 16},
    {243, 17}, {245, 18},
};

struct KeyRange {
    uint8_t first;
    uint8_t last;
};
constexpr KeyRange kAcceptedKeys[] = {
    {2, 13},   {16, 27},  {29, 40},  {42, 55},  {57, 57},   {71, 83},   {86, 86},   {115, 115}, {125, 126},
    {141, 141}, {144, 147}, {157, 157}, {179, 179}, {181, 181}, {200, 200}, {203, 203}, {205, 205}, {208, 208},
    {242, 255},
};

}  // namespace

uint8_t InputPfKeySets::GetKey(uint32_t set, uint32_t action, uint32_t slot) const {
    return input_.GetKey(set, action, slot);
}

void InputPfKeySets::AssignCustomKey(uint8_t key, uint32_t action, uint32_t slot) {
    input_.AssignCustomKey(key, action, slot);
}

void KeyConfigPcTable::Load(const Platform::InputConfig& record, const KeySets& keys) {
    record_ = record;
    for (uint32_t layout = 0; layout < kLayoutCount; ++layout) {
        for (uint32_t action = 0; action < kActionCount; ++action) {
            for (uint32_t slot = 0; slot < kKeysPerAction; ++slot) {
                keys_[layout][action][slot] = keys.GetKey(layout, action, slot);
            }
        }
    }
}

void KeyConfigPcTable::SetModeRowValue(uint32_t value) {
    if (value >= kFirstModeValue && value < kFirstModeValue + kLayoutCount) record_.keySet = value - kFirstModeValue;
}

bool KeyConfigPcTable::CellOfRow(uint32_t row, uint32_t* action, uint32_t* slot) {
    if (row < kFirstCellRow || row >= kFirstCellRow + kCellRowCount) return false;
    const uint32_t cell = row - kFirstCellRow;
    *action = kDisplayActions[cell / kKeysPerAction];
    *slot = cell % kKeysPerAction;
    return true;
}

uint8_t KeyConfigPcTable::GetCellKey(uint32_t row) const {
    uint32_t action = 0;
    uint32_t slot = 0;
    return CellOfRow(row, &action, &slot) ? GetKey(GetMode(), action, slot) : 0;
}

uint8_t KeyConfigPcTable::GetKey(uint32_t layout, uint32_t action, uint32_t slot) const {
    if (layout >= kLayoutCount || action >= kActionCount || slot >= kKeysPerAction) return 0;
    return keys_[layout][action][slot];
}

uint32_t KeyConfigPcTable::PictureOfKey(uint8_t key) {
    for (const KeyPicture& entry : kKeyPictures) {
        if (entry.key == key) return entry.picture;
    }
    return kNamedKeyPicture;
}

bool KeyConfigPcTable::IsPictureKey(uint8_t key) {
    return key == 0 || key == kUp || key == kLeftArrow || key == kRightArrow || key == kDown || key >= kFirstMouseKey;
}

bool KeyConfigPcTable::CanCapture(uint32_t row) const {
    return GetMode() == kCustomLayout && row >= kFirstChangeableRow && row < kFirstCellRow + kCellRowCount;
}

bool KeyConfigPcTable::IsAcceptedKey(uint8_t key) {
    for (const KeyRange& range : kAcceptedKeys) {
        if (key >= range.first && key <= range.last) return true;
    }
    return false;
}

void KeyConfigPcTable::AssignKey(uint32_t layout, uint32_t action, uint32_t slot, uint8_t key) {
    if (layout >= kLayoutCount || action >= kActionCount || slot >= kKeysPerAction) return;
    if (key != 0) {
        for (auto& keys : keys_[layout]) {
            for (uint8_t& held : keys) {
                if (held == key) held = 0;
            }
        }
    }
    keys_[layout][action][slot] = key;
}

bool KeyConfigPcTable::HasKey(uint32_t layout, uint32_t action) const {
    for (uint8_t key : keys_[layout][action]) {
        if (key != 0) return true;
    }
    return false;
}

bool KeyConfigPcTable::IsLayoutValid(uint32_t layout) const {
    if (layout >= kLayoutCount) return false;
    return HasKey(layout, kLeft) && HasKey(layout, kRight) &&
           (HasKey(layout, kRotateLeft) || HasKey(layout, kRotateRight)) && HasKey(layout, kSkill1) &&
           HasKey(layout, kSkill2) && HasKey(layout, kSkill3);
}

KeyConfigPcTable::SaveResult KeyConfigPcTable::Save(KeySets& keys) {
    if (!IsValid()) return SaveResult::kInvalidLayout;
    for (uint32_t action = 0; action < kActionCount; ++action) {
        for (uint32_t slot = 0; slot < kKeysPerAction; ++slot) {
            keys.AssignCustomKey(keys_[kCustomLayout][action][slot], action, slot);
        }
    }
    // The player's own keys go into the file whichever layout is chosen, so that a later
    // start finds them as they were saved.
    for (uint32_t action = 0; action < kActionCount; ++action) {
        for (uint32_t slot = 0; slot < kKeysPerAction; ++slot) {
            record_.customKeys[action * kKeysPerAction + slot] = keys.GetKey(kCustomLayout, action, slot);
        }
    }
    return Platform::SaveInputConfig(record_) ? SaveResult::kSaved : SaveResult::kFileNotWritten;
}

}  // namespace app::ui::MydataOptionTab
