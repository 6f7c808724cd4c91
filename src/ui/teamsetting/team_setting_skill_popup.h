#pragma once
#include <cstdint>

#include "src/game/mode/ability/team_data_build.h"
#include "src/ui/teamsetting/team_setting_texts.h"
#include "src/ui/teamsetting/team_setting_view.h"

namespace app::ui::teamsetting {

// The pop-up over the character window that explains one special skill: its description with
// its numbers at the slot's strength, and a picture of what it does (for the colour skills in
// the character's colour). Any answer closes it.
class TeamSettingSkillPopup {
public:
    explicit TeamSettingSkillPopup(TeamSettingView& view) : view_(view) {}

    // Opens on a character's skill slot (-1 for none) at a strength level.
    void Open(const Ability::TeamSources& sources, uint8_t character, int32_t slot, int32_t level);
    // One step; true on the step it closes.
    bool Step(const TeamSettingKeys& keys);

    [[nodiscard]] bool IsOpen() const { return open_; }
    [[nodiscard]] const SkillPicture& GetPicture() const { return picture_; }

private:
    void Close();

    TeamSettingView& view_;
    bool open_ = false;
    SkillPicture picture_;
};

}  // namespace app::ui::teamsetting
