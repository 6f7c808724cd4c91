#pragma once
#include "src/game/mode/gumo_gumo2klotan_mode.h"

namespace Gumo::GameMode {

// Game kinds 12 (marathon), 13 (forty lines) and 14 (three minutes): a single four-block
// player, on the blob-versus-four-block settings.
class KloMarathonMode : public Gumo2KlotanMode {
public:
    static constexpr uint16_t kMarathonGoal = 150;
    static constexpr uint16_t kLineRaceGoal = 40;
    static constexpr uint16_t kTimeAttackSeconds = 180;

    explicit KloMarathonMode(TaskBase* parent);

    void SetupRuleBlock(RuleBlock* block, bool useSettings) override;
    Player::GumoPlayerBase* CreatePlayer(TaskBase* parent, uint32_t index) override;
    bool ExportRuleSettings(RuleExchangeRecord* record) override;
    bool ImportRuleSettings(const RuleExchangeRecord& record) override;

    // Counts a played marathon game (and a cleared one) in the main save block.
    static void CountPlay(bool cleared);
};

}  // namespace Gumo::GameMode
