#include "src/ui/teamsetting/team_setting_character_window.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "src/game/character_info.h"
#include "src/game/mode/ability/ability_skill_text.h"
#include "src/game/param/ability_param.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui::teamsetting {
namespace {

namespace window_layers = teamsetting_layers;

constexpr uint8_t kNoWindowCharacter = 255;
constexpr int32_t kWindowSkillLevelLimit = 99;
// The level bytes from which each special skill row opens (levels 1, 20 and 40).
constexpr uint8_t kRowOpenLevelBytes[TeamSettingCharacterWindow::kSkillRows] = {0, 19, 39};
constexpr const char* kWindowStatNumbers[Ability::kStatCount] = {
    "sysf_cw_hp_number", "sysf_cw_mp_number", "sysf_cw_attack_number", "sysf_cw_defence_number", "sysf_cw_heal_number"};

std::string CharacterWindowNumbered(const char* stem, uint32_t number) { return stem + std::to_string(number); }

Ability::TeamStats CharacterWindowStats(const Ability::TeamSources& sources, uint8_t character, uint8_t levelByte) {
    const app::rfl::CharaPersonalStatusParam& param = Ability::GetCharaStatus(sources.param, character);
    const app::rfl::StatusMaxMinParam* fields[Ability::kStatCount] = {&param.hp, &param.mp, &param.atk, &param.def,
                                                                      &param.rec};
    Ability::CharaPersonalStatusParam range;
    for (size_t k = 0; k < Ability::kStatCount; ++k) range.stats[k] = {fields[k]->minValue, fields[k]->maxValue};
    return Ability::GetCharacterStatsAtLevel(range, levelByte);
}

// Experience past the next level's total (a save ahead of the table) needs nothing more
// rather than wrapping round to a huge number.
uint32_t CharacterWindowExpToNext(uint8_t levelByte, uint32_t experience, const uint32_t* table) {
    if (table == nullptr || levelByte + 1u >= Ability::kLevelUpEntries || table[levelByte + 1u] < experience) return 0;
    return CharacterInfo::GetCharacterExpToNext(levelByte, experience, table);
}

}  // namespace

void TeamSettingCharacterWindow::Open(uint8_t character) {
    open_ = true;
    decided_ = -1;
    if (character != kNoWindowCharacter) character_ = character;
    view_.SetLayerVisible(window_layers::kCharacterWindow, true);
    view_.Play(window_layers::kCharacterWindow, "in");
    view_.SetText("sysf_cw_help", "teamsettings_window_help");
    if (character != kNoWindowCharacter) Fill();
}

void TeamSettingCharacterWindow::Fill() {
    const Ability::TeamSources sources = work_.Sources();
    view_.SetCastCrop(window_layers::kCharacterWindow, "rpl_cw_character", MemberPortraitOf(character_, work_.GetVoiceFlag() != 0));
    const std::string name = CharacterNameKey(character_);
    if (!name.empty()) view_.SetText("sysf_cw_character_name", name.c_str());
    const uint8_t levelByte = Ability::GetCharacterLevelByte(sources, character_);
    const uint32_t experience = character_ < sources.progress.size() ? sources.progress[character_].experience : 0;
    const uint32_t* table = sources.param != nullptr ? sources.param->levelUpTable.experiencePoint : nullptr;
    view_.SetLiteral("sysf_cw_lv_number", std::to_string(levelByte + 1));
    view_.SetLiteral("sysf_cw_next_number", std::to_string(CharacterWindowExpToNext(levelByte, experience, table)));
    view_.SetLiteral("sysf_cw_exp_number", std::to_string(experience));
    const Ability::TeamStats stats = CharacterWindowStats(sources, character_, levelByte);
    for (size_t k = 0; k < stats.size(); ++k) view_.SetLiteral(kWindowStatNumbers[k], std::to_string(stats[k]));
    const int32_t autoType = Ability::GetCharaSkillType(sources.param, character_).autoSkill.skill;
    if (autoType >= 0 && autoType <= 4) {
        view_.SetTextVariable("sysf_cw_auto_skill_name", "skill_auto_level",
                              std::to_string(Ability::GetAutoSkillLevel(sources, character_) + 1));
        view_.SetText("sysf_cw_auto_skill_name", CharacterWindowNumbered("skill_auto_name_00", autoType).c_str());
    }
    FillRows(sources);
    // The cursor opens on the skill the team's member with this character uses.
    row_ = 0;
    const SavedSkillBattleTeam& team = work_.GetRecord();
    for (const SavedSkillBattleTeam::Member& member : team.members) {
        if (member.characterId != character_) continue;
        row_ = std::min<uint32_t>(member.specialSlot, kSkillRows - 1);
        break;
    }
    autoMode_ = false;
    ShowCursor();
    // The description starts empty: a character without a skill under the cursor shows none
    // rather than the last character's.
    view_.SetText("sysf_cw_message", "common_blank_text");
    RefreshHelp();
}

