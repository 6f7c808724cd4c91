#include "src/ui/teamselect/team_select_boss_agreement.h"

#include <algorithm>

#include "src/game/state/game_state.h"
#include "src/network/wire.h"

namespace app::ui::teamselect {
namespace {

constexpr uint32_t kOfferCode = 0;
constexpr uint32_t kOfferRandom = 4;
constexpr uint32_t kOfferBosses = 8;

}  // namespace

void WriteBossOffer(uint8_t* slot, uint32_t random, std::span<const int32_t> hostBosses, bool host) {
    if (slot == nullptr) return;
    slot[kOfferCode] = kBossAgreementCode;
    net::wire::PutU32(slot + kOfferRandom, random);
    for (uint32_t i = 0; i < kAgreedBossCount; ++i) {
        const bool listed = host && i < hostBosses.size() && hostBosses[i] >= 0 && hostBosses[i] < kNoAgreedBoss;
        slot[kOfferBosses + i] = listed ? static_cast<uint8_t>(hostBosses[i]) : kNoAgreedBoss;
    }
}

bool ReadBossAgreement(std::span<const uint8_t* const> slots, int32_t hostSlot, BossAgreement* out) {
    if (out == nullptr) return false;
    BossAgreement agreement;
    agreement.bosses.fill(kNoAgreedBoss);
    for (const uint8_t* slot : slots) {
        if (slot == nullptr || slot[kOfferCode] != kBossAgreementCode) return false;
        agreement.random = std::max(agreement.random, net::wire::GetU32(slot + kOfferRandom));
    }
    if (hostSlot >= 0 && static_cast<size_t>(hostSlot) < slots.size()) {
        std::copy_n(slots[static_cast<size_t>(hostSlot)] + kOfferBosses, kAgreedBossCount, agreement.bosses.begin());
    }
    *out = agreement;
    return true;
}

void ApplyBossAgreement(const BossAgreement& agreement) {
    GameState::TeamTable table = *GetTeamDataTable();
    table.word = agreement.random;
    SetTeamDataTable(&table);
    GameState::MatchSettings settings = *GetGameState();
    for (uint32_t i = 0; i < kAgreedBossCount; ++i) settings.bossIds[i] = static_cast<int8_t>(agreement.bosses[i]);
    SetMatchSettings(&settings);
}

}  // namespace app::ui::teamselect
