#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace app::ui::teamselect {

// Before an online boss battle every machine offers a random value in its shared slot, and the
// host (the room's owner) the boss list of the room's difficulty; every machine then takes the
// largest value and the host's list, so that all of them play the same battle.
inline constexpr uint8_t kBossAgreementCode = 0x34;
inline constexpr uint32_t kAgreedBossCount = 10;
inline constexpr uint8_t kNoAgreedBoss = 0xFF;

struct BossAgreement {
    uint32_t random = 0;
    std::array<uint8_t, kAgreedBossCount> bosses{};
};

// This machine's offer: code '4', its value and, on the host, the first ten bosses of its list
// (255 for missing ones).
void WriteBossOffer(uint8_t* slot, uint32_t random, std::span<const int32_t> hostBosses, bool host);
// False while some player's slot holds no offer. The list is the slot of `hostSlot`'s, the
// room owner's player number as the matching object reports it; a host number outside the
// slots leaves every boss 255.
bool ReadBossAgreement(std::span<const uint8_t* const> slots, int32_t hostSlot, BossAgreement* out);
// The agreed value into the team table's tail word and the bosses, sign-extended, into the
// match settings' boss words.
void ApplyBossAgreement(const BossAgreement& agreement);

}  // namespace app::ui::teamselect
