#pragma once
#include <cstdint>

#include "src/overlay/mydata/key_config_pad_preset.h"
#include "src/overlay/mydata/mydata_option_tab_base.h"

struct SaveMainBlock;

namespace app::ui::MydataOptionTab {

// The league tab: five switches, one per rule of the online puzzle league, choosing the rules
// the player accepts; at least one must stay on. Each is a bit of the main save record's third
// option word (bits 12 to 16, set while the rule is off), which the league screens read.
class MydataOption_LeagueSettingTab final : public MydataOption_TabBase {
public:
    static constexpr int32_t kRuleCount = 5;
    static constexpr uint32_t kFirstRuleBit = 12;

    // `record` is the main save record the switches are read from and written to (none: every
    // rule shows on and nothing is written).
    MydataOption_LeagueSettingTab(OptionScreenState& screen, OptionView& view, SaveMainBlock* record);

    // How the changed record is written (the save data's main block unless set).
    void SetRecordWriter(KeyConfigPadPreset::MainRecordWriter write) { write_ = write; }
    // The record's third option word, least significant byte first.
    [[nodiscard]] static uint32_t ReadRuleWord(const SaveMainBlock& record);

    void OnAction(int32_t action) override;

protected:
    void SetupTexts() override;
    void LoadValues() override;
    bool SaveValues() override;
    void OnValueChanged(int32_t row, int32_t oldValue) override;
    void ShowHelp(int32_t item) override;

private:
    void ShowSwitch(int32_t row);
    [[nodiscard]] bool AreAllRulesOff() const;

    SaveMainBlock* record_;
    KeyConfigPadPreset::MainRecordWriter write_ = &KeyConfigPadPreset::WriteMainRecord;
};

}  // namespace app::ui::MydataOptionTab