void TeamSettingCharacterWindow::FillRows(const Ability::TeamSources& sources) {
    const uint8_t levelByte = Ability::GetCharacterLevelByte(sources, character_);
    for (uint32_t row = 0; row < kSkillRows; ++row) {
        const Ability::CharaSkillInfo info = Ability::MakeCharaSkillInfoBySlot(sources, character_, row);
        unlocked_[row] = levelByte >= kRowOpenLevelBytes[row];
        const std::string nameElement = CharacterWindowNumbered("sysf_cw_sp_skill_name_", row + 1);
        std::string key;
        if (unlocked_[row] && Ability::FormatSkillNameKey(&key, info.specialSkillId)) {
            view_.SetText(nameElement.c_str(), key.c_str());
        } else {
            view_.SetLiteral(nameElement.c_str(), "");
        }
        const int32_t level = Ability::GetSpecialSkillLevel(sources, character_, row);
        const std::string levelElement = CharacterWindowNumbered("sysf_cw_skill_level_", row + 1);
        view_.SetTextVariable(levelElement.c_str(), "skill_level", std::to_string(std::min(level + 1, kWindowSkillLevelLimit)));
        view_.SetText(levelElement.c_str(), "teamsettings_skill_level");
        view_.SetCastVisible(window_layers::kCharacterWindow, CharacterWindowNumbered("cw_skill_lock_", row + 1).c_str(),
                             !unlocked_[row]);
        // An open skill made for the other game than the team's style is greyed (a locked one
        // is dimmed already).
        const bool suits = info.specialSkillId == Ability::kNoSpecialSkill ||
                           Ability::IsSkillUsableWithStyle(sources.param, info.specialSkillId, work_.GetRecord().byte56);
        view_.SetCastVisible(window_layers::kCharacterWindow, CharacterWindowNumbered("cw_skill_unsuited_", row + 1).c_str(),
                             unlocked_[row] && !suits);
    }
}

// The description follows the cursor: the skill row's at its strength (a locked row leaves
// the text as it was), or the automatic skill's.
void TeamSettingCharacterWindow::RefreshHelp() {
    if (character_ == kNoWindowCharacter) return;
    const Ability::TeamSources sources = work_.Sources();
    if (autoMode_) {
        SetAutoSkillText(view_, "sysf_cw_message", sources, character_, Ability::GetAutoSkillLevel(sources, character_));
        return;
    }
    SetSpecialSkillText(view_, "sysf_cw_message", sources, character_, row_,
                        Ability::GetSpecialSkillLevel(sources, character_, row_));
}

