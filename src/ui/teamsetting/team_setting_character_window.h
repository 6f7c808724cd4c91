#pragma once
#include <array>
#include <cstdint>

#include "src/ui/teamsetting/team_setting_skill_popup.h"
#include "src/ui/teamsetting/team_setting_view.h"
#include "src/ui/teamsetting/team_setting_work.h"

namespace app::ui::teamsetting {

// The character window over the team and character select tabs: one character in detail (its
// portrait, name, level, experience and statistics at its level, its automatic skill and its
// three special skills with their strength), where the player chooses which special skill the
// member uses. Up and down move between the skill rows and the automatic skill, whose
// description then shows; the explain key opens the skill pop-up on the row under the cursor.
// Deciding a row closes the window with that skill; back closes it without one.
class TeamSettingCharacterWindow {
public:
    static constexpr uint32_t kSkillRows = 3;
    // The entries the pointer selects: the automatic skill, then the three rows.
    static constexpr int32_t kAutoEntry = 0;

    TeamSettingCharacterWindow(TeamSettingWork& work, TeamSettingView& view)
        : work_(work), view_(view), skillPopup_(view) {}

    // Opens on a character (255 opens the window on what it showed last).
    void Open(uint8_t character);
    // One step; true on the step the window closes.
    bool Step(const TeamSettingKeys& keys);

    [[nodiscard]] bool IsOpen() const { return open_; }
    // The skill row decided when the window closed, -1 when it was closed without one.
    [[nodiscard]] int32_t GetDecidedSkill() const { return decided_; }
    [[nodiscard]] uint8_t GetCharacter() const { return character_; }
    [[nodiscard]] uint32_t GetRow() const { return row_; }
    [[nodiscard]] bool IsAutoMode() const { return autoMode_; }
    [[nodiscard]] bool IsRowUnlocked(uint32_t row) const { return row < kSkillRows && unlocked_[row]; }
    [[nodiscard]] const TeamSettingSkillPopup& GetSkillPopup() const { return skillPopup_; }

private:
    void Fill();
    void FillRows(const Ability::TeamSources& sources);
    void RefreshHelp();
    void SetAutoMode(bool on);
    void SelectEntry(int32_t entry);
    void MoveRow(int32_t step);
    void DecideRow();
    void TakePointer(const TeamSettingKeys& keys);
    void Close();
    void ShowCursor();

    TeamSettingWork& work_;
    TeamSettingView& view_;
    TeamSettingSkillPopup skillPopup_;
    bool open_ = false;
    bool autoMode_ = false;
    uint8_t character_ = 255;
    uint32_t row_ = 0;
    int32_t decided_ = -1;
    std::array<bool, kSkillRows> unlocked_{};
};

}  // namespace app::ui::teamsetting
