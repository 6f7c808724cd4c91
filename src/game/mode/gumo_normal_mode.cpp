#include "src/game/mode/gumo_normal_mode.h"

#include <algorithm>

#include "src/game/gumo/chain_seed/chain_seed_manager.h"
#include "src/game/gumo/chain_seed/gumo_chain_seed_base.h"
#include "src/game/gumo/color_buf/color_buf_base.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_chain_simulate.h"
#include "src/game/gumo/gumo_fire.h"
#include "src/game/gumo/gumo_score.h"
#include "src/game/blob_rules/next/next_normal.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/player/gumo_player.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/mode_context.h"
#include "src/game/mode/mode_parts.h"
#include "src/game/rules/game_kind.h"

namespace Gumo::GameMode {
namespace {


BlobRuleSettings& NormalRules() { return ModeContext::Current().normalRules; }
EndlessMatchSettings& Endless() { return ModeContext::Current().endless; }

constexpr size_t kExchangeQuickDrop = 2;
constexpr size_t kExchangeZero = 3;
constexpr size_t kExchangeTimeLimit = 12;

}  // namespace

RuleBlock NormalRuleTemplate() {
    RuleBlock block{};
    block.flags = 0x00020C93;
    block.eraseCount = 4;
    block.chainThreshold = 1;
    block.targetPoints = 120;
    block.marginTime = 192;
    static constexpr uint8_t kGroup[12] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 8, 8};
    static constexpr uint8_t kColour[6] = {0, 0, 2, 4, 8, 16};
    std::copy(std::begin(kGroup), std::end(kGroup), block.groupBonus);
    std::copy(std::begin(kColour), std::end(kColour), block.colourBonus);
    return block;
}

void ApplyEndlessWinCounts() {
    if (GetGameState()->playContext != kContextTournament) return;
    Manager* manager = Manager::GetCurrent();
    if (!manager || !IsEndlessKind(manager->GetGameKind())) return;
    manager->SetWinsPerSet(Endless().pointsToWin);
    manager->SetSetsForMatch(Endless().setsToWin);
}

void ExportBlobRuleSettings(const BlobRuleSettings& settings, RuleExchangeRecord* record) {
    record->SetU8(kExchangeQuickDrop, settings.quickDrop ? 1 : 0);
    record->SetU8(kExchangeZero, 0);
    record->SetU16(kExchangeTimeLimit, settings.timeLimit);
}

void ImportBlobRuleSettings(const RuleExchangeRecord& record, const BlobRuleSettings& defaults,
                            BlobRuleSettings* settings) {
    *settings = defaults;
    settings->timeLimit = record.GetU16(kExchangeTimeLimit);
    settings->quickDrop = record.GetU8(kExchangeQuickDrop) == 1 ? 1 : 0;
}

// --- NormalMode ----------------------------------------------------------------------------------

NormalMode::NormalMode(TaskBase* parent) : Base(parent) {
    SetManagerColorBuf(0, new ColorBuf::Base(this, 3));
    new ChainSeed::Manager(this, 0);
    new Fire::Manager(this);
    // The scene object's mode word belongs to the match scene, which is not part of a
    // headless match.
    ApplyEndlessWinCounts();
}

BlobRuleSettings* NormalMode::GetRuleSettings() { return &NormalRules(); }
void NormalMode::SetRuleSettings(const BlobRuleSettings& settings) { NormalRules() = settings; }
void NormalMode::ResetRuleSettings() { NormalRules() = kNormalRuleDefaults; }
EndlessMatchSettings* NormalMode::GetEndlessMatchSettings() { return &Endless(); }

const uint8_t* NormalMode::GetRuleSettings(int32_t /*gameKind*/) const {
    return reinterpret_cast<const uint8_t*>(&NormalRules());
}

void NormalMode::SetupRuleBlock(RuleBlock* block, bool useSettings) {
    *block = NormalRuleTemplate();
    if (!useSettings) {
        ResetRuleSettings();
        return;
    }
    block->eraseCount = NormalRules().eraseCount;
    block->chainThreshold = NormalRules().chainThreshold;
    block->targetPoints = NormalRules().targetPoints;
    block->marginTime = static_cast<int16_t>(NormalRules().marginTime);
    block->timeLimit = NormalRules().timeLimit;
    if (NormalRules().timeLimit >= kNoTimeLimit) block->flags |= kRuleEndless;
    else block->flags &= ~kRuleEndless;
    if (NormalRules().quickDrop) block->flags |= kRuleQuickDrop;
}

Player::GumoPlayerBase* NormalMode::CreatePlayer(TaskBase* parent, uint32_t index) {
    const GameState::PlayerSetup* setup = SetupOf(index);
    auto* player = new Player::GumoPlayer(parent ? parent : this, static_cast<uint8_t>(index), TeamOf(setup),
                                          CharacterOf(setup));
    if (!player) return nullptr;
    auto* field = new Field::GumoFieldBase(player, 6, 12, 0);
    player->SetField(field);
    if (field) field->SetFallLevel(1);
    ApplyDropSetting(field, NormalRules().dropLimit);
    player->SetNext(new Next::Normal(player));
    player->SetOjamaGauge(0, new OjamaGauge::GumoOjamaGaugeBase(player));
    AddScoreAndChainParts(player);
    CreateInputAndOperate(player);
    SetupPlayer(player);
    return player;
}

const HandicapEntry* NormalMode::GetHandicapEntry(uint32_t handicap) {
    return HandicapOf(GetStandardHandicapTable(), handicap);
}

bool NormalMode::ExportRuleSettings(RuleExchangeRecord* record) {
    ExportBlobRuleSettings(NormalRules(), record);
    return true;
}

bool NormalMode::ImportRuleSettings(const RuleExchangeRecord& record) {
    ImportBlobRuleSettings(record, kNormalRuleDefaults, &NormalRules());
    return true;
}

}  // namespace Gumo::GameMode
