#include "src/ui/teamsetting/team_setting_skill_popup.h"

#include "src/game/character_info.h"
#include "src/game/param/ability_param.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui::teamsetting {
namespace {

namespace skill_popup_layers = teamsetting_layers;

constexpr uint32_t kSkillPopupSlots = 3;

}  // namespace

void TeamSettingSkillPopup::Open(const Ability::TeamSources& sources, uint8_t character, int32_t slot, int32_t level) {
    open_ = true;
    const bool hasSlot = slot >= 0 && static_cast<uint32_t>(slot) < kSkillPopupSlots;
    // A slot without a skill explains nothing rather than the skill explained last.
    view_.SetText("sysf_skill_popup_help", "common_blank_text");
    if (hasSlot) SetSpecialSkillText(view_, "sysf_skill_popup_help", sources, character, static_cast<uint32_t>(slot), level);
    const int32_t type = hasSlot ? Ability::GetCharaSkillType(sources.param, character).spSkill.skill[slot] : -1;
    picture_ = SkillPictureOf(type, CharacterInfo::GetCharacterGroup(character));
    view_.SetCastCrop(skill_popup_layers::kSkillPopup, "rpl_skill_graphic", SkillPictureCrop(picture_));
    view_.SetLayerVisible(skill_popup_layers::kSkillPopup, true);
    view_.Play(skill_popup_layers::kSkillPopup, "in");
}

bool TeamSettingSkillPopup::Step(const TeamSettingKeys& keys) {
    if (!open_) return false;
    if (keys.decide) {
        view_.Cue(kCueDecide);
        Close();
    } else if (keys.back || keys.clickShape == teamsetting_mouse_area::kSkillPopupOutside) {
        view_.Cue(kCueCancel);
        Close();
    }
    return !open_;
}

void TeamSettingSkillPopup::Close() {
    open_ = false;
    view_.SetLayerVisible(skill_popup_layers::kSkillPopup, false);
}

}  // namespace app::ui::teamsetting
