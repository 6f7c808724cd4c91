#include "src/overlay/mydata/mydata_player_decorate_tab.h"

#include <cstddef>
#include <cstdio>
#include <string>

#include "src/game/state/save_blocks.h"
#include "src/overlay/gumo2p/bg/stage_bg.h"
#include "src/ui/gamesetting/option_lists.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui::MydataPlayerTab {
namespace {

// The random bits of a record's byte 22.
constexpr uint8_t kDecoRandomStage = 1u << 0;
constexpr uint8_t kDecoRandomBlobSkin = 1u << 1;
constexpr uint8_t kDecoRandomFourBlockSkin = 1u << 2;
constexpr uint8_t kDecoRandomMusic = 1u << 3;
constexpr uint16_t kDecoNone = 0xFFFF;
// Record byte 74 bit 1: the fourteen records were put to their defaults on the first visit.
constexpr size_t kDecoResetMarkByte = 2;
constexpr uint8_t kDecoResetMark = 1u << 1;
static_assert(offsetof(SaveMainBlock, options) + kDecoResetMarkByte == 74);

struct DecoRecordRule {
    int32_t defaultsKind;
    bool keepsStage;
    bool keepsMusic;
};
constexpr DecoRecordRule kDecoRecords[MydataPlayer_DecorateTab::kRecordCount] = {
    {1, false, false}, {2, true, true},   {7, false, false}, {4, false, false}, {3, false, false},
    {5, false, false}, {0, true, false},  {11, true, false}, {10, true, false}, {12, true, false},
    {13, true, false}, {14, true, false}, {1, false, false}, {1, false, false},
};

constexpr const char* kDecoBlobSkinNames[MydataPlayer_DecorateTab::kRandomBlobSkin] = {
    "gumoskin_name16", "gumoskin_name00", "gumoskin_name01", "gumoskin_name02", "gumoskin_name03", "gumoskin_name04",
    "gumoskin_name05", "gumoskin_name06", "gumoskin_name07", "gumoskin_name08", "gumoskin_name09", "gumoskin_name10",
    "gumoskin_name11", "gumoskin_name12", "gumoskin_name13", "gumoskin_name15", "gumoskin_name14",
};
constexpr const char* kDecoLabelKeys[5] = {"mydata_mydeco_text00", "mydata_mydeco_text01", "mydata_mydeco_text02",
                                           "mydata_mydeco_text03", "mydata_mydeco_text04"};
constexpr const char* kDecoTabRowHelp = "mydata_player_help02";
constexpr const char* kDecoRandomKey = "mydata_random";
// The preview: a picture per previewed row, whose cell is the row's value.
constexpr const char* kDecoThumbnailLayer = "mydeco_thumbnail";
constexpr const char* kDecoPreviewCasts[3] = {"pattern_bg", "pattern_gumo", "pattern_klot"};
constexpr int32_t kDecoActionDecide = 0;
constexpr int32_t kDecoActionReset = 2;

GameKindSelection DecoDefaults(uint32_t index) {
    GameKindSelection defaults{};
    InitGameKindSelection(&defaults, kDecoRecords[index].defaultsKind);
    return defaults;
}

}  // namespace

MydataPlayer_DecorateTab::MydataPlayer_DecorateTab(ProfileScreenState& screen, OptionView& view, ProfileStore& store)
    : MydataPlayer_TabBase(screen, view, store, kTabDecorate) {
    AvailableContentSources sources;
    if (const SaveMainBlock* record = store_.Main()) sources = ReadAvailableContentSources(*record);
    // The lists ask the store, so that what the tab offers follows the store's unlocks.
    sources.stageEntryUnlocked = [this](int32_t entry) { return store_.IsStageEntryUnlocked(entry); };
    sources.musicUnlocked = [this](uint32_t index) { return store_.IsMusicUnlocked(index); };
    CreateAvailableContentLists(&content_, sources);
    ResetAllOnFirstVisit();
}

