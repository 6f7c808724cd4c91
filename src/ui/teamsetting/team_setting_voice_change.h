#pragma once
#include <array>
#include <cstdint>

#include "src/ui/teamsetting/team_setting_view.h"
#include "src/ui/teamsetting/team_setting_work.h"

namespace app::ui::teamsetting {

// The voice change of the team's members while a character is chosen: the voice key flips
// the chosen member's other voice, moving to another character turns it off, and deciding
// writes every member's voice into the working copy. A mark beside each member's portrait in
// the status panel shows whose other voice is on.
class TeamSettingVoiceChange {
public:
    TeamSettingVoiceChange(TeamSettingWork& work, TeamSettingView& view) : work_(work), view_(view) {}

    // Takes the members' voices from the working copy and shows their marks.
    void Reset();
    void StartSelect();
    // The character under the character select's cursor moved to `character`.
    void OnCursorChanged(uint8_t character);
    // The voice key on `character`; false when it has no other voice to change to.
    bool Toggle(uint8_t character);
    // The character was decided: every member's voice goes into the working copy.
    void Decide();
    // The selection was cancelled: the marks show the voices as they were.
    void Cancel();

    [[nodiscard]] bool IsOn(uint32_t slot) const { return slot < current_.size() && current_[slot] != 0; }
    // Whether the character has another voice the player may change to.
    [[nodiscard]] static bool IsAvailable(uint8_t character);

private:
    void ShowMarks(const std::array<uint8_t, TeamSettingWork::kMemberCount>& flags);

    TeamSettingWork& work_;
    TeamSettingView& view_;
    std::array<uint8_t, TeamSettingWork::kMemberCount> current_{};
    std::array<uint8_t, TeamSettingWork::kMemberCount> saved_{};
    bool selecting_ = false;
};

}  // namespace app::ui::teamsetting
