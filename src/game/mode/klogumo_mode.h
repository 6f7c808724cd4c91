#pragma once
#include <cstdint>

#include "src/game/klogumo/game_mode/klogumo_game_mode.h"
#include "src/game/mode/gumo_game_mode.h"

namespace Gumo::GameMode {

// Game kinds 7, 8 and 9: four-block pieces and blobs in one field. The match's mode of the
// mixed rules: the mixed rules' own mode object assembles each player (field, next queue,
// gauge, score, chain simulator); this one gives the players their controls and brains and
// answers the match's mode interface.
class KloGumoMode : public Base {
public:
    KloGumoMode(TaskBase* parent, int32_t gameKind);

    // The field kind of a mixed game kind (7 the small-blob field, 8 the active field, 9 the
    // wide active field).
    [[nodiscard]] static KloGumo::GameMode::Kind KindOf(int32_t gameKind);

    void SetupRuleBlock(RuleBlock* block, bool useSettings) override;
    Player::GumoPlayerBase* CreatePlayer(TaskBase* parent, uint32_t index) override;
    const HandicapEntry* GetHandicapEntry(uint32_t handicap) override;
    using Base::GetHandicapEntry;
    const uint16_t* GetChainPowerTable(Player::GumoPlayerBase* player) override;
    bool ExportRuleSettings(RuleExchangeRecord* record) override;
    bool ImportRuleSettings(const RuleExchangeRecord& record) override;
    void CreateOperate(Player::GumoPlayerBase* player) override;
    void MakeComputerPlayer(Player::GumoPlayerBase* player) override;
    // The mixed brain: the blob side plays the mode's blob level, the four-block side the
    // setup's level (9 whenever the strongest-level bit is set).
    Think::IBase* CreateThink(Player::GumoPlayerBase* player, const Think::ThinkParams& params, uint32_t seed) override;

    [[nodiscard]] KloGumo::GameMode::Base* GetMixedMode() const { return mixed_; }

private:
    // The match's sets and game wins from the mixed rule record, all three kinds alike.
    void TakeSetCounts();

    KloGumo::GameMode::Base* mixed_;
};

}  // namespace Gumo::GameMode
