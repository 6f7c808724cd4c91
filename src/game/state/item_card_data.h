#pragma once
#include <cstddef>
#include <cstdint>

// One item card as the save data and the skill-battle teams hold it. The record is part of
// the save image, so its layout is fixed.
struct ItemCardData {
    static constexpr uint16_t kNoCard = 0xFFFF;
    static constexpr uint32_t kSkillCount = 7;

    struct Skill {
        float value;
        uint8_t skillType;  // item skill type; 0 = none
        uint8_t reserved[11];
    };

    Skill skills[kSkillCount];
    uint8_t level;
    uint8_t categoryType;
    uint8_t baseValue;   // low byte of the card's base value
    uint8_t bonusFlag;   // 1 when the base value is the top of its range (set bonus)
    uint8_t isValid;     // 1 for a content-service card; 0 for a drawn card or an empty record
    uint8_t index;       // the content service's number of such a card
    uint8_t reserved118[18];
    uint16_t cardId;     // kNoCard when the record holds no card
    uint8_t reserved138[22];

    // All zero but the card id, which says "no card".
    void Clear();
};
static_assert(sizeof(ItemCardData::Skill) == 16);
static_assert(sizeof(ItemCardData) == 160);
static_assert(offsetof(ItemCardData, level) == 112);
static_assert(offsetof(ItemCardData, categoryType) == 113);
static_assert(offsetof(ItemCardData, baseValue) == 114);
static_assert(offsetof(ItemCardData, bonusFlag) == 115);
static_assert(offsetof(ItemCardData, isValid) == 116);
static_assert(offsetof(ItemCardData, index) == 117);
static_assert(offsetof(ItemCardData, cardId) == 136);

inline void ItemCardData::Clear() {
    *this = ItemCardData{};
    cardId = kNoCard;
}
