#include "src/overlay/mydata/mydata_player_chara_tab.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "src/game/state/save_blocks.h"

namespace app::ui::MydataPlayerTab {
namespace {

// The character's code at record byte 72, its variant flag bit 18 of the word at byte 80, the
// "a region was stored" mark bit 0 of byte 73.
constexpr size_t kCharaCodeByte = 0;
constexpr size_t kCharaRegionMarkByte = 1;
constexpr size_t kCharaVariantWordByte = 8;
constexpr uint32_t kCharaVariantBit = 18;
static_assert(offsetof(SaveMainBlock, options) + kCharaCodeByte == 72);
static_assert(offsetof(SaveMainBlock, options) + kCharaVariantWordByte == 80);
static_assert(offsetof(SaveNetworkBlock, region) == 88);

constexpr int32_t kCharaEntryCount = 41;
// Entry 26 is the variant of code 25; the entries after it are codes 26 to 39.
constexpr int32_t kCharaVariantEntry = 26;

struct LockedCharacter {
    int32_t entry;
    uint32_t unlockBit;
};
constexpr LockedCharacter kLockedCharacters[] = {{21, 6}, {22, 8}, {23, 9}, {25, 71}, {26, 7}, {27, 11}, {28, 10}};

// Region codes 1 to 47 go into the first byte of the pair, the others into the second.
constexpr int32_t kLastFirstByteRegion = 47;
// The code stored for the last row value, and the row value shown for it.
constexpr int32_t kRegionSwappedCode = 100;
constexpr int32_t kRegionLastValue = 182;

constexpr const char* kCharaLabelKeys[2] = {"mydata_mychara_text00", "mydata_mychara_text01"};
constexpr const char* kCharaTabRowHelp = "mydata_player_help01";
constexpr const char* kCharaSaveHelp = "mydata_save_help00";
// The preview of the chosen character: its picture takes the place of the layout's.
constexpr const char* kCharaThumbnailLayer = "mychara_thumbnail";
constexpr const char* kCharaThumbnailCast = "dummy_chara_tex_l";
constexpr const char* kCharaThumbnailPlaceholder = "uiMIRVEK_dummy_player_chr_img01";

uint32_t ReadCharaWord(const uint8_t* bytes) {
    uint32_t word = 0;
    for (size_t i = 4; i-- > 0;) word = (word << 8) | bytes[i];
    return word;
}

void WriteCharaWord(uint8_t* bytes, uint32_t word) {
    for (size_t i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(word >> (8 * i));
}

int32_t StoredRegionCode(const SaveNetworkBlock& record) {
    return record.region[0] != 0 ? record.region[0] : record.region[1];
}

void StoreRegionCode(SaveNetworkBlock& record, int32_t code) {
    const bool first = code >= 1 && code <= kLastFirstByteRegion;
    record.region[0] = first ? static_cast<uint8_t>(code) : 0;
    record.region[1] = first ? 0 : static_cast<uint8_t>(code);
}

void AppendRegionRun(std::array<int32_t, MydataPlayer_CharaTab::kRegionValueCount>& order, size_t& at, int32_t first,
                     int32_t last) {
    for (int32_t value = first; value <= last; ++value) order[at++] = value;
}

}  // namespace

MydataPlayer_CharaTab::MydataPlayer_CharaTab(ProfileScreenState& screen, OptionView& view, ProfileStore& store)
    : MydataPlayer_TabBase(screen, view, store, kTabChara) {}

std::vector<ProfileRow> MydataPlayer_CharaTab::DefaultRows() const {
    return {{ProfileRowKind::kLongChara, kFirstCharacterValue, kFirstCharacterValue, kFirstCharacterValue},
            {ProfileRowKind::kLongLocation, -1, -1, 0}};
}

void MydataPlayer_CharaTab::OnDefaultsLoaded() { MutableRow(kCharacterRow).maximum = kLastCharacterValue; }

MydataPlayer_CharaTab::CharacterEntry MydataPlayer_CharaTab::EntryOf(int32_t value) {
    const int32_t entry = std::clamp(value - kFirstCharacterValue, 0, kCharaEntryCount - 1);
    if (entry < kCharaVariantEntry) return {static_cast<uint8_t>(entry), false};
    if (entry == kCharaVariantEntry) return {static_cast<uint8_t>(kCharaVariantEntry - 1), true};
    return {static_cast<uint8_t>(entry - 1), false};
}

int32_t MydataPlayer_CharaTab::RegionValueOfCode(int32_t code) {
    if (code < 0 || code >= kRegionValueCount) return 0;
    if (code < kRegionSwappedCode) return code;
    if (code == kRegionSwappedCode) return kRegionLastValue;
    return code - 1;
}

int32_t MydataPlayer_CharaTab::RegionCodeOfValue(int32_t value) {
    if (value < 0 || value >= kRegionValueCount) return 0;
    if (value < kRegionSwappedCode) return value;
    if (value == kRegionLastValue) return kRegionSwappedCode;
    return value + 1;
}

int32_t MydataPlayer_CharaTab::RegionNameIndex(int32_t value) {
    if (value == 0) return kRegionLastValue;
    if (value == 1) return 0;
    if (value >= 2 && value <= 99) return value - 1;
    if (value >= 100 && value <= 181) return value;
    if (value == kRegionLastValue) return 99;
    return 0;
}

std::array<int32_t, MydataPlayer_CharaTab::kRegionValueCount> MydataPlayer_CharaTab::RegionOrder(int32_t buildRegion) {
    std::array<int32_t, kRegionValueCount> order{};
    size_t at = 0;
    order[at++] = 0;
    switch (buildRegion) {
        case 2:
        case 3:
            AppendRegionRun(order, at, 48, 99);
            order[at++] = kRegionLastValue;
            AppendRegionRun(order, at, 100, 181);
            AppendRegionRun(order, at, 1, 47);
            break;
        case 4:
            AppendRegionRun(order, at, 166, 181);
            AppendRegionRun(order, at, 48, 99);
            order[at++] = kRegionLastValue;
            AppendRegionRun(order, at, 100, 165);
            AppendRegionRun(order, at, 1, 47);
            break;
        default:
            AppendRegionRun(order, at, 1, 99);
            order[at++] = kRegionLastValue;
            AppendRegionRun(order, at, 100, 181);
            break;
    }
    return order;
}

bool MydataPlayer_CharaTab::IsValueSelectable(int32_t row, int32_t value) const {
    if (row != kCharacterRow) return true;
    const int32_t entry = value - kFirstCharacterValue;
    for (const LockedCharacter& locked : kLockedCharacters) {
        if (locked.entry == entry) return store_.IsUnlocked(locked.unlockBit);
    }
    return true;
}

int32_t MydataPlayer_CharaTab::StepValue(int32_t row, bool up) {
    if (row == kRegionRow) return StepRegion(up);
    return MydataPlayer_TabBase::StepValue(row, up);
}

// The region row steps through the build's order rather than by number; at either end a fresh
// press wraps round and a held one stops.
int32_t MydataPlayer_CharaTab::StepRegion(bool up) {
    const std::array<int32_t, kRegionValueCount> order = RegionOrder(store_.RegionNumber());
    const int32_t value = GetRow(kRegionRow).value;
    const int32_t end = up ? order.back() : order.front();
    if (value == end) {
        if (!screen_.wrap) {
            screen_.clamp = true;
            return value;
        }
        return up ? order.front() : order.back();
    }
    const auto found = std::find(order.begin(), order.end(), value);
    const auto position = static_cast<int32_t>(found - order.begin());
    if (up) return position + 1 < kRegionValueCount ? order[static_cast<size_t>(position + 1)] : order.front();
    return position >= 1 && position < kRegionValueCount ? order[static_cast<size_t>(position - 1)] : order.back();
}

std::string MydataPlayer_CharaTab::PreviewTextureName(int32_t value) {
    char name[32];
    std::snprintf(name, sizeof(name), "chara_portrait_%02d", static_cast<int>(EntryOf(value).code));
    return name;
}

// The picture stays hidden until one was shown, so that the placeholder never shows.
void MydataPlayer_CharaTab::SetupTexts() {
    view_.Play(kCharaThumbnailLayer, "in");
    view_.SetLayerVisible(kCharaThumbnailLayer, true);
    view_.SetCastVisible(kCharaThumbnailLayer, kCharaThumbnailCast, previousCharacter_ >= 0);
    for (int32_t row = 0; row < 2; ++row) {
        char element[32];
        std::snprintf(element, sizeof(element), "sysf_label_Chara_%d", static_cast<int>(row));
        view_.SetText(element, kCharaLabelKeys[row]);
    }
    ShowHelpText(kCharaTabRowHelp);
    helpItem_ = -1;
}

// A stored character that matches no entry shows the first one.
void MydataPlayer_CharaTab::LoadValues() {
    const SaveMainBlock* record = store_.Main();
    RowValue(kCharacterRow) = kFirstCharacterValue;
    if (record != nullptr) {
        const uint8_t code = record->options[kCharaCodeByte];
        const bool variant = (ReadCharaWord(&record->options[kCharaVariantWordByte]) >> kCharaVariantBit & 1u) != 0;
        for (int32_t value = kFirstCharacterValue; value <= kLastCharacterValue; ++value) {
            const CharacterEntry entry = EntryOf(value);
            if (entry.code == code && entry.variant == variant) {
                RowValue(kCharacterRow) = value;
                break;
            }
        }
    }
    const SaveNetworkBlock* network = store_.Network();
    RowValue(kRegionRow) = network != nullptr ? RegionValueOfCode(StoredRegionCode(*network)) : 0;
}

// Both records keep their old bytes when either cannot be written.
bool MydataPlayer_CharaTab::SaveValues() {
    SaveMainBlock* record = store_.Main();
    SaveNetworkBlock* network = store_.Network();
    if (record == nullptr || network == nullptr) return false;
    uint8_t oldOptions[sizeof record->options];
    std::memcpy(oldOptions, record->options, sizeof oldOptions);
    uint8_t oldRegion[2] = {network->region[0], network->region[1]};
    uint32_t oldSettings[SaveNetworkBlock::kSettingKinds];
    std::memcpy(oldSettings, network->settingB, sizeof oldSettings);

    const CharacterEntry entry = EntryOf(GetRow(kCharacterRow).value);
    record->options[kCharaCodeByte] = entry.code;
    uint32_t word = ReadCharaWord(&record->options[kCharaVariantWordByte]);
    word = entry.variant ? (word | 1u << kCharaVariantBit) : (word & ~(1u << kCharaVariantBit));
    WriteCharaWord(&record->options[kCharaVariantWordByte], word);
    const int32_t code = RegionCodeOfValue(GetRow(kRegionRow).value);
    // Without a region the network settings that depend on it are cleared.
    if (code == 0) std::fill(std::begin(network->settingB), std::end(network->settingB), 0u);
    StoreRegionCode(*network, code);
    if (StoredRegionCode(*network) != 0) record->options[kCharaRegionMarkByte] |= 1u;

    const bool mainWritten = store_.WriteMain(false);
    if (mainWritten && store_.WriteNetwork(true)) return true;
    std::memcpy(record->options, oldOptions, sizeof oldOptions);
    network->region[0] = oldRegion[0];
    network->region[1] = oldRegion[1];
    std::memcpy(network->settingB, oldSettings, sizeof oldSettings);
    // The main record's write went to the file: it goes again with its old bytes.
    if (mainWritten) (void)store_.WriteMain(true);
    return false;
}

void MydataPlayer_CharaTab::Unfocus() {
    MydataPlayer_TabBase::Unfocus();
    ShowHelpText(kCharaTabRowHelp);
    helpItem_ = -1;
}

void MydataPlayer_CharaTab::OnPlayOut() { view_.Play(kCharaThumbnailLayer, "out"); }

void MydataPlayer_CharaTab::OnHide() { view_.SetLayerVisible(kCharaThumbnailLayer, false); }

void MydataPlayer_CharaTab::UpdateDisplay() {
    const int32_t character = GetRow(kCharacterRow).value;
    previousCharacter_ = shownCharacter_;
    if (character != shownCharacter_) {
        // A character without its picture keeps the one shown before; the name follows anyway.
        if (view_.ReplaceTexture(kCharaThumbnailPlaceholder, PreviewTextureName(character).c_str())) {
            view_.SetCastVisible(kCharaThumbnailLayer, kCharaThumbnailCast, true);
        }
        char key[32];
        std::snprintf(key, sizeof(key), "chara_name_%02d", static_cast<int>(EntryOf(character).code));
        ShowRowValue(kCharacterRow, key);
        shownCharacter_ = character;
    }
    const int32_t region = GetRow(kRegionRow).value;
    if (region != shownRegion_) {
        char key[32];
        std::snprintf(key, sizeof(key), "region_name%02d", static_cast<int>(RegionNameIndex(region)));
        ShowRowValue(kRegionRow, key);
        shownRegion_ = region;
    }
    const int32_t item = screen_.tabRow ? -1 : screen_.cursor;
    if (item == helpItem_) return;
    helpItem_ = item;
    if (item < 0) {
        ShowHelpText(kCharaTabRowHelp);
    } else if (item < 2) {
        char key[32];
        std::snprintf(key, sizeof(key), "mydata_mychara_help%02d", static_cast<int>(item));
        ShowHelpText(key);
    } else if (item == GetOkItem()) {
        ShowHelpText(kCharaSaveHelp);
    }
}

}  // namespace app::ui::MydataPlayerTab
