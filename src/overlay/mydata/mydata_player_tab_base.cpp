#include "src/overlay/mydata/mydata_player_tab_base.h"

#include <cstdio>

#include "src/game/save_data.h"
#include "src/game/state/game_state.h"
#include "src/game/state/save_blocks.h"
#include "src/game/unlock_data_manager.h"
#include "src/sound/sound_front_end.h"
#include "src/ui/gamesetting/option_lists.h"
#include "src/system/game/game_locale.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

constexpr uint32_t kProfileMainBlock = 0;
constexpr uint32_t kProfileNetworkBlock = 1;
constexpr uint32_t kProfileMusicSlot = 0;
constexpr uint32_t kProfileMusicFade = 30;
constexpr uint32_t kProfileMenuMusic = 1;

}  // namespace

SaveMainBlock* ProgramProfileStore::Main() { return GetPrimarySaveMain(); }

SaveNetworkBlock* ProgramProfileStore::Network() { return GetPrimarySaveSecond(); }

bool ProgramProfileStore::IsUnlocked(uint32_t bit) {
    game::UnlockDataManager* unlocks = game::UnlockDataManager::GetInstance();
    return unlocks != nullptr && unlocks->IsUnlocked(bit);
}

int32_t ProgramProfileStore::RegionNumber() { return game::GameLocale::GetInstance().GetRegionNumber(); }

bool ProgramProfileStore::WriteMain(bool commit) {
    SaveMainBlock* record = Main();
    return record != nullptr && SaveData::WriteBlock(kProfileMainBlock, record, sizeof *record, commit) == SaveData::kOk;
}

bool ProgramProfileStore::WriteNetwork(bool commit) {
    SaveNetworkBlock* record = Network();
    return record != nullptr &&
           SaveData::WriteBlock(kProfileNetworkBlock, record, sizeof *record, commit) == SaveData::kOk;
}

uint32_t ProgramProfileStore::PollWrites() { return SaveData::PollWrites(); }

bool ProfileStore::IsStageEntryUnlocked(int32_t entry) { return PreGameSetting::IsStageBackgroundUnlocked(entry); }

bool ProfileStore::IsMusicUnlocked(uint32_t index) { return IsContentUnlocked(index); }

// The track is heard in the first music slot; the menus' music comes back in the same slot.
void ProgramProfileStore::PreviewMusic(int32_t cue) {
    Sound::SoundFrontEnd* sound = Sound::GetFrontEnd();
    if (sound == nullptr) return;
    sound->StopBgm(kProfileMusicSlot, 0);
    if (cue < 0) return;
    sound->SetBgm(kProfileMusicSlot, static_cast<uint32_t>(cue));
    (void)sound->PlayBgm(kProfileMusicSlot, 0);
}

void ProgramProfileStore::FadeOutMusic() {
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) sound->StopAllBgm(kProfileMusicFade);
}

void ProgramProfileStore::RestoreMenuMusic() {
    Sound::SoundFrontEnd* sound = Sound::GetFrontEnd();
    if (sound == nullptr) return;
    sound->StopBgm(kProfileMusicSlot, 0);
    sound->SetBgm(kProfileMusicSlot, kProfileMenuMusic);
    (void)sound->PlayBgm(kProfileMusicSlot, 0);
}

