#include "src/game/mode/gumo_fever_mode.h"

#include "src/game/gumo/chain_seed/chain_seed_manager.h"
#include "src/game/gumo/color_buf/color_buf_base.h"
#include "src/game/blob_rules/fever_gauge.h"
#include "src/game/gumo/field/gumo_field_fever.h"
#include "src/game/blob_rules/gumo_chara_table.h"
#include "src/game/gumo/gumo_fire.h"
#include "src/game/blob_rules/next/next_normal.h"
#include "src/game/blob_rules/next/next_normal_lesson.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/player/gumo_fever_player.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/gumo_normal_mode.h"
#include "src/game/mode/mode_context.h"
#include "src/game/mode/mode_parts.h"
#include "src/game/rules/game_kind.h"

namespace Gumo::GameMode {
namespace {

FeverRuleSettings& Rules() { return ModeContext::Current().feverRules; }

}  // namespace

FeverMode::FeverMode(TaskBase* parent) : Base(parent), gameKind_(GameKind()) {
    const int32_t context = PlayContext();
    SetManagerColorBuf(0, new ColorBuf::Base(this, 3));
    if (context == kContextTeamBattle) SetManagerColorBuf(1, new ColorBuf::Base(this, 3));
    new ChainSeed::Manager(this, 2);
    new Fire::Manager(this);

    Manager* manager = Manager::GetCurrent();
    if (!manager) return;
    const bool endlessPlay = context == kContextTournament && IsEndlessKind(gameKind_);
    if (context == kContextLocalVersus || context == kContextVersus || context == kContextDemo ||
        (context == kContextTournament && !endlessPlay)) {
        manager->SetSetsForMatch(Rules().setsToWin);
    }
    // In league play the points to win come from the matching object of the online layer,
    // which does not run here: its flag reads clear.
    const bool leaguePoints = GetGameState()->link == kLinkOnlineRoom;
    const bool versus = context == kContextLocalVersus || context == kContextVersus ||
                        (context == kContextTournament && !endlessPlay);
    if (versus && !leaguePoints) {
        manager->SetWinsPerSet(Rules().pointsToWin);
    }
    // A tournament plays the fever kind as an endless game, whose manager starts with no
    // wins to reach: every field would carry the match's winner mark. The drawn fever modes
    // derive from this one too, so the counts are taken here for all of them.
    if (endlessPlay) ApplyEndlessWinCounts();
}

FeverRuleSettings* FeverMode::GetRuleSettings() { return &Rules(); }
void FeverMode::SetRuleSettings(const FeverRuleSettings& settings) { Rules() = settings; }
void FeverMode::ResetRuleSettings() { Rules() = kFeverRuleDefaults; }

const uint8_t* FeverMode::GetRuleSettings(int32_t /*gameKind*/) const {
    return reinterpret_cast<const uint8_t*>(&Rules());
}

void FeverMode::SetupRuleBlock(RuleBlock* block, bool useSettings) {
    if (gameKind_ != kKindFever) return;
    *block = NormalRuleTemplate();
    block->flags = 0x00028C93;
    if (!useSettings) {
        ResetRuleSettings();
        return;
    }
    block->chainThreshold = Rules().chainThreshold;
    block->targetPoints = Rules().targetPoints;
    block->marginTime = static_cast<int16_t>(Rules().marginTime);
    if (Rules().quickDrop) block->flags |= kRuleQuickDrop;
}

Player::GumoPlayerBase* FeverMode::CreatePlayer(TaskBase* parent, uint32_t index) {
    const GameState::PlayerSetup* setup = ::GetPlayerSetup(&index);
    auto* player = new Player::FeverPlayer(parent ? parent : this, static_cast<uint8_t>(index), TeamOf(setup),
                                           CharacterOf(setup));
    if (!player) return nullptr;
    player->SetField(new Field::FeverField(player, 6, 12));
    const int32_t context = PlayContext();
    Next::Normal* next = context == kContextLesson ? new Next::NormalLesson(player) : new Next::Normal(player);
    if (next && context == kContextTeamBattle && (index & 1) != 0) next->SetColorBuf(colorBufs_[1]);
    player->SetNext(next);
    player->SetOjamaGauge(0, new OjamaGauge::GumoOjamaGaugeBase(player));
    player->SetOjamaGauge(1, new OjamaGauge::GumoOjamaGaugeBase(player));
    AddScoreAndChainParts(player);
    player->SetFeverGauge(new FeverGauge(player));
    CreateInputAndOperate(player);
    SetupPlayer(player);
    return player;
}

const HandicapEntry* FeverMode::GetHandicapEntry(uint32_t handicap) {
    return HandicapOf(GetStandardHandicapTable(), handicap);
}

bool FeverMode::ExportRuleSettings(RuleExchangeRecord* /*record*/) {
    ResetRuleSettings();
    return true;
}

bool FeverMode::ImportRuleSettings(const RuleExchangeRecord& /*record*/) {
    ResetRuleSettings();
    return true;
}

uint8_t FeverMode::GetFeverPointsPerOffset() const { return Rules().gaugeStep; }
uint8_t FeverMode::GetFeverTablePercent() const { return Rules().feverPower; }
const uint16_t* FeverMode::GetFeverChainTable(int8_t character) {
    return GetCharaFeverChainPowerTable(character < 0 ? 0 : character);
}

HeadlessFeverMode::HeadlessFeverMode(TaskBase* parent) : FeverMode(parent) {}

}  // namespace Gumo::GameMode