std::vector<ProfileRow> MydataPlayer_DecorateTab::DefaultRows() const {
    return {{ProfileRowKind::kLongBg, 0, kRandomStage, 1},
            {ProfileRowKind::kShortGumo, 0, kRandomBlobSkin, 0},
            {ProfileRowKind::kShortKlot, 0, kRandomFourBlockSkin, 0},
            {ProfileRowKind::kShortCommon, 0, kRandomMusic, 1},
            {ProfileRowKind::kShortCommon, 0, 1, 0}};
}

int32_t MydataPlayer_DecorateTab::StoredSkin(int32_t value, int32_t random) { return value == random ? -1 : value; }

int32_t MydataPlayer_DecorateTab::SkinValue(int32_t stored, int32_t random) {
    if (stored < 0) return random;
    return stored < random ? stored : 0;
}

const char* MydataPlayer_DecorateTab::BlobSkinNameKey(int32_t value) {
    return value >= 0 && value < kRandomBlobSkin ? kDecoBlobSkinNames[value] : kDecoRandomKey;
}

// The fourteen records are put to their defaults once, on the first visit.
void MydataPlayer_DecorateTab::ResetAllOnFirstVisit() {
    SaveMainBlock* record = store_.Main();
    if (record == nullptr || (record->options[kDecoResetMarkByte] & kDecoResetMark) != 0) return;
    for (uint32_t index = 0; index < kRecordCount; ++index) Reset(record->selections[index], index);
    record->options[kDecoResetMarkByte] |= kDecoResetMark;
    (void)store_.WriteMain(true);
}

bool MydataPlayer_DecorateTab::IsValueSelectable(int32_t row, int32_t value) const {
    switch (row) {
        case kStageRow:
            return value == kRandomStage ||
                   content_.Contains(AvailableContentLists::kStages, PreGameSetting::GetBackgroundTableStage(value));
        case kBlobSkinRow:
            return value == kRandomBlobSkin || content_.Contains(AvailableContentLists::kBlobSkins, value);
        case kFourBlockSkinRow:
            return value == kRandomFourBlockSkin || content_.Contains(AvailableContentLists::kFourBlockSkins, value);
        case kMusicRow:
            return value == kMusicOff || value == kRandomMusic || content_.Contains(AvailableContentLists::kMusic, value);
        case kSwitchRow: return true;
        default: return false;
    }
}

void MydataPlayer_DecorateTab::Enter() {
    shown_.fill(-1);
    MydataPlayer_TabBase::Enter();
}

void MydataPlayer_DecorateTab::SetupTexts() {
    view_.SetLayerVisible(kDecoThumbnailLayer, true);
    view_.Play(kDecoThumbnailLayer, "loop");
    for (int32_t row = 0; row < 5; ++row) {
        char element[32];
        std::snprintf(element, sizeof(element), "sysf_label_Decorate_%d", static_cast<int>(row));
        view_.SetText(element, kDecoLabelKeys[row]);
    }
    ShowHelpText(kDecoTabRowHelp);
    helpItem_ = -1;
}

void MydataPlayer_DecorateTab::LoadValues() {
    const SaveMainBlock* main = store_.Main();
    if (main == nullptr) return;
    const GameKindSelection& record = main->selections[kShownRecord];
    const uint8_t random = record.stageChoice;
    const auto stage = static_cast<int16_t>(record.defaultStage);
    const int32_t entry = PreGameSetting::FindBackgroundTableEntry(stage);
    RowValue(kStageRow) = (random & kDecoRandomStage) != 0 || stage < 0 || entry < 0 ? kRandomStage : entry;
    const int32_t blob = (random & kDecoRandomBlobSkin) != 0 ? -1 : static_cast<int16_t>(record.reserved4);
    RowValue(kBlobSkinRow) = SkinValue(blob, kRandomBlobSkin);
    const int32_t block = (random & kDecoRandomFourBlockSkin) != 0 ? -1 : static_cast<int16_t>(record.reserved8);
    RowValue(kFourBlockSkinRow) = SkinValue(block, kRandomFourBlockSkin);
    if (record.byte20 == 0) {
        RowValue(kMusicRow) = kMusicOff;
    } else if ((random & kDecoRandomMusic) != 0) {
        RowValue(kMusicRow) = kRandomMusic;
    } else {
        const int32_t index = FindMatchMusicIndex(static_cast<int32_t>(record.defaultBgm));
        // A locked track reads as the first one.
        RowValue(kMusicRow) = content_.Contains(AvailableContentLists::kMusic, index) ? index : 1;
    }
    RowValue(kSwitchRow) = record.matchSoundOn == 1 ? 0 : 1;
}

