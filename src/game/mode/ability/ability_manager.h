#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "src/game/gumo/field/gumo_field_listener.h"
#include "src/game/param/ability_skill_param.h"

namespace app::rfl {
struct BattleBaseParam;
struct HandiParam;
}  // namespace app::rfl

namespace Ability::GameMode {

// Ids of what the manager announces to the skill-battle displays.
enum AbilityNoticeId : uint32_t {
    kNoticePlayBossAbilityAnim = 8197,
    kNoticeRevivalTime = 8200,
    kNoticeRevive = 8201,
    kNoticeHpChange = 8206,
    kNoticeMpRecovered = 8207,
    kNoticePlayAbilityAnim = 8208,
    kNoticeCutin = 8209,
    kNoticeDamage = 8210,
    kNoticeBuf = 8211,
    kNoticeMissionClear = 8411,
    kNoticeMissionCountDown = 8412,
};

// One announcement; the values are the message's payload after the player, in order. A buff
// announcement carries three {stat, direction} pairs in values 0..5, 0xFF/0xFF when empty; a
// boss skill's carries the boss skill id in value 0.
struct AbilityNotice {
    uint32_t id = 0;
    uint8_t player = 0;
    std::array<int32_t, 6> values{};
};

enum class AbilitySound : uint8_t { kRefused, kSkillStart };

// What the manager needs of the match around it: the phase, the fields, the skill rows and
// effects, and where its announcements and sounds go.
class AbilityManagerHost {
public:
    virtual ~AbilityManagerHost() = default;
    virtual bool IsPlayPhase() const = 0;
    // No special blob, no next-piece work and no shake: a skill may start now.
    virtual bool IsFieldReadyForSkill(uint8_t player) const = 0;
    virtual uint32_t GetFrameCounter(uint8_t player) const = 0;
    virtual app::rfl::BaseSkillData GetMemberSkill(uint8_t player, int32_t slot) const = 0;
    virtual uint32_t GetSkillWaitFrames(uint8_t skillId) const = 0;
    virtual bool CanSkillTakeEffect(uint8_t player, int32_t slot, const app::rfl::BaseSkillData& skill) = 0;
    virtual void UseSkill(uint8_t player, int32_t slot, const app::rfl::BaseSkillData& skill) = 0;
    virtual void ApplySkill(uint8_t player, int32_t slot, const app::rfl::BaseSkillData& skill) = 0;
    virtual void Notify(const AbilityNotice& notice) = 0;
    virtual void PlaySound(AbilitySound sound) = 0;
    virtual void LogSkillUse(uint8_t /*player*/, int32_t /*slot*/, uint8_t /*skillId*/) {}
    virtual void EndBossSkill(uint8_t /*player*/, int32_t /*index*/) {}
    virtual void ResetOjamaState(uint8_t /*player*/) {}
};

constexpr int32_t kNoSlot = -1;
constexpr int8_t kNoEffect = -1;
constexpr uint32_t kBossTimerCount = 4;
constexpr uint32_t kBossTimerNoSkills = 3;
constexpr uint32_t kAttackBonusCount = 13;

// A stat of the side: 0 attack, 1 defence, 2 recovery.
enum AbilityStat : uint8_t { kStatAttack = 0, kStatDefence = 1, kStatRecovery = 2 };
// The six buff fields in the side record's order.
enum AbilityBuff : uint8_t { kAtkUp, kAtkDown, kDefUp, kDefDown, kRecUp, kRecDown };

struct AbilityPlayerStatus {
    uint32_t skillState = 0;
    int32_t queuedSlot = kNoSlot;
    int32_t nextSlot = kNoSlot;
    int32_t activeSlot = kNoSlot;
    uint32_t maxHp = 0, maxMp = 0, atk = 0, def = 0, rec = 0;
    uint32_t hp = 0, mp = 0;
    uint32_t curAtk = 0, curDef = 0, curRec = 0;
    uint32_t hpAfterDamage = 0;
    std::array<int32_t, 6> buffs{};  // by AbilityBuff
    std::array<float, 3> cooldown{};
    std::array<int8_t, 3> activeEffect{kNoEffect, kNoEffect, kNoEffect};
    int32_t pairIndex = -1;
    uint8_t pairMode = 0;
    uint32_t colorCode = 0;
    std::vector<uint64_t> pendingList;
    uint64_t skillWork = 0;
    int32_t pieceCycle = -1;
    uint32_t pieceCycleCount = 0;
    float hpRegenFraction = 0.0f;
    float landingHealFraction = 0.0f;
    float hpRegenTimer = 0.0f;
    float mpRegenTimer = 0.0f;
    float landingHeal = 0.0f;
    float secondHeal = 0.0f;
    float hpSkillUp = 0.0f;
    std::array<float, kAttackBonusCount> attackBonus{};
    float ojamaDelaySeconds = 0.0f;
    float ojamaReduceUp = 0.0f;
    float ojamaChangeUp = 0.0f;
    uint8_t lockOn = 0;
    std::array<uint32_t, kBossTimerCount> bossTimers{};
    uint32_t revivalFrames = 0;
    uint32_t reviveCount = 0;
};

// The revival and recovery values of the boss battle's parameters the manager reads.
struct AbilityBossValues {
    std::array<float, 5> revivalTimers{10.0f, 10.0f, 10.0f, 10.0f, 10.0f};
    float revivalHpRate = 0.5f;
    float revivalMpRate = 0.5f;
    float playerHpHealCoefficient = 1.0f;
    float playerMpHealCoefficient = 1.0f;
};

// How a manager is set up for a match.
struct AbilityManagerConfig {
    uint32_t gameKind = 5;
    std::array<bool, 2> klotan{};
    // The battle's base parameters; null plays with the record's defaults.
    const app::rfl::BattleBaseParam* battle = nullptr;
    std::array<const app::rfl::HandiParam*, 2> handicap{};
    AbilityBossValues boss;
    float frameRate = 60.0f;
    bool noCooldown = false;
    bool noMpCost = false;
    uint8_t localPlayer = 0;
};

// The five stats of a side's setup: HP, MP, ATK, DEF, REC.
using AbilityStats = std::array<uint32_t, 5>;

// The battle state of the two sides of a skill battle: HP, MP, buffs, cooldowns, the skill
// queue and activation, automatic recovery, item-card bonuses, damage and revival. It turns
// garbage into damage with the attack power fixed when the garbage was booked.
class AbilityManager : public Gumo::Field::GumoFieldListener {
public:
    AbilityManager(AbilityManagerHost* host, const AbilityManagerConfig& config);

