#include "src/game/mode/gumo_klo_marathon_mode.h"

#include "src/game/gumo/gumo_score.h"
#include "src/game/klotan/field/marathon_field.h"
#include "src/game/klotan/match_queries.h"
#include "src/game/klotan/next/next_normal.h"
#include "src/game/klotan/ojama_gauge/klotan_ojama_gauge.h"
#include "src/game/klotan/player/klotan_player.h"
#include "src/game/mode/endless_records.h"
#include "src/game/mode/gumo_normal_mode.h"
#include "src/game/mode/mode_parts.h"
#include "src/game/rules/game_kind.h"

namespace Gumo::GameMode {
namespace {

constexpr uint8_t kLessonSkillBattle = 3;
constexpr size_t kExStartLevel = 2;

bool HoldDisabled() {
    const Gumo2KlotanRuleSettings* settings = Gumo2KlotanMode::GetRuleSettings();
    if (settings->holdAllowed) return false;
    if (GetGameState()->playContext != kContextLesson) return true;
    const Klotan::LessonState lesson = Klotan::GetLessonState();
    return lesson.step == kLessonSkillBattle && lesson.chapter != kLessonSkillBattle;
}

}  // namespace

KloMarathonMode::KloMarathonMode(TaskBase* parent) : Gumo2KlotanMode(parent) { ApplyEndlessWinCounts(); }

void KloMarathonMode::SetupRuleBlock(RuleBlock* block, bool useSettings) {
    // Without useSettings the shared settings stay as they are: they belong to the versus
    // rules as much as to the marathon.
    FillFromTemplate(block, useSettings);
    const Gumo2KlotanRuleSettings* settings = GetRuleSettings();
    if (settings->gumoQuickDrop) block->flags |= kRuleQuickDrop;
    if (HoldDisabled()) block->flags |= kRuleNoKlotanHold;
    const int32_t context = PlayContext();
    if (context < kContextTournament || context > kContextSpecialRules) return;
    switch (GameKind()) {
        case kKindMarathon:
            block->flags |= kRuleLevelUpByLines;
            if (settings->marathonEndless && context != kContextTournament) block->flags |= kRuleNoLineGoal;
            SetMarathonStartLevel(block, settings->marathonStartLevel);
            SetMarathonLevelLines(block, settings->marathonLevelLines);
            block->kindGoalValue = kMarathonGoal;
            break;
        case kKindLineRace:
            block->flags &= ~kRuleLevelUpByLines;
            SetMarathonStartLevel(block, 1);
            block->kindGoalValue = kLineRaceGoal;
            break;
        case kKindTimeAttack:
            block->flags &= ~kRuleLevelUpByLines;
            SetMarathonStartLevel(block, 1);
            block->kindGoalValue = 0;
            block->secondTimeLimit = kTimeAttackSeconds;
            break;
        default:
            break;
    }
}

Player::GumoPlayerBase* KloMarathonMode::CreatePlayer(TaskBase* parent, uint32_t index) {
    const GameState::PlayerSetup* setup = SetupOf(index);
    auto* player = new Klotan::Player::KlotanPlayer(parent ? parent : this, static_cast<uint8_t>(index), 0,
                                                    CharacterOf(setup));
    if (!player) return nullptr;
    player->SetField(new Klotan::Field::MarathonField(player, 10, 40));
    player->SetOjamaGauge(0, new Klotan::OjamaGauge::Base(player));
    player->SetNext(new Klotan::Next::Normal(player));
    player->SetScore(new Score::Base(player));
    CreateInputAndOperate(player);
    SetupPlayer(player);
    return player;
}

bool KloMarathonMode::ExportRuleSettings(RuleExchangeRecord* record) {
    if (GameKind() == kKindMarathon) record->SetU8(kExStartLevel, GetRuleSettings()->marathonStartLevel);
    return true;
}

bool KloMarathonMode::ImportRuleSettings(const RuleExchangeRecord& record) {
    ResetRuleSettings();
    if (GameKind() == kKindMarathon) {
        Gumo2KlotanRuleSettings* settings = GetRuleSettings();
        settings->marathonStartLevel = record.GetU8(kExStartLevel);
        // An online guest always plays to the goal.
        settings->marathonEndless = 0;
    }
    return true;
}

void KloMarathonMode::CountPlay(bool cleared) { CountMarathonPlay(cleared); }

}  // namespace Gumo::GameMode
