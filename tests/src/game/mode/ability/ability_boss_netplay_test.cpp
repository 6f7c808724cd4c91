#include <gtest/gtest.h>

#include <vector>

#include "src/game/mode/ability/ability_boss_netplay.h"

namespace {

using namespace app::ability;

struct BossRelayDamage {
    int player;
    int32_t damage;
    int source;
};

// Records what the relay asks of the match; the two machines of a test each get one.
class BossRelayRecorder : public BossRelayLink {
public:
    int32_t hp[2] = {1000, 5000};
    int32_t mp[2] = {50, 0};
    bool online = true;
    bool sendOk = true;
    bool matching = true;
    bool host = true;
    bool ownerKnown = true;
    int hostIndex = 0;
    float healRate = 0.5f;
    std::vector<BossRelayEvent> sent;
    std::vector<BossRelayDamage> damages;
    std::vector<int32_t> heals;
    std::vector<int> voices;
    int timeouts = 0;
    int statusResets = 0;

    int32_t GetHp(int player) const override { return hp[player]; }
    int32_t GetMp(int player) const override { return mp[player]; }
    void ApplyDamage(int player, int32_t damage, int, int source) override {
        hp[player] -= damage;
        damages.push_back({player, damage, source});
    }
    void Heal(int, int32_t amount) override { heals.push_back(amount); }
    void ResetStatusDisplay(int) override { ++statusResets; }
    void ResetBossTimers(int) override {}
    void PlaySkillSe(uint8_t) override {}
    float HealOtherPlayerReductionRate() const override { return healRate; }
    bool IsOnline() const override { return online; }
    bool SendDataEvent(int, const BossRelayEvent& event) override {
        if (sendOk) sent.push_back(event);
        return sendOk;
    }
    void NotifyTimeout() override { ++timeouts; }
    bool HasMatching() const override { return matching; }
    bool IsHost() override { return host; }
    bool IsLobbyOwnerKnown() const override { return ownerKnown; }
    int HostIndex() const override { return hostIndex; }
    void ChangeStatus(int, uint32_t, uint32_t) override {}
    void PlayerRevivalTime(int, int32_t) override {}
    void PlayRevivalVoice(int, int voiceSlot) override { voices.push_back(voiceSlot); }
};

struct BossRelayMachine {
    BossRelayRecorder link;
    AbilityBossNetplay relay;
    BossRelayMachine(int members, int local) : relay(link, members) { relay.Setup(local); }
};

// Hands every event one machine sent to the other, as the match relay would.
void DeliverBossEvents(BossRelayMachine& from, BossRelayMachine& to) {
    for (const BossRelayEvent& event : from.link.sent) to.relay.ReceiveEvent(from.relay.GetLocalIndex(), event);
    from.link.sent.clear();
}

TEST(AbilityBossNetplayTest, GarbageDamageReachesTheOtherBossWithItsSenderAndIsNotEchoed) {
    BossRelayMachine a(2, 0), b(2, 1);
    b.link.host = false;
    a.link.hp[1] -= 300;
    a.relay.OnDamage(1, 300, AbilityBossNetplay::kNoDamageSource);
    ASSERT_EQ(a.link.sent.size(), 1u);
    EXPECT_EQ(a.link.sent[0].type, kBossEventDamageToBoss);
    DeliverBossEvents(a, b);
    b.relay.Update();
    ASSERT_EQ(b.link.damages.size(), 1u);
    EXPECT_EQ(b.link.damages[0].player, 1);
    EXPECT_EQ(b.link.damages[0].damage, 300);
    EXPECT_EQ(b.link.damages[0].source, 0);
    b.relay.OnDamage(1, 300, static_cast<uint8_t>(b.link.damages[0].source));
    EXPECT_TRUE(b.link.sent.empty()) << "damage from a peer must not go back out";
}

TEST(AbilityBossNetplayTest, RemoteHealsAreReducedAndStopOnceTheLocalPlayerIsDecided) {
    BossRelayMachine m(2, 0);
    m.link.host = false;
    ASSERT_TRUE(m.relay.ReceiveEvent(1, {kBossEventUseSkill, 22, 300}));
    ASSERT_TRUE(m.relay.ReceiveEvent(1, {kBossEventUseSkill, 31, 0}));
    m.relay.Update();
    EXPECT_EQ(m.link.heals, std::vector<int32_t>{150});
    EXPECT_EQ(m.link.statusResets, 1);

    m.link.hp[0] = 0;
    m.relay.OnDamage(0, 10, AbilityBossNetplay::kNoDamageSource);
    EXPECT_EQ(m.relay.GetPlayerState(0), kBossRelayLost);
    m.relay.ReceiveEvent(1, {kBossEventUseSkill, 23, 300});
    m.relay.Update();
    EXPECT_EQ(m.link.heals.size(), 1u) << "no heal after the local player lost";
}

TEST(AbilityBossNetplayTest, TheHostDecidesAWinOverLossesAndALossOnlyWhenEveryoneLost) {
    struct Case {
        std::vector<BossRelayEventType> remote;
        uint32_t local;
        uint32_t expected;
    };
    const Case cases[] = {
        {{kBossEventWin, kBossEventLose}, kBossRelayLost, kBossRelayWon},
        {{kBossEventLose, kBossEventLose}, kBossRelayLost, kBossRelayLost},
        {{kBossEventLose, kBossEventLose}, kBossRelayPlaying, kBossRelayPlaying},
        {{kBossEventLose, kBossEventRevive}, kBossRelayLost, kBossRelayPlaying},
    };
    for (const Case& c : cases) {
        BossRelayMachine m(3, 0);
        if (c.local == kBossRelayLost) {
            m.link.hp[0] = 0;
            m.relay.OnDamage(0, 1, AbilityBossNetplay::kNoDamageSource);
        }
        m.relay.ReceiveEvent(1, {c.remote[0], 0, 0});
        m.relay.ReceiveEvent(2, {c.remote[1], 0, 0});
        m.link.sent.clear();
        m.relay.Update();
        EXPECT_EQ(m.relay.GetBattleState(), c.expected);
        if (c.expected != kBossRelayPlaying) {
            ASSERT_EQ(m.link.sent.size(), 1u);
            EXPECT_EQ(m.link.sent[0].type, kBossEventChangeGameState);
            EXPECT_EQ(m.link.sent[0].value1, static_cast<int32_t>(c.expected));
            m.relay.ClearBattleState();
            m.relay.ResetPlayers(false);
            m.relay.Update();
            EXPECT_EQ(m.relay.GetBattleState(), kBossRelayPlaying) << "the next game starts open";
        }
    }
}

TEST(AbilityBossNetplayTest, ANonHostOnlyTakesTheDecisionFromTheHost) {
    BossRelayMachine m(3, 1);
    m.link.host = false;
    m.link.hostIndex = 0;
    m.relay.ReceiveEvent(0, {kBossEventWin, 0, 0});
    m.relay.Update();
    EXPECT_EQ(m.relay.GetBattleState(), kBossRelayPlaying) << "a non-host never decides";
    EXPECT_FALSE(m.relay.ReceiveEvent(2, {kBossEventChangeGameState, kBossRelayWon, 0}))
        << "a peer that is not the host cannot end the battle";
    EXPECT_TRUE(m.relay.ReceiveEvent(0, {kBossEventChangeGameState, kBossRelayLost, 0}));
    m.relay.Update();
    EXPECT_EQ(m.relay.GetBattleState(), kBossRelayLost);
}

TEST(AbilityBossNetplayTest, RefusesBadSendersTypesAndValuesAndBoundsTheRest) {
    BossRelayMachine m(2, 0);
    m.link.host = false;
    EXPECT_FALSE(m.relay.ReceiveEvent(0, {kBossEventWin, 0, 0})) << "own index";
    EXPECT_FALSE(m.relay.ReceiveEvent(2, {kBossEventWin, 0, 0})) << "beyond the member count";
    EXPECT_FALSE(m.relay.ReceiveEvent(-1, {kBossEventWin, 0, 0}));
    EXPECT_FALSE(m.relay.ReceiveEvent(99, {kBossEventWin, 0, 0}));
    EXPECT_FALSE(m.relay.ReceiveEvent(1, {11, 0, 0})) << "unknown type";
    EXPECT_FALSE(m.relay.ReceiveEvent(1, {kBossEventStartParameter, 0, 0}));
    EXPECT_FALSE(m.relay.ReceiveEvent(1, {kBossEventDamageToBoss, AbilityBossNetplay::kMaxPeerDamage + 1, 0}));
    EXPECT_FALSE(m.relay.ReceiveEvent(1, {kBossEventChanceTimeStart, 70000, 0}));
    m.link.hostIndex = 1;
    EXPECT_FALSE(m.relay.ReceiveEvent(1, {kBossEventChangeGameState, 7, 0})) << "no such battle state";
    EXPECT_EQ(m.relay.QueuedEvents(1), 0u);

    EXPECT_TRUE(m.relay.ReceiveEvent(1, {kBossEventDamageToBoss, -5, 0}));
    EXPECT_TRUE(m.relay.ReceiveEvent(1, {kBossEventStatusChanged, -4, 2000000000}));
    m.relay.Update();
    EXPECT_TRUE(m.link.damages.empty()) << "damage of 0 or less applies nothing";
    EXPECT_EQ(m.relay.GetHp(1), 0);
    EXPECT_EQ(m.relay.GetMp(1), AbilityBossNetplay::kMaxPeerStat);

    for (size_t i = 0; i < AbilityBossNetplay::kMaxQueuedEvents; ++i)
        ASSERT_TRUE(m.relay.ReceiveEvent(1, {kBossEventChanceTimeEnd, 0, 0}));
    EXPECT_FALSE(m.relay.ReceiveEvent(1, {kBossEventChanceTimeEnd, 0, 0})) << "a flooding peer is cut off";
}

TEST(AbilityBossNetplayTest, OfflineSendsNothingAndAFailedSendReportsATimeout) {
    BossRelayMachine offline(1, 0);
    offline.link.online = false;
    offline.link.matching = false;
    offline.link.hp[1] = 0;
    offline.relay.OnDamage(1, 5, AbilityBossNetplay::kNoDamageSource);
    offline.relay.Update();
    EXPECT_TRUE(offline.link.sent.empty());
    EXPECT_EQ(offline.relay.GetBattleState(), kBossRelayWon) << "offline the local record decides";

    BossRelayMachine failing(2, 0);
    failing.link.sendOk = false;
    failing.relay.OnStartChanceTime(7);
    EXPECT_EQ(failing.link.timeouts, 1);
    EXPECT_TRUE(failing.relay.IsChanceActive(0));
    EXPECT_EQ(failing.relay.GetChanceValue(0), 7);
}

TEST(AbilityBossNetplayTest, ARevivedLoserPlaysOnAndAWinnerStaysWon) {
    BossRelayMachine m(4, 1);
    m.link.host = false;
    m.relay.ReceiveEvent(0, {kBossEventLose, 0, 0});
    m.relay.ReceiveEvent(0, {kBossEventRevive, 0, 0});
    m.relay.ReceiveEvent(2, {kBossEventWin, 0, 0});
    m.relay.ReceiveEvent(2, {kBossEventRevive, 0, 0});
    m.relay.Update();
    EXPECT_EQ(m.relay.GetPlayerState(0), kBossRelayPlaying);
    EXPECT_TRUE(m.relay.IsPlayerWon(2));
    EXPECT_EQ(m.link.voices, (std::vector<int>{2, 3})) << "remote players get voice slots 2, 3, 4 in order";
    EXPECT_EQ(BossRelayEventName(kBossEventRevive), "REVIVE");
    EXPECT_EQ(BossRelayEventName(42), "UNKNOWN");
}

}  // namespace