namespace MydataPlayerTab {
namespace {

constexpr const char* kTabWords[kProfileTabCount] = {"Icon", "Chara", "Decorate"};
constexpr const char* kTitleKeys[kProfileTabCount] = {"mydata_player_text00", "mydata_player_text01",
                                                      "mydata_player_text02"};
constexpr const char* kProfileOkLayer = "ok_panel";
constexpr const char* kProfileTabPanel = "setteing_panel";
constexpr const char* kProfileHelpElement = "sysf_window";
constexpr const char* kProfileMessageLayer = "message_window";
constexpr int32_t kProfileActionDecide = 0;
constexpr int32_t kProfileActionReset = 2;

}  // namespace

MydataPlayer_TabBase::MydataPlayer_TabBase(ProfileScreenState& screen, OptionView& view, ProfileStore& store,
                                           ProfileTabIndex index)
    : screen_(screen), view_(view), store_(store), index_(index) {}

const char* MydataPlayer_TabBase::TabWord(ProfileTabIndex index) {
    return index >= 0 && index < kProfileTabCount ? kTabWords[index] : "";
}

const char* MydataPlayer_TabBase::TitleKey(ProfileTabIndex index) {
    return index >= 0 && index < kProfileTabCount ? kTitleKeys[index] : "";
}

void MydataPlayer_TabBase::LoadDefaultRows() {
    rows_ = DefaultRows();
    OnDefaultsLoaded();
}

std::string MydataPlayer_TabBase::HeaderAnimation(const char* animation) const {
    return animation + std::to_string(static_cast<int>(index_));
}

std::string MydataPlayer_TabBase::TabLayer() const { return std::string("tab_") + TabWord(index_); }

void MydataPlayer_TabBase::PlayHeader(const char* animation) {
    view_.Play(kProfileTabPanel, HeaderAnimation(animation).c_str());
}

// The plate comes in for the tab, then lights as the tab row's.
void MydataPlayer_TabBase::Enter() {
    view_.PlaySequence(kProfileTabPanel, HeaderAnimation("next_on").c_str(), HeaderAnimation("on").c_str());
    SetupTexts();
    LoadDefaultRows();
    LoadValues();
    view_.SetLayerVisible(kProfileOkLayer, true);
    view_.Play(kProfileOkLayer, "in_off");
    okHighlighted_ = false;
    inRows_ = false;
    UpdateDisplay();
    ShowCursor();
}

void MydataPlayer_TabBase::PlayTransition(bool in) {
    if (in) {
        view_.PlaySequence(kProfileTabPanel, "in", HeaderAnimation(screen_.tabRow ? "on" : "off").c_str());
        view_.SetLayerVisible(kProfileMessageLayer, true);
        view_.Play(kProfileMessageLayer, "in");
        return;
    }
    for (const char* layer : {kProfileTabPanel, kProfileMessageLayer, kProfileOkLayer}) view_.Play(layer, "out");
}

void MydataPlayer_TabBase::Close() {
    view_.Play(TabLayer().c_str(), "out");
    OnPlayOut();
}

void MydataPlayer_TabBase::Leave() {
    OnHide();
    inRows_ = false;
}

void MydataPlayer_TabBase::Update(bool right, bool left) {
    UpdateDisplay();
    HandleLeftRight(right, left);
    UpdateDisplay();
    ShowCursor();
}

void MydataPlayer_TabBase::HandleLeftRight(bool right, bool left) {
    if (right && left) return;
    if (!right && !left) {
        screen_.wrap = true;
        screen_.clamp = false;
        return;
    }
    if (screen_.clamp || screen_.tabRow || screen_.cursor < 0 || screen_.cursor >= GetRowCount()) return;
    const int32_t row = screen_.cursor;
    const int32_t old = GetRow(row).value;
    const int32_t stepped = StepValue(row, right);
    if (stepped != old) view_.Cue(kCueCursor);
    // Stepping back to where a value was still counts as a change: OK saves it.
    screen_.changed = true;
    RowValue(row) = stepped;
    screen_.wrap = false;
}

int32_t MydataPlayer_TabBase::StepValue(int32_t row, bool up) {
    const ProfileRow& entry = GetRow(row);
    int32_t value = entry.value + (up ? 1 : -1);
    if (value > entry.maximum || value < entry.minimum) {
        if (screen_.wrap) {
            value = up ? entry.minimum : entry.maximum;
        } else {
            value = up ? entry.maximum : entry.minimum;
            screen_.clamp = true;
        }
    }
    // Values that may not be chosen are passed over, round the range; a range with none to
    // choose keeps the value it had.
    const int32_t span = entry.maximum - entry.minimum + 1;
    for (int32_t tries = 0; tries < span; ++tries) {
        if (IsValueSelectable(row, value)) return value;
        value += up ? 1 : -1;
        if (value > entry.maximum) value = entry.minimum;
        if (value < entry.minimum) value = entry.maximum;
    }
    return entry.value;
}

void MydataPlayer_TabBase::Focus() {
    screen_.cursor = 0;
    PlayHeader("off");
    inRows_ = true;
    UpdateDisplay();
    ShowCursor();
}

void MydataPlayer_TabBase::Unfocus() {
    screen_.cursor = 0;
    screen_.changed = false;
    inRows_ = false;
    UpdateOkPanel();
    LoadDefaultRows();
    LoadValues();
    PlayHeader("on");
    UpdateDisplay();
    ShowCursor();
}

bool MydataPlayer_TabBase::SetCursor(int32_t index) {
    if (index >= 0 && index < GetPointerItemCount()) {
        screen_.clamp = false;
        screen_.wrap = true;
        screen_.cursor = index;
        UpdateOkPanel();
        UpdateDisplay();
        ShowCursor();
        view_.Cue(kCueCursor);
        return true;
    }
    if (screen_.changed) {
        screen_.pendingPopup = kProfileDiscard;
        return true;
    }
    screen_.tabRow = true;
    screen_.tabRowRequest = false;
    Unfocus();
    view_.Cue(kCueCursor);
    return true;
}

int32_t MydataPlayer_TabBase::Neighbour(int32_t item, bool down, bool repeat) const {
    const int32_t count = GetPointerItemCount();
    if (item < 0 || item >= count) return -1;
    if (down) {
        if (item + 1 >= count) return -1;
        return item + 1;
    }
    // A held key's repeat does not carry the cursor out of the rows.
    if (item == 0) return repeat ? -1 : count;
    return item - 1;
}

void MydataPlayer_TabBase::SaveCursor() {
    savedCursor_ = screen_.cursor >= 0 && screen_.cursor < GetPointerItemCount() ? screen_.cursor : 0;
}

// The first restore after a save follows the saving message and keeps the rows; the one after
// it follows the "saved" notice and returns the cursor to the tab row.
void MydataPlayer_TabBase::RestoreCursor() {
    if (committed_) {
        committed_ = false;
        returnToTabRow_ = true;
    } else if (returnToTabRow_) {
        returnToTabRow_ = false;
        screen_.tabRowRequest = true;
    }
    screen_.cursor = savedCursor_;
    ShowCursor();
}

void MydataPlayer_TabBase::OnAction(int32_t action) {
    if (action == kProfileActionReset) {
        LoadDefaultRows();
        (void)CommitValues();
        screen_.pendingPopup = kProfileSaving;
        return;
    }
    if (action != kProfileActionDecide || screen_.cursor != GetOkItem()) return;
    screen_.pendingPopup = screen_.changed ? kProfileSaving : kProfileNothingChanged;
    view_.Play(kProfileOkLayer, "press");
    view_.Cue(kCueDecide);
}

// A failed write keeps the rows open with their changes, so that the player may try again or
// leave them knowingly.
bool MydataPlayer_TabBase::CommitValues() {
    const bool written = SaveValues();
    screen_.changed = !written;
    screen_.saveFailed = !written;
    committed_ = written;
    return written;
}

void MydataPlayer_TabBase::OnWriteFailed() {
    screen_.changed = true;
    committed_ = false;
    returnToTabRow_ = false;
}

void MydataPlayer_TabBase::UpdateOkPanel() {
    if (inRows_ && screen_.cursor == GetOkItem()) {
        view_.Play(kProfileOkLayer, "on");
        okHighlighted_ = true;
    } else if (okHighlighted_) {
        view_.Play(kProfileOkLayer, "off");
        okHighlighted_ = false;
    }
}

// Each row has a frame "cursor_<word>_<row>" and two arrows "arrow_left_<word>_<row>" and
// "arrow_right_<word>_<row>" in the tab's layer "tab_<word>"; they show on the cursor's row.
void MydataPlayer_TabBase::ShowCursor() {
    const std::string tabLayer = TabLayer();
    const char* layer = tabLayer.c_str();
    char cast[40];
    const bool onRows = inRows_ && !screen_.tabRow && !screen_.tabRowRequest;
    for (int32_t row = 0; row < GetRowCount(); ++row) {
        const bool here = onRows && screen_.cursor == row;
        std::snprintf(cast, sizeof(cast), "cursor_%s_%d", TabWord(index_), static_cast<int>(row));
        view_.SetCastVisible(layer, cast, here);
        for (const char* side : {"left", "right"}) {
            std::snprintf(cast, sizeof(cast), "arrow_%s_%s_%d", side, TabWord(index_), static_cast<int>(row));
            view_.SetCastVisible(layer, cast, here);
        }
    }
}

void MydataPlayer_TabBase::ShowHelpText(const char* key) { view_.SetText(kProfileHelpElement, key); }

void MydataPlayer_TabBase::ShowRowValue(int32_t row, const char* key) {
    char element[40];
    std::snprintf(element, sizeof(element), "sysf_value_%s_%d", TabWord(index_), static_cast<int>(row));
    view_.SetText(element, key);
}

}  // namespace MydataPlayerTab
}  // namespace app::ui
