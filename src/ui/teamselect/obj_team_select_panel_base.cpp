#include "src/ui/teamselect/obj_team_select_panel_base.h"

#include <cstdio>
#include <string>

#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/mode/ability/ability_skill_text.h"
#include "src/game/state/team_data.h"
#include "src/sound/sound_front_end.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/teamselect/team_select_layer_steps.h"
#include "src/ui/teamselect/team_select_messages.h"
#include "src/ui/teamselect/team_select_routines.h"
#include "src/ui/teamselect/team_setup.h"

namespace app::ui::teamselect {
namespace {

namespace layers = menu_layers;

constexpr const char* kPanelBaseIconCasts[] = {"ref_item_icon_1", "ref_item_icon_2", "ref_item_icon_3", "ref_item_icon_4"};
constexpr const char* kPanelBaseArrowCasts[2] = {"ref_arrow_1", "ref_arrow_2"};
constexpr uint16_t kPanelBaseKeyPatternLayers = 3;
constexpr uint8_t kSkillIdCount = 38;
constexpr uint8_t kCardLevelLimit = 16;
constexpr uint8_t kFirstGrade = 1;
constexpr uint8_t kLastGrade = 5;
constexpr uint32_t kFirstEffectKind = 7;
constexpr uint32_t kLastEffectKind = 25;
constexpr uint32_t kEffectPatternCount = 15;
constexpr uint32_t kBonusIconCrop = 19;
constexpr uint32_t kBonusCardsNeeded = 2;
constexpr uint32_t kStatusLimit = 9999;
constexpr uint32_t kLevelLimit = 999;
constexpr uint32_t kTeamNumberLimit = 99;
constexpr uint32_t kControlTypeTexts = 8;
// A skill's rule set: the kind of field it works in. The skill table keeps no such kind, so
// every skill counts as one of both fields and only a skill id past the table shows "off".
constexpr uint8_t kSkillRuleBlob = 0;
constexpr uint8_t kSkillRuleFourBlock = 1;
constexpr uint8_t kSkillRuleBoth = 2;

rk::ui::UITextElement* FindText(rk::ui::GOCUIComposition* composition, const char* group, const char* element) {
    if (composition == nullptr) return nullptr;
    rk::ui::UIElement* found = composition->FindElementIn(group, element);
    if (found == nullptr) found = composition->FindElement(element);
    return dynamic_cast<rk::ui::UITextElement*>(found);
}

void SetKey(rk::ui::GOCUIComposition* composition, const char* group, const char* element, const char* key) {
    if (rk::ui::UITextElement* text = FindText(composition, group, element)) text->SetText(key);
}

void SetLiteral(rk::ui::GOCUIComposition* composition, const char* group, const char* element, const std::string& words) {
    if (rk::ui::UITextElement* text = FindText(composition, group, element)) text->SetLiteralText(words);
}

void SetKeyWithVariable(rk::ui::GOCUIComposition* composition, const char* group, const char* element, const char* key,
                        const char* variable, const std::string& value) {
    rk::ui::UITextElement* text = FindText(composition, group, element);
    if (text == nullptr) return;
    text->SetVariable(variable, value);
    text->SetText(key);
}

std::string CappedNumber(uint32_t value, uint32_t limit) { return std::to_string(value < limit ? value : limit); }

bool IsValidCard(const ItemCardData& card) {
    return card.categoryType >= kFirstGrade && card.categoryType <= kLastGrade && card.level < kCardLevelLimit;
}

constexpr uint8_t SkillRuleSet(uint8_t /*skill*/) { return kSkillRuleBoth; }

}  // namespace

ObjTeamSelectPanelBase::ObjTeamSelectPanelBase(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
    // Stepped once a frame with the menus.
    SetOwnPhaseMask(kMenuUpdatePhase);
    SetLayer(kTeamSelectLayer);
}

ObjTeamSelectPanelBase::~ObjTeamSelectPanelBase() = default;

bool ObjTeamSelectPanelBase::DispatchMessage(rk::fnd::Message& message) {
    uint32_t shape = 0;
    if (message.GetId() == kPointerTapped && ReadPointerShape(message, &shape)) {
        if (IsTouchEnabled()) OnTouchPart(shape);
        return true;
    }
    if (message.GetId() == MsgTeamSelectChangeUsingDevice::kId) {
        const auto& change = static_cast<const MsgTeamSelectChangeUsingDevice&>(message);
        ApplyDevicePattern(GetMainLayer(), DevicePatternName(change.value.deviceKind), suppressConfigPattern_ == 0);
        return true;
    }
    return GameObject::DispatchMessage(message);
}

bool ObjTeamSelectPanelBase::IsVoiceFinished() const {
    const Sound::SoundFrontEnd* sound = Sound::GetFrontEnd();
    return sound == nullptr || !sound->IsAnyVoicePlaying();
}

const char* ObjTeamSelectPanelBase::DevicePatternName(uint32_t deviceKind) {
    if (deviceKind == 0) return "PRM_gamepad";
    if (deviceKind == 1) return "PRM_keyboard";
    return "PRM_btn_pad1";
}

void ObjTeamSelectPanelBase::ApplyDevicePattern(rk::ui::LayerController* layer, const char* pattern, bool configPatterns) {
    layers::ApplyPattern(layer, pattern);
    if (!configPatterns) return;
    const std::string_view name(pattern);
    if (name == "PRM_gamepad") layers::ApplyPattern(layer, "PRM_config_1p_on");
    else if (name == "PRM_keyboard") layers::ApplyPattern(layer, "PRM_config_1p_off");
}

void ObjTeamSelectPanelBase::ShowComputerControl(const DrawTarget& target) {
    for (const char* prefix : {"pattern_btn_pad1_", "pattern_keyboard_"}) {
        for (uint32_t i = 1; i <= 3; ++i) layers::SetCastVisible(target.layer, (prefix + std::to_string(i)).c_str(), false);
    }
    layers::ApplyPattern(target.layer, "PRM_config_1p_off");
    SetKey(target.composition, target.group, "sysf_player_2p", "com_num00");
}

void ObjTeamSelectPanelBase::ShowControlType(const DrawTarget& target, uint32_t controlType) {
    const uint32_t shown = controlType >= 1 && controlType <= kControlTypeTexts ? controlType : 0;
    const std::string key = TeamSelectNumbered("mydata_keyconfig_text%02u", shown);
    SetKey(target.composition, target.group, "sysf_difficulty_1p", key.c_str());
    SetKey(target.composition, target.group, "sysf_control_type", key.c_str());
}

void ObjTeamSelectPanelBase::ShowStyle(const DrawTarget& target, const TeamData& team) {
    const uint8_t style = StyleOf(team);
    if (style > 1) return;
    layers::ApplyPattern(target.layer, style == 0 ? "PRM_style_gumo" : "PRM_style_klot");
    SetKey(target.composition, target.group, "sysf_gumoklot_1p",
           style == 0 ? "teamsettings_style_gumo" : "teamsettings_style_klot");
}

ObjTeamSelectPanelBase::TeamEffectLook ObjTeamSelectPanelBase::ComputeTeamEffects(const TeamData& team) {
    uint32_t bits = 0;
    uint32_t bonusCards = 0;
    for (const ItemCardData& card : team.itemCards) {
        if (card.bonusFlag != 0) ++bonusCards;
        if (!IsValidCard(card)) continue;
        for (const ItemCardData::Skill& skill : card.skills) {
            if (skill.skillType >= kFirstEffectKind && skill.skillType <= kLastEffectKind) bits |= 1u << skill.skillType;
        }
    }
    const bool bonus = bonusCards >= kBonusCardsNeeded;
    TeamEffectLook look;
    uint32_t count = 0;
    for (uint32_t k = kFirstEffectKind; k <= kLastEffectKind; ++k) {
        if ((bits & (1u << k)) != 0) look.iconCrops[count++] = k - kFirstEffectKind;
    }
    if (bonus) look.iconCrops[count++] = kBonusIconCrop;
    if (count >= kEffectPatternCount) return {};
    look.pattern = count;
    look.iconCount = count;
    return look;
}

void ObjTeamSelectPanelBase::ShowTeamEffects(const DrawTarget& target, const TeamData& team) {
    const TeamEffectLook look = ComputeTeamEffects(team);
    layers::ApplyPattern(target.layer, TeamSelectNumbered("PRM_team_effect_%u", look.pattern));
    if (target.layer == nullptr) return;
    for (uint32_t j = 0; j < look.iconCount; ++j) {
        (void)target.layer->SetCastCropIndex(TeamSelectNumbered("icon_team_effect_%u", j + 1), 0,
                                             static_cast<int32_t>(look.iconCrops[j]));
    }
}

void ObjTeamSelectPanelBase::ShowCharacters(const DrawTarget& target, const TeamData& team) {
    if (target.layer == nullptr) return;
    for (uint32_t i = 0; i < TeamData::kMemberCount; ++i) {
        const uint8_t id = team.heads[i].characterId;
        const std::string cast = TeamSelectNumbered("rpl_character_%u", i + 1);
        const bool shown = id < kCharacterIdCount;
        (void)target.layer->SetCastVisible(cast, shown);
        if (!shown) continue;
        if (target.pictures) {
            const bool skin = (team.heads[i].flags & kMemberSecondVoiceFlag) != 0;
            (void)SetTeamCharacterImage(target.composition, id, i, target.side, skin);
        } else {
            (void)target.layer->SetCastCropIndex(cast, 0, MemberPortraitCrop(id, team.heads[i].flags));
        }
    }
}

void ObjTeamSelectPanelBase::ShowItemBonus(rk::ui::LayerController* icon, const TeamData& team, uint32_t card) {
    if (icon == nullptr || card >= TeamData::kItemCardCount) return;
    const ItemCardData& data = team.itemCards[card];
    const bool hasCard = data.cardId != ItemCardData::kNoCard;
    (void)icon->SetCastVisible("ui_item_icon", hasCard);
    (void)icon->SetCastVisible("rpl_item_icon_5", hasCard);
    layers::ApplyPattern(icon, IsValidCard(data) && data.bonusFlag != 0 ? "PRM_max_bonus_on" : "PRM_max_bonus_off");
    layers::ApplyPattern(icon, "PRM_favarite_off");
}

void ObjTeamSelectPanelBase::ShowTeamNumber(const DrawTarget& target, uint8_t team) {
    if (team == kAdventureTeamIndex) {
        SetKey(target.composition, target.group, "sysf_team", "ADV_skillbattle_index_player");
        return;
    }
    SetKeyWithVariable(target.composition, target.group, "sysf_team", "teamsettings_team_num", "teamsettings_team_NUM",
                       CappedNumber(team + 1u, kTeamNumberLimit));
}

bool ObjTeamSelectPanelBase::IsSkillOn(const TeamData& team, uint32_t member) {
    if (member >= TeamData::kMemberCount) return false;
    const uint8_t skill = team.extras[member].style;
    if (skill >= kSkillIdCount) return false;
    const uint8_t rules = SkillRuleSet(skill);
    const uint8_t style = StyleOf(team);
    if (style == 0 && rules == kSkillRuleFourBlock) return false;
    if (style == 1 && rules == kSkillRuleBlob) return false;
    return true;
}

void ObjTeamSelectPanelBase::ShowSkills(const DrawTarget& target, const TeamData& team) {
    layers::ApplyPattern(target.layer, "PRM_special_skill_3");
    for (uint32_t i = 0; i < TeamData::kMemberCount; ++i) {
        const std::string element = TeamSelectNumbered("sysf_sp_skill_name_%u", i + 1);
        std::string key;
        if (Ability::FormatSkillNameKey(&key, team.extras[i].style)) {
            SetKeyWithVariable(target.composition, target.group, element.c_str(), key.c_str(), "skill_level",
                               std::to_string(team.extras[i].valueA + 1u));
        } else {
            SetLiteral(target.composition, target.group, element.c_str(), "");
        }
        layers::ApplyPattern(target.layer, TeamSelectNumbered(IsSkillOn(team, i) ? "PRM_skill_%u_on" : "PRM_skill_%u_off", i + 1));
    }
}

void ObjTeamSelectPanelBase::ShowStatus(const DrawTarget& target, const TeamData& team) {
    constexpr const char* kStatusElements[] = {"sysf_hp_number", "sysf_mp_number", "sysf_attack_number",
                                               "sysf_defence_number", "sysf_heal_number"};
    for (uint32_t i = 0; i < std::size(kStatusElements); ++i) {
        SetLiteral(target.composition, target.group, kStatusElements[i], CappedNumber(team.values[i], kStatusLimit));
    }
}

void ObjTeamSelectPanelBase::ShowLevels(const DrawTarget& target, const TeamData& team) {
    for (uint32_t i = 0; i < TeamData::kMemberCount; ++i) {
        if (team.heads[i].characterId >= kCharacterIdCount) continue;
        SetKeyWithVariable(target.composition, target.group, TeamSelectNumbered("sysf_lv_%u", i + 1).c_str(),
                           "teamsettings_characterlevel", "character_level",
                           CappedNumber(team.heads[i].level + 1u, kLevelLimit));
    }
    SetLiteral(target.composition, target.group, "sysf_lv", CappedNumber(team.teamLevel, kLevelLimit));
}

void ObjTeamSelectPanelBase::PlayDecideVoiceOfTeam(const TeamData& team) const {
    const uint8_t first = team.heads[0].characterId;
    if (first >= kCharacterIdCount) return;
    PlayTeamDecideVoice(GetPlayerIndex(), first, (team.heads[0].flags & 1) != 0);
}

void ObjTeamSelectPanelBase::PlayDecideVoice(uint8_t team) const {
    TeamData record;
    if (team < kSavedTeamSlots && ConvertSavedTeam(team, &record)) PlayDecideVoiceOfTeam(record);
}

void ObjTeamSelectPanelBase::MakeCollider() { collider_ = layers::MakeCollider(this); }

void ObjTeamSelectPanelBase::AddTouchPart(rk::ui::LayerController* layer, const char* cast, uint32_t part) {
    (void)layers::AddCastShape(collider_, layer, cast, part);
}

void ObjTeamSelectPanelBase::SetCollider(bool enabled) { layers::SetColliderEnabled(collider_, enabled); }

void ObjTeamSelectPanelBase::AddArrowAndBodyParts(const std::array<rk::ui::LayerController*, 2>& arrows,
                                                  rk::ui::LayerController* body) {
    if (arrows[0] == nullptr || arrows[1] == nullptr) return;
    MakeCollider();
    AddTouchPart(arrows[0], "col1", kPartArrowUp);
    AddTouchPart(arrows[1], "col1", kPartArrowDown);
    AddTouchPart(body, "Cast_1207", kPartBody);
}

bool ObjTeamSelectPanelBase::IsOnLoop(const rk::ui::LayerController* layer) { return IsTeamSelectLayerAt(layer, "loop"); }

void ObjTeamSelectPanelBase::BringIn(rk::ui::LayerController* layer) { layers::PlaySequence(layer, "in", "loop"); }

void ObjTeamSelectPanelBase::BringInAll(std::span<rk::ui::LayerController* const> incoming) {
    for (rk::ui::LayerController* layer : incoming) BringIn(layer);
}

void ObjTeamSelectPanelBase::PlayOut(std::span<rk::ui::LayerController* const> outgoing) {
    for (rk::ui::LayerController* layer : outgoing) layers::Play(layer, "out");
}

rk::ui::LayerController* ObjTeamSelectPanelBase::TakeRefCast(rk::ui::LayerController* layer, const char* cast,
                                                             uint16_t& referenceId) {
    rk::ui::LayerController* taken = layer != nullptr ? layer->GetRefCastLayer(cast, referenceId) : nullptr;
    ++referenceId;
    return taken;
}

void ObjTeamSelectPanelBase::CastItemIcons(rk::ui::LayerController* layer, uint16_t& referenceId,
                                           std::span<rk::ui::LayerController*> icons,
                                           std::initializer_list<const char*> patterns) {
    for (size_t i = 0; i < icons.size() && i < std::size(kPanelBaseIconCasts); ++i) {
        icons[i] = TakeRefCast(layer, kPanelBaseIconCasts[i], referenceId);
        layers::Play(icons[i], "loop");
        for (const char* pattern : patterns) layers::ApplyPattern(icons[i], pattern);
        layers::SetVisible(icons[i], false);
    }
}

void ObjTeamSelectPanelBase::CastArrows(rk::ui::LayerController* layer, uint16_t& referenceId,
                                        std::array<rk::ui::LayerController*, 2>& arrows) {
    for (uint32_t i = 0; i < arrows.size(); ++i) {
        arrows[i] = TakeRefCast(layer, kPanelBaseArrowCasts[i], referenceId);
        layers::ApplyPattern(arrows[i], i == 0 ? "PRM_up" : "PRM_down");
        layers::SetVisible(arrows[i], false);
    }
}

rk::ui::LayerController* ObjTeamSelectPanelBase::CastKeyPatternsAndOkMark(rk::ui::LayerController* layer,
                                                                           const rk::ui::GOCUIComposition* composition,
                                                                           uint32_t side, KeyPatternLayers& keys,
                                                                           uint16_t& referenceId) {
    CreateKeyPatternLayers(layer, keys, referenceId, side, composition);
    rk::ui::LayerController* okMark = TakeRefCast(layer, "ref_mark_ok", referenceId);
    layers::SetVisible(okMark, false);
    return okMark;
}

rk::ui::LayerController* ObjTeamSelectPanelBase::CastOkMarkAfterKeys(rk::ui::LayerController* layer, uint16_t& referenceId) {
    referenceId = static_cast<uint16_t>(referenceId + kPanelBaseKeyPatternLayers);
    rk::ui::LayerController* okMark = TakeRefCast(layer, "ref_mark_ok", referenceId);
    layers::SetVisible(okMark, false);
    return okMark;
}

}  // namespace app::ui::teamselect
