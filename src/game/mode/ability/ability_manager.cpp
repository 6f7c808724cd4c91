#include "src/game/mode/ability/ability_manager.h"

#include <algorithm>
#include <cmath>

#include "src/game/klotan/attack_tables.h"
#include "src/game/mode/ability/ability_battle_math.h"
#include "src/game/param/ability_battle_param.h"
#include "src/game/rules/game_kind.h"

namespace Ability::GameMode {

namespace {

constexpr float kManagerDefaultFrameRate = 60.0f;
constexpr float kManagerNearZero = 1e-6f;
constexpr float kManagerHpHealFallback = 2.0f;
constexpr float kManagerMpPeriodFallback = 600.0f;
constexpr uint8_t kManagerNoByte = 0xFF;
constexpr uint8_t kManagerDamageSourceNone = 0xFF;
constexpr uint8_t kManagerFirstLockOnSkill = 8;
constexpr uint8_t kManagerLastLockOnSkill = 11;
constexpr uint16_t kManagerAllClearFlag = 0x8000;
constexpr uint32_t kManagerAllClearBonus = 12;

// The attack flag of each attack-bonus entry, and which style counts it.
constexpr std::array<uint16_t, 12> kManagerAttackFlags = {0x2,   0x4,   0x8,    0x20,   0x40,   0x80,
                                                          0x200, 0x400, 0x800, 0x1000, 0x2000, 0x4000};
constexpr size_t kManagerFirstKlotanBonus = 6;

// The piece-kind cycle of the piece-change skill.
constexpr std::array<int32_t, 7> kManagerPieceCycle = {6, 4, 0, 1, 2, 3, 5};

const app::rfl::BattleBaseParam& DefaultBattleParam() {
    static const app::rfl::BattleBaseParam kDefaults{};
    return kDefaults;
}

float ManagerStat(uint32_t stat, int32_t up, int32_t down) {
    return EffectiveStat(static_cast<float>(stat), static_cast<float>(up), static_cast<float>(down));
}

}  // namespace

AbilityManager::AbilityManager(AbilityManagerHost* host, const AbilityManagerConfig& config)
    : host_(host), config_(config) {
    if (!(config_.frameRate > 0.0f)) config_.frameRate = kManagerDefaultFrameRate;
    ResetForGame();
}

void AbilityManager::SetBaseStats(uint8_t player, const AbilityStats& stats) { baseStats_[player & 1] = stats; }

void AbilityManager::ApplyItemCardEntry(uint8_t player, uint8_t kind, float value) {
    AbilityPlayerStatus& side = Side(player);
    switch (kind) {
        case 7: side.landingHeal += value; return;
        case 8: side.secondHeal += value; return;
        case 9: case 10: case 11: side.attackBonus[kind - 9u] += value; return;
        case 12: case 13: case 14: case 15: case 16: case 17: side.attackBonus[kind - 6u] += value; return;
        case 18: case 19: case 20: side.attackBonus[kind - 15u] += value; return;
        case 21: side.ojamaDelaySeconds += value; return;
        case 22: side.hpSkillUp += value; return;
        case 23: side.ojamaReduceUp += value; return;
        case 24: side.ojamaChangeUp += value; return;
        case 25: side.attackBonus[kManagerAllClearBonus] += value; return;
        default: return;
    }
}

void AbilityManager::ResetForGame(bool keepFirst) {
    const AbilityPlayerStatus kept = status_[0];
    for (uint8_t p = 0; p < 2; ++p) {
        AbilityPlayerStatus& side = Side(p);
        side.skillState = 0;
        side.queuedSlot = side.nextSlot = side.activeSlot = kNoSlot;
        side.hpAfterDamage = 0;
        side.buffs = {};
        side.cooldown = {};
        side.activeEffect = {kNoEffect, kNoEffect, kNoEffect};
        side.pairIndex = -1;
        side.pairMode = 0;
        side.colorCode = 0;
        side.skillWork = 0;
        side.pieceCycle = -1;
        side.pieceCycleCount = 0;
        side.lockOn = 0;
        side.hpRegenFraction = side.landingHealFraction = 0.0f;
        side.hpRegenTimer = side.mpRegenTimer = 0.0f;
        side.bossTimers = {};
        side.revivalFrames = 0;
        side.reviveCount = 0;
        const AbilityStats& stats = baseStats_[p];
        side.maxHp = stats[0];
        side.maxMp = stats[1];
        side.atk = stats[2];
        side.def = stats[3];
        side.rec = stats[4];
        side.hp = side.maxHp;
        side.mp = side.maxMp;
        side.curAtk = side.atk;
        side.curDef = side.def;
        side.curRec = side.rec;
        if (const app::rfl::HandiParam* handicap = config_.handicap[p]) {
            side.cooldown.fill(handicap->prohibitedUseSkillSec);
        }
    }
    if (keepFirst) {
        AbilityPlayerStatus& first = status_[0];
        first.hp = kept.hp;
        first.mp = kept.mp;
        first.curAtk = kept.curAtk;
        first.curDef = kept.curDef;
        first.curRec = kept.curRec;
        first.reviveCount = kept.reviveCount;
        if (first.hp == 0) {
            first.hp = static_cast<uint32_t>(static_cast<float>(first.maxHp) * config_.boss.revivalHpRate);
            first.mp = static_cast<uint32_t>(static_cast<float>(first.maxMp) * config_.boss.revivalMpRate);
            ++first.reviveCount;
        }
    }
    lastFrame_ = {};
    maxDeficit_ = {};
}

void AbilityManager::ReloadStats(uint8_t player, const AbilityStats& stats) {
    AbilityPlayerStatus& side = Side(player);
    const uint32_t oldMax = side.maxHp;
    baseStats_[player & 1] = stats;
    side.maxHp = side.hp = stats[0];
    side.maxMp = side.mp = stats[1];
    side.atk = side.curAtk = stats[2];
    side.def = side.curDef = stats[3];
    side.rec = side.curRec = stats[4];
    Post(kNoticeHpChange, player, {static_cast<int32_t>(oldMax), static_cast<int32_t>(side.maxHp), 0, 0});
}

// --- Queries --------------------------------------------------------------------------------------

float AbilityManager::GetHpRatio(uint8_t p) const {
    const AbilityPlayerStatus& side = Side(p);
    return side.maxHp < 1 ? 0.0f : static_cast<float>(side.hp) / static_cast<float>(side.maxHp);
}

float AbilityManager::GetMpRatio(uint8_t p) const {
    const AbilityPlayerStatus& side = Side(p);
    return side.maxMp < 1 ? 0.0f : static_cast<float>(side.mp) / static_cast<float>(side.maxMp);
}

int32_t AbilityManager::GetNetBuff(uint8_t p, uint8_t stat) const {
    const AbilityPlayerStatus& side = Side(p);
    switch (stat) {
        case kStatAttack: return side.buffs[kAtkUp] - side.buffs[kAtkDown];
        case kStatDefence: return side.buffs[kDefUp] - side.buffs[kDefDown];
        case kStatRecovery: return side.buffs[kRecUp] - side.buffs[kRecDown];
        default: return 0;
    }
}

float AbilityManager::GetCooldown(uint8_t p, int32_t slot) const {
    return slot >= 0 && slot < 3 ? Side(p).cooldown[static_cast<size_t>(slot)] : 0.0f;
}

bool AbilityManager::HasDebuff(uint8_t p) const {
    const AbilityPlayerStatus& side = Side(p);
    return side.buffs[kAtkDown] > 0 || side.buffs[kDefDown] > 0 || side.buffs[kRecDown] > 0;
}

uint32_t AbilityManager::GetOjamaDelayFrames(uint8_t p) const {
    return static_cast<uint32_t>(std::max(0.0f, config_.frameRate * Side(p).ojamaDelaySeconds));
}

uint32_t AbilityManager::ScaleHpSkill(uint8_t p, uint32_t amount) const {
    const float up = Side(p).hpSkillUp;
    if (!(up > 0.0f)) return amount;
    return static_cast<uint32_t>(std::floor(static_cast<float>(amount) * (1.0f + up / 100.0f)));
}

float AbilityManager::GetAttackPower(uint8_t p, float base, uint16_t flags) const {
    const AbilityPlayerStatus& side = Side(p);
    float attack = ManagerStat(side.atk, side.buffs[kAtkUp], side.buffs[kAtkDown]);
    if (flags & kManagerAllClearFlag) attack *= 1.0f + side.attackBonus[kManagerAllClearBonus] / 100.0f;
    const float power = std::sqrt(attack) * base;
    const bool klotan = config_.klotan[p & 1];
    float bonus = 1.0f;
    for (size_t k = 0; k < kManagerAttackFlags.size(); ++k) {
        const bool klotanFlag = k >= kManagerFirstKlotanBonus;
        if (klotanFlag != klotan) continue;
        if (flags & kManagerAttackFlags[k]) bonus += side.attackBonus[k] / 100.0f;
    }
    return power * bonus;
}

int32_t AbilityManager::GarbageToDamage(uint8_t receiver, uint32_t amount, float rate) const {
    const AbilityPlayerStatus& side = Side(receiver);
    const bool attackerKlotan = config_.klotan[(1 - receiver) & 1];
    // A four-block receiver counts its garbage in lines: they are worth the units a four-block
    // attacker's clear sends, or the blob units that raise that many lines.
    uint32_t received = amount;
    if (config_.klotan[receiver & 1]) {
        received = attackerKlotan ? Klotan::GetEntertainmentStep(amount) : Klotan::GetEntertainmentThreshold(amount);
    }
    const float units = static_cast<float>(received);
    const float defence = DefenceFactor(ManagerStat(side.def, side.buffs[kDefUp], side.buffs[kDefDown]));
    const app::rfl::BattleBaseParam& battle = config_.battle ? *config_.battle : DefaultBattleParam();
    const float adjust = attackerKlotan ? battle.damageAdjustRateFromKlotan : battle.damageAdjustRateFromGumo;
    return GarbageDamage(units, rate, defence, adjust);
}

// --- Damage and healing ---------------------------------------------------------------------------

void AbilityManager::NotifyHp(uint8_t p, uint8_t bySkill, int32_t amount) {
    const AbilityPlayerStatus& side = Side(p);
    Post(kNoticeHpChange, p, {static_cast<int32_t>(side.maxHp), static_cast<int32_t>(side.hp), bySkill, amount});
}

void AbilityManager::ApplyDamage(uint8_t p, uint32_t damage, uint8_t kind, uint8_t source) {
    AbilityPlayerStatus& side = Side(p);
    side.hp = side.hp > damage ? side.hp - damage : 0;
    side.hpAfterDamage = side.hp;
    NotifyHp(p, 0, 0);
    Post(kNoticeDamage, p, {static_cast<int32_t>(damage), source, kind});
}

void AbilityManager::ApplyDamageRatio(uint8_t p, float ratio) {
    const auto damage = static_cast<uint32_t>(std::max(0.0f, std::floor(static_cast<float>(Side(p).maxHp) * ratio)));
    ApplyDamage(p, damage, 0, kManagerDamageSourceNone);
}

void AbilityManager::Heal(uint8_t p, uint32_t amount) {
    AbilityPlayerStatus& side = Side(p);
    if (side.hp == 0) return;
    side.hp = static_cast<uint32_t>(std::min<uint64_t>(side.maxHp, uint64_t{side.hp} + amount));
    NotifyHp(p, 1, 0);
}

void AbilityManager::KnockOut(uint8_t p) {
    AbilityPlayerStatus& side = Side(p);
    if (side.hp == 0) return;
    side.hp = 0;
    NotifyHp(p, 0, 0);
}

void AbilityManager::TrackHpDeficit() {
    const float f0 = GetHpRatio(0);
    const float f1 = GetHpRatio(1);
    maxDeficit_[0] = std::max(maxDeficit_[0], f1 - f0);
    maxDeficit_[1] = std::max(maxDeficit_[1], f0 - f1);
}

// --- Skills -----------------------------------------------------------------------------------------

bool AbilityManager::IsInstant(uint8_t p, uint8_t skillId) const {
    const AbilityPlayerStatus& side = Side(p);
    switch (skillId) {
        case 6: return side.pairIndex >= 0 && side.pairMode == 0;
        case 7: return side.pairIndex >= 0 && side.pairMode != 0;
        case 19: return side.pieceCycle >= 0;
        default: return false;
    }
}

bool AbilityManager::CanUseSkill(uint8_t p, int32_t slot) {
    if (slot < 0 || slot > 2) return false;
    if (Side(static_cast<uint8_t>(1 - (p & 1))).bossTimers[kBossTimerNoSkills] != 0) return false;
    const app::rfl::BaseSkillData skill = host_->GetMemberSkill(p, slot);
    const auto id = static_cast<uint8_t>(skill.element);
    if (!IsInstant(p, id)) {
        const AbilityPlayerStatus& side = Side(p);
        if (skill.costMp < 0 || side.mp < static_cast<uint32_t>(skill.costMp)) return false;
        if (side.cooldown[static_cast<size_t>(slot)] > 0.0f) return false;
    }
    return host_->CanSkillTakeEffect(p, slot, skill);
}

bool AbilityManager::RequestSkill(uint8_t p, int32_t slot) {
    if (!CanUseSkill(p, slot)) {
        host_->PlaySound(AbilitySound::kRefused);
        return false;
    }
    AbilityPlayerStatus& side = Side(p);
    if (side.queuedSlot == kNoSlot) side.queuedSlot = slot;
    else side.nextSlot = slot;
    const app::rfl::BaseSkillData skill = host_->GetMemberSkill(p, slot);
    const auto id = static_cast<uint8_t>(skill.element);
    if (!IsInstant(p, id)) Post(kNoticePlayAbilityAnim, p, {slot, 0, id});
    return true;
}

void AbilityManager::ShiftQueue(AbilityPlayerStatus& side) {
    side.queuedSlot = side.nextSlot;
    side.nextSlot = kNoSlot;
}

void AbilityManager::StepSkillState(uint8_t p) {
    AbilityPlayerStatus& side = Side(p);
    if (side.skillState == 0) {
        if (side.queuedSlot == kNoSlot) return;
        side.skillState = 1;
        const auto id = static_cast<uint8_t>(host_->GetMemberSkill(p, side.queuedSlot).element);
        if (id >= kManagerFirstLockOnSkill && id <= kManagerLastLockOnSkill) side.lockOn = 1;
        return;
    }
    if (side.skillState == 1) {
        side.lockOn = 0;
        if (!host_->IsFieldReadyForSkill(p)) return;
        if (side.queuedSlot == kNoSlot || !CanUseSkill(p, side.queuedSlot)) {
            ShiftQueue(side);
            side.skillState = 0;
            return;
        }
        const int32_t slot = side.queuedSlot;
        side.activeSlot = slot;
        ShiftQueue(side);
        const app::rfl::BaseSkillData skill = host_->GetMemberSkill(p, slot);
        const auto id = static_cast<uint8_t>(skill.element);
        if (!IsInstant(p, id)) {
            if (!config_.noCooldown) side.cooldown[static_cast<size_t>(slot)] = skill.coolTime;
            side.activeEffect[static_cast<size_t>(slot)] = static_cast<int8_t>(skill.element);
            if (!config_.noMpCost) {
                const auto cost = static_cast<uint32_t>(std::max(0, skill.costMp));
                side.mp = side.mp > cost ? side.mp - cost : 0;
            }
            Post(kNoticePlayAbilityAnim, p, {slot, 1, id});
            Post(kNoticeCutin, p, {slot});
            host_->LogSkillUse(p, slot, id);
            host_->PlaySound(AbilitySound::kSkillStart);
            activationFrame_[p & 1] = host_->GetFrameCounter(p);
        }
        host_->UseSkill(p, slot, skill);
        side.skillState = 2;
        return;
    }
    const app::rfl::BaseSkillData skill = host_->GetMemberSkill(p, side.activeSlot);
    const uint32_t wait = host_->GetSkillWaitFrames(static_cast<uint8_t>(skill.element));
    if (wait > 0 && host_->GetFrameCounter(p) < activationFrame_[p & 1] + wait) return;
    host_->ApplySkill(p, side.activeSlot, skill);
    side.activeSlot = kNoSlot;
    side.skillState = side.queuedSlot != kNoSlot ? 1 : 0;
}

void AbilityManager::ResetSkillState(uint8_t p, int32_t skillId) {
    AbilityPlayerStatus& side = Side(p);
    if (skillId < 0) return;
    if (skillId <= 5) {
        side.colorCode = 0;
        side.skillWork = 0;
    } else if (skillId == 6 || skillId == 7) {
        side.pairIndex = -1;
        side.pairMode = 0;
    } else if (skillId == 19) {
        side.pieceCycle = -1;
        side.pieceCycleCount = 0;
    }
}

int32_t AbilityManager::AdvancePairIndex(uint8_t p, uint8_t mode) {
    AbilityPlayerStatus& side = Side(p);
    if (mode != side.pairMode) {
        side.pairMode = mode;
        side.pairIndex = -1;
    }
    ++side.pairIndex;
    const int32_t wrap = mode == 0 ? 4 : 10;
    if (side.pairIndex >= wrap) side.pairIndex = 0;
    return side.pairIndex;
}

int32_t AbilityManager::AdvancePieceCycle(uint8_t p) {
    AbilityPlayerStatus& side = Side(p);
    ++side.pieceCycleCount;
    const auto* at = std::find(kManagerPieceCycle.begin(), kManagerPieceCycle.end(), side.pieceCycle);
    if (at == kManagerPieceCycle.end()) {
        side.pieceCycle = kManagerPieceCycle.front();
    } else {
        ++at;
        side.pieceCycle = at == kManagerPieceCycle.end() ? kManagerPieceCycle.front() : *at;
    }
    return side.pieceCycle;
}

bool AbilityManager::SettlePieceChange(uint8_t p) {
    AbilityPlayerStatus& side = Side(p);
    const bool armed = side.pieceCycle >= 0;
    side.pieceCycle = -1;
    return armed;
}

// --- Buffs ------------------------------------------------------------------------------------------

void AbilityManager::AdjustBuff(uint8_t p, AbilityBuff buff, int32_t delta) {
    AbilityPlayerStatus& side = Side(p);
    int32_t& value = side.buffs[buff];
    value = std::max(0, value + delta);
    const auto stat = static_cast<uint8_t>(buff / 2);
    AnnounceBuff(p, stat, GetNetBuff(p, stat));
}

void AbilityManager::AnnounceBuff(uint8_t p, uint8_t stat, int32_t net) {
    const int32_t direction = net > 0 ? 0 : net < 0 ? 1 : -1;
    Post(kNoticeBuf, p, {stat, direction, kManagerNoByte, kManagerNoByte, kManagerNoByte, kManagerNoByte});
}

void AbilityManager::ExpireSkillEffect(uint8_t p, int32_t slot) {
    if (slot < 0 || slot > 2) return;
    const int8_t id = Side(p).activeEffect[static_cast<size_t>(slot)];
    const app::rfl::BaseSkillData skill = host_->GetMemberSkill(p, slot);
    const int32_t v1 = skill.value1;
    const int32_t v2 = skill.value2;
    const auto other = static_cast<uint8_t>(1 - (p & 1));
    switch (id) {
        case 25: AdjustBuff(p, kAtkUp, -v1); break;
        case 26: AdjustBuff(p, kDefUp, -v1); break;
        case 27: AdjustBuff(p, kRecUp, -v1); break;
        case 28: AdjustBuff(other, kAtkDown, -v1); break;
        case 29: AdjustBuff(other, kDefDown, -v1); break;
        case 30: AdjustBuff(other, kRecDown, -v1); break;
        case 32: AdjustBuff(p, kAtkUp, -v1); AdjustBuff(p, kDefUp, -v1); break;
        case 33: AdjustBuff(p, kDefUp, -v1); AdjustBuff(p, kRecUp, -v1); break;
        case 34: AdjustBuff(p, kAtkUp, -v1); AdjustBuff(other, kDefDown, -v2); break;
        case 35: AdjustBuff(p, kDefUp, -v1); AdjustBuff(other, kAtkDown, -v2); break;
        case 36: AdjustBuff(p, kAtkUp, -v1); AdjustBuff(p, kDefUp, -v1); AdjustBuff(p, kRecUp, -v1); break;
        default: break;
    }
}

void AbilityManager::ResetStatusDisplay(uint8_t p) {
    AbilityPlayerStatus& side = Side(p);
    side.buffs[kAtkDown] = side.buffs[kDefDown] = side.buffs[kRecDown] = 0;
    std::array<int32_t, 6> entries{kManagerNoByte, kManagerNoByte, kManagerNoByte,
                                   kManagerNoByte, kManagerNoByte, kManagerNoByte};
    const std::array<AbilityBuff, 3> ups = {kAtkUp, kDefUp, kRecUp};
    for (size_t stat = 0; stat < ups.size(); ++stat) {
        if (side.buffs[ups[stat]] != 0) continue;
        entries[stat * 2] = static_cast<int32_t>(stat);
    }
    AbilityNotice notice;
    notice.id = kNoticeBuf;
    notice.player = p;
    notice.values = entries;
    host_->Notify(notice);
}

bool AbilityManager::ResetBossTimers(uint8_t p) {
    AbilityPlayerStatus& side = Side(p);
    for (uint32_t i = 0; i < kBossTimerCount; ++i) {
        side.bossTimers[i] = 0;
        host_->EndBossSkill(p, static_cast<int32_t>(i));
    }
    return true;
}

bool AbilityManager::SetBossSkillTimer(uint8_t p, uint32_t index, uint32_t value) {
    if (index >= kBossTimerCount) return false;
    Side(p).bossTimers[index] = value;
    return true;
}

// --- Per frame ----------------------------------------------------------------------------------------

void AbilityManager::Update(uint8_t p, uint32_t frameCounter) {
    if (!host_->IsPlayPhase()) return;
    uint32_t& last = lastFrame_[p & 1];
    const uint32_t elapsed = frameCounter >= last ? frameCounter - last : 0;
    last = frameCounter;
    const float seconds = static_cast<float>(elapsed) / kManagerDefaultFrameRate;
    AutoRecover(p, seconds);
    AbilityPlayerStatus& side = Side(p);
    if (side.hp > 0) {
        for (size_t slot = 0; slot < 3; ++slot) {
            if (side.cooldown[slot] <= 0.0f) {
                if (side.activeEffect[slot] != kNoEffect) {
                    ExpireSkillEffect(p, static_cast<int32_t>(slot));
                    side.activeEffect[slot] = kNoEffect;
                }
            } else {
                side.cooldown[slot] = std::max(0.0f, side.cooldown[slot] - seconds);
            }
        }
    }
    CountDownRevival(p, elapsed);
    for (uint32_t i = 0; i < kBossTimerCount; ++i) {
        uint32_t& timer = side.bossTimers[i];
        if (timer == 0) continue;
        timer = timer <= elapsed ? 0 : timer - elapsed;
        if (timer == 0) host_->EndBossSkill(p, static_cast<int32_t>(i));
    }
    StepSkillState(p);
}

void AbilityManager::AutoRecover(uint8_t p, float seconds) {
    AbilityPlayerStatus& side = Side(p);
    const app::rfl::BattleBaseParam& battle = config_.battle ? *config_.battle : DefaultBattleParam();
    const float rate = ManagerStat(side.rec, side.buffs[kRecUp], side.buffs[kRecDown]);
    float hpRate = rate;
    float mpRate = rate;
    if (config_.gameKind == Gumo::kKindSkillBattleBoss && (p & 1) == 0) {
        hpRate = rate * config_.boss.playerHpHealCoefficient;
        mpRate = rate * config_.boss.playerMpHealCoefficient;
    }
    if (side.hp == 0 || side.hp >= side.maxHp) {
        side.hpRegenTimer = 0.0f;
        side.hpRegenFraction = 0.0f;
    } else {
        side.hpRegenTimer += seconds;
        if (side.hpRegenTimer >= battle.autoHealIntervalTime) {
            side.hpRegenTimer -= battle.autoHealIntervalTime;
            const float divisor = battle.autoHealHpValue02;
            const float heal = std::fabs(divisor) <= kManagerNearZero ? kManagerHpHealFallback
                                                                      : (hpRate + battle.autoHealHpValue01) / divisor;
            side.hpRegenFraction += heal + side.secondHeal;
            const float whole = std::floor(side.hpRegenFraction);
            if (whole > 0.0f) {
                const auto n = static_cast<int64_t>(whole);
                side.hp = static_cast<uint32_t>(std::clamp<int64_t>(int64_t{side.hp} + n, 0, side.maxHp));
                side.hpRegenFraction -= whole;
                NotifyHp(p, 0, static_cast<int32_t>(n));
            }
        }
    }
    if (side.hp == 0 || side.mp >= side.maxMp) {
        side.mpRegenTimer = 0.0f;
        return;
    }
    const app::rfl::HandiParam* handicap = config_.handicap[p & 1];
    const float speed = handicap ? handicap->autoHealMpSpeedRate : 1.0f;
    side.mpRegenTimer += speed * seconds;
    const float divisor = mpRate + battle.autoHealMpValue02;
    const float period = std::fabs(divisor) <= kManagerNearZero ? battle.autoHealMpValue01 / kManagerMpPeriodFallback
                                                                : battle.autoHealMpValue01 / divisor;
    if (side.mpRegenTimer > period) {
        side.mpRegenTimer -= period;
        side.mp = static_cast<uint32_t>(
            std::clamp<int64_t>(int64_t{side.mp} + battle.autoHealMpValue, 0, side.maxMp));
        Post(kNoticeMpRecovered, p, {battle.autoHealMpValue});
    }
}

void AbilityManager::CountDownRevival(uint8_t p, uint32_t elapsed) {
    AbilityPlayerStatus& side = Side(p);
    if (side.revivalFrames == 0) return;
    const float rate = config_.frameRate;
    const auto before = static_cast<int32_t>(static_cast<float>(side.revivalFrames) / rate);
    side.revivalFrames = side.revivalFrames > elapsed ? side.revivalFrames - elapsed : 0;
    const auto after = static_cast<int32_t>(static_cast<float>(side.revivalFrames) / rate);
    if (after != before) Post(kNoticeRevivalTime, config_.localPlayer, {after});
    if (side.revivalFrames != 0) return;
    side.hp = static_cast<uint32_t>(static_cast<float>(side.maxHp) * config_.boss.revivalHpRate);
    side.mp = static_cast<uint32_t>(static_cast<float>(side.maxMp) * config_.boss.revivalMpRate);
    host_->ResetOjamaState(p);
    NotifyHp(p, 0, 0);
    Post(kNoticeRevive, p, {});
    ++side.reviveCount;
}

void AbilityManager::OnLose(uint32_t playerIndex) {
    if (config_.gameKind != Gumo::kKindSkillBattleBoss || playerIndex != 0) return;
    AbilityPlayerStatus& side = Side(0);
    const auto index = static_cast<size_t>(std::clamp<int64_t>(side.reviveCount, 0, 4));
    const float seconds = config_.boss.revivalTimers[index];
    side.revivalFrames = static_cast<uint32_t>(std::max(0.0f, config_.frameRate * seconds));
    Post(kNoticeRevivalTime, config_.localPlayer, {static_cast<int32_t>(seconds)});
    ResetBossTimers(1);
}

void AbilityManager::OnResolveBegin(uint32_t playerIndex) {
    AbilityPlayerStatus& side = Side(static_cast<uint8_t>(playerIndex));
    if (side.hp == 0 || side.hp >= side.maxHp || !(side.landingHeal > 0.0f)) {
        side.landingHealFraction = 0.0f;
        return;
    }
    side.landingHealFraction += side.landingHeal;
    const float whole = std::floor(side.landingHealFraction);
    if (!(whole > 0.0f)) return;
    side.hp = static_cast<uint32_t>(std::clamp<int64_t>(int64_t{side.hp} + static_cast<int64_t>(whole), 0, side.maxHp));
    side.landingHealFraction -= whole;
    NotifyHp(static_cast<uint8_t>(playerIndex), 0, 0);
}

void AbilityManager::Post(uint32_t id, uint8_t p, std::initializer_list<int32_t> values) {
    AbilityNotice notice;
    notice.id = id;
    notice.player = p;
    size_t i = 0;
    for (const int32_t v : values) {
        if (i < notice.values.size()) notice.values[i++] = v;
    }
    host_->Notify(notice);
}

}  // namespace Ability::GameMode