    // The stats a side starts every game with (from its setup).
    void SetBaseStats(uint8_t player, const AbilityStats& stats);
    // Adds one item-card entry {kind 7..25, value} to a side's bonuses; other kinds add nothing.
    void ApplyItemCardEntry(uint8_t player, uint8_t kind, float value);
    // Every game: the sides back to their stats; keepFirst keeps player 0's values (a
    // continued boss battle), reviving it when it was knocked out.
    void ResetForGame(bool keepFirst = false);
    void ReloadStats(uint8_t player, const AbilityStats& stats);

    // --- Queries ----------------------------------------------------------------------------
    bool IsAlive(uint8_t p) const { return Side(p).hp > 0; }
    uint32_t GetHp(uint8_t p) const { return Side(p).hp; }
    uint32_t GetMp(uint8_t p) const { return Side(p).mp; }
    float GetHpRatio(uint8_t p) const;
    float GetMpRatio(uint8_t p) const;
    int32_t GetNetBuff(uint8_t p, uint8_t stat) const;
    float GetCooldown(uint8_t p, int32_t slot) const;
    bool HasDebuff(uint8_t p) const;
    bool IsSkillBusy(uint8_t p) const { return Side(p).skillState >= 1; }
    bool IsLockOn(uint8_t p) const { return Side(p).lockOn != 0; }
    uint32_t GetOjamaDelayFrames(uint8_t p) const;
    uint32_t ScaleHpSkill(uint8_t p, uint32_t amount) const;
    float GetOjamaReduceFactor(uint8_t p) const { return 1.0f + Side(p).ojamaReduceUp / 100.0f; }
    float GetOjamaChangeFactor(uint8_t p) const { return 1.0f + Side(p).ojamaChangeUp / 100.0f; }
    float GetAttackPower(uint8_t p, float base, uint16_t flags) const;
    int32_t GarbageToDamage(uint8_t receiver, uint32_t amount, float rate) const;
    float GetMaxDeficit(uint8_t p) const { return maxDeficit_[p & 1]; }
    const AbilityPlayerStatus& Status(uint8_t p) const { return Side(p); }
    AbilityPlayerStatus& MutableStatus(uint8_t p) { return Side(p); }

