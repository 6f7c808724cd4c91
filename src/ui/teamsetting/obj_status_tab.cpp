#include "src/ui/teamsetting/obj_status_tab.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "src/game/character_info.h"
#include "src/game/mode/ability/item_card_debug.h"
#include "src/game/mode/ability/item_card_lookup.h"
#include "src/game/state/dev_text_manager.h"
#include "src/game/mode/ability/team_data_build.h"
#include "src/game/mode/ability/team_growth.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/teamsetting/team_setting_texts.h"

namespace app::ui::teamsetting {
namespace {

namespace status_layers = teamsetting_layers;

constexpr int32_t kStatusLevelLimit = 100;
// The panel wears the look of the device its keys are shown for: the keyboard's, or the pad's
// of whatever player is at the screen.
constexpr const char* kKeyboardPattern = "PRM_keyboard";
constexpr uint32_t kAnyPlayer = static_cast<uint32_t>(-1);
constexpr int32_t kStatusNumberLimit = 9999;
constexpr const char* kStatusNumbers[Ability::kStatCount] = {"sysf_hp_number", "sysf_mp_number", "sysf_attack_number",
                                                             "sysf_defence_number", "sysf_heal_number"};

std::string StatusNumbered(const char* stem, uint32_t number) { return stem + std::to_string(number); }

// The item card effect kinds the panel sums, of which those from 6 are special effects.
constexpr size_t kStatusEffectKinds = 26;
constexpr int8_t kStatusFirstEffectKind = 6;
constexpr float kStatusEffectEpsilon = 0.000001f;
// The rows the panel has room for: the most special effects and the maximum bonus.
constexpr uint32_t kStatusEffectCells = ObjStatusTab::kMostEffectRows + 1;
// The bonus in percent of each card at its maximum beyond the first.
constexpr uint32_t kStatusBonusPercentStep = 10;

}  // namespace

ObjStatusTab::Cards ObjStatusTab::RecordCards() const {
    const SavedSkillBattleTeam& team = work_.GetRecord();
    const Ability::ItemCardStore store = work_.CardStore();
    Cards cards{};
    for (uint32_t c = 0; c < cards.size(); ++c) {
        const uint16_t id = team.cardIds[c];
        const ItemCardData* card = Ability::FindItemCard(store, id == ItemCardData::kNoCard ? -1 : id);
        if (card != nullptr) cards[c] = *card;
        else cards[c].cardId = ItemCardData::kNoCard;
    }
    return cards;
}

Ability::TeamStats ObjStatusTab::Compute(const std::array<uint8_t, TeamSettingWork::kMemberCount>& members,
                                         const Cards& cards) const {
    Ability::TeamStats stats{};
    (void)Ability::ComputeTeamStatsWith(work_.GetRecord(), &stats, members, cards, work_.Sources());
    return stats;
}

void ObjStatusTab::Recompute() {
    const SavedSkillBattleTeam& team = work_.GetRecord();
    std::array<uint8_t, TeamSettingWork::kMemberCount> members{};
    for (uint32_t m = 0; m < members.size(); ++m) members[m] = team.members[m].characterId;
    const Cards cards = RecordCards();
    statistics_ = Compute(members, cards);
    differences_ = {};
    teamLevel_ = std::clamp(Ability::GetSavedTeamStrength(team, work_.Sources()), 1, kStatusLevelLimit);
    Refresh(statistics_, members, cards);
}

void ObjStatusTab::PreviewMember(uint32_t slot, uint8_t character) {
    if (slot >= TeamSettingWork::kMemberCount) return;
    const SavedSkillBattleTeam& team = work_.GetRecord();
    std::array<uint8_t, TeamSettingWork::kMemberCount> members{};
    for (uint32_t m = 0; m < members.size(); ++m) members[m] = team.members[m].characterId;
    members[slot] = character;
    const Cards cards = RecordCards();
    const Ability::TeamStats preview = Compute(members, cards);
    for (size_t k = 0; k < preview.size(); ++k) differences_[k] = preview[k] - statistics_[k];
    Refresh(preview, members, cards);
}

// The differences are those of the cards alone, before the members' automatic skills raise
// the sums.
void ObjStatusTab::PreviewCard(uint32_t slot, uint16_t card) {
    if (slot >= TeamSettingWork::kCardSlotCount) return;
    const SavedSkillBattleTeam& team = work_.GetRecord();
    std::array<uint8_t, TeamSettingWork::kMemberCount> members{};
    for (uint32_t m = 0; m < members.size(); ++m) members[m] = team.members[m].characterId;
    const Cards current = RecordCards();
    Cards cards = current;
    const ItemCardData* found = Ability::FindItemCard(work_.CardStore(), card == ItemCardData::kNoCard ? -1 : card);
    if (found != nullptr) {
        cards[slot] = *found;
    } else {
        cards[slot] = ItemCardData{};
        cards[slot].cardId = ItemCardData::kNoCard;
    }
    Ability::TeamStats before{};
    Ability::TeamStats after{};
    (void)Ability::SumItemCards(&before, current);
    (void)Ability::SumItemCards(&after, cards);
    for (size_t k = 0; k < after.size(); ++k) differences_[k] = after[k] - before[k];
    Refresh(Compute(members, cards), members, cards);
}

// A difference shows as a signed number beside its statistic, in its own colour for a gain
// and for a loss, and not at all when there is none.
void ObjStatusTab::Refresh(const Ability::TeamStats& shown,
                           const std::array<uint8_t, TeamSettingWork::kMemberCount>& members, const Cards& cards) {
    shownCards_ = cards;
    ShowTeamEffects(cards);
    view_.SetText("sysf_team_lv", "teamselect_team_level");
    view_.SetLiteral("sysf_lv", std::to_string(teamLevel_));
    view_.SetText("sysf_gumoklot_1p", work_.GetRecord().byte56 != 0 ? "teamsettings_style_klot" : "teamsettings_style_gumo");
    const Ability::TeamSources sources = work_.Sources();
    for (uint32_t m = 0; m < members.size(); ++m) {
        const std::string portrait = StatusNumbered("rpl_status_character_", m + 1);
        const bool known = members[m] < CharacterInfo::kSelectableCount;
        view_.SetCastVisible(status_layers::kStatus, portrait.c_str(), known);
        // A member shows its second voice's portrait while the team keeps that voice for it.
        const SavedSkillBattleTeam::Member& kept = work_.GetRecord().members[m];
        const bool second = kept.characterId == members[m] && (kept.flags & 1u) != 0;
        if (known) view_.SetCastCrop(status_layers::kStatus, portrait.c_str(), MemberPortraitOf(members[m], second));
        const std::string level = StatusNumbered("sysf_status_lv_", m + 1);
        view_.SetTextVariable(level.c_str(), "character_level", FormatCharacterLevel(sources, members[m]));
        view_.SetText(level.c_str(), "teamsettings_characterlevel");
    }
    ShowCardIcons();
    for (size_t k = 0; k < shown.size(); ++k) {
        view_.SetLiteral(kStatusNumbers[k], std::to_string(std::clamp(shown[k], 0, kStatusNumberLimit)));
        const int32_t difference = differences_[k];
        const std::string up = StatusNumbered("sysf_status_up_", static_cast<uint32_t>(k + 1));
        const std::string down = StatusNumbered("sysf_status_down_", static_cast<uint32_t>(k + 1));
        view_.SetCastVisible(status_layers::kStatus, up.c_str(), difference > 0);
        view_.SetCastVisible(status_layers::kStatus, down.c_str(), difference < 0);
        const int32_t size = std::min(difference < 0 ? -difference : difference, kStatusNumberLimit);
        if (difference > 0) view_.SetLiteral(up.c_str(), "+" + std::to_string(size));
        if (difference < 0) view_.SetLiteral(down.c_str(), "-" + std::to_string(size));
    }
}

void ObjStatusTab::ShowSkillKeys(const SkillKeys& labels) {
    view_.ApplyPattern(status_layers::kStatus, kKeyboardPattern);
    for (uint32_t m = 0; m < labels.size(); ++m) {
        const bool shown = !labels[m].empty();
        const std::string text = StatusNumbered("sysf_skill_key_", m + 1);
        view_.SetCastVisible(status_layers::kStatus, StatusNumbered(Ability::GetPadButtonPatternPrefix(), m + 1).c_str(), false);
        view_.SetCastVisible(status_layers::kStatus, StatusNumbered("status_key_plate_", m + 1).c_str(), shown);
        view_.SetCastVisible(status_layers::kStatus, text.c_str(), shown);
        if (shown) view_.SetLiteral(text.c_str(), labels[m]);
    }
}

void ObjStatusTab::ShowPadButtons(const PadButtons& pictures) {
    view_.ApplyPattern(status_layers::kStatus, GetInputDevicePattern(kAnyPlayer));
    for (uint32_t m = 0; m < pictures.size(); ++m) {
        const std::string picture = StatusNumbered(Ability::GetPadButtonPatternPrefix(), m + 1);
        view_.SetCastVisible(status_layers::kStatus, StatusNumbered("sysf_skill_key_", m + 1).c_str(), false);
        view_.SetCastVisible(status_layers::kStatus, StatusNumbered("status_key_plate_", m + 1).c_str(), false);
        view_.SetCastCrop(status_layers::kStatus, picture.c_str(), pictures[m]);
        view_.SetCastVisible(status_layers::kStatus, picture.c_str(), true);
    }
}

// The team's own cards, whatever a preview puts in their place: the pictures follow the team
// tab's slots, each marked when the card is at its maximum.
void ObjStatusTab::ShowCardIcons() {
    const Cards held = RecordCards();
    for (uint32_t c = 0; c < held.size(); ++c) {
        const ItemCardData* card = held[c].cardId == ItemCardData::kNoCard ? nullptr : &held[c];
        view_.SetCastCrop(status_layers::kStatus, StatusNumbered("rpl_status_card_", c + 1).c_str(), CardPictureOf(card));
        view_.SetCastVisible(status_layers::kStatus, StatusNumbered("status_card_max_", c + 1).c_str(),
                             card != nullptr && card->bonusFlag != 0);
    }
}

// Each kind of special effect the cards have is summed over the four cards and shown as one
// row, its icon and its sum: whole when it is 1 or more, else its first decimal. Two to four
// cards at their maximum add the row of their bonus.
void ObjStatusTab::ShowTeamEffects(const Cards& cards) {
    std::array<float, kStatusEffectKinds> sums{};
    uint32_t atMaximum = 0;
    for (const ItemCardData& card : cards) {
        if (card.cardId == ItemCardData::kNoCard) continue;
        if (card.bonusFlag != 0) ++atMaximum;
        for (const ItemCardData::Skill& effect : card.skills) {
            if (effect.skillType < kStatusEffectKinds) sums[effect.skillType] += effect.value;
        }
    }
    effectRows_.clear();
    for (int8_t kind = kStatusFirstEffectKind; kind < static_cast<int8_t>(kStatusEffectKinds); ++kind) {
        if (effectRows_.size() == kMostEffectRows) break;
        if (std::fabs(sums[static_cast<size_t>(kind)]) > kStatusEffectEpsilon) {
            effectRows_.push_back({kind, sums[static_cast<size_t>(kind)]});
        }
    }
    if (atMaximum >= 2) effectRows_.push_back({kBonusRow, static_cast<float>((atMaximum - 1) * kStatusBonusPercentStep)});
    for (uint32_t row = 0; row < kStatusEffectCells; ++row) {
        const std::string icon = StatusNumbered("icon_team_effect_", row + 1);
        const std::string text = StatusNumbered("sysf_team_effect_", row + 1);
        const bool shown = row < effectRows_.size();
        view_.SetCastVisible(status_layers::kStatus, icon.c_str(), shown);
        view_.SetCastVisible(status_layers::kStatus, text.c_str(), shown);
        if (!shown) continue;
        const EffectRow& entry = effectRows_[row];
        const bool bonus = entry.kind == kBonusRow;
        view_.SetCastCrop(status_layers::kStatus, icon.c_str(), bonus ? kMaximumBonusIcon : TeamEffectIconOf(entry.kind));
        if (bonus || entry.sum >= 1.0f) {
            view_.SetTextVariable(text.c_str(), "card_effectsize", std::to_string(static_cast<int32_t>(entry.sum)));
            view_.SetText(text.c_str(), "teamsettings_cardeffect");
        } else {
            const float fraction = entry.sum - std::trunc(entry.sum);
            view_.SetTextVariable(text.c_str(), "item_effect_decimal", std::to_string(static_cast<int32_t>(fraction * 10.0f)));
            view_.SetText(text.c_str(), "teamsettings_cardeffect_deci");
        }
    }
}

void ObjStatusTab::UpdateDeveloperCard(app::dbg::DevTextManager* texts, uint32_t hold, uint32_t repeat) {
    if (texts == nullptr) return;
    const auto count = static_cast<uint32_t>(shownCards_.size());
    if ((hold & kDeveloperHold) == kDeveloperHold) {
        if ((repeat & kDeveloperLeft) != 0) developerCard_ = (developerCard_ + count - 1) % count;
        else if ((repeat & kDeveloperRight) != 0) developerCard_ = (developerCard_ + 1) % count;
    }
    constexpr float kDeveloperCardAt[2] = {0.0f, 100.0f};
    texts->SetLinePosition(0, kDeveloperCardAt);
    texts->PrintLine(0, "カード情報(%u)", developerCard_);
    uint32_t line = 1;
    Ability::DebugPrintSkill(texts, Ability::ToOwnedItemCard(shownCards_[developerCard_]).record, &line);
}

}  // namespace app::ui::teamsetting
