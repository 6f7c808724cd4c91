#include "src/ui/teamsetting/obj_team_tab.h"

#include <string>

#include "src/game/character_info.h"
#include "src/game/mode/ability/ability_skill_text.h"
#include "src/game/mode/ability/item_card_lookup.h"
#include "src/game/mode/ability/team_data_build.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/teamsetting/team_setting_texts.h"

namespace app::ui::teamsetting {
namespace {

namespace tab_layers = teamsetting_layers;

constexpr uint32_t kTeamTabIndexCounts[ObjTeamTab::kAreaCount] = {10, 2, 1, 1, 1, 4, 1};
// Where up and down lead from each area.
constexpr uint32_t kTeamTabUp[ObjTeamTab::kAreaCount] = {6, 0, 1, 2, 3, 4, 5};
constexpr uint32_t kTeamTabDown[ObjTeamTab::kAreaCount] = {1, 2, 3, 4, 5, 6, 0};

std::string TeamTabNumbered(const char* stem, uint32_t number) { return stem + std::to_string(number); }

// The cursor frame of a place of the tab, and the layer it is on.
struct TeamTabFrame {
    const char* layer;
    std::string cast;
};
TeamTabFrame TeamTabFrameOf(const ObjTeamTab::Cursor& cursor) {
    switch (cursor.area) {
        case ObjTeamTab::kTeamRow: return {tab_layers::kTab, "cursor_tab"};
        case ObjTeamTab::kStyle: return {tab_layers::kTeam, "cursor_style"};
        case ObjTeamTab::kCards: return {tab_layers::kTeam, TeamTabNumbered("cursor_card_", cursor.index + 1)};
        case ObjTeamTab::kSaveButton: return {tab_layers::kTeam, "cursor_save"};
        default: return {tab_layers::kTeam, TeamTabNumbered("cursor_member_", cursor.area - ObjTeamTab::kMember1 + 1)};
    }
}

}  // namespace

uint32_t ObjTeamTab::IndexCount(uint32_t area) { return area < kAreaCount ? kTeamTabIndexCounts[area] : 1; }

int32_t ObjTeamTab::AreaOfShape(int32_t shape) {
    namespace shapes = teamsetting_mouse_area;
    if (shape == shapes::kTeamRow) return kTeamRow;
    if (shape == shapes::kStyle) return kStyle;
    if (shape >= shapes::kFirstMember && shape < shapes::kFirstCard) return kMember1 + (shape - shapes::kFirstMember);
    if (shape >= shapes::kFirstCard && shape < shapes::kSave) return kCards;
    if (shape == shapes::kSave) return kSaveButton;
    return -1;
}

// The pointer over a place moves the cursor there; a click on the place under the cursor
// decides it, and a click on an arrow steps the value. The first click on the team row only
// brings the cursor there.
void ObjTeamTab::TakePointer(const TeamSettingKeys& keys, const Cursor& previous, bool* moved, int32_t* step,
                             bool* decide) {
    namespace shapes = teamsetting_mouse_area;
    const int32_t hovered = AreaOfShape(keys.hoverShape);
    if (hovered >= 0) {
        const uint32_t area = static_cast<uint32_t>(hovered);
        const uint32_t index = area == kCards    ? static_cast<uint32_t>(keys.hoverShape - shapes::kFirstCard)
                               : area == kTeamRow ? rememberedTeam_
                                                  : 0;
        if (area != cursor_.area || index != cursor_.index) {
            cursor_ = {area, index};
            *moved = true;
        }
    }
    if (keys.clickShape < 0) return;
    if (cursor_.area == kTeamRow && (keys.clickShape == shapes::kTeamLeft || keys.clickShape == shapes::kTeamRight)) {
        *step = keys.clickShape == shapes::kTeamLeft ? -1 : 1;
    } else if (cursor_.area == kStyle &&
               (keys.clickShape == shapes::kStyleLeft || keys.clickShape == shapes::kStyleRight)) {
        *step = keys.clickShape == shapes::kStyleLeft ? -1 : 1;
    } else if (AreaOfShape(keys.clickShape) == static_cast<int32_t>(cursor_.area)) {
        *decide = !(cursor_.area == kTeamRow && previous.area != kTeamRow);
    }
}

void ObjTeamTab::Show() {
    view_.SetLayerVisible(tab_layers::kTab, true);
    view_.SetLayerVisible(tab_layers::kTeam, true);
    view_.Play(tab_layers::kTab, "in");
    view_.Play(tab_layers::kTeam, "in");
    Refresh();
    UpdateHighlight();
}

void ObjTeamTab::Hide() {
    view_.SetLayerVisible(tab_layers::kTeam, false);
    view_.SetCastVisible(tab_layers::kTab, "cursor_tab", false);
    view_.SetCastVisible(tab_layers::kTab, "arrow_team_l", false);
    view_.SetCastVisible(tab_layers::kTab, "arrow_team_r", false);
}

void ObjTeamTab::Reset() {
    Refresh();
    cursor_ = {kTeamRow, work_.GetTeamIndex()};
    rememberedTeam_ = cursor_.index;
    UpdateHighlight();
}

void ObjTeamTab::Refresh() {
    const SavedSkillBattleTeam& team = work_.GetRecord();
    view_.SetTextVariable("sysf_team", "teamsettings_team_NUM", std::to_string(work_.GetTeamIndex() + 1));
    view_.SetText("sysf_team", "teamsettings_team_num");
    view_.SetText("sysf_gumoklot", "teamsettings_style");
    view_.SetText("sysf_setting_1", team.byte56 != 0 ? "teamsettings_style_klot" : "teamsettings_style_gumo");
    for (uint32_t m = 0; m < TeamSettingWork::kMemberCount; ++m) ShowMember(m);
    view_.SetText("sysf_item_1", "teamsettings_card");
    for (uint32_t c = 0; c < TeamSettingWork::kCardSlotCount; ++c) ShowCard(c);
    view_.SetText("sysf_save", "mydata_save");
}

void ObjTeamTab::ShowMember(uint32_t member) {
    const SavedSkillBattleTeam::Member& entry = work_.GetRecord().members[member];
    const uint32_t n = member + 1;
    view_.SetLiteral(TeamTabNumbered("sysf_num_", n).c_str(), std::to_string(n));
    std::string key = CharacterNameKey(entry.characterId);
    if (!key.empty()) view_.SetText(TeamTabNumbered("sysf_character_name_", n).c_str(), key.c_str());
    const bool known = entry.characterId < CharacterInfo::kSelectableCount;
    view_.SetCastVisible(tab_layers::kTeam, TeamTabNumbered("rpl_character_", n).c_str(), known);
    if (known) {
        view_.SetCastCrop(tab_layers::kTeam, TeamTabNumbered("rpl_character_", n).c_str(),
                          MemberPortraitOf(entry.characterId, (entry.flags & 1u) != 0));
    }
    const Ability::TeamSources sources = work_.Sources();
    const std::string level = TeamTabNumbered("sysf_lv_", n);
    view_.SetTextVariable(level.c_str(), "character_level", FormatCharacterLevel(sources, entry.characterId));
    view_.SetText(level.c_str(), "teamsettings_characterlevel");
    const Ability::CharaSkillInfo skill = Ability::MakeCharaSkillInfoBySlot(sources, entry.characterId, entry.specialSlot);
    const std::string skillElement = TeamTabNumbered("sysf_skill_name_", n);
    if (skill.specialSkillLevel < 0) {
        view_.SetText(skillElement.c_str(), "teamsettings_skill_locked");
    } else if (Ability::FormatSkillNameKey(&key, skill.specialSkillId)) {
        // The skill's name with its strength.
        view_.SetTextVariableKey(skillElement.c_str(), "skill_name", key.c_str());
        view_.SetTextVariable(skillElement.c_str(), "skill_level", std::to_string(skill.specialSkillLevel + 1));
        view_.SetText(skillElement.c_str(), "teamsettings_skill_name_level");
    }
    // A skill made for the other game than the team's style is greyed: it does nothing in the
    // team's matches.
    const bool suits = skill.specialSkillId == Ability::kNoSpecialSkill ||
                       Ability::IsSkillUsableWithStyle(sources.param, skill.specialSkillId, work_.GetRecord().byte56);
    view_.SetCastVisible(tab_layers::kTeam, TeamTabNumbered("member_unsuited_", n).c_str(), !suits);
}

void ObjTeamTab::ShowCard(uint32_t slot) {
    const uint16_t id = work_.GetRecord().cardIds[slot];
    const ItemCardData* card = Ability::FindItemCard(work_.CardStore(), id == ItemCardData::kNoCard ? -1 : id);
    const std::string element = TeamTabNumbered("sysf_card_", slot + 1);
    const bool shown = card != nullptr && card->categoryType >= 1 && card->categoryType <= 5;
    view_.SetCastCrop(tab_layers::kTeam, TeamTabNumbered("rpl_card_picture_", slot + 1).c_str(),
                      CardPictureOf(shown ? card : nullptr));
    view_.SetCastVisible(tab_layers::kTeam, TeamTabNumbered("card_max_", slot + 1).c_str(), shown && card->bonusFlag != 0);
    if (!shown) {
        view_.SetText(element.c_str(), "teamsettings_card_none");
        return;
    }
    view_.SetTextVariable(element.c_str(), "card_level", std::to_string(card->level + 1));
    view_.SetText(element.c_str(), TeamTabNumbered("teamsettings_card_", card->categoryType).c_str());
}

uint32_t ObjTeamTab::HandleInput(const TeamSettingKeys& keys) {
    const Cursor previous = cursor_;
    bool moved = false;
    int32_t step = 0;
    bool clicked = false;
    TakePointer(keys, previous, &moved, &step, &clicked);
    if (keys.up || keys.down) {
        MoveVertically(keys.up);
        moved = true;
    } else if (keys.left || keys.right || step != 0) {
        const Cursor before = cursor_;
        MoveHorizontally(keys.left || step < 0 ? -1 : 1);
        moved = moved || !(cursor_ == before);
    } else if (keys.decide || clicked) {
        const uint32_t request = Decide();
        if (request != kNone) return request;
    } else if (keys.back) {
        bool goOn = false;
        const uint32_t request = Back(&goOn);
        if (!goOn) return request;
    } else if (keys.releaseCard) {
        return ReleaseCard();
    } else if (keys.details) {
        return Details();
    } else if (keys.deleteCards) {
        return DeleteCards();
    }
    if (cursor_ == previous && !moved) return kNone;
    return AfterCursorChange(previous, moved);
}

uint32_t ObjTeamTab::AfterCursorChange(const Cursor& previous, bool moved) {
    // The team row switches teams, which would drop the changes: the player is asked first.
    if (previous.area != kTeamRow && cursor_.area == kTeamRow && work_.IsChanged()) {
        cursor_ = previous;
        return kUnsavedWarning;
    }
    if (moved) view_.Cue(kCueCursor);
    if (cursor_.area != previous.area) {
        UpdateHighlight();
        return kNone;
    }
    if (cursor_.index == previous.index) return kNone;
    switch (cursor_.area) {
        case kTeamRow:
            if (work_.IsChanged()) {
                cursor_ = previous;
                rememberedTeam_ = previous.index;
                return kUnsavedWarning;
            }
            work_.Load(cursor_.index);
            Refresh();
            return kTeamSwitched;
        case kStyle: {
            SavedSkillBattleTeam record = work_.GetRecord();
            record.byte56 = record.byte56 != 0 ? 0 : 1;
            work_.SetRecord(record, false);
            Refresh();
            return kStyleChanged;
        }
        case kCards: UpdateHighlight(); return kNone;
        default: return kNone;
    }
}

void ObjTeamTab::MoveVertically(bool up) {
    const uint32_t next = up ? kTeamTabUp[cursor_.area] : kTeamTabDown[cursor_.area];
    cursor_ = {next, next == kTeamRow ? rememberedTeam_ : 0};
}

void ObjTeamTab::MoveHorizontally(int32_t step) {
    const uint32_t count = IndexCount(cursor_.area);
    cursor_.index = step > 0 ? (cursor_.index + 1) % count : (cursor_.index + count - 1) % count;
    if (cursor_.area == kTeamRow) rememberedTeam_ = cursor_.index;
}

uint32_t ObjTeamTab::Decide() {
    if (cursor_.area != kStyle) view_.Cue(kCueDecide);
    switch (cursor_.area) {
        case kTeamRow: cursor_ = {kStyle, 0}; return kNone;
        case kStyle: return kNone;
        case kCards: work_.SetCardSlot(cursor_.index); return kItemChoose;
        case kSaveButton: return kSave;
        default: work_.SetMemberSlot(cursor_.area - kMember1); return kCharacterSelect;
    }
}

uint32_t ObjTeamTab::Back(bool* goOn) {
    if (work_.IsChanged()) return kUnsavedWarning;
    view_.Cue(kCueCancel);
    if (cursor_.area == kTeamRow) return kLeave;
    cursor_ = {kTeamRow, rememberedTeam_};
    *goOn = true;
    return kNone;
}

uint32_t ObjTeamTab::ReleaseCard() {
    if (cursor_.area != kCards) return kNone;
    SavedSkillBattleTeam record = work_.GetRecord();
    uint16_t& card = record.cardIds[cursor_.index];
    if (card == ItemCardData::kNoCard) return kNone;
    card = ItemCardData::kNoCard;
    work_.SetRecord(record, false);
    Refresh();
    return kCardReleased;
}

uint32_t ObjTeamTab::Details() {
    if (cursor_.area >= kMember1 && cursor_.area <= kMember3) {
        view_.Cue(kCueDecide);
        const uint32_t slot = cursor_.area - kMember1;
        work_.SetMemberSlot(slot);
        work_.SetVoiceFlag(work_.GetRecord().members[slot].flags & 1u);
        return kCharacterWindow;
    }
    if (cursor_.area != kCards) return kNone;
    view_.Cue(kCueDecide);
    if (work_.GetRecord().cardIds[cursor_.index] == ItemCardData::kNoCard) return kNone;
    work_.SetCardSlot(cursor_.index);
    return kItemWindow;
}

uint32_t ObjTeamTab::DeleteCards() {
    if (cursor_.area != kCards) return kNone;
    if (!Ability::HasAnyItemCard(work_.CardStore())) {
        view_.Cue(kCueRefuse);
        return kNone;
    }
    view_.Cue(kCueDecide);
    work_.SetCardSlot(cursor_.index);
    return kItemDiscard;
}

// The frame shows round the place under the cursor only; the arrows beside the team row and
// the style show while the cursor is on them.
void ObjTeamTab::UpdateHighlight() {
    for (uint32_t area = 0; area < kAreaCount; ++area) {
        for (uint32_t index = 0; index < (area == kCards ? 4u : 1u); ++index) {
            const TeamTabFrame frame = TeamTabFrameOf({area, index});
            const bool on = cursor_.area == area && (area != kCards || cursor_.index == index);
            view_.SetCastVisible(frame.layer, frame.cast.c_str(), on);
        }
    }
    const bool teamRow = cursor_.area == kTeamRow;
    const bool style = cursor_.area == kStyle;
    view_.SetCastVisible(tab_layers::kTab, "arrow_team_l", teamRow);
    view_.SetCastVisible(tab_layers::kTab, "arrow_team_r", teamRow);
    view_.SetCastVisible(tab_layers::kTeam, "arrow_style_l", style);
    view_.SetCastVisible(tab_layers::kTeam, "arrow_style_r", style);
    view_.SetCastVisible(tab_layers::kTab, "tab_plate_lit", teamRow);
}

}  // namespace app::ui::teamsetting
