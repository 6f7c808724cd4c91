#pragma once
#include <cstddef>
#include <cstdint>

#include "src/game/mode/gumo_game_mode.h"

namespace Gumo::GameMode {

// The endless play's points and sets to win (play context 4), shared by the endless kinds.
struct EndlessMatchSettings {
    uint16_t value0;
    uint8_t byte2;
    uint8_t byte3;
    uint8_t pointsToWin;
    uint8_t setsToWin;
};
static_assert(sizeof(EndlessMatchSettings) == 6);
static_assert(offsetof(EndlessMatchSettings, pointsToWin) == 4);

inline constexpr EndlessMatchSettings kEndlessMatchDefaults = {120, 1, 1, 1, 1};

// The settings of the normal and small-field modes (one record per mode).
struct BlobRuleSettings {
    uint8_t eraseCount;
    uint8_t chainThreshold;
    uint16_t targetPoints;
    uint16_t marginTime;
    uint16_t reserved6;
    uint32_t dropLimit;   // garbage per drop of every field
    uint16_t timeLimit;   // seconds; 65535: none
    uint8_t quickDrop;
    uint8_t reserved15;
};
static_assert(sizeof(BlobRuleSettings) == 16);
static_assert(offsetof(BlobRuleSettings, dropLimit) == 8);
static_assert(offsetof(BlobRuleSettings, timeLimit) == 12);
static_assert(offsetof(BlobRuleSettings, quickDrop) == 14);

constexpr uint16_t kNoTimeLimit = 65535;

inline constexpr BlobRuleSettings kNormalRuleDefaults = {4, 1, 120, 192, 0, 6, 120, 1, 0};
inline constexpr BlobRuleSettings kSmallRuleDefaults = {4, 1, 120, 128, 0, 6, 120, 1, 0};

// In play context 4 the endless kinds take points and sets to win from the endless settings.
void ApplyEndlessWinCounts();

// Game kind 11: the blob game on six columns by twelve rows with a time limit.
class NormalMode : public Base {
public:
    explicit NormalMode(TaskBase* parent);

    [[nodiscard]] static BlobRuleSettings* GetRuleSettings();
    static void SetRuleSettings(const BlobRuleSettings& settings);
    static void ResetRuleSettings();
    [[nodiscard]] static EndlessMatchSettings* GetEndlessMatchSettings();

    void SetupRuleBlock(RuleBlock* block, bool useSettings) override;
    Player::GumoPlayerBase* CreatePlayer(TaskBase* parent, uint32_t index) override;
    const HandicapEntry* GetHandicapEntry(uint32_t handicap) override;
    using Base::GetHandicapEntry;
    bool ExportRuleSettings(RuleExchangeRecord* record) override;
    bool ImportRuleSettings(const RuleExchangeRecord& record) override;
    const uint8_t* GetRuleSettings(int32_t gameKind) const override;
};

// The normal mode's rule-block template.
[[nodiscard]] RuleBlock NormalRuleTemplate();
// The rule exchange of the normal and small-field modes: only the time limit and the quick
// drop travel; the guest keeps its defaults for the rest.
void ExportBlobRuleSettings(const BlobRuleSettings& settings, RuleExchangeRecord* record);
void ImportBlobRuleSettings(const RuleExchangeRecord& record, const BlobRuleSettings& defaults,
                            BlobRuleSettings* settings);

}  // namespace Gumo::GameMode