void MydataPlayer_DecorateTab::Apply(GameKindSelection& record, uint32_t index) const {
    const DecoRecordRule& rule = kDecoRecords[index];
    const GameKindSelection defaults = DecoDefaults(index);
    record.chosenStage = kDecoNone;
    record.chosenGumoSkin = kDecoNone;
    record.chosenKlotanSkin = kDecoNone;
    record.chosenBgm = -1;
    uint8_t random = record.stageChoice;
    const int32_t blob = StoredSkin(GetRow(kBlobSkinRow).value, kRandomBlobSkin);
    record.reserved4 = static_cast<uint16_t>(blob);
    random = blob < 0 ? (random | kDecoRandomBlobSkin) : (random & ~kDecoRandomBlobSkin);
    const int32_t block = StoredSkin(GetRow(kFourBlockSkinRow).value, kRandomFourBlockSkin);
    record.reserved8 = static_cast<uint16_t>(block);
    random = block < 0 ? (random | kDecoRandomFourBlockSkin) : (random & ~kDecoRandomFourBlockSkin);
    const int32_t stage = GetRow(kStageRow).value;
    if (rule.keepsStage) {
        record.defaultStage = defaults.defaultStage;
        random &= ~kDecoRandomStage;
    } else if (stage == kRandomStage) {
        record.defaultStage = kDecoNone;
        random |= kDecoRandomStage;
    } else {
        record.defaultStage = static_cast<uint16_t>(PreGameSetting::GetBackgroundTableStage(stage));
        random &= ~kDecoRandomStage;
    }
    const int32_t music = GetRow(kMusicRow).value;
    random &= ~kDecoRandomMusic;
    if (rule.keepsMusic) {
        record.byte20 = music == kMusicOff ? 0 : 1;
        record.defaultBgm = music == kMusicOff ? static_cast<uint32_t>(-1) : defaults.defaultBgm;
    } else if (music == kRandomMusic) {
        record.defaultBgm = static_cast<uint32_t>(-1);
        record.byte20 = 1;
        random |= kDecoRandomMusic;
    } else if (music == kMusicOff) {
        record.defaultBgm = static_cast<uint32_t>(-1);
        record.byte20 = 0;
    } else {
        record.byte20 = 1;
        if (content_.Contains(AvailableContentLists::kMusic, music)) {
            record.defaultBgm = static_cast<uint32_t>(MatchMusicCueAt(music));
        }
    }
    record.matchSoundOn = GetRow(kSwitchRow).value == 0 ? 1 : 0;
    record.stageChoice = random;
}

void MydataPlayer_DecorateTab::Reset(GameKindSelection& record, uint32_t index) const {
    const GameKindSelection defaults = DecoDefaults(index);
    record.defaultStage = defaults.defaultStage;
    record.reserved4 = defaults.reserved4;
    record.reserved8 = defaults.reserved8;
    record.stageChoice &= ~kDecoRandomMusic;
    record.byte20 = 1;
    for (const uint32_t entry : content_.lists[AvailableContentLists::kMusic]) {
        if (MatchMusicCueAt(static_cast<int32_t>(entry)) == static_cast<int32_t>(defaults.defaultBgm)) {
            record.defaultBgm = defaults.defaultBgm;
            break;
        }
    }
    record.matchSoundOn = defaults.matchSoundOn;
}

