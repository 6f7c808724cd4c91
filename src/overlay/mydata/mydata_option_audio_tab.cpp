#include "src/overlay/mydata/mydata_option_audio_tab.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "src/system/sound_link.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui::MydataOptionTab {
namespace {

constexpr const char* kAudioLayer = "tab_Audio";
constexpr const char* kAudioTabTitle = "options_sound_text00";
constexpr const char* kAudioTabHelp = "options_sound_help00";
constexpr const char* kAudioSaveHelp = "mydata_save_help00";
constexpr const char* kRowHelp[3] = {"options_sound_help02", "options_sound_help03", "options_sound_help04"};
constexpr int32_t kFirstLevelValue = 10;
constexpr int32_t kLastLevelValue = 19;
constexpr float kLevelSteps = static_cast<float>(kLastLevelValue - kFirstLevelValue);
// A kept level's volume (n / 9) may come back from the file a hair below n / 9: it still
// shows level n.
constexpr float kLevelSlack = 1.0e-4f;
constexpr float kFullVolume = 1.0f;
constexpr const char16_t* kDefaultDevice = u"Default";

float PlayableAudioVolume(float volume) { return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : kFullVolume; }

}  // namespace

Platform::AudioConfig ConfigIniAudioSettings::Read() const { return Platform::GetConfigStore().GetAudioConfig(); }

bool ConfigIniAudioSettings::Write(const Platform::AudioConfig& config) {
    return Platform::GetConfigStore().SetAudioConfig(config);
}

void ConfigIniAudioSettings::Apply(uint32_t category, float volume) { SoundLink::SetCategoryVolume(category, volume); }

MydataOption_AudioTab::MydataOption_AudioTab(OptionScreenState& screen, OptionView& view, AudioSettings& settings)
    : MydataOption_TabBase(screen, view, kTabAudio), settings_(settings) {
    ReadKept();
}

int32_t MydataOption_AudioTab::RowValueOf(float volume) {
    const float kept = PlayableAudioVolume(volume);
    const auto level = static_cast<int32_t>(std::floor(kept * kLevelSteps + kLevelSlack));
    return std::clamp(kFirstLevelValue + level, kFirstLevelValue, kLastLevelValue);
}

float MydataOption_AudioTab::VolumeOf(int32_t rowValue) {
    return std::clamp(static_cast<float>(rowValue - kFirstLevelValue) / kLevelSteps, 0.0f, 1.0f);
}

// The kept record, its volumes within range.
void MydataOption_AudioTab::ReadKept() {
    working_ = settings_.Read();
    working_.VOVolume = PlayableAudioVolume(working_.VOVolume);
    working_.BGMVolume = PlayableAudioVolume(working_.BGMVolume);
    working_.SFXVolume = PlayableAudioVolume(working_.SFXVolume);
}

void MydataOption_AudioTab::ApplyWorking() {
    settings_.Apply(kVoiceCategory, working_.VOVolume);
    settings_.Apply(kMusicCategory, working_.BGMVolume);
    settings_.Apply(kEffectsCategory, working_.SFXVolume);
}

float& MydataOption_AudioTab::VolumeField(int32_t row) {
    switch (row) {
        case kVoiceRow: return working_.VOVolume;
        case kMusicRow: return working_.BGMVolume;
        default: return working_.SFXVolume;
    }
}

void MydataOption_AudioTab::Enter() {
    ReadKept();
    MydataOption_TabBase::Enter();
}

// What was heard but not kept is put back when the tab goes.
void MydataOption_AudioTab::Leave() {
    ReadKept();
    ApplyWorking();
    MydataOption_TabBase::Leave();
}

void MydataOption_AudioTab::SetupTexts() {
    view_.SetText("sysf_tab_base", kAudioTabTitle);
    view_.SetText("sysf_ok_base", "mydata_save");
}

// The rows show the working volumes: the kept ones after Enter and Unfocus (both read the
// record first), the edited ones while the list is open.
void MydataOption_AudioTab::LoadValues() {
    if (!screen_.unsavedChanges) {
        ReadKept();
        ApplyWorking();
    }
    for (int32_t row = kVoiceRow; row <= kEffectsRow; ++row) RowValue(row) = RowValueOf(VolumeField(row));
    ShowBars();
}

// The working record follows every step, so a bar left alone keeps its exact volume.
bool MydataOption_AudioTab::SaveValues() { return settings_.Write(working_); }

int32_t MydataOption_AudioTab::StepValue(int32_t row, bool right) {
    const OptionRow& entry = GetRow(row);
    const int32_t stepped = entry.value + (right ? 1 : -1);
    if (stepped > entry.maximum || stepped < entry.minimum) {
        screen_.stepLock = true;
        return entry.value;
    }
    return stepped;
}

// The new level is heard at once.
void MydataOption_AudioTab::OnValueChanged(int32_t row, int32_t /*oldValue*/) {
    float& volume = VolumeField(row);
    volume = VolumeOf(GetRow(row).value);
    settings_.Apply(row == kVoiceRow ? kVoiceCategory : row == kMusicRow ? kMusicCategory : kEffectsCategory, volume);
    ShowBars();
}

// Every bar back to full, kept at once; the saving message follows.
void MydataOption_AudioTab::ResetToDefaults() {
    working_.DeviceID = kDefaultDevice;
    working_.Description = kDefaultDevice;
    working_.JPAudio = 0;
    for (int32_t row = kVoiceRow; row <= kEffectsRow; ++row) {
        VolumeField(row) = kFullVolume;
        RowValue(row) = kLastLevelValue;
    }
    ApplyWorking();
    (void)CommitValues();
    ShowBars();
    screen_.popupRequest = kPopupSaving;
}

void MydataOption_AudioTab::ShowHelp(int32_t item) {
    if (item >= kVoiceRow && item <= kEffectsRow) ShowHelpText(kRowHelp[item]);
    else if (item == GetOkItem()) ShowHelpText(kAudioSaveHelp);
    else ShowHelpText(kAudioTabHelp);
}

// Each bar lights one segment per level above silence and says the level in numbers.
void MydataOption_AudioTab::ShowBars() {
    char cast[48];
    char element[48];
    char number[16];
    for (int32_t row = kVoiceRow; row <= kEffectsRow; ++row) {
        const int32_t level = GetRow(row).value - kFirstLevelValue;
        for (int32_t segment = 0; segment < kBarSegments; ++segment) {
            std::snprintf(cast, sizeof(cast), "level_on_Audio_%d_%d", static_cast<int>(row), static_cast<int>(segment));
            view_.SetCastVisible(kAudioLayer, cast, segment < level);
        }
        std::snprintf(element, sizeof(element), "sysf_level_Audio_%d", static_cast<int>(row));
        std::snprintf(number, sizeof(number), "%d", static_cast<int>(level));
        view_.SetLiteral(element, number);
    }
}

}  // namespace app::ui::MydataOptionTab