    // --- Commands ---------------------------------------------------------------------------
    void ApplyDamage(uint8_t p, uint32_t damage, uint8_t kind, uint8_t source);
    void ApplyDamageRatio(uint8_t p, float ratio);
    void Heal(uint8_t p, uint32_t amount);
    void KnockOut(uint8_t p);
    bool CanUseSkill(uint8_t p, int32_t slot);
    bool RequestSkill(uint8_t p, int32_t slot);
    void ResetSkillState(uint8_t p, int32_t skillId);
    int32_t AdvancePairIndex(uint8_t p, uint8_t mode);
    int32_t AdvancePieceCycle(uint8_t p);
    // The falling piece the change was armed for is gone (locked or held): the next use of the
    // skill starts a new change and costs again. The game's count of changes stays.
    bool SettlePieceChange(uint8_t p);
    void AdjustBuff(uint8_t p, AbilityBuff buff, int32_t delta);
    void AnnounceBuff(uint8_t p, uint8_t stat, int32_t net);
    void ExpireSkillEffect(uint8_t p, int32_t slot);
    void ResetStatusDisplay(uint8_t p);
    void ClearCooldowns(uint8_t p) { Side(p).cooldown = {}; }
    bool ResetBossTimers(uint8_t p);
    bool SetBossSkillTimer(uint8_t p, uint32_t index, uint32_t value);
    void TrackHpDeficit();
    // Once per frame of a side, with its frame counter.
    void Update(uint8_t p, uint32_t frameCounter);

    // Field listener: a side's field lost; a piece landed.
    void OnLose(uint32_t playerIndex) override;
    void OnResolveBegin(uint32_t playerIndex) override;

private:
    AbilityPlayerStatus& Side(uint8_t p) { return status_[p & 1]; }
    const AbilityPlayerStatus& Side(uint8_t p) const { return status_[p & 1]; }
    bool IsInstant(uint8_t p, uint8_t skillId) const;
    void ShiftQueue(AbilityPlayerStatus& side);
    void AutoRecover(uint8_t p, float seconds);
    void CountDownRevival(uint8_t p, uint32_t elapsed);
    void StepSkillState(uint8_t p);
    void NotifyHp(uint8_t p, uint8_t bySkill, int32_t amount);
    void Post(uint32_t id, uint8_t p, std::initializer_list<int32_t> values);

    AbilityManagerHost* host_;
    AbilityManagerConfig config_;
    std::array<AbilityPlayerStatus, 2> status_{};
    std::array<AbilityStats, 2> baseStats_{};
    std::array<uint32_t, 2> activationFrame_{};
    std::array<std::array<uint32_t, 2>, 2> pairValues_{};
    std::array<uint32_t, 2> lastFrame_{};
    std::array<float, 2> maxDeficit_{};
};

}  // namespace Ability::GameMode
