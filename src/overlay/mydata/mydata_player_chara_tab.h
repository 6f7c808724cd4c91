#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "src/overlay/mydata/mydata_player_tab_base.h"

namespace app::ui::MydataPlayerTab {

// The player's character and home region. The character row steps through 41 entries (row
// values 41 to 81; a few open with unlocks); the region row steps through the 183 region values
// in the order of the build's region. The character is kept in the main save record, the
// region in the network record.
class MydataPlayer_CharaTab final : public MydataPlayer_TabBase {
public:
    static constexpr int32_t kCharacterRow = 0;
    static constexpr int32_t kRegionRow = 1;
    static constexpr int32_t kFirstCharacterValue = 41;
    static constexpr int32_t kLastCharacterValue = 81;
    static constexpr int32_t kRegionValueCount = 183;

    struct CharacterEntry {
        uint8_t code;
        bool variant;
    };

    MydataPlayer_CharaTab(ProfileScreenState& screen, OptionView& view, ProfileStore& store);

    void Unfocus() override;
    [[nodiscard]] bool IsValueSelectable(int32_t row, int32_t value) const override;

    // The character of a row value (41 to 81; others give the first entry).
    [[nodiscard]] static CharacterEntry EntryOf(int32_t value);
    // The picture of the character of a row value that the preview shows.
    [[nodiscard]] static std::string PreviewTextureName(int32_t value);
    // How a stored region code shows as a row value, and how a row value is stored.
    [[nodiscard]] static int32_t RegionValueOfCode(int32_t code);
    [[nodiscard]] static int32_t RegionCodeOfValue(int32_t value);
    // The index of the region's name text of a row value.
    [[nodiscard]] static int32_t RegionNameIndex(int32_t value);
    // The order the region row steps through for a build region (1 JP, 2 US, 3 EU, 4 ASA).
    [[nodiscard]] static std::array<int32_t, kRegionValueCount> RegionOrder(int32_t buildRegion);

protected:
    [[nodiscard]] std::vector<ProfileRow> DefaultRows() const override;
    void OnDefaultsLoaded() override;
    void SetupTexts() override;
    void LoadValues() override;
    bool SaveValues() override;
    void UpdateDisplay() override;
    void OnHide() override;
    void OnPlayOut() override;
    int32_t StepValue(int32_t row, bool up) override;

private:
    int32_t StepRegion(bool up);

    int32_t shownCharacter_ = -1;
    // The character whose picture the preview showed before the last change (-1 none yet).
    int32_t previousCharacter_ = -1;
    int32_t shownRegion_ = -1;
    int32_t helpItem_ = -2;
};

}  // namespace app::ui::MydataPlayerTab
