#pragma once
#include <cstddef>
#include <cstdint>

#include "src/game/mode/gumo_game_mode.h"

namespace Gumo::GameMode {

// The settings shared by the blob-versus-four-block mode and the four-block marathon family.
struct Gumo2KlotanRuleSettings {
    uint8_t pointsToWin;
    uint8_t setsToWin;
    uint8_t eraseCount;
    uint8_t chainThreshold;
    uint16_t targetPoints;
    uint16_t marginTime;
    uint32_t dropLimit;
    uint8_t holdAllowed;
    uint8_t reserved13[3];
    uint32_t klotanSetting;
    int8_t mixedDropOption;   // mixed teams: 1 blob quick drop, 0 no four-block hard drop
    uint8_t klotanHardDrop;
    uint8_t gumoQuickDrop;
    uint8_t singleHold;
    float reserved24[2];
    uint16_t klotanAttackFactor;
    uint16_t reserved34;
    uint8_t marathonStartLevel;
    uint8_t marathonLevelLines;
    uint8_t marathonEndless;
    uint8_t reserved39;
    uint8_t resultFlag;
    uint8_t teamPlay;
    uint8_t reserved42[2];
    uint32_t reserved44;
};
static_assert(sizeof(Gumo2KlotanRuleSettings) == 48);
static_assert(offsetof(Gumo2KlotanRuleSettings, dropLimit) == 8);
static_assert(offsetof(Gumo2KlotanRuleSettings, klotanSetting) == 16);
static_assert(offsetof(Gumo2KlotanRuleSettings, mixedDropOption) == 20);
static_assert(offsetof(Gumo2KlotanRuleSettings, klotanAttackFactor) == 32);
static_assert(offsetof(Gumo2KlotanRuleSettings, marathonStartLevel) == 36);
static_assert(offsetof(Gumo2KlotanRuleSettings, resultFlag) == 40);
static_assert(offsetof(Gumo2KlotanRuleSettings, reserved44) == 44);

constexpr Gumo2KlotanRuleSettings MakeGumo2KlotanRuleDefaults() {
    Gumo2KlotanRuleSettings s{};
    s.pointsToWin = 1;
    s.setsToWin = 2;
    s.eraseCount = 4;
    s.chainThreshold = 1;
    s.targetPoints = 70;
    s.marginTime = 96;
    s.dropLimit = 6;
    s.holdAllowed = 1;
    s.klotanSetting = 5;
    s.mixedDropOption = -2;
    s.klotanHardDrop = 1;
    s.gumoQuickDrop = 0;
    s.singleHold = 1;
    s.reserved24[0] = 1.0f;
    s.reserved24[1] = 1.0f;
    s.klotanAttackFactor = 1;
    s.marathonStartLevel = 1;
    s.marathonLevelLines = 10;
    s.marathonEndless = 1;
    return s;
}
inline constexpr Gumo2KlotanRuleSettings kGumo2KlotanRuleDefaults = MakeGumo2KlotanRuleDefaults();

// Game kind 1: blob players and four-block players in one match, each playing the rule set
// its setup chooses, exchanging garbage.
class Gumo2KlotanMode : public Base {
public:
    explicit Gumo2KlotanMode(TaskBase* parent);

    [[nodiscard]] static Gumo2KlotanRuleSettings* GetRuleSettings();
    static void SetRuleSettings(const Gumo2KlotanRuleSettings& settings);
    static void ResetRuleSettings();

    void SetupRuleBlock(RuleBlock* block, bool useSettings) override;
    Player::GumoPlayerBase* CreatePlayer(TaskBase* parent, uint32_t index) override;
    const HandicapEntry* GetHandicapEntry(uint32_t handicap) override;
    using Base::GetHandicapEntry;
    const uint16_t* GetChainPowerTable(Player::GumoPlayerBase* player) override;
    bool ExportRuleSettings(RuleExchangeRecord* record) override;
    bool ImportRuleSettings(const RuleExchangeRecord& record) override;
    void CreateOperate(Player::GumoPlayerBase* player) override;
    const uint8_t* GetRuleSettings(int32_t gameKind) const override;

protected:
    // The template block with the settings' five rule fields (or, without useSettings, the
    // template alone).
    static void FillFromTemplate(RuleBlock* block, bool useSettings);
    Player::GumoPlayerBase* CreateKlotanPlayer(TaskBase* parent, uint32_t index);
    Player::GumoPlayerBase* CreateGumoPlayer(TaskBase* parent, uint32_t index);
    // A player without a brain and with handicap 0 or 1 gets the chain-show simulator.
    void AddChainShow(Player::GumoPlayerBase* player);
};

// The rule-block template of the blob-versus-four-block rules.
[[nodiscard]] RuleBlock Gumo2KlotanRuleTemplate();

// The four-block fields of the rule block: the marathon's start level (byte 58) and lines
// per level (byte 59); the line goal is the block's kind goal value.
void SetMarathonStartLevel(RuleBlock* block, uint8_t level);
void SetMarathonLevelLines(RuleBlock* block, uint8_t lines);
[[nodiscard]] uint8_t GetMarathonStartLevel(const RuleBlock& block);
[[nodiscard]] uint8_t GetMarathonLevelLines(const RuleBlock& block);

}  // namespace Gumo::GameMode
