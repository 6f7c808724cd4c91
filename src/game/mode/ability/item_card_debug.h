#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/framework/dev/context_menu.h"
#include "src/game/mode/ability/item_card.h"
#include "src/game/mode/ability/item_card_lookup.h"

namespace app::dbg {
class DevTextManager;
}

namespace Ability {

// The developer label of an item skill type 0..25; "???" for any other.
[[nodiscard]] const char* GetItemSkillLabel(uint8_t type);

// What the developer print of a card shows: level, category, base value, whether the base is
// the top of its range, then one line per skill slot (blank for an empty slot).
constexpr size_t kItemCardDebugLineCount = 4 + ItemCardData::kSkillCount;
[[nodiscard]] std::array<std::string, kItemCardDebugLineCount> ItemCardDebugLines(const ItemCardRecord& card);
// Prints those lines one below the other on the developer text overlay from `*line` on and
// advances it; nothing without the overlay's manager.
void DebugPrintSkill(app::dbg::DevTextManager* texts, const ItemCardRecord& card, uint32_t* line);

// The developer menu that edits one owned card: its rows (card 0..99, category 0..5, level
// 0..15, base 0..999, the maximum-base switch, seven pairs of item skill type 0..25 and value,
// "Save" and "Back") and what "Save" and "Back" do.
class MenuSelect {
public:
    static constexpr const char* kTitle = "Item Card Menu.";
    static constexpr uint32_t kVisibleRows = 25;

    struct SkillRow {
        int32_t type = 0;
        float value = 0.0f;
    };

    // `store` is where "Save" writes, `clock` the time it stamps the card with.
    MenuSelect(ItemCardStore store, std::function<uint64_t()> clock);
    MenuSelect(const MenuSelect&) = delete;
    MenuSelect& operator=(const MenuSelect&) = delete;

    void Open() { menu_.Open(); }
    [[nodiscard]] bool IsOpen() const { return menu_.IsOpen(); }
    [[nodiscard]] rk::game::dmenu::ContextMenu& GetMenu() { return menu_; }

    // "Save": writes the edited card into the owned record of the card number (below 100),
    // the base and the skill values held within the card parameters' ranges, stamps it with
    // `now` and writes the save through the store; false, writing nothing, for another number.
    bool Save(const ItemCardStore& store, uint64_t now) const;
    // "Back": closes the menu.
    void Back() { menu_.Close(); }

    int32_t cardNumber = 0;
    int32_t category = 0;
    int32_t level = 0;
    int32_t baseValue = 0;
    bool maxBase = false;
    std::array<SkillRow, ItemCardData::kSkillCount> skills{};

private:
    void BuildRows();

    ItemCardStore store_;
    std::function<uint64_t()> clock_;
    rk::game::dmenu::ContextMenu menu_{kTitle, kVisibleRows};
};

}  // namespace Ability
