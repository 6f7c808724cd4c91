#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "src/game/state/item_card_data.h"
#include "src/game/state/save_blocks.h"

namespace app::content {
class ContentItemManager;
}
namespace app::rfl {
struct ItemCardParam;
}

namespace Ability {

// The cards of the content service as the look-ups need them. `ContentCardSource` answers for
// the program's service; tests give their own.
class ItemCardContent {
public:
    virtual ~ItemCardContent() = default;
    [[nodiscard]] virtual bool IsReady() const = 0;
    // The cards the player may use.
    [[nodiscard]] virtual std::span<const ItemCardData> AvailableCards() const = 0;
    [[nodiscard]] virtual bool IsCardAvailable(uint8_t contentItem) const = 0;
    [[nodiscard]] virtual bool GetIconId(uint8_t contentItem, uint16_t* iconId) const = 0;
    [[nodiscard]] virtual bool GetIconName(uint8_t contentItem, const char** name) const = 0;
    virtual void Rebuild() = 0;
};

// The program's content service behind the look-ups; null when the service does not exist.
class ContentCardSource final : public ItemCardContent {
public:
    explicit ContentCardSource(app::content::ContentItemManager* service) : service_(service) {}
    // The service of the running game manager (null inside when there is none).
    [[nodiscard]] static ContentCardSource Current();

    [[nodiscard]] bool IsReady() const override;
    [[nodiscard]] std::span<const ItemCardData> AvailableCards() const override;
    [[nodiscard]] bool IsCardAvailable(uint8_t contentItem) const override;
    [[nodiscard]] bool GetIconId(uint8_t contentItem, uint16_t* iconId) const override;
    [[nodiscard]] bool GetIconName(uint8_t contentItem, const char** name) const override;
    void Rebuild() override;

private:
    app::content::ContentItemManager* service_;
};

// Where the card look-ups find cards: the save's inventory and saved teams (empty when there
// is no save), the content service and the card parameters (null: none), and how the main
// save block is written after a change (empty: not written).
struct ItemCardStore {
    std::span<ItemCardData> owned;
    std::span<SavedSkillBattleTeam> teams;
    ItemCardContent* content = nullptr;
    const app::rfl::ItemCardParam* param = nullptr;
    std::function<void()> writeSave;
};

// The card of an id: -1 none, 200..263 a content card the service lists, 0..99 an owned slot.
[[nodiscard]] const ItemCardData* FindItemCard(const ItemCardStore& store, int32_t id);
[[nodiscard]] bool HasAnyItemCard(const ItemCardStore& store);
[[nodiscard]] uint8_t GetItemCardFavourite(const ItemCardStore& store, int32_t id);
[[nodiscard]] uint8_t GetItemCardBonusFlag(const ItemCardStore& store, int32_t id);
// Marks an owned card (0..99) as a favourite or not and writes the save; false for any other id.
bool SetItemCardFavourite(const ItemCardStore& store, int32_t id, uint8_t value);

// "item_card_N" for a valid card: the content service's icon for a content card it knows, else
// the icon of the card's parameter row; "item_card_1" and false for an invalid card.
bool GetItemCardIconName(const ItemCardStore& store, std::string* out, const ItemCardData& card);
// The image of a card by id: the content service's name for its content cards, else
// "item_<category>_<level>"; false for no card or an invalid one.
bool GetItemCardIconNameById(const ItemCardStore& store, std::string* out, int32_t id);

// Appends every content card; count = how many the service lists; true when there are any.
bool CopyContentCards(const ItemCardStore& store, std::vector<ItemCardData>* out, uint32_t* count);
// Takes out of the saved teams every content card the service does not list.
void PruneMissingContentCards(const ItemCardStore& store);
void RebuildContentCards(const ItemCardStore& store);

// The sums of a side's item skills that are not plain stat increases.
struct ItemCardEffects {
    enum Value : uint8_t {
        kRecByPut, kRecBySec, kSkillRecUp,
        kChain2, kChain3, kChain4, kChain2Double, kChain3Double, kChain4Double,
        kLine2, kLine3, kLine, kSpinSingle, kSpinDouble, kSpinTriple,
        kAllClear, kWarningExtension, kReduceBonus, kChangeBonus, kValueCount,
    };
    std::array<float, kValueCount> values{};
    uint32_t mask = 0;  // bit t for each item skill type t found
};
// Adds the card's item skills of types 7..25; cards outside categories 1..5 or of level 16
// or more add nothing.
void CollectItemCardEffects(const ItemCardData& card, ItemCardEffects& effects);

}  // namespace Ability
