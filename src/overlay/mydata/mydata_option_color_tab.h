#pragma once
#include <array>
#include <cstdint>

#include "src/overlay/mydata/key_config_pad_preset.h"
#include "src/overlay/mydata/mydata_option_tab_base.h"

struct SaveMainBlock;

namespace app::ui::MydataOptionTab {

// What the colour tab drives: the colour-accessibility filter it previews and sets, and the
// device the player used last (the keyboard shows its own texts on the fourth row).
class ColorFilterControl {
public:
    virtual ~ColorFilterControl() = default;
    [[nodiscard]] virtual bool IsKeyboardLastUsed() const = 0;
    virtual void SetSettings(bool filterOn, uint32_t type, int32_t strength) = 0;
    // Recomputes the filter (needed when the type goes to or from "none").
    virtual void Refresh() = 0;
    virtual void SetPreviewContext() = 0;
    virtual void SetOffContext() = 0;
};

// The program's filter manager and input layer; nothing happens while no manager exists.
class ProgramColorFilterControl final : public ColorFilterControl {
public:
    [[nodiscard]] bool IsKeyboardLastUsed() const override;
    void SetSettings(bool filterOn, uint32_t type, int32_t strength) override;
    void Refresh() override;
    void SetPreviewContext() override;
    void SetOffContext() override;
};

// The colour tab: the filter on or off, its type, its strength (1 to 10) and a fourth choice,
// kept in four bytes of the main save record. Each change is seen at once through the
// preview picture and the filter; rows that do not apply (everything with the filter off,
// the strength with type 0) are skipped by the cursor and shown dimmed.
class MydataOption_ColorTab final : public MydataOption_TabBase {
public:
    static constexpr int32_t kFilterRow = 0;
    static constexpr int32_t kTypeRow = 1;
    static constexpr int32_t kStrengthRow = 2;
    static constexpr int32_t kCommandRow = 3;
    static constexpr int32_t kRowCount = 4;
    // Row 0's values: 0 shows "on".
    static constexpr int32_t kFilterOnValue = 0;
    static constexpr int32_t kFilterOffValue = 1;
    static constexpr int32_t kMinStrength = 1;
    static constexpr int32_t kMaxStrength = 10;
    static constexpr int32_t kMaxType = 3;
    static constexpr int32_t kMaxCommand = 4;
    // The record bytes, in row order.
    static constexpr uint32_t kFirstRecordByte = 22492;

    // `record` is the main save record the rows are read from and written to (none: the
    // defaults show and nothing is written).
    MydataOption_ColorTab(OptionScreenState& screen, OptionView& view, SaveMainBlock* record,
                          ColorFilterControl& control);

    // How the changed record is written (the save data's main block unless set).
    void SetRecordWriter(KeyConfigPadPreset::MainRecordWriter write) { write_ = write; }

    // The row values a record holds, each kept within its row's range (a strength of 0 is full).
    [[nodiscard]] static std::array<int32_t, kRowCount> RowsFromRecord(const SaveMainBlock& record);
    // The rows as the record keeps them.
    static void StoreRows(const std::array<int32_t, kRowCount>& rows, SaveMainBlock& record);

    void Enter() override;
    void Leave() override;
    void Update(bool right, bool left) override;
    bool SetCursor(int32_t index) override;
    void ResetToDefaults() override;
    void SaveCursor() override;
    void RestoreCursor() override;
    // The options screen saw another device used last (1: the keyboard).
    void OnLastInputDeviceChanged(uint32_t deviceKind);
    [[nodiscard]] uint32_t GetKeyboardFlag() const { return keyboard_; }

protected:
    void SetupTexts() override;
    void LoadValues() override;
    bool SaveValues() override;
    int32_t StepValue(int32_t row, bool right) override;
    void OnValueChanged(int32_t row, int32_t oldValue) override;
    void ShowHelp(int32_t item) override;
    void OnHide() override;
    void ShowCursor() override;

private:
    [[nodiscard]] bool IsValueSelectable(int32_t row, int32_t value) const;
    [[nodiscard]] bool IsRowSkipped(int32_t row) const;
    [[nodiscard]] bool IsFilterOn() const { return GetRow(kFilterRow).value == kFilterOnValue; }
    [[nodiscard]] std::array<int32_t, kRowCount> CurrentRows() const;
    void RefreshRow(int32_t row);
    void ShowValueText(int32_t row, const char* key);
    void ShowPreview();
    void SendSettings();
    void KeepCommandSelectable();

    SaveMainBlock* record_;
    ColorFilterControl& control_;
    KeyConfigPadPreset::MainRecordWriter write_ = &KeyConfigPadPreset::WriteMainRecord;
    uint32_t keyboard_ = 1;
    bool previewReady_ = false;
};

}  // namespace app::ui::MydataOptionTab
