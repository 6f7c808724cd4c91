#include "src/game/klotan/field/marathon_field.h"

#include <algorithm>

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/match_queries.h"
#include "src/game/rules/match_cues.h"

namespace Klotan::Field {
namespace {

constexpr uint32_t kRuleLevelsRise = 1u << 21;
constexpr uint32_t kRuleNoGoal = 1u << 22;
constexpr uint16_t kSetupJoinsLevelRise = 0x8000;
constexpr uint32_t kTopLevel = 15;

}  // namespace

MarathonField::MarathonField(Gumo::Player::GumoPlayerBase* player, uint32_t width, uint32_t height)
    : KlotanFieldClassic(player, width, height) {
    const Gumo::RuleBlock* rules = Rules();
    const uint32_t level = rules ? rules->Byte(58) : 0;
    SetFallLevel(level);
    linesPerLevel_ = rules ? static_cast<uint32_t>(rules->Byte(59)) * level : 0;
}

void MarathonField::ApplyFallLevel(uint32_t level) {
    speedLevel_ = static_cast<uint8_t>(std::min<uint32_t>(level, kTopLevel));
    SetFallTick(GravityTick(speedLevel_));
}

void MarathonField::OnAfterClear() {
    if (!player_) return;
    if (player_->HasThink()) {
        const GameState::PlayerSetup* setup = player_->GetSetup();
        if (!setup || (setup->control & kSetupJoinsLevelRise) == 0) return;
    }
    const Gumo::RuleBlock* rules = Rules();
    if (!rules || !rules->Has(kRuleLevelsRise)) return;
    const Gumo::Score::IBase* score = player_->GetScore();
    marathonLines_ += score ? score->GetLastExtra() : 0;
    if (marathonLines_ >= linesPerLevel_ && fall_.GetLevel() < kTopLevel) {
        marathonLines_ -= linesPerLevel_;
        linesPerLevel_ = rules->Byte(59);
        PlayCue(Gumo::Cue::kMarathonLevel);
        LevelUp();
    }
}

void MarathonField::TurnStageStart() {
    KlotanFieldClassic::TurnStageStart();
    TestGoal();
}

void MarathonField::TestGoal() {
    const Gumo::RuleBlock* rules = Rules();
    if (!rules || rules->Has(kRuleNoGoal) || goal_ || !player_) return;
    const Gumo::Score::IBase* score = player_->GetScore();
    const bool lines = rules->kindGoalValue != 0 && score && score->GetExtraTotal() >= rules->kindGoalValue;
    const bool time = rules->timeLimit != 0 && PlayerFrame() / 60 >= rules->timeLimit;
    if (!lines && !time) return;
    goal_ = 1;
    StopAtTimeUp(PlayerFrame());
}

void MarathonField::StartEndSequence() {
    if (goal_) {
        const int32_t context = PlayContext();
        if ((context == Gumo::kContextTournament || context == Gumo::kContextSpecialRules) &&
            GameKind() == Gumo::kKindTimeAttack) {
            goal_ = 0;
        } else {
            SetActivities(false, false);
            state_ = Gumo::Field::kStateCollapse;
            return;
        }
    }
    // A top-out: the columns fall away one after another in a cosmetic random order.
    GumoFieldBase::StartEndSequence();
}

void MarathonField::UpdateLoseCountdown() {
    if (!goal_) {
        GumoFieldBase::UpdateLoseCountdown();
        return;
    }
    UpdateExitAnimation();
    if (spin_.IsExitDone()) state_ = Gumo::Field::kStateFinished;
}

}  // namespace Klotan::Field