bool TeamSettingCharacterWindow::Step(const TeamSettingKeys& keys) {
    if (!open_) return false;
    if (skillPopup_.IsOpen()) {
        (void)skillPopup_.Step(keys);
        return false;
    }
    TakePointer(keys);
    if (!open_) return true;
    if (keys.up || keys.down) {
        SetAutoMode(!autoMode_);
        RefreshHelp();
        view_.Cue(kCueCursor);
    } else if (keys.back) {
        view_.Cue(kCueCancel);
        Close();
    } else if (autoMode_) {
        // The automatic skill is only shown: it cannot be chosen nor explained.
    } else if (keys.explainSkill) {
        view_.Cue(kCueDecide);
        skillPopup_.Open(work_.Sources(), character_, static_cast<int32_t>(row_),
                         Ability::GetSpecialSkillLevel(work_.Sources(), character_, row_));
    } else if (keys.left || keys.right) {
        MoveRow(keys.left ? -1 : 1);
    } else if (keys.decide) {
        DecideRow();
    }
    return !open_;
}

// The pointer over the automatic skill or a row selects it; a click on the surround closes the
// window, and a click on a row decides it.
void TeamSettingCharacterWindow::TakePointer(const TeamSettingKeys& keys) {
    namespace shapes = teamsetting_mouse_area;
    const auto entryOf = [](int32_t shape) {
        if (shape == shapes::kAutoSkillButton) return kAutoEntry;
        const int32_t row = shape - shapes::kFirstSkillRow;
        return row >= 0 && row < static_cast<int32_t>(kSkillRows) ? row + 1 : -1;
    };
    const int32_t hovered = entryOf(keys.hoverShape);
    if (hovered >= 0) SelectEntry(hovered);
    if (keys.clickShape == shapes::kWindowOutside) {
        view_.Cue(kCueCancel);
        Close();
        return;
    }
    const int32_t clicked = entryOf(keys.clickShape);
    if (clicked < 0) return;
    SelectEntry(clicked);
    if (clicked != kAutoEntry && !autoMode_ && row_ == static_cast<uint32_t>(clicked - 1)) DecideRow();
}

void TeamSettingCharacterWindow::SelectEntry(int32_t entry) {
    const int32_t now = autoMode_ ? kAutoEntry : static_cast<int32_t>(row_) + 1;
    if (entry == now) return;
    if (entry == kAutoEntry) {
        SetAutoMode(true);
        RefreshHelp();
        view_.Cue(kCueCursor);
        return;
    }
    if (autoMode_) {
        SetAutoMode(false);
        RefreshHelp();
        view_.Cue(kCueCursor);
    }
    if (!unlocked_[static_cast<uint32_t>(entry - 1)]) return;
    row_ = static_cast<uint32_t>(entry - 1);
    ShowCursor();
    RefreshHelp();
}

void TeamSettingCharacterWindow::MoveRow(int32_t step) {
    const int32_t next = static_cast<int32_t>(row_) + step;
    if (next < 0 || next >= static_cast<int32_t>(kSkillRows)) return;
    row_ = static_cast<uint32_t>(next);
    view_.Cue(kCueCursor);
    ShowCursor();
    RefreshHelp();
}

// A row still locked cannot be chosen: the member would carry a skill it does not have.
void TeamSettingCharacterWindow::DecideRow() {
    if (!unlocked_[row_]) {
        view_.Cue(kCueRefuse);
        return;
    }
    view_.Cue(kCueDecide);
    decided_ = static_cast<int32_t>(row_);
    Close();
}

void TeamSettingCharacterWindow::SetAutoMode(bool on) {
    autoMode_ = on;
    ShowCursor();
}

void TeamSettingCharacterWindow::Close() {
    open_ = false;
    view_.SetLayerVisible(window_layers::kCharacterWindow, false);
}

void TeamSettingCharacterWindow::ShowCursor() {
    view_.SetCastVisible(window_layers::kCharacterWindow, "cursor_cw_auto", autoMode_);
    for (uint32_t row = 0; row < kSkillRows; ++row) {
        view_.SetCastVisible(window_layers::kCharacterWindow, CharacterWindowNumbered("cursor_cw_skill_", row + 1).c_str(),
                             !autoMode_ && row == row_);
    }
}

}  // namespace app::ui::teamsetting
