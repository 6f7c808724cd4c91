#include "src/ui/teamsetting/obj_chara_select_tab.h"

#include <cstdio>
#include <string>

#include "src/game/character_info.h"
#include "src/game/mode/ability/team_data_build.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/teamsetting/team_setting_texts.h"
#include "src/ui/teamsetting/team_setting_voice_change.h"

namespace app::ui::teamsetting {
namespace {

namespace chara_layers = teamsetting_layers;

constexpr uint8_t kCharaSelectNone = 255;

constexpr uint8_t kCharaSelectOrder[ObjCharaSelectTab::kCellCount] = {
    0,  6,  3,  2,  24, 17, 16, 14, 13, 12, 5,  1,  7,  10, 9,  15, 4,  11, 18, 19,
    8,  25, 22, 27, 20, 21, 23, 26, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39,
};

std::string CharaSelectCast(const char* stem, uint32_t cell) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%02u", stem, cell);
    return name;
}

}  // namespace

const uint8_t* ObjCharaSelectTab::ListOrder() { return kCharaSelectOrder; }

uint8_t ObjCharaSelectTab::CharacterUnderCursor() const {
    return cursor_ < list_.size() ? list_[cursor_] : kCharaSelectNone;
}

void ObjCharaSelectTab::Open() {
    list_.clear();
    for (const uint8_t id : kCharaSelectOrder) {
        if (CharacterInfo::IsCharacterSelectable(id)) list_.push_back(id);
    }
    const SavedSkillBattleTeam::Member& member = work_.GetRecord().members[work_.GetMemberSlot()];
    cursor_ = 0;
    for (uint32_t i = 0; i < list_.size(); ++i) {
        if (list_[i] == member.characterId) cursor_ = i;
    }
    request_ = kIdle;
    pendingSkill_ = 0;
    keptSkill_ = member.specialSlot;
    secondVoiceUnderCursor_ = (member.flags & 1u) != 0;
    view_.SetText("sysf_team", "teamsettings_characterselect");
    view_.SetLayerVisible(chara_layers::kCharacter, true);
    view_.Play(chara_layers::kCharacter, "in");
    ShowCells();
    ShowCursor();
}

void ObjCharaSelectTab::ShowVoice(bool secondVoice) {
    secondVoiceUnderCursor_ = secondVoice;
    ShowCells();
}

void ObjCharaSelectTab::Close() { view_.SetLayerVisible(chara_layers::kCharacter, false); }

void ObjCharaSelectTab::SetPendingSkill(uint8_t skill) {
    pendingSkill_ = skill;
    if (CharacterUnderCursor() == work_.GetRecord().members[work_.GetMemberSlot()].characterId) keptSkill_ = skill;
}

void ObjCharaSelectTab::Step(const TeamSettingKeys& keys) {
    if (request_ != kIdle || list_.empty()) {
        if (request_ == kIdle && keys.back) Cancel();
        return;
    }
    const uint32_t count = static_cast<uint32_t>(list_.size());
    const int32_t hovered = keys.hoverShape - teamsetting_mouse_area::kFirstCharacterCell;
    if (hovered >= 0 && static_cast<uint32_t>(hovered) < count) MoveCursor(static_cast<uint32_t>(hovered));
    const int32_t clicked = keys.clickShape - teamsetting_mouse_area::kFirstCharacterCell;
    if (clicked >= 0 && static_cast<uint32_t>(clicked) < count) {
        MoveCursor(static_cast<uint32_t>(clicked));
        Decide();
        return;
    }
    if (keys.back) {
        Cancel();
    } else if (keys.decide) {
        Decide();
    } else if (keys.details) {
        view_.Cue(kCueDecide);
        request_ = kOpenWindow;
    } else if (keys.left) {
        MoveCursor((cursor_ + count - 1) % count);
    } else if (keys.right) {
        MoveCursor((cursor_ + 1) % count);
    } else if (keys.up || keys.down) {
        // Up and down keep the column, wrapping round the rows the list fills.
        const uint32_t rows = (count + kColumns - 1) / kColumns;
        const uint32_t column = cursor_ % kColumns;
        uint32_t row = cursor_ / kColumns;
        do {
            row = keys.up ? (row + rows - 1) % rows : (row + 1) % rows;
        } while (row * kColumns + column >= count);
        MoveCursor(row * kColumns + column);
    }
}

