#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/framework/game/game_listeners.h"
#include "engine/framework/game/game_service.h"
#include "src/game/state/item_card_data.h"

namespace rk::game {
class GameServiceClass;
}
namespace app::rfl {
struct ContentItemParam;
struct ItemCardParam;
}

namespace app::content {

// Turns the fixed item cards of the item-card parameters into ready card records and keeps
// the list of those that downloadable content has made available.
class ContentItemManager final : public rk::game::GameService, public rk::game::GameStepListener {
public:
    static constexpr uint32_t kFixedCardCount = 64;
    static constexpr uint16_t kFirstFixedCardId = 200;

    [[nodiscard]] static const rk::game::GameServiceClass* GetClassRecordStatic();
    [[nodiscard]] static rk::game::GameService* Create(qel::fnd::IAllocator* allocator);

    explicit ContentItemManager(qel::fnd::IAllocator* allocator);

    // Builds the records from the loaded parameters and makes the released cards available;
    // only the first call does anything.
    void Build();
    // Adds the cards released since (never removes one); nothing before Build.
    void RefreshAvailableCards();
    [[nodiscard]] bool IsCardAvailable(uint32_t index) const;

    // Cards 5, 6 and 7 have icons of their own; false (output untouched) for the others.
    [[nodiscard]] static bool GetItemIconId(uint32_t index, uint16_t* iconId);
    [[nodiscard]] static bool GetItemIconName(uint32_t index, const char** name);

    [[nodiscard]] bool IsBuilt() const { return isBuilt_ != 0; }
    [[nodiscard]] const ItemCardData& GetCard(uint32_t index) const { return cards_[index]; }
    [[nodiscard]] const qel::ut::Array<ItemCardData>& GetAvailableCards() const { return availableCards_; }

private:
    void BuildCardRecords(const rfl::ItemCardParam* param);
    void AddReleasedCards(int32_t contentId);

    ItemCardData cards_[kFixedCardCount];
    qel::ut::Array<ItemCardData> availableCards_;
    uint8_t isBuilt_ = 0;
};

}  // namespace app::content
