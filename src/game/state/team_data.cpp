#include "src/game/state/team_data.h"

#include <cstring>

TeamData::TeamData() {
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    for (uint32_t i = 0; i < kMemberCount; ++i) {
        heads[i].characterId = 0xFF;
        extras[i].style = 0xFF;
    }
    for (ItemCardData& card : itemCards) card.Clear();
    byte672 = 0xFF;
}

void TeamData::CopyFrom(const TeamData& other) {
    std::memcpy(heads, other.heads, sizeof(heads));
    std::memcpy(extras, other.extras, sizeof(extras));
    std::memcpy(itemCards, other.itemCards, sizeof(itemCards));
    teamFlag = other.teamFlag;
    teamLevel = other.teamLevel;
}

void TeamData::CopyFromFull(const TeamData& other) {
    CopyFrom(other);
    constexpr size_t kTailBegin = offsetof(TeamData, byte672);
    std::memcpy(reinterpret_cast<uint8_t*>(this) + kTailBegin,
                reinterpret_cast<const uint8_t*>(&other) + kTailBegin, kUsedBytes - kTailBegin);
}
