#pragma once
#include <cstdint>

#include "src/network/platform/config_ini.h"
#include "src/overlay/mydata/mydata_option_tab_base.h"

namespace rk::fnd {
class ResourceLoader;
}  // namespace rk::fnd

namespace app::ui::MydataOptionTab {

// Where the volumes are kept and heard: the audio record of config.ini, and the sound
// categories (0 music, 1 effects, 2 voices) a change is heard in at once.
class AudioSettings {
public:
    virtual ~AudioSettings() = default;
    [[nodiscard]] virtual Platform::AudioConfig Read() const = 0;
    // False when the file could not be written.
    virtual bool Write(const Platform::AudioConfig& config) = 0;
    virtual void Apply(uint32_t category, float volume) = 0;
    // The voice bar is heard through a voice of the player's own character: its cue sheet is
    // asked for while the tab shows, a step plays the voice again from its start, and leaving
    // stops the voices and drops the sheet.
    virtual void LoadVoicePreview() {}
    virtual void PlayVoicePreview() {}
    virtual void EndVoicePreview() {}
    [[nodiscard]] virtual bool IsVoicePreviewPlaying() const { return false; }
    // Every frame: the sheet's load is taken in when it has finished.
    virtual void Update() {}
    // The sound settings the save keeps (the voices' language) take effect at once, not only
    // when the next music starts.
    virtual void ApplySavedSettings() {}
};

// The program's config.ini, sound categories and the player's character's voices.
class ConfigIniAudioSettings final : public AudioSettings {
public:
    ConfigIniAudioSettings() = default;
    ~ConfigIniAudioSettings() override;
    ConfigIniAudioSettings(const ConfigIniAudioSettings&) = delete;
    ConfigIniAudioSettings& operator=(const ConfigIniAudioSettings&) = delete;

    [[nodiscard]] Platform::AudioConfig Read() const override;
    bool Write(const Platform::AudioConfig& config) override;
    void Apply(uint32_t category, float volume) override;
    void LoadVoicePreview() override;
    void PlayVoicePreview() override;
    void EndVoicePreview() override;
    [[nodiscard]] bool IsVoicePreviewPlaying() const override;
    void Update() override;
    void ApplySavedSettings() override;

private:
    // Made with the first sheet asked for; released with the settings.
    rk::fnd::ResourceLoader* voiceLoader_ = nullptr;
};

// The audio tab: three bars of ten levels for the voices, the music and the sound effects.
// A step is heard at once; OK keeps the volumes in config.ini, leaving the list any other way
// puts the kept ones back. The bars stop at their ends: they never wrap round.
class MydataOption_AudioTab final : public MydataOption_TabBase {
public:
    static constexpr int32_t kVoiceRow = 0;
    static constexpr int32_t kMusicRow = 1;
    static constexpr int32_t kEffectsRow = 2;
    static constexpr int32_t kLevels = 10;
    static constexpr int32_t kBarSegments = kLevels - 1;
    // The sound categories of the rows.
    static constexpr uint32_t kMusicCategory = 0;
    static constexpr uint32_t kEffectsCategory = 1;
    static constexpr uint32_t kVoiceCategory = 2;

    MydataOption_AudioTab(OptionScreenState& screen, OptionView& view, AudioSettings& settings);

    // A row value (10 to 19) for a volume, kept within 0 to 1 (a value that is no number is
    // full); a volume between two levels shows the level below it.
    [[nodiscard]] static int32_t RowValueOf(float volume);
    [[nodiscard]] static float VolumeOf(int32_t rowValue);
    // The volumes being edited, as they are heard now.
    [[nodiscard]] const Platform::AudioConfig& GetWorkingRecord() const { return working_; }

    void Enter() override;
    void Leave() override;
    void Update(bool right, bool left) override;
    // A tap while the voice is still heard sets the bar without a sound, so that the voice is
    // not cut off by every tap; a drag is always heard.
    void OnPointer(int32_t item, int32_t mode, const PointerSample& pointer) override;
    void ResetToDefaults() override;
    [[nodiscard]] bool HasSliders() const override { return true; }

protected:
    void SetupTexts() override;
    void LoadValues() override;
    bool SaveValues() override;
    int32_t StepValue(int32_t row, bool right) override;
    void OnValueChanged(int32_t row, int32_t oldValue) override;
    void ShowHelp(int32_t item) override;

private:
    void ReadKept();
    void ApplyWorking();
    void ShowBars();
    [[nodiscard]] float& VolumeField(int32_t row);
    [[nodiscard]] static uint32_t CategoryOf(int32_t row);

    AudioSettings& settings_;
    Platform::AudioConfig working_;
};

}  // namespace app::ui::MydataOptionTab
