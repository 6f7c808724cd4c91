#pragma once
#include <array>
#include <cstdint>

#include "src/network/platform/input_config.h"

namespace Input {
class InputPf;
}

namespace app::ui::MydataOptionTab {

// The input layer's three keyboard key sets as the key tab reads and changes them: two fixed
// layouts and the player's own (set 2).
class KeySets {
public:
    virtual ~KeySets() = default;
    [[nodiscard]] virtual uint8_t GetKey(uint32_t set, uint32_t action, uint32_t slot) const = 0;
    // Clears every slot of the player's own set that holds `key`, then stores it at (action, slot).
    virtual void AssignCustomKey(uint8_t key, uint32_t action, uint32_t slot) = 0;
};

// The program's input layer as the key sets.
class InputPfKeySets final : public KeySets {
public:
    explicit InputPfKeySets(Input::InputPf& input) : input_(input) {}
    [[nodiscard]] uint8_t GetKey(uint32_t set, uint32_t action, uint32_t slot) const override;
    void AssignCustomKey(uint8_t key, uint32_t action, uint32_t slot) override;

private:
    Input::InputPf& input_;
};

// The keyboard tab's working copy of the key layouts and of the input record: which layout
// plays (mode 0 and 1 fixed, 2 the player's own), the 33 key cells the rows show (eleven
// actions in display order, three keys each), key changes in the player's own layout, and the
// save into the input layer and config.ini. Nothing changes the input layer or the file before
// the save.
class KeyConfigPcTable {
public:
    static constexpr uint32_t kLayoutCount = 3;
    static constexpr uint32_t kActionCount = 11;
    static constexpr uint32_t kKeysPerAction = 3;
    static constexpr uint32_t kCustomLayout = 2;
    // Rows: 0 the layout choice (values 28 to 30), 1 to 33 the key cells.
    static constexpr uint32_t kModeRow = 0;
    static constexpr uint32_t kFirstCellRow = 1;
    static constexpr uint32_t kCellRowCount = kActionCount * kKeysPerAction;
    static constexpr uint32_t kFirstModeValue = 28;
    // Rows 1 and 2 are the first two keys of pause, which always stay as they are.
    static constexpr uint32_t kFirstChangeableRow = 3;
    // The actions in storage order (config.ini and the input layer).
    enum Action : uint32_t {
        kLeft, kRight, kHardDrop, kSoftDrop, kRotateRight, kRotateLeft, kHold, kPause, kSkill1, kSkill2, kSkill3,
    };
    // The picture a cell without a key or with a key drawn by name shows.
    static constexpr uint32_t kNamedKeyPicture = 9;

    enum class SaveResult : uint8_t { kSaved, kInvalidLayout, kFileNotWritten };

    // The record and the three layouts as the input layer holds them now.
    void Load(const Platform::InputConfig& record, const KeySets& keys);

    [[nodiscard]] uint32_t GetMode() const { return record_.keySet < kLayoutCount ? record_.keySet : 0; }
    [[nodiscard]] uint32_t GetModeRowValue() const { return kFirstModeValue + GetMode(); }
    // The layout row's value after a step (28 to 30); any other value changes nothing.
    void SetModeRowValue(uint32_t value);

    // The storage action and slot a key cell row shows; false for a row that is no key cell.
    [[nodiscard]] static bool CellOfRow(uint32_t row, uint32_t* action, uint32_t* slot);
    // The key a cell row shows in the chosen layout; 0 for no key or no cell.
    [[nodiscard]] uint8_t GetCellKey(uint32_t row) const;
    [[nodiscard]] uint8_t GetKey(uint32_t layout, uint32_t action, uint32_t slot) const;
    // The picture a key is drawn with; kNamedKeyPicture for a key drawn by its name.
    [[nodiscard]] static uint32_t PictureOfKey(uint8_t key);
    // Whether the key is drawn as a picture (arrows, mouse codes and no key) instead of its name.
    [[nodiscard]] static bool IsPictureKey(uint8_t key);

    // A key can be captured for the row: only the player's own layout, and not for rows 1 and 2.
    [[nodiscard]] bool CanCapture(uint32_t row) const;
    // A captured code the cells take (Escape is no key: it clears the cell).
    [[nodiscard]] static bool IsAcceptedKey(uint8_t key);
    // Puts the key into (action, slot) of the layout; another cell of the layout holding it
    // loses it. Key 0 clears the cell.
    void AssignKey(uint32_t layout, uint32_t action, uint32_t slot, uint8_t key);

    // The chosen layout can be played: left, right, a rotation and each skill have a key.
    [[nodiscard]] bool IsValid() const { return IsLayoutValid(GetMode()); }
    [[nodiscard]] bool IsLayoutValid(uint32_t layout) const;

    // Writes the player's own layout into the input layer's own set, the chosen mode into the
    // record (with the own set's keys when it is chosen) and the record into config.ini.
    // Refused, with nothing written, while the chosen layout is not valid.
    SaveResult Save(KeySets& keys);

    [[nodiscard]] const Platform::InputConfig& GetRecord() const { return record_; }

private:
    [[nodiscard]] bool HasKey(uint32_t layout, uint32_t action) const;

    Platform::InputConfig record_{};
    std::array<std::array<std::array<uint8_t, kKeysPerAction>, kActionCount>, kLayoutCount> keys_{};
};

}  // namespace app::ui::MydataOptionTab
