#include "src/game/mode/ability/item_card_debug.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "src/game/mode/ability/item_card_draw.h"
#include "src/game/state/dev_text_manager.h"

namespace Ability {

namespace {

// Developer labels of the item skill types 0..25.
constexpr std::array<const char*, 26> kItemCardDebugSkillLabels = {
    "NONE", "HP UP", "MP UP", "ATK UP",
    "DEF UP", "REC UP", "ALL UP", "HP BY PUT",
    "HP BY SECOND", "CHAIN2 DAMAGE UP", "CHAIN3 DAMAGE UP", "CHAIN4 DAMAGE UP",
    "LINE2 DAMAGE UP", "LINE3 DAMAGE UP", "LINE4 DAMAGE UP", "SPIN1 DAMAGE UP",
    "SPIN2 DAMAGE UP", "SPIN3 DAMAGE UP", "CHAIN2 DOUBLE UP", "CHAIN3 DOUBLE UP",
    "CHAIN4 DOUBLE UP", "OJAMA WAIT UP", "SKILL HEAL UP", "OJAMA REDUCE UP",
    "OJAMA RATE UP", "ALL CLEAR ATK UP",
};
constexpr int32_t kItemCardDebugCardNumbers = 100;
constexpr int32_t kItemCardDebugMaxBase = 999;
constexpr uint8_t kItemCardDebugLastStatSkill = 6;
constexpr int32_t kItemCardDebugLastSkill = 25;
constexpr int32_t kItemCardDebugLastCategory = 5;
constexpr float kItemCardDebugMaxSkillValue = 999.0f;
constexpr float kItemCardDebugTenths = 10.0f;

// "label : value" with the value to three decimals.
std::string ItemCardDebugSkillLine(uint8_t type, float value) {
    char text[64];
    std::snprintf(text, sizeof(text), "%s : %.3f", GetItemSkillLabel(type), static_cast<double>(value));
    return text;
}

// Stat increases are whole numbers; the other item skills keep one decimal.
float ItemCardDebugSkillValue(const ItemCardStore& store, uint8_t type, uint8_t level, float value) {
    const ItemSkillRange range = GetItemSkillRange(store.param, type, level);
    const float held = std::clamp(value, std::min(range.min, range.max), std::max(range.min, range.max));
    if (type <= kItemCardDebugLastStatSkill) return std::trunc(held);
    return std::trunc(held * kItemCardDebugTenths) / kItemCardDebugTenths;
}

}  // namespace

const char* GetItemSkillLabel(uint8_t type) {
    return type < kItemCardDebugSkillLabels.size() ? kItemCardDebugSkillLabels[type] : "???";
}

std::array<std::string, kItemCardDebugLineCount> ItemCardDebugLines(const ItemCardRecord& card) {
    std::array<std::string, kItemCardDebugLineCount> lines;
    lines[0] = "Level : " + std::to_string(card.level);
    lines[1] = std::string("Category : ") + GetCategoryName(card.category);
    lines[2] = "Base : " + std::to_string(card.baseValue);
    lines[3] = std::string("Max : ") + (card.bonusFlag != 0 ? "True" : "False");
    for (size_t slot = 0; slot < card.skills.size(); ++slot) {
        const ItemCardSkillSlot& skill = card.skills[slot];
        if (skill.type == 0) continue;
        lines[4 + slot] = ItemCardDebugSkillLine(skill.type, skill.value);
    }
    return lines;
}

void DebugPrintSkill(app::dbg::DevTextManager* texts, const ItemCardRecord& card, uint32_t* line) {
    if (!texts || !line) return;
    for (const std::string& text : ItemCardDebugLines(card)) texts->PrintBelow((*line)++, "%s", text.c_str());
}

MenuSelect::MenuSelect(ItemCardStore store, std::function<uint64_t()> clock)
    : store_(std::move(store)), clock_(std::move(clock)) {
    BuildRows();
}

void MenuSelect::BuildRows() {
    menu_.AddInt("Card", &cardNumber, 0, kItemCardDebugCardNumbers - 1);
    menu_.AddInt("Category", &category, 0, kItemCardDebugLastCategory,
                 [](int32_t value) { return std::string(GetCategoryName(static_cast<uint8_t>(value))); });
    menu_.AddInt("Level", &level, 0, kMaxItemCardLevel);
    menu_.AddInt("Base", &baseValue, 0, kItemCardDebugMaxBase);
    menu_.AddBool("Max", &maxBase);
    for (size_t k = 0; k < skills.size(); ++k) {
        const std::string name = "Skill" + std::to_string(k + 1);
        menu_.AddInt(name + " Type", &skills[k].type, 0, kItemCardDebugLastSkill,
                     [](int32_t value) { return std::string(GetItemSkillLabel(static_cast<uint8_t>(value))); });
        menu_.AddFloat(name + " Value", &skills[k].value, 0.0f, kItemCardDebugMaxSkillValue);
    }
    menu_.AddAction("Save", [this] { Save(store_, clock_ ? clock_() : 0); });
    menu_.AddAction("Back", [this] { Back(); });
}

bool MenuSelect::Save(const ItemCardStore& store, uint64_t now) const {
    if (cardNumber < 0 || cardNumber >= kItemCardDebugCardNumbers) return false;
    if (static_cast<size_t>(cardNumber) >= store.owned.size()) return false;
    const auto cardCategory = static_cast<uint8_t>(std::clamp(category, 0, kItemCardDebugLastCategory));
    const auto cardLevel = static_cast<uint8_t>(std::clamp<int32_t>(level, 0, kMaxItemCardLevel));
    OwnedItemCard card = ToOwnedItemCard(store.owned[static_cast<size_t>(cardNumber)]);
    card.record.skills = {};
    card.record.level = cardLevel;
    card.record.category = cardCategory;
    card.record.bonusFlag = maxBase ? 1 : 0;
    card.id = static_cast<uint16_t>(cardNumber);
    const ItemBaseRange range = GetItemCardBaseRange(store.param, cardCategory, cardLevel);
    const int32_t base = maxBase ? range.max : std::clamp(std::clamp(baseValue, 0, kItemCardDebugMaxBase), range.min,
                                                          std::max(range.min, range.max));
    card.record.baseValue = static_cast<uint8_t>(std::clamp(base, 0, 0xFF));
    card.acquiredTime = now;
    size_t next = 0;
    for (const SkillRow& row : skills) {
        if (row.type <= 0 || row.type > kItemCardDebugLastSkill) continue;
        const auto type = static_cast<uint8_t>(row.type);
        card.record.skills[next].type = type;
        card.record.skills[next].value = ItemCardDebugSkillValue(store, type, cardLevel, row.value);
        ++next;
    }
    store.owned[static_cast<size_t>(cardNumber)] = ToItemCardData(card);
    if (store.writeSave) store.writeSave();
    return true;
}

}  // namespace Ability
