#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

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

// The developer menu that edits one owned card: the values its rows hold and what "Save" and
// "Back" do. The rows' ranges are the menu's: card 0..99, category 0..5, level 0..15, base
// 0..999, and seven pairs of item skill type 0..25 and value.
class MenuSelect {
public:
    static constexpr const char* kTitle = "Item Card Menu.";
    static constexpr uint32_t kVisibleRows = 25;

    struct SkillRow {
        uint8_t type = 0;
        float value = 0.0f;
    };

    int32_t cardNumber = 0;
    uint8_t category = 0;
    uint8_t level = 0;
    int32_t baseValue = 0;
    bool maxBase = false;
    std::array<SkillRow, ItemCardData::kSkillCount> skills{};

    // "Save": writes the edited card into the owned record of the card number (below 100),
    // the base and the skill values held within the card parameters' ranges, stamps it with
    // `now` and writes the save through the store; false, writing nothing, for another number.
    bool Save(const ItemCardStore& store, uint64_t now) const;
    // "Back": closes the menu.
    void Back() { open_ = false; }
    [[nodiscard]] bool IsOpen() const { return open_; }

private:
    bool open_ = true;
};

}  // namespace Ability
