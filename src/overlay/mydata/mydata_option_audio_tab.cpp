#include "src/overlay/mydata/mydata_option_audio_tab.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/resource/loader/resource_loader.h"
#include "src/game/state/game_state.h"
#include "src/game/state/save_blocks.h"
#include "src/sound/sound_front_end.h"
#include "src/system/app_alloc.h"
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

// The voice the voice bar is heard through, in the preview's own slot.
constexpr uint32_t kPreviewVoiceSlot = 0;
constexpr uint32_t kPreviewVoiceNumber = 6;
// The player's character (record byte 72) and its second look (bit 18 of the word at 80).
constexpr size_t kPreviewCharacterByte = 0;
constexpr size_t kPreviewVariantWordByte = 8;
constexpr uint32_t kPreviewVariantBit = 18;

struct PreviewVoice {
    uint32_t character = 0;
    bool secondSet = false;
};

PreviewVoice PlayersPreviewVoice() {
    PreviewVoice voice;
    const SaveMainBlock* record = GetPrimarySaveMain();
    if (record == nullptr) return voice;
    voice.character = record->options[kPreviewCharacterByte];
    const uint8_t* word = &record->options[kPreviewVariantWordByte];
    const uint32_t bits = static_cast<uint32_t>(word[0]) | static_cast<uint32_t>(word[1]) << 8 |
                          static_cast<uint32_t>(word[2]) << 16 | static_cast<uint32_t>(word[3]) << 24;
    voice.secondSet = (bits >> kPreviewVariantBit & 1u) != 0;
    return voice;
}

float PlayableAudioVolume(float volume) { return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : kFullVolume; }

}  // namespace

Platform::AudioConfig ConfigIniAudioSettings::Read() const { return Platform::GetConfigStore().GetAudioConfig(); }

bool ConfigIniAudioSettings::Write(const Platform::AudioConfig& config) {
    return Platform::GetConfigStore().SetAudioConfig(config);
}

void ConfigIniAudioSettings::Apply(uint32_t category, float volume) { SoundLink::SetCategoryVolume(category, volume); }

void ConfigIniAudioSettings::ApplySavedSettings() { Sound::ApplyMuteSetting(); }

ConfigIniAudioSettings::~ConfigIniAudioSettings() {
    if (voiceLoader_ == nullptr) return;
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) sound->StopAllVoices();
    voiceLoader_->UnloadAll();
    voiceLoader_->Release();
}

// A character the sound front end has no sheet for is refused there; the preview is then
// silent.
void ConfigIniAudioSettings::LoadVoicePreview() {
    if (voiceLoader_ == nullptr) {
        qel::fnd::IAllocator* allocator = GetAppAllocator();
        if (allocator == nullptr) return;
        voiceLoader_ = new (allocator) rk::fnd::ResourceLoader(allocator);
        if (voiceLoader_ == nullptr) return;
        voiceLoader_->AddRef();
    }
    const PreviewVoice voice = PlayersPreviewVoice();
    (void)Sound::LoadCharacterVoiceSheet(voiceLoader_, voice.character, voice.secondSet);
}

void ConfigIniAudioSettings::PlayVoicePreview() {
    Sound::SoundFrontEnd* sound = Sound::GetFrontEnd();
    if (sound == nullptr) return;
    const PreviewVoice voice = PlayersPreviewVoice();
    sound->StopVoice(kPreviewVoiceSlot, 0);
    sound->PlayVoice(kPreviewVoiceSlot, voice.character, kPreviewVoiceNumber, voice.secondSet);
}

void ConfigIniAudioSettings::EndVoicePreview() {
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) sound->StopAllVoices();
    if (voiceLoader_ != nullptr) voiceLoader_->UnloadAll();
}

bool ConfigIniAudioSettings::IsVoicePreviewPlaying() const {
    const Sound::SoundFrontEnd* sound = Sound::GetFrontEnd();
    return sound != nullptr && sound->IsVoicePlaying(kPreviewVoiceSlot);
}

void ConfigIniAudioSettings::Update() {
    if (voiceLoader_ != nullptr) voiceLoader_->Update();
}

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

uint32_t MydataOption_AudioTab::CategoryOf(int32_t row) {
    return row == kVoiceRow ? kVoiceCategory : row == kMusicRow ? kMusicCategory : kEffectsCategory;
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
    settings_.LoadVoicePreview();
}

// What was heard but not kept is put back when the tab goes.
void MydataOption_AudioTab::Leave() {
    settings_.EndVoicePreview();
    ReadKept();
    ApplyWorking();
    MydataOption_TabBase::Leave();
}

void MydataOption_AudioTab::Update(bool right, bool left) {
    settings_.Update();
    MydataOption_TabBase::Update(right, left);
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

void MydataOption_AudioTab::OnPointer(int32_t item, int32_t mode, const PointerSample& pointer) {
    if (mode != kPointerClick || item < kVoiceRow || item > kEffectsRow || !settings_.IsVoicePreviewPlaying()) {
        MydataOption_TabBase::OnPointer(item, mode, pointer);
        return;
    }
    const OptionRow& row = GetRow(item);
    RowValue(item) = std::clamp(row.minimum + SliderLevel(pointer.x), row.minimum, row.maximum);
    screen_.unsavedChanges = true;
    float& volume = VolumeField(item);
    volume = VolumeOf(GetRow(item).value);
    settings_.Apply(CategoryOf(item), volume);
    ShowBars();
}

// The new level is heard at once.
void MydataOption_AudioTab::OnValueChanged(int32_t row, int32_t /*oldValue*/) {
    float& volume = VolumeField(row);
    volume = VolumeOf(GetRow(row).value);
    settings_.Apply(CategoryOf(row), volume);
    if (row == kVoiceRow) settings_.PlayVoicePreview();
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
