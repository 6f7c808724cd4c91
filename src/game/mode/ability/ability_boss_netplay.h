#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

namespace app::ability {

// The 12-byte record one machine of an online boss battle sends the others.
struct BossRelayEvent {
    uint32_t type = 0;
    int32_t value1 = 0;
    int32_t value2 = 0;
};
static_assert(sizeof(BossRelayEvent) == 12);
static_assert(offsetof(BossRelayEvent, value1) == 4);
static_assert(offsetof(BossRelayEvent, value2) == 8);

enum BossRelayEventType : uint32_t {
    kBossEventDamageToBoss = 0,
    kBossEventStatusChanged = 1,
    kBossEventWin = 2,
    kBossEventLose = 3,
    kBossEventChanceTimeStart = 4,
    kBossEventChanceTimeEnd = 5,
    kBossEventUseSkill = 6,
    kBossEventRevivalTime = 7,
    kBossEventStartParameter = 8,
    kBossEventChangeGameState = 9,
    kBossEventRevive = 10,
};

// The name the relay's log gives an event type; "UNKNOWN" for types it does not know.
std::string_view BossRelayEventName(uint32_t type);

enum BossRelayState : uint32_t { kBossRelayPlaying = 0, kBossRelayWon = 1, kBossRelayLost = 2 };

struct BossRelayPlayer {
    uint32_t state = kBossRelayPlaying;
    uint8_t chanceActive = 0;
    uint16_t chanceValue = 0;
    int32_t hp = 0;
    int32_t mp = 0;
    std::vector<BossRelayEvent> events;
    int32_t voiceSlot = -1;
};

// What the relay needs of the match around it: the skill-battle manager, the match relay's
// data events, the matching object and the displays. Filled by the mode; tests fill it with
// a recorder.
class BossRelayLink {
public:
    virtual ~BossRelayLink() = default;

    // Skill-battle manager (player 0 the local player, player 1 the boss).
    virtual int32_t GetHp(int player) const = 0;
    virtual int32_t GetMp(int player) const = 0;
    virtual void ApplyDamage(int player, int32_t damage, int kind, int source) = 0;
    virtual void Heal(int player, int32_t amount) = 0;
    virtual void ResetStatusDisplay(int player) = 0;
    virtual void ResetBossTimers(int player) = 0;
    virtual void PlaySkillSe(uint8_t skillId) = 0;
    virtual float HealOtherPlayerReductionRate() const = 0;

    // Match relay and network manager.
    virtual bool IsOnline() const = 0;
    virtual bool SendDataEvent(int localIndex, const BossRelayEvent& event) = 0;
    virtual void NotifyTimeout() = 0;
    virtual bool HasMatching() const = 0;
    virtual bool IsHost() = 0;
    virtual bool IsLobbyOwnerKnown() const = 0;
    // The relay index of the machine that decides the battle (the lobby owner); -1 unknown.
    virtual int HostIndex() const = 0;

    // Displays and sounds.
    virtual void ChangeStatus(int player, uint32_t hp, uint32_t mp) = 0;
    virtual void PlayerRevivalTime(int player, int32_t seconds) = 0;
    virtual void PlayRevivalVoice(int player, int voiceSlot) = 0;
};

// Keeps every machine's copy of the boss in step and decides the battle for all of them.
class AbilityBossNetplay {
public:
    static constexpr int kMaxPlayers = 4;
    static constexpr size_t kReservedEvents = 16;
    // A peer that floods us is cut off here; the rest of its events for the frame are dropped.
    static constexpr size_t kMaxQueuedEvents = 256;
    // Bounds on what a peer may claim; far above anything a real match reaches.
    static constexpr int32_t kMaxPeerDamage = 999999;
    static constexpr int32_t kMaxPeerStat = 999999;
    static constexpr int32_t kMaxPeerSeconds = 3600;
    static constexpr uint8_t kNoDamageSource = 255;

    AbilityBossNetplay(BossRelayLink& link, int memberCount);

    void Setup(int localIndex);
    void ResetPlayers(bool keep);
    // A new game is open again.
    void ClearBattleState();
    void SetHpMp(int player, int32_t hp, int32_t mp);

    // Local events.
    void ReportUseSkill(uint8_t skillId, int32_t value);
    void ReportStatus();
    void OnFinishChanceTime();
    void OnStartChanceTime(uint16_t value);
    void OnRevivalTime(int player, int32_t seconds);
    void OnRevive(int player);
    void OnHpOrMpChanged(int player);
    void OnDamage(int player, int32_t damage, uint8_t source);

    // From the network: false when the event is refused (a bad sender, type or value).
    bool ReceiveEvent(int player, const BossRelayEvent& event);
    void Update();

    uint32_t GetBattleState() const { return battleState_; }
    uint32_t GetPlayerState(int player) const;
    bool IsPlayerWon(int player) const { return GetPlayerState(player) == kBossRelayWon; }
    bool IsChanceActive(int player) const;
    uint16_t GetChanceValue(int player) const;
    int32_t GetHp(int player) const;
    int32_t GetMp(int player) const;
    int GetMemberCount() const { return memberCount_; }
    int GetLocalIndex() const { return localIndex_; }
    size_t QueuedEvents(int player) const;

private:
    bool IsIndex(int player) const { return player >= 0 && player < kMaxPlayers; }
    bool IsRemote(int player) const { return player >= 0 && player < memberCount_ && player != localIndex_; }
    BossRelayPlayer& Local() { return players_[static_cast<size_t>(localIndex_ < 0 ? 0 : localIndex_)]; }
    bool Sanitize(int player, BossRelayEvent& event) const;
    void Send(uint32_t type, int32_t value1 = 0, int32_t value2 = 0);
    void Apply(int player, const BossRelayEvent& event);
    void ApplyRemoteSkill(const BossRelayEvent& event);
    void Decide();

    BossRelayLink& link_;
    int memberCount_ = 1;
    int localIndex_ = -1;
    std::array<BossRelayPlayer, kMaxPlayers> players_{};
    mutable std::mutex lock_;
    uint32_t battleState_ = kBossRelayPlaying;
};

}  // namespace app::ability
