#include "src/game/state/content_item_manager.h"

#include "engine/framework/game/game_service_class.h"
#include "src/game/param/content_item_param.h"
#include "src/game/param/game_config.h"
#include "src/game/param/item_card_param.h"

namespace app::content {
namespace {

const rk::game::GameServiceClass kContentItemManagerClass{"ContentItemManager", &ContentItemManager::Create};

// Released cards of the content packages, in the order they are made available.
constexpr int32_t kContentOrder[] = {1, 4, 2, 3};

constexpr uint32_t kReleaseEntryCount = 16;
constexpr uint32_t kReleaseListLength = 16;
constexpr uint8_t kNoCardNumber = 255;

struct CardIcon {
    uint32_t index;
    uint16_t id;
    const char* name;
};
constexpr CardIcon kCardIcons[] = {
    {5, 582, "item_attack_16"},
    {6, 583, "item_defense_16"},
    {7, 584, "item_recovery_16"},
};

const CardIcon* FindIcon(uint32_t index) {
    for (const CardIcon& icon : kCardIcons) {
        if (icon.index == index) return &icon;
    }
    return nullptr;
}

const game::GameConfig* Config() { return game::GameConfig::GetInstance(); }

}  // namespace

const rk::game::GameServiceClass* ContentItemManager::GetClassRecordStatic() { return &kContentItemManagerClass; }

rk::game::GameService* ContentItemManager::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ContentItemManager(allocator);
}

ContentItemManager::ContentItemManager(qel::fnd::IAllocator* allocator)
    : GameService(allocator), availableCards_(allocator) {
    for (ItemCardData& card : cards_) card.Clear();
}

void ContentItemManager::Build() {
    if (isBuilt_ != 0) return;
    BuildCardRecords(Config() != nullptr ? Config()->GetItemCardParam() : nullptr);
    for (int32_t content : kContentOrder) AddReleasedCards(content);
    isBuilt_ = 1;
}

void ContentItemManager::RefreshAvailableCards() {
    if (isBuilt_ == 0) return;
    for (int32_t content : kContentOrder) AddReleasedCards(content);
}

bool ContentItemManager::IsCardAvailable(uint32_t index) const {
    for (const ItemCardData& card : availableCards_) {
        if (card.index == static_cast<uint8_t>(index)) return true;
    }
    return false;
}

bool ContentItemManager::GetItemIconId(uint32_t index, uint16_t* iconId) {
    const CardIcon* icon = FindIcon(index);
    if (icon == nullptr || iconId == nullptr) return false;
    *iconId = icon->id;
    return true;
}

bool ContentItemManager::GetItemIconName(uint32_t index, const char** name) {
    const CardIcon* icon = FindIcon(index);
    if (icon == nullptr || name == nullptr) return false;
    *name = icon->name;
    return true;
}

void ContentItemManager::BuildCardRecords(const rfl::ItemCardParam* param) {
    if (param == nullptr) return;
    for (uint32_t i = 0; i < kFixedCardCount; ++i) {
        const rfl::ItemCardContentDataParam& content = param->contentDataParam[i];
        if (!content.isValid) continue;
        ItemCardData& card = cards_[i];
        card.Clear();
        for (uint32_t s = 0; s < ItemCardData::kSkillCount; ++s) {
            const rfl::ItemCardContentSkillParam& skill = content.skillParam[s];
            if (skill.skillType == 0) continue;
            card.skills[s].value = skill.skillValue;
            card.skills[s].skillType = static_cast<uint8_t>(skill.skillType);
        }
        card.level = content.level;
        card.categoryType = static_cast<uint8_t>(content.categoryType);
        card.baseValue = static_cast<uint8_t>(content.baseParam & 0xFF);
        card.bonusFlag = 0;
        card.isValid = 1;
        card.index = static_cast<uint8_t>(i);
        card.cardId = static_cast<uint16_t>(kFirstFixedCardId + i);
    }
}

void ContentItemManager::AddReleasedCards(int32_t contentId) {
    const rfl::ContentItemParam* param = Config() != nullptr ? Config()->GetContentItemParam() : nullptr;
    if (param == nullptr) return;
    for (uint32_t e = 0; e < kReleaseEntryCount; ++e) {
        const rfl::ReleaseItemCardParam& release = param->releaseItemCard[e];
        if (!release.isValid || release.contentID != contentId) continue;
        for (uint32_t n = 0; n < kReleaseListLength; ++n) {
            const auto number = static_cast<uint8_t>(release.contentCardIDList[n]);
            if (number >= kNoCardNumber) continue;
            const ItemCardData* record = nullptr;
            for (const ItemCardData& card : cards_) {
                if (card.isValid == 1 && card.index == number) {
                    record = &card;
                    break;
                }
            }
            if (record == nullptr || IsCardAvailable(number)) continue;
            availableCards_.PushBack(*record);
        }
    }
}

}  // namespace app::content
