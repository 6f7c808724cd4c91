#include "src/overlay/internet_menu/rate_list_data.h"

#include <algorithm>

#include "src/network/league/league_records.h"

namespace app::ui {
namespace {

constexpr int8_t kRateGuestLookA = 42;
constexpr int8_t kRateGuestLookB = 43;
constexpr int8_t kRateFirstHiddenCode = 40;
constexpr uint8_t kRateGuestCharacterA = 0;
constexpr uint8_t kRateGuestCharacterB = 5;
constexpr uint8_t kRateHiddenCharacter = 6;
constexpr int32_t kRateTopCapacity = 20;
constexpr int32_t kRateAroundCapacity = 21;

bool IsRateKind(int32_t kind) { return kind >= 0 && kind < RateListData::kKindCount; }

}  // namespace

void RateUserData::SetName(const char16_t* text, uint32_t count) {
    name_.fill(0);
    if (text == nullptr) return;
    const uint32_t limit = std::min(count, kNameLength - 1);
    for (uint32_t i = 0; i < limit && text[i] != 0; ++i) name_[i] = text[i];
}

void RateUserData::SetCharacter(int8_t code) {
    if (code == kRateGuestLookA) {
        character_ = kRateGuestCharacterA;
    } else if (code == kRateGuestLookB) {
        character_ = kRateGuestCharacterB;
    } else if (code < kRateFirstHiddenCode) {
        character_ = static_cast<uint8_t>(code);
    } else {
        character_ = kRateHiddenCharacter;
    }
}

uint8_t RateUserData::GetLeagueTier() const { return app::net::GetRateTier(levelPercent); }

RateListData::RateListData() {
    for (int32_t kind = 0; kind < kKindCount; ++kind) {
        lists_[kind].shown.fill(1);
        lists_[kind].count = GetCapacity(kind);
    }
}

int32_t RateListData::GetCapacity(int32_t kind) {
    if (!IsRateKind(kind)) return 0;
    return (kind & 1) != 0 ? kRateAroundCapacity : kRateTopCapacity;
}

bool RateListData::HasSlot(int32_t kind, int32_t index) const {
    return IsRateKind(kind) && index >= 0 && index < GetCapacity(kind);
}

int32_t RateListData::GetCount(int32_t kind) const { return IsRateKind(kind) ? lists_[kind].count : 0; }

void RateListData::SetCount(int32_t kind, int32_t count) {
    if (IsRateKind(kind)) lists_[kind].count = std::min(count, GetCapacity(kind));
}

RateUserData* RateListData::GetUser(int32_t kind, int32_t index) {
    return HasSlot(kind, index) ? &lists_[kind].users[index] : nullptr;
}

const RateUserData* RateListData::GetUser(int32_t kind, int32_t index) const {
    return HasSlot(kind, index) ? &lists_[kind].users[index] : nullptr;
}

uint32_t RateListData::GetTotal(int32_t kind) const {
    if (!IsRateKind(kind)) return 0;
    return kind < 2 ? worldTotal_ : homeTotal_;
}

void RateListData::SetTotal(int32_t kind, uint32_t total) {
    if (!IsRateKind(kind)) return;
    (kind < 2 ? worldTotal_ : homeTotal_) = total;
}

uint8_t RateListData::IsShown(int32_t kind, int32_t index) const {
    return HasSlot(kind, index) ? lists_[kind].shown[index] : 0;
}

void RateListData::SetShown(int32_t kind, int32_t index, uint8_t shown) {
    if (HasSlot(kind, index)) lists_[kind].shown[index] = shown;
}

uint8_t RateListData::IsHighlighted(int32_t kind, int32_t index) const {
    return HasSlot(kind, index) ? lists_[kind].highlighted[index] : 0;
}

void RateListData::SetHighlighted(int32_t kind, int32_t index, uint8_t highlighted) {
    if (HasSlot(kind, index)) lists_[kind].highlighted[index] = highlighted;
}

}  // namespace app::ui
