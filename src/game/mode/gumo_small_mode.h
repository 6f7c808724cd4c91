#pragma once
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/mode/gumo_normal_mode.h"

namespace Gumo::GameMode {

// The small-field mode's field: ten columns by eighteen rows, pieces enter in column 5 and
// columns 5 and 6 decide topping out.
class SmallField : public Field::GumoFieldBase {
public:
    static constexpr uint32_t kWidth = 10;
    static constexpr uint32_t kHeight = 18;
    static constexpr uint32_t kEntryColumn = 5;
    static constexpr uint8_t kEndlessSpeedUpInterval = 5;

    explicit SmallField(Player::GumoPlayerBase* player);
    uint32_t GetSpawnColumn() const override { return kEntryColumn; }
    void ResetDeathColumns() override;
    // The count that raises the level when the rules speed up by count.
    void SetSpeedUpInterval(uint8_t count) { fall_.SetLevelUpThreshold(count); }
    [[nodiscard]] uint8_t GetSpeedUpInterval() const { return fall_.GetLevelUpThreshold(); }
};

// Game kind 10: the blob game on a field ten columns wide.
class SmallMode : public Base {
public:
    explicit SmallMode(TaskBase* parent);

    [[nodiscard]] static BlobRuleSettings* GetRuleSettings();
    static void SetRuleSettings(const BlobRuleSettings& settings);
    static void ResetRuleSettings();

    void SetupRuleBlock(RuleBlock* block, bool useSettings) override;
    Player::GumoPlayerBase* CreatePlayer(TaskBase* parent, uint32_t index) override;
    const HandicapEntry* GetHandicapEntry(uint32_t handicap) override;
    using Base::GetHandicapEntry;
    bool ExportRuleSettings(RuleExchangeRecord* record) override;
    bool ImportRuleSettings(const RuleExchangeRecord& record) override;
    // The brains of the wide field play without the extra connection terms.
    Think::IBase* CreateThink(Player::GumoPlayerBase* player, const Think::ThinkParams& params, uint32_t seed) override;
    const uint8_t* GetRuleSettings(int32_t gameKind) const override;
};

}  // namespace Gumo::GameMode
