#include "src/game/mode/ability/item_card_lookup.h"

#include <algorithm>
#include <cstdio>

#include "engine/framework/game/game_manager.h"
#include "src/game/mode/ability/item_card.h"
#include "src/game/mode/ability/item_card_draw.h"
#include "src/game/param/item_card_param.h"
#include "src/game/state/content_item_manager.h"

namespace Ability {

namespace {

constexpr int32_t kLookupOwnedCards = 100;
constexpr int32_t kLookupContentEnd = kFirstContentCardId + kContentCardCount;
constexpr uint8_t kLookupFirstEffectSkill = 7;
constexpr uint8_t kLookupLastEffectSkill = 25;

// Where each item skill type 7..25 adds up.
constexpr std::array<ItemCardEffects::Value, kLookupLastEffectSkill - kLookupFirstEffectSkill + 1> kLookupEffectSlots{
    ItemCardEffects::kRecByPut,        // 7
    ItemCardEffects::kRecBySec,        // 8
    ItemCardEffects::kChain2,          // 9
    ItemCardEffects::kChain3,          // 10
    ItemCardEffects::kChain4,          // 11
    ItemCardEffects::kLine2,           // 12
    ItemCardEffects::kLine3,           // 13
    ItemCardEffects::kLine,            // 14
    ItemCardEffects::kSpinSingle,      // 15
    ItemCardEffects::kSpinDouble,      // 16
    ItemCardEffects::kSpinTriple,      // 17
    ItemCardEffects::kChain2Double,    // 18
    ItemCardEffects::kChain3Double,    // 19
    ItemCardEffects::kChain4Double,    // 20
    ItemCardEffects::kWarningExtension,  // 21
    ItemCardEffects::kSkillRecUp,      // 22
    ItemCardEffects::kReduceBonus,     // 23
    ItemCardEffects::kChangeBonus,     // 24
    ItemCardEffects::kAllClear,        // 25
};

bool LookupIsValidCard(const ItemCardData& card) {
    return card.categoryType >= 1 && card.categoryType <= 5 && card.level < ItemCardRecord::kLevelLimit;
}

const ItemCardData* LookupContentCard(const ItemCardStore& store, int32_t id) {
    if (!store.content || !store.content->IsReady()) return nullptr;
    for (const ItemCardData& card : store.content->AvailableCards()) {
        if (card.cardId == static_cast<uint16_t>(id)) return &card;
    }
    return nullptr;
}

ItemCardData* LookupOwnedCard(const ItemCardStore& store, int32_t id) {
    if (id < 0 || id >= kLookupOwnedCards || static_cast<size_t>(id) >= store.owned.size()) return nullptr;
    return &store.owned[static_cast<size_t>(id)];
}

// The owner fields after the 128-byte card: the favourite flag is the first byte past the id.
uint8_t& LookupFavouriteByte(ItemCardData& card) { return card.reserved138[0]; }
static_assert(offsetof(ItemCardData, reserved138) == offsetof(OwnedItemCard, favourite));

}  // namespace

ContentCardSource ContentCardSource::Current() {
    const rk::game::GameManager* manager = rk::game::GameManager::GetInstance();
    rk::game::GameService* service =
        manager ? manager->GetService(app::content::ContentItemManager::GetClassRecordStatic()) : nullptr;
    return ContentCardSource(static_cast<app::content::ContentItemManager*>(service));
}

bool ContentCardSource::IsReady() const { return service_ && service_->IsBuilt(); }

std::span<const ItemCardData> ContentCardSource::AvailableCards() const {
    if (!service_) return {};
    const auto& cards = service_->GetAvailableCards();
    return {cards.begin(), cards.end()};
}

bool ContentCardSource::IsCardAvailable(uint8_t contentItem) const {
    return service_ && service_->IsCardAvailable(contentItem);
}

bool ContentCardSource::GetIconId(uint8_t contentItem, uint16_t* iconId) const {
    return service_ && app::content::ContentItemManager::GetItemIconId(contentItem, iconId);
}

bool ContentCardSource::GetIconName(uint8_t contentItem, const char** name) const {
    return service_ && app::content::ContentItemManager::GetItemIconName(contentItem, name);
}

void ContentCardSource::Rebuild() {
    if (service_) service_->RefreshAvailableCards();
}

const ItemCardData* FindItemCard(const ItemCardStore& store, int32_t id) {
    if (id == kNoCardId) return nullptr;
    if (IsContentCardId(id)) return LookupContentCard(store, id);
    return LookupOwnedCard(store, id);
}

bool HasAnyItemCard(const ItemCardStore& store) {
    const bool owned = std::any_of(store.owned.begin(), store.owned.end(),
                                   [](const ItemCardData& card) { return card.cardId != ItemCardData::kNoCard; });
    if (owned) return true;
    if (!store.content || !store.content->IsReady()) return false;
    const std::span<const ItemCardData> content = store.content->AvailableCards();
    return std::any_of(content.begin(), content.end(), LookupIsValidCard);
}

uint8_t GetItemCardFavourite(const ItemCardStore& store, int32_t id) {
    const ItemCardData* card = FindItemCard(store, id);
    return card ? card->reserved138[0] : 0;
}

uint8_t GetItemCardBonusFlag(const ItemCardStore& store, int32_t id) {
    const ItemCardData* card = FindItemCard(store, id);
    return card ? card->bonusFlag : 0;
}

bool SetItemCardFavourite(const ItemCardStore& store, int32_t id, uint8_t value) {
    ItemCardData* card = LookupOwnedCard(store, id);
    if (!card) return false;
    LookupFavouriteByte(*card) = value;
    if (store.writeSave) store.writeSave();
    return true;
}

bool GetItemCardIconName(const ItemCardStore& store, std::string* out, const ItemCardData& card) {
    if (!out) return false;
    if (!LookupIsValidCard(card)) {
        *out = "item_card_1";
        return false;
    }
    uint16_t icon = 0;
    const bool contentIcon = card.isValid != 0 && store.content && store.content->GetIconId(card.index, &icon);
    if (!contentIcon) {
        const auto* row = [&]() -> const app::rfl::ItemCardPersonalBaseParam* {
            if (!store.param) return nullptr;
            const app::rfl::ItemCardBaseParam& base = store.param->baseParam;
            const app::rfl::ItemCardPersonalBaseParam* rows[] = {base.hp, base.mp, base.atk, base.def, base.rec};
            return &rows[card.categoryType - 1][card.level];
        }();
        icon = row ? static_cast<uint16_t>(row->iconTypeNo) : 1;
    }
    char text[32];
    std::snprintf(text, sizeof(text), "item_card_%d", static_cast<int>(icon));
    *out = text;
    return true;
}

bool GetItemCardIconNameById(const ItemCardStore& store, std::string* out, int32_t id) {
    const ItemCardData* card = FindItemCard(store, id);
    if (!out || !card || !LookupIsValidCard(*card)) return false;
    const char* name = nullptr;
    if (card->isValid != 0 && store.content && store.content->GetIconName(card->index, &name) && name) {
        *out = name;
        return true;
    }
    return GetItemCardIconNameByRecord(out, ToOwnedItemCard(*card).record);
}

bool CopyContentCards(const ItemCardStore& store, std::vector<ItemCardData>* out, uint32_t* count) {
    if (!store.content || !store.content->IsReady()) {
        if (count) *count = 0;
        return false;
    }
    const std::span<const ItemCardData> cards = store.content->AvailableCards();
    if (out) out->insert(out->end(), cards.begin(), cards.end());
    if (count) *count = static_cast<uint32_t>(cards.size());
    return !cards.empty();
}

void PruneMissingContentCards(const ItemCardStore& store) {
    if (!store.content || !store.content->IsReady()) return;
    for (SavedSkillBattleTeam& team : store.teams) {
        for (uint16_t& id : team.cardIds) {
            if (id == ItemCardData::kNoCard || id < kFirstContentCardId) continue;
            // An id past the content range names no content item and always goes.
            const bool known = id < kLookupContentEnd &&
                               store.content->IsCardAvailable(static_cast<uint8_t>(id - kFirstContentCardId));
            if (!known) id = ItemCardData::kNoCard;
        }
    }
}

void RebuildContentCards(const ItemCardStore& store) {
    if (store.content && store.content->IsReady()) store.content->Rebuild();
}

void CollectItemCardEffects(const ItemCardData& card, ItemCardEffects& effects) {
    if (!LookupIsValidCard(card)) return;
    for (const ItemCardData::Skill& skill : card.skills) {
        if (skill.skillType < kLookupFirstEffectSkill || skill.skillType > kLookupLastEffectSkill) continue;
        effects.values[kLookupEffectSlots[skill.skillType - kLookupFirstEffectSkill]] += skill.value;
        effects.mask |= 1u << skill.skillType;
    }
}

}  // namespace Ability
