#include "src/overlay/mydata/mydata_player_icon_tab.h"

#include <cstddef>
#include <cstdio>

#include "src/game/state/save_blocks.h"

namespace app::ui::MydataPlayerTab {
namespace {

// The icon's bytes in the record's options area (record bytes 75, 76 and 77).
constexpr size_t kIconPictureByte = 3;
constexpr size_t kIconBackgroundByte = 4;
constexpr size_t kIconFrameByte = 5;
static_assert(offsetof(SaveMainBlock, options) + kIconPictureByte == 75);
static_assert(offsetof(SaveMainBlock, options) + kIconFrameByte == 77);

constexpr int32_t kIconFrameMax = 29;
constexpr int32_t kIconPictureMax = 225;
constexpr int32_t kIconBackgroundMax = 29;

// The shop's pictures: a bit each in three words after the first eight bytes of the unlock
// area (record byte 4112).
constexpr int32_t kFirstShopPicture = 96;
constexpr int32_t kLastShopPicture = 165;
constexpr size_t kShopPictureBitsByte = 8;
static_assert(offsetof(SaveMainBlock, unlockFlags) + kShopPictureBitsByte == 4112);
// Pictures that open with an unlock bit.
constexpr int32_t kIconFirstUnlockPicture = 75;
constexpr int32_t kIconSecondUnlockPicture = 76;
constexpr int32_t kIconThirdUnlockPicture = 77;
constexpr uint32_t kIconPairUnlockBit = 45;
constexpr uint32_t kIconThirdUnlockBit = 46;

constexpr const char* kIconLabelKeys[3] = {"mydata_myicon_text00", "mydata_myicon_text01", "mydata_myicon_text02"};
constexpr const char* kIconTabRowHelp = "mydata_player_help00";
constexpr const char* kIconSaveHelp = "mydata_save_help00";
constexpr const char* kIconNameFormats[3] = {"playerframe_%02d", "playericon_%03d", "playerbackground_%02d"};
// The preview: the icon's three parts over each other, each the picture of its row's value.
constexpr const char* kIconThumbnailLayer = "playericon_thumbnail";
constexpr const char* kIconPartWords[3] = {"frame", "chara", "bg"};

int32_t StoredIconPart(const SaveMainBlock* record, size_t byte, int32_t maximum) {
    if (record == nullptr) return 0;
    const int32_t value = record->options[byte];
    // A byte past the part's range shows the first part rather than a name that is not there.
    return value <= maximum ? value : 0;
}

}  // namespace

MydataPlayer_IconTab::MydataPlayer_IconTab(ProfileScreenState& screen, OptionView& view, ProfileStore& store)
    : MydataPlayer_TabBase(screen, view, store, kTabIcon) {}

std::vector<ProfileRow> MydataPlayer_IconTab::DefaultRows() const {
    return {{ProfileRowKind::kLongIcon, 0, kIconFrameMax, 0},
            {ProfileRowKind::kLongIcon, 0, kIconPictureMax, 0},
            {ProfileRowKind::kLongIcon, 0, kIconBackgroundMax, 0}};
}

bool MydataPlayer_IconTab::IsPictureBought(const SaveMainBlock& record, int32_t picture) {
    if (picture < kFirstShopPicture || picture > kLastShopPicture) return true;
    const auto bit = static_cast<uint32_t>(picture - kFirstShopPicture);
    const size_t byte = kShopPictureBitsByte + (bit / 32) * 4 + (bit % 32) / 8;
    return (record.unlockFlags[byte] & (1u << (bit % 8))) != 0;
}

bool MydataPlayer_IconTab::IsValueSelectable(int32_t row, int32_t value) const {
    if (row != kPictureRow) return true;
    if (value == kIconFirstUnlockPicture || value == kIconSecondUnlockPicture) return store_.IsUnlocked(kIconPairUnlockBit);
    if (value == kIconThirdUnlockPicture) return store_.IsUnlocked(kIconThirdUnlockBit);
    const SaveMainBlock* record = store_.Main();
    return record == nullptr || IsPictureBought(*record, value);
}

std::string MydataPlayer_IconTab::PreviewTextureName(int32_t row, int32_t value) {
    char name[40];
    std::snprintf(name, sizeof(name), "playericon_%s_%03d", kIconPartWords[row], static_cast<int>(value + 1));
    return name;
}

std::string MydataPlayer_IconTab::PreviewPlaceholderName(int32_t row) {
    char name[48];
    std::snprintf(name, sizeof(name), "uiMIRVEK_dummy_playericon_%s01", kIconPartWords[row]);
    return name;
}

void MydataPlayer_IconTab::SetupTexts() {
    view_.SetLayerVisible(kIconThumbnailLayer, true);
    view_.Play(kIconThumbnailLayer, "in");
    for (int32_t row = 0; row < 3; ++row) {
        char element[32];
        std::snprintf(element, sizeof(element), "sysf_label_Icon_%d", static_cast<int>(row));
        view_.SetText(element, kIconLabelKeys[row]);
    }
    ShowHelpText(kIconTabRowHelp);
    helpItem_ = -1;
}

void MydataPlayer_IconTab::LoadValues() {
    const SaveMainBlock* record = store_.Main();
    RowValue(kFrameRow) = StoredIconPart(record, kIconFrameByte, kIconFrameMax);
    RowValue(kPictureRow) = StoredIconPart(record, kIconPictureByte, kIconPictureMax);
    RowValue(kBackgroundRow) = StoredIconPart(record, kIconBackgroundByte, kIconBackgroundMax);
}

// The record keeps its old bytes when it cannot be written.
bool MydataPlayer_IconTab::SaveValues() {
    SaveMainBlock* record = store_.Main();
    if (record == nullptr) return false;
    const uint8_t old[3] = {record->options[kIconFrameByte], record->options[kIconPictureByte],
                            record->options[kIconBackgroundByte]};
    const bool reset = reset_;
    reset_ = false;
    record->options[kIconFrameByte] = reset ? 0 : static_cast<uint8_t>(GetRow(kFrameRow).value);
    record->options[kIconPictureByte] = reset ? 0 : static_cast<uint8_t>(GetRow(kPictureRow).value);
    record->options[kIconBackgroundByte] = reset ? 0 : static_cast<uint8_t>(GetRow(kBackgroundRow).value);
    if (store_.WriteMain(true)) return true;
    record->options[kIconFrameByte] = old[0];
    record->options[kIconPictureByte] = old[1];
    record->options[kIconBackgroundByte] = old[2];
    return false;
}

void MydataPlayer_IconTab::OnPlayOut() { view_.Play(kIconThumbnailLayer, "out"); }

void MydataPlayer_IconTab::Leave() {
    MydataPlayer_TabBase::Leave();
    view_.SetLayerVisible(kIconThumbnailLayer, false);
}

void MydataPlayer_IconTab::Unfocus() {
    MydataPlayer_TabBase::Unfocus();
    ShowHelpText(kIconTabRowHelp);
    helpItem_ = -1;
}

void MydataPlayer_IconTab::OnAction(int32_t action) {
    constexpr int32_t kReset = 2;
    if (action == kReset) reset_ = true;
    MydataPlayer_TabBase::OnAction(action);
}

void MydataPlayer_IconTab::UpdateDisplay() {
    for (int32_t row = 0; row < 3; ++row) {
        const int32_t value = GetRow(row).value;
        if (value == shown_[static_cast<size_t>(row)]) continue;
        char key[32];
        std::snprintf(key, sizeof(key), kIconNameFormats[row], static_cast<int>(value));
        ShowRowValue(row, key);
        // A part without its picture keeps the one shown before.
        (void)view_.ReplaceTexture(PreviewPlaceholderName(row).c_str(), PreviewTextureName(row, value).c_str());
        shown_[static_cast<size_t>(row)] = value;
    }
    const int32_t item = screen_.tabRow ? -1 : screen_.cursor;
    if (item == helpItem_) return;
    helpItem_ = item;
    if (item < 0) {
        ShowHelpText(kIconTabRowHelp);
    } else if (item < 3) {
        char key[32];
        std::snprintf(key, sizeof(key), "mydata_myicon_help%02d", static_cast<int>(item));
        ShowHelpText(key);
    } else if (item == GetOkItem()) {
        ShowHelpText(kIconSaveHelp);
    }
}

}  // namespace app::ui::MydataPlayerTab
