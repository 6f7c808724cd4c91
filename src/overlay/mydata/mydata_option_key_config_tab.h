#pragma once
#include "src/overlay/mydata/key_config_pad_preset.h"
#include "src/overlay/mydata/mydata_option_tab_base.h"

struct SaveMainBlock;

namespace app::ui::MydataOptionTab {

// The pad tab: one row choosing which of the nine fixed button layouts the pads play with,
// and the list of what each button does in the chosen layout. The choice is kept in the main
// save record, where the match's pad input reads it.
class MydataOption_KeyConfigTab final : public MydataOption_TabBase {
public:
    static constexpr int32_t kListLines = 12;

    // `record` is the main save record the choice is read from and written to (none: the
    // first layout shows and nothing is written).
    MydataOption_KeyConfigTab(OptionScreenState& screen, OptionView& view, SaveMainBlock* record);

    // The text key of what the button of list line `line` does in layout `preset`.
    [[nodiscard]] static const char* ListKey(uint32_t preset, int32_t line);
    // How the changed record is written (the save data's main block unless set).
    void SetRecordWriter(KeyConfigPadPreset::MainRecordWriter write) { write_ = write; }

protected:
    void SetupTexts() override;
    void LoadValues() override;
    bool SaveValues() override;
    void OnValueChanged(int32_t row, int32_t oldValue) override;
    void ShowHelp(int32_t item) override;

private:
    void ShowPreset();

    SaveMainBlock* record_;
    KeyConfigPadPreset::MainRecordWriter write_ = &KeyConfigPadPreset::WriteMainRecord;
};

}  // namespace app::ui::MydataOptionTab
