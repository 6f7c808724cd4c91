#include "src/game/mode/big_bang_rules.h"

#include <algorithm>
#include <array>

#include "src/game/mode/gumo_game_mode.h"
#include "src/game/mode/gumo_normal_mode.h"
#include "src/game/mode/mode_context.h"
#include "src/game/rules/game_kind.h"

namespace Gumo::GameMode::BigBang {
namespace {

BigBangRuleSettings& Rules() { return ModeContext::Current().bigBangRules; }

constexpr uint32_t kFixedRoundFrames = 3600;
constexpr std::array<uint32_t, kTimeLimitIndexCount> kRoundFrames = {2400, 3600, 4800};

constexpr uint32_t kTemplateFlags = 0x00028D93;
constexpr uint16_t kTemplateMarginTime = 65535;

constexpr std::array<HandicapEntry, kHandicapCount> kHandicaps = {{
    {3, 1, 100, 0, 1, 0, 5, 2, 0},
    {3, 3, 100, 0, 2, 0, 4, 2, 0},
    {4, 5, 100, 0, 3, 0, 3, 2, 0},
    {5, 7, 100, 0, 5, 0, 2, 2, 0},
    {5, 9, 100, 0, 7, 0, 1, 1, 0},
}};

constexpr uint32_t kMinPlayers = 2;
constexpr std::array<std::array<uint32_t, kHandicapCount>, 3> kHpTable = {{
    {2800, 2400, 2000, 1600, 1200},
    {3200, 2800, 2400, 2000, 1600},
    {3600, 3200, 2800, 2400, 2000},
}};
constexpr std::array<uint32_t, 6> kDamageTable = {0, 100, 150, 200, 300, 500};
constexpr std::array<uint32_t, kHandicapCount> kDamageFactorPercent = {60, 70, 80, 90, 100};

// Places of the settings in the exchange record's mode bytes.
constexpr size_t kExChainThreshold = 2;
constexpr size_t kExSettingsBytes = 3;  // settings bytes 6..10 at record bytes 3..7
constexpr size_t kSettingsExchangedFirst = offsetof(BigBangRuleSettings, exchangeByte6);
constexpr size_t kSettingsExchangedCount = 5;
constexpr size_t kExTargetPoints = 18;
constexpr size_t kExMarginTime = 20;

template <typename Table>
const auto& Clamped(const Table& table, size_t index) {
    return table[std::min(index, table.size() - 1)];
}

}  // namespace

BigBangRuleSettings* GetRuleSettings() { return &Rules(); }
void SetRuleSettings(const BigBangRuleSettings& settings) { Rules() = settings; }
void ResetRuleSettings() { Rules() = kBigBangRuleDefaults; }

uint32_t GetTimeLimit(int32_t playContext) {
    if (playContext == kContextSpecialRules) return kFixedRoundFrames;
    return Clamped(kRoundFrames, Rules().timeLimitIndex);
}

int32_t GetFirstSeedLength() {
    return std::clamp(Rules().startSeedIndex + kMinSeedLength, kMinSeedLength, kMaxSeedLength);
}

const HandicapEntry& GetHandicapEntry(uint32_t handicap) { return Clamped(kHandicaps, handicap); }

uint32_t GetHpTableEntry(uint32_t playerCount, uint32_t handicap) {
    const uint32_t row = std::max(playerCount, kMinPlayers) - kMinPlayers;
    return Clamped(Clamped(kHpTable, row), handicap);
}

uint32_t GetDamage(uint32_t damageStep) { return Clamped(kDamageTable, damageStep); }
uint32_t GetDamageFactorPercent(uint32_t handicap) { return Clamped(kDamageFactorPercent, handicap); }

uint32_t AttackCountForScore(uint32_t score, uint32_t scoreBase) {
    return std::min((score - scoreBase) / kPointsPerAttack, kMaxAttacks);
}

void HitPoints::Reset(uint32_t opponents, uint32_t handicap) {
    hp_ = static_cast<int32_t>(GetHpTableEntry(std::max(opponents, 1u) + 1, handicap));
    hpMax_ = static_cast<float>(hp_);
}

bool HitPoints::TakeHit(uint32_t handicap) {
    hp_ -= static_cast<int32_t>(GetDamage(damageStep_) * GetDamageFactorPercent(handicap) / 100);
    if (hp_ > 0) return false;
    hp_ = 0;
    return true;
}

bool IsBehindOnHp(const uint32_t* hpAtCharge, uint32_t playerCount, uint32_t player) {
    for (uint32_t other = 0; other < playerCount; ++other) {
        if (other != player && hpAtCharge[other] > hpAtCharge[player]) return true;
    }
    return false;
}

bool IsOutOfHp(bool behind, int32_t hp, uint32_t tableEntry) {
    constexpr double kTableUnit = 4096.0;
    constexpr double kOutRatio = 0.15;
    if (!behind) return false;
    return !(static_cast<double>(hp) / (static_cast<double>(tableEntry) / kTableUnit) > kOutRatio);
}

void ScaleRushPowerTable(uint32_t* table, size_t count, uint32_t handicapPercent) {
    const uint32_t percent = Rules().rushPowerPercent * handicapPercent / 100;
    for (size_t i = 0; i < count; ++i) table[i] = table[i] * percent / 100;
}

void SetupRuleBlock(RuleBlock* block, bool useSettings) {
    *block = NormalRuleTemplate();
    block->flags = kTemplateFlags;
    block->marginTime = static_cast<int16_t>(kTemplateMarginTime);
    if (useSettings) {
        block->chainThreshold = Rules().chainThreshold;
        block->targetPoints = Rules().targetPoints;
        block->marginTime = static_cast<int16_t>(Rules().marginTime);
        block->klotanAttackFactor = Rules().klotanAttackFactor;
    } else {
        ResetRuleSettings();
    }
    if (Rules().dropOption == 1) {
        block->flags = (block->flags | kRuleQuickDrop) & ~kRuleNoKlotanHardDrop;
    } else if (Rules().dropOption == 0) {
        block->flags = (block->flags & ~kRuleQuickDrop) | kRuleNoKlotanHardDrop;
    }
    block->flags |= kRuleNoKlotanHold;
}

void ExportRuleSettings(RuleExchangeRecord* record) {
    const auto* settings = reinterpret_cast<const uint8_t*>(&Rules());
    record->SetU8(kExChainThreshold, Rules().chainThreshold);
    for (size_t i = 0; i < kSettingsExchangedCount; ++i) {
        record->SetU8(kExSettingsBytes + i, settings[kSettingsExchangedFirst + i]);
    }
    record->SetU16(kExTargetPoints, Rules().targetPoints);
    record->SetU16(kExMarginTime, Rules().marginTime);
}

void ImportRuleSettings(const RuleExchangeRecord& record) {
    BigBangRuleSettings imported = Rules();
    auto* settings = reinterpret_cast<uint8_t*>(&imported);
    imported.chainThreshold = record.GetU8(kExChainThreshold);
    for (size_t i = 0; i < kSettingsExchangedCount; ++i) {
        settings[kSettingsExchangedFirst + i] = record.GetU8(kExSettingsBytes + i);
    }
    imported.targetPoints = record.GetU16(kExTargetPoints);
    imported.marginTime = record.GetU16(kExMarginTime);
    imported.timeLimitIndex = std::min<uint8_t>(imported.timeLimitIndex, kTimeLimitIndexCount - 1);
    imported.startSeedIndex =
        static_cast<int8_t>(std::clamp<int32_t>(imported.startSeedIndex, 0, kMaxSeedLength - kMinSeedLength));
    Rules() = imported;
}

}  // namespace Gumo::GameMode::BigBang
