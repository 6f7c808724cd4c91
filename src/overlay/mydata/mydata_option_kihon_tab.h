#pragma once
#include <cstdint>

#include "src/overlay/mydata/key_config_pad_preset.h"
#include "src/overlay/mydata/mydata_option_audio_tab.h"
#include "src/overlay/mydata/mydata_option_tab_base.h"

struct SaveMainBlock;

namespace app::ui::MydataOptionTab {

// The basic settings tab: six switches of the main save record. Saving every replay (the
// option word's bit 12), pad vibration (bit 9) and two switches of the match (bits 10 and 11),
// all set while on; the automatic difficulty adjustment (bit 0 of the third option word, set
// while on), whose switching off asks first and, once saved, clears the story's adjusted stage
// results; and the voices' language (bit 19 of that word, set for English voices), which
// config.ini's audio record keeps too for the screens that load voices.
class MydataOption_KihonSettingTab final : public MydataOption_TabBase {
public:
    static constexpr int32_t kReplayRow = 0;
    static constexpr int32_t kVibrationRow = 1;
    static constexpr int32_t kFieldRow = 2;
    static constexpr int32_t kMatchRow = 3;
    static constexpr int32_t kAutoDifficultyRow = 4;
    static constexpr int32_t kVoiceRow = 5;
    static constexpr int32_t kRowCount = 6;
    // Row 4 and the on/off rows: 0 shows "on". Row 5: 0 Japanese voices, 1 English.
    static constexpr int32_t kOnValue = 0;
    static constexpr int32_t kOffValue = 1;
    // The story's progress value the adjustment keeps, at this byte of the main record.
    static constexpr uint32_t kAdjustValueByte = 3016;

    // The pad's test vibration when vibration is switched on.
    using VibrationTest = void (*)();
    static void PlayProgramVibrationTest();

    // `record` is the main save record the switches are read from and written to (none: the
    // defaults show and nothing is written); `audio` keeps config.ini's voice language.
    MydataOption_KihonSettingTab(OptionScreenState& screen, OptionView& view, SaveMainBlock* record,
                                 AudioSettings& audio);

    // How the changed record is written (the save data's main block unless set).
    void SetRecordWriter(KeyConfigPadPreset::MainRecordWriter write) { write_ = write; }
    void SetVibrationTest(VibrationTest test) { vibrationTest_ = test; }

    void Update(bool right, bool left) override;

protected:
    void SetupTexts() override;
    void LoadValues() override;
    bool SaveValues() override;
    void OnValueChanged(int32_t row, int32_t oldValue) override;
    [[nodiscard]] bool NeedsConfirmation(int32_t value) const override;
    void ShowHelp(int32_t item) override;

private:
    void ShowSwitch(int32_t row);
    void ShowVoice();

    SaveMainBlock* record_;
    AudioSettings& audio_;
    KeyConfigPadPreset::MainRecordWriter write_ = &KeyConfigPadPreset::WriteMainRecord;
    VibrationTest vibrationTest_ = &PlayProgramVibrationTest;
    bool vibrationSeen_ = false;
    int32_t voiceShown_ = -1;
};

}  // namespace app::ui::MydataOptionTab
