#include "src/ui/teamsetting/team_setting_item_card_window.h"

#include <string>

#include "src/game/mode/ability/item_card.h"
#include "src/game/mode/ability/item_card_draw.h"
#include "src/game/mode/ability/item_card_lookup.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/teamsetting/team_setting_texts.h"

namespace app::ui::teamsetting {
namespace {

namespace card_window_layers = teamsetting_layers;

constexpr int8_t kFirstSpecialEffectKind = 6;
constexpr int8_t kLastSpecialEffectKind = 25;
constexpr uint8_t kFirstCardCategory = 1;
constexpr uint8_t kLastCardCategory = 5;

std::string CardWindowNumbered(const char* stem, uint32_t number) { return stem + std::to_string(number); }

// The text, key and variable of each statistic the card adds, in statistic order.
struct CardWindowNumber {
    const char* element;
    const char* key;
    const char* variable;
};
constexpr CardWindowNumber kCardWindowNumbers[Ability::kStatCount] = {
    {"sysf_iw_hp_number", "teamsettings_cardHP_NUM", "cardHP_NUM"},
    {"sysf_iw_mp_number", "teamsettings_cardMP_NUM", "cardMP_NUM"},
    {"sysf_iw_attack_number", "teamsettings_cardattack_NUM", "cardattack_NUM"},
    {"sysf_iw_defence_number", "teamsettings_carddefense_NUM", "carddefense_NUM"},
    {"sysf_iw_heal_number", "teamsettings_cardrecovery_NUM", "cardrecovery_NUM"},
};

}  // namespace

void TeamSettingItemCardWindow::Open(uint16_t cardId) {
    open_ = true;
    view_.SetLayerVisible(card_window_layers::kItemCardWindow, true);
    view_.Play(card_window_layers::kItemCardWindow, "in");
    const ItemCardData* card =
        cardId == ItemCardData::kNoCard ? nullptr : Ability::FindItemCard(work_.CardStore(), cardId);
    if (card == nullptr) return;
    cardId_ = cardId;
    Fill(*card);
}

void TeamSettingItemCardWindow::Fill(const ItemCardData& card) {
    const bool category = card.categoryType >= kFirstCardCategory && card.categoryType <= kLastCardCategory;
    view_.SetCastVisible(card_window_layers::kItemCardWindow, "rpl_iw_card_icon", category);
    if (category) view_.SetCastCrop(card_window_layers::kItemCardWindow, "rpl_iw_card_icon", CardPictureOf(&card));
    // A card is named by its category and level.
    view_.SetTextVariable("sysf_iw_item_name", "card_level", std::to_string(card.level + 1));
    view_.SetText("sysf_iw_item_name", category ? CardWindowNumbered("teamsettings_card_", card.categoryType).c_str()
                                                : "teamsettings_card_name");
    view_.SetTextVariable("sysf_iw_lv", "card_level", std::to_string(card.level + 1));
    view_.SetText("sysf_iw_lv", "teamsettings_cardlevel");
    const std::array<uint32_t, 5> stats = Ability::GetCardStats(Ability::ToOwnedItemCard(card).record);
    for (size_t k = 0; k < stats.size(); ++k) {
        view_.SetTextVariable(kCardWindowNumbers[k].element, kCardWindowNumbers[k].variable, std::to_string(stats[k]));
        view_.SetText(kCardWindowNumbers[k].element, kCardWindowNumbers[k].key);
    }
    view_.SetText("sysf_iw_card_category_name",
                  category ? CardWindowNumbered("item_category_0", card.categoryType - 1).c_str() : "");
    FillEffects(card);
    const Ability::ItemCardStore store = work_.CardStore();
    const bool content = Ability::IsContentCardId(card.cardId);
    view_.SetCastVisible(card_window_layers::kItemCardWindow, "iw_content", content);
    view_.SetCastVisible(card_window_layers::kItemCardWindow, "iw_favourite",
                         !content && Ability::GetItemCardFavourite(store, card.cardId) != 0);
    view_.SetCastVisible(card_window_layers::kItemCardWindow, "iw_max_bonus", card.bonusFlag != 0);
}

// Up to four special effects, each with its icon; a card without one says so in the first row.
void TeamSettingItemCardWindow::FillEffects(const ItemCardData& card) {
    uint32_t count = 0;
    for (const ItemCardData::Skill& effect : card.skills) {
        const auto kind = static_cast<int8_t>(effect.skillType);
        if (kind < kFirstSpecialEffectKind || kind > kLastSpecialEffectKind) continue;
        if (++count > kEffectRows) break;
        SetItemEffectText(view_, CardWindowNumbered("sysf_iw_message_", count).c_str(), kind, effect.value);
        const int32_t icon = TeamEffectIconOf(kind);
        if (icon >= 0) {
            view_.SetCastCrop(card_window_layers::kItemCardWindow, CardWindowNumbered("icon_iw_effect_", count).c_str(),
                              icon);
        }
    }
    effectCount_ = count;
    for (uint32_t row = 1; row <= kEffectRows; ++row) {
        const bool shown = row <= count || (count == 0 && row == 1);
        view_.SetCastVisible(card_window_layers::kItemCardWindow, CardWindowNumbered("sysf_iw_message_", row).c_str(), shown);
        view_.SetCastVisible(card_window_layers::kItemCardWindow, CardWindowNumbered("icon_iw_effect_", row).c_str(),
                             row <= count);
    }
    if (count == 0) view_.SetText("sysf_iw_message_1", "item_add_none");
}

bool TeamSettingItemCardWindow::Step(const TeamSettingKeys& keys) {
    if (!open_) return false;
    if (keys.back || keys.details || keys.clickShape == teamsetting_mouse_area::kWindowOutside) {
        view_.Cue(kCueCancel);
        Close();
    }
    return !open_;
}

void TeamSettingItemCardWindow::Close() {
    open_ = false;
    view_.SetLayerVisible(card_window_layers::kItemCardWindow, false);
}

}  // namespace app::ui::teamsetting