// The records keep what they held when the block cannot be written.
bool MydataPlayer_DecorateTab::SaveValues() {
    SaveMainBlock* main = store_.Main();
    if (main == nullptr) return false;
    GameKindSelection old[kRecordCount];
    for (uint32_t index = 0; index < kRecordCount; ++index) old[index] = main->selections[index];
    for (uint32_t index = 0; index < kRecordCount; ++index) {
        if (fullReset_) Reset(main->selections[index], index);
        else Apply(main->selections[index], index);
    }
    fullReset_ = false;
    if (store_.WriteMain(true)) return true;
    for (uint32_t index = 0; index < kRecordCount; ++index) main->selections[index] = old[index];
    return false;
}

void MydataPlayer_DecorateTab::Focus() {
    MydataPlayer_TabBase::Focus();
    store_.FadeOutMusic();
}

void MydataPlayer_DecorateTab::Unfocus() {
    MydataPlayer_TabBase::Unfocus();
    store_.RestoreMenuMusic();
    ShowHelpText(kDecoTabRowHelp);
    helpItem_ = -1;
}

// The music row plays its track for a listen; the table's cue is looked up only inside it.
void MydataPlayer_DecorateTab::OnAction(int32_t action) {
    if (action == kDecoActionDecide && screen_.cursor == kMusicRow) {
        const int32_t value = GetRow(kMusicRow).value;
        const bool known = content_.Contains(AvailableContentLists::kMusic, value) || value == kRandomMusic;
        store_.PreviewMusic(known ? MatchMusicCueAt(value) : -1);
        return;
    }
    if (action == kDecoActionDecide && screen_.cursor == GetOkItem()) {
        screen_.pendingPopup = screen_.changed ? kProfileDecorateConfirm : kProfileNothingChanged;
        view_.Play("ok_panel", "press");
        view_.Cue(kCueDecide);
        return;
    }
    MydataPlayer_TabBase::OnAction(action);
    if (action == kDecoActionReset) fullReset_ = true;
}

void MydataPlayer_DecorateTab::OnPlayOut() { view_.Play(kDecoThumbnailLayer, "out"); }

void MydataPlayer_DecorateTab::OnHide() { view_.SetLayerVisible(kDecoThumbnailLayer, false); }

void MydataPlayer_DecorateTab::UpdateDisplay() {
    for (int32_t row = 0; row < 5; ++row) {
        const int32_t value = GetRow(row).value;
        if (value == shown_[static_cast<size_t>(row)]) continue;
        shown_[static_cast<size_t>(row)] = value;
        if (row <= kFourBlockSkinRow) view_.SetCastPattern(kDecoThumbnailLayer, kDecoPreviewCasts[row], value);
        std::string key;
        switch (row) {
            case kStageRow:
                if (value == kRandomStage || !Gumo::P2P::FormatStageKey(&key, PreGameSetting::GetBackgroundTableStage(value))) {
                    key = kDecoRandomKey;
                }
                break;
            case kBlobSkinRow: key = BlobSkinNameKey(value); break;
            case kFourBlockSkinRow: {
                char name[24];
                std::snprintf(name, sizeof(name), "kloskin_name%02d", static_cast<int>(value));
                key = value == kRandomFourBlockSkin ? kDecoRandomKey : name;
                break;
            }
            case kMusicRow:
                if (value == kMusicOff || value == kRandomMusic) {
                    key = value == kMusicOff ? "mydata_off" : kDecoRandomKey;
                } else {
                    char element[40];
                    std::snprintf(element, sizeof(element), "sysf_value_Decorate_%d", static_cast<int>(row));
                    view_.SetLiteral(element, std::to_string(MatchMusicCueAt(value) + 1));
                    continue;
                }
                break;
            default: key = value == 0 ? "mydata_on" : "mydata_off"; break;
        }
        ShowRowValue(row, key.c_str());
    }
    const int32_t item = screen_.tabRow ? -1 : screen_.cursor;
    if (item == helpItem_) return;
    helpItem_ = item;
    if (item < 0) {
        ShowHelpText(kDecoTabRowHelp);
    } else if (item < 5) {
        char key[32];
        std::snprintf(key, sizeof(key), "mydata_mydeco_help%02d", static_cast<int>(item));
        ShowHelpText(key);
    } else if (item == GetOkItem()) {
        ShowHelpText("mydata_save_help00");
    }
}

}  // namespace app::ui::MydataPlayerTab