void ObjCharaSelectTab::MoveCursor(uint32_t item) {
    if (item == cursor_) return;
    cursor_ = item;
    pendingSkill_ = 0;
    view_.Cue(kCueCursor);
    ShowCursor();
}

bool ObjCharaSelectTab::TakenByOtherMember(uint8_t character) const {
    const SavedSkillBattleTeam& team = work_.GetRecord();
    for (uint32_t m = 0; m < TeamSettingWork::kMemberCount; ++m) {
        if (m != work_.GetMemberSlot() && team.members[m].characterId == character) return true;
    }
    return false;
}

void ObjCharaSelectTab::Decide() {
    const uint8_t character = CharacterUnderCursor();
    if (TakenByOtherMember(character)) {
        view_.Cue(kCueRefuse);
        return;
    }
    view_.Cue(kCueDecide);
    SavedSkillBattleTeam record = work_.GetRecord();
    SavedSkillBattleTeam::Member& member = record.members[work_.GetMemberSlot()];
    member.characterId = character;
    member.specialSlot = pendingSkill_;
    work_.SetRecord(record, false);
    request_ = kDecided;
}

// A cancel writes the member's skill back as it was when the tab opened, which marks the
// team changed even when nothing else moved.
void ObjCharaSelectTab::Cancel() {
    view_.Cue(kCueCancel);
    request_ = kCancelled;
    SavedSkillBattleTeam record = work_.GetRecord();
    record.members[work_.GetMemberSlot()].specialSlot = keptSkill_;
    work_.SetRecord(record, false);
}

void ObjCharaSelectTab::ShowCells() {
    const SavedSkillBattleTeam::Member& own = work_.GetRecord().members[work_.GetMemberSlot()];
    for (uint32_t cell = 0; cell < kCellCount; ++cell) {
        const bool listed = cell < list_.size();
        const std::string cellCast = CharaSelectCast("cell_", cell);
        const std::string portrait = CharaSelectCast("chara_", cell);
        view_.SetCastVisible(chara_layers::kCharacter, cellCast.c_str(), listed);
        view_.SetCastVisible(chara_layers::kCharacter, portrait.c_str(), listed);
        view_.SetCastVisible(chara_layers::kCharacter, CharaSelectCast("taken_", cell).c_str(),
                             listed && TakenByOtherMember(list_[cell]));
        view_.SetCastVisible(chara_layers::kCharacter, CharaSelectCast("voice_", cell).c_str(),
                             listed && TeamSettingVoiceChange::IsAvailable(list_[cell]));
        if (!listed) continue;
        // The member's own character shows the voice the team keeps for it; the cell under the
        // cursor the voice chosen now.
        const bool second = cell == cursor_ ? secondVoiceUnderCursor_ : list_[cell] == own.characterId && (own.flags & 1u) != 0;
        view_.SetCastCrop(chara_layers::kCharacter, portrait.c_str(), MemberPortraitOf(list_[cell], second));
        view_.SetCastCrop(chara_layers::kCharacter, cellCast.c_str(),
                          static_cast<int32_t>(CharacterInfo::GetCharacterGroup(list_[cell]) % 5));
    }
}

void ObjCharaSelectTab::ShowCursor() {
    for (uint32_t cell = 0; cell < kCellCount; ++cell) {
        view_.SetCastVisible(chara_layers::kCharacter, CharaSelectCast("cursor_chara_", cell).c_str(), cell == cursor_);
    }
    const uint8_t character = CharacterUnderCursor();
    if (character >= CharacterInfo::kSelectableCount) return;
    view_.SetText("sysf_info_name", CharacterNameKey(character).c_str());
    view_.SetText("sysf_info_help", TakenByOtherMember(character) ? "teamsettings_chara_taken" : "teamsettings_chara_help");
}

}  // namespace app::ui::teamsetting
