#pragma once
#include <cstdint>
#include <string>

#include "src/overlay/mydata/key_config_pc_table.h"
#include "src/overlay/mydata/mydata_option_tab_base.h"

namespace app::ui::MydataOptionTab {

// Where the keyboard tab reads and keeps the keys: the input layer's key sets, a key's name,
// the input record of config.ini, and the input layer taking a saved record at once.
class KeyboardKeyStore : public KeySets {
public:
    virtual void ReadRecord(Platform::InputConfig* record) = 0;
    // The key's name as the player reads it; false for none.
    virtual bool GetKeyName(uint8_t key, std::string* name) const = 0;
    // After a save: the input layer plays with the record's layout from now on.
    virtual void ReloadRecord() = 0;
};

// The program's input layer and config.ini as the store; a store without an input layer
// has no keys and keeps nothing.
class InputPfKeyboardKeyStore final : public KeyboardKeyStore {
public:
    [[nodiscard]] uint8_t GetKey(uint32_t set, uint32_t action, uint32_t slot) const override;
    void AssignCustomKey(uint8_t key, uint32_t action, uint32_t slot) override;
    void ReadRecord(Platform::InputConfig* record) override;
    bool GetKeyName(uint8_t key, std::string* name) const override;
    void ReloadRecord() override;
};

// The keyboard tab: the layout row (two fixed layouts and the player's own), then eleven
// actions with three key cells each. In the player's own layout decide on a cell captures the
// next key pressed; a layout without the keys a match needs cannot be saved.
class MydataOption_KeyConfigPcTab final : public MydataOption_TabBase {
public:
    MydataOption_KeyConfigPcTab(OptionScreenState& screen, OptionView& view, KeyboardKeyStore& store);

    [[nodiscard]] const KeyConfigPcTable& GetTable() const { return table_; }
    // The cell a capture is open for; false when none is.
    [[nodiscard]] bool GetCaptureTarget(uint32_t* action, uint32_t* slot) const;
    // The captured key for the open capture (0 clears the cell); the capture ends.
    void AssignKey(uint8_t key);

    void Update(bool right, bool left) override;
    void OnAction(int32_t action) override;
    bool SetCursor(int32_t index) override;
    [[nodiscard]] bool IsSaveAllowed() const override { return table_.IsValid(); }
    // The layout row and OK always take the pointer; a key cell only while it can take a key.
    [[nodiscard]] bool TakesPointerOn(int32_t item) const override;

    // The words a cell shows for a key: its name, or a sign for arrows, mouse codes and none.
    [[nodiscard]] std::string CellText(uint8_t key) const;

protected:
    void SetupTexts() override;
    void LoadValues() override;
    bool SaveValues() override;
    int32_t StepValue(int32_t row, bool right) override;
    void OnValueChanged(int32_t row, int32_t oldValue) override;
    void ShowHelp(int32_t item) override;
    void UpdateOkPanel() override;

public:
    // What the last commit did; kSaved before any.
    [[nodiscard]] KeyConfigPcTable::SaveResult GetLastSave() const { return lastSave_; }

private:
    void Save();
    void StartCapture(int32_t row);
    void DrawCells();
    void ShowMode();

    KeyboardKeyStore& store_;
    KeyConfigPcTable table_;
    int32_t captureRow_ = -1;
    KeyConfigPcTable::SaveResult lastSave_ = KeyConfigPcTable::SaveResult::kSaved;
};

}  // namespace app::ui::MydataOptionTab
