#include "src/ui/teamselect/team_select_boss_agreement.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "src/game/state/game_state.h"

namespace app::ui::teamselect {
namespace {

using Slot = std::array<uint8_t, 64>;

// Three machines' offers; the room's owner, the one whose list counts, is `host`.
std::vector<Slot> Offers(int32_t host, std::array<uint32_t, 3> randoms) {
    std::vector<Slot> slots(3);
    const int32_t list[] = {4, 9, 13};
    const int32_t other[] = {70, 71, 72};
    for (int32_t p = 0; p < 3; ++p) {
        slots[static_cast<size_t>(p)].fill(0);
        // Every machine fills its list the same way; only the host's offer carries it.
        WriteBossOffer(slots[static_cast<size_t>(p)].data(), randoms[static_cast<size_t>(p)], p == host ? std::span(list) : std::span(other), p == host);
    }
    return slots;
}

std::vector<const uint8_t*> Pointers(const std::vector<Slot>& slots) {
    std::vector<const uint8_t*> out;
    for (const Slot& s : slots) out.push_back(s.data());
    return out;
}

TEST(BossAgreementTest, EveryMachineTakesTheLargestValueAndTheRoomOwnersList) {
    for (const int32_t host : {0, 2}) {
        const std::vector<Slot> slots = Offers(host, {5, 900, 77});
        BossAgreement agreement;
        ASSERT_TRUE(ReadBossAgreement(Pointers(slots), host, &agreement)) << host;
        EXPECT_EQ(agreement.random, 900u);
        EXPECT_EQ(agreement.bosses[0], 4) << "the list of the owner, player " << host;
        EXPECT_EQ(agreement.bosses[2], 13);
        EXPECT_EQ(agreement.bosses[3], kNoAgreedBoss) << "missing bosses are 255";
        // Taking the first player's slot for the host's would give no list when the owner is
        // another player.
        BossAgreement fromFirst;
        ASSERT_TRUE(ReadBossAgreement(Pointers(slots), 0, &fromFirst));
        EXPECT_EQ(fromFirst.bosses[0] == 4, host == 0);
    }
}

TEST(BossAgreementTest, ASlotWithoutAnOfferKeepsEveryoneWaitingAndAStrangeHostGivesNoList) {
    std::vector<Slot> slots = Offers(1, {1, 2, 3});
    slots[2][0] = 0x32;
    BossAgreement agreement;
    EXPECT_FALSE(ReadBossAgreement(Pointers(slots), 1, &agreement));
    slots = Offers(1, {1, 2, 3});
    ASSERT_TRUE(ReadBossAgreement(Pointers(slots), 7, &agreement));
    for (const uint8_t boss : agreement.bosses) EXPECT_EQ(boss, kNoAgreedBoss);
}

TEST(BossAgreementTest, TheAgreementGoesIntoTheTeamTableAndTheBossWords) {
    GameState::Reset();
    BossAgreement agreement;
    agreement.random = 0xABCDEF01u;
    agreement.bosses.fill(kNoAgreedBoss);
    agreement.bosses[0] = 12;
    ApplyBossAgreement(agreement);
    EXPECT_EQ(GetTeamDataTable()->word, 0xABCDEF01u);
    EXPECT_EQ(GetGameState()->bossIds[0], 12);
    EXPECT_EQ(GetGameState()->bossIds[1], -1) << "255 is sign-extended to none";
}

}  // namespace
}  // namespace app::ui::teamselect
