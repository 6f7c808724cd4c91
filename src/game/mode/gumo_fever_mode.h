#pragma once
#include <cstddef>
#include <cstdint>

#include "src/game/mode/gumo_game_mode.h"

namespace Gumo::GameMode {

// The fever mode's settings.
struct FeverRuleSettings {
    uint8_t chainThreshold;
    uint8_t reserved1;
    uint16_t targetPoints;
    uint16_t marginTime;
    uint8_t gaugeStep;    // fever gauge points per gauge step
    uint8_t feverPower;   // percentage applied to the fever player's handicap percentage
    uint8_t setsToWin;
    uint8_t pointsToWin;
    uint8_t quickDrop;
    uint8_t flag11;
    uint16_t flag12;
};
static_assert(sizeof(FeverRuleSettings) == 14);
static_assert(offsetof(FeverRuleSettings, gaugeStep) == 6);
static_assert(offsetof(FeverRuleSettings, quickDrop) == 10);
static_assert(offsetof(FeverRuleSettings, flag12) == 12);

inline constexpr FeverRuleSettings kFeverRuleDefaults = {1, 0, 120, 192, 1, 100, 2, 1, 0, 0, 1};

// Game kind 0: the blob game with the fever gauge and the fever field's rush. The match
// scene makes it as its own subclass, which shows the three fever displays.
class FeverMode : public Base {
public:
    explicit FeverMode(TaskBase* parent);

    [[nodiscard]] static FeverRuleSettings* GetRuleSettings();
    static void SetRuleSettings(const FeverRuleSettings& settings);
    static void ResetRuleSettings();

    void SetupRuleBlock(RuleBlock* block, bool useSettings) override;
    Player::GumoPlayerBase* CreatePlayer(TaskBase* parent, uint32_t index) override;
    const HandicapEntry* GetHandicapEntry(uint32_t handicap) override;
    using Base::GetHandicapEntry;
    // A fever match always runs with the default settings on every machine.
    bool ExportRuleSettings(RuleExchangeRecord* record) override;
    bool ImportRuleSettings(const RuleExchangeRecord& record) override;
    const uint8_t* GetRuleSettings(int32_t gameKind) const override;

    uint8_t GetFeverPointsPerOffset() const override;
    uint8_t GetFeverTablePercent() const override;
    const uint16_t* GetFeverChainTable(int8_t character) override;

    // The scene's displays: an effect travelling between two fields, fever time added, and
    // the rush stages' notice.
    void ShowFeverBonusTime(uint32_t fromSeat, uint32_t toSeat, float frames) override = 0;
    void OnFeverTimeAdded(uint32_t playerIndex, uint32_t frames) override = 0;
    void ShowFeverStart(uint32_t seat, float frames) override = 0;

    [[nodiscard]] int32_t GetModeGameKind() const { return gameKind_; }

protected:
    int32_t gameKind_;
};

// The fever mode of a match without a scene: the displays show nothing.
class HeadlessFeverMode final : public FeverMode {
public:
    explicit HeadlessFeverMode(TaskBase* parent);
    void ShowFeverBonusTime(uint32_t, uint32_t, float) override {}
    void OnFeverTimeAdded(uint32_t, uint32_t) override {}
    void ShowFeverStart(uint32_t, float) override {}
};

}  // namespace Gumo::GameMode
