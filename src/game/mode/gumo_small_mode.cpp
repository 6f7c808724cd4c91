#include "src/game/mode/gumo_small_mode.h"

#include <algorithm>

#include "src/game/gumo/chain_seed/chain_seed_manager.h"
#include "src/game/gumo/color_buf/color_buf_base.h"
#include "src/game/gumo/gumo_fire.h"
#include "src/game/blob_rules/next/next_normal.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/player/gumo_player.h"
#include "src/game/mode/mode_context.h"
#include "src/game/mode/mode_parts.h"
#include "src/game/mode/think_factory.h"

namespace Gumo::GameMode {
namespace {

BlobRuleSettings& Rules() { return ModeContext::Current().smallRules; }

RuleBlock SmallRuleTemplate() {
    RuleBlock block = NormalRuleTemplate();
    block.flags = 0x00009D87;
    block.marginTime = 128;
    return block;
}

}  // namespace

// --- SmallField ----------------------------------------------------------------------------------

SmallField::SmallField(Player::GumoPlayerBase* player) : GumoFieldBase(player, kWidth, kHeight, 0) {
    ResetDeathColumns();
}

void SmallField::ResetDeathColumns() {
    std::fill(deathColumns_.begin(), deathColumns_.end(), 0);
    for (uint32_t column : {kEntryColumn, kEntryColumn + 1}) {
        if (column < deathColumns_.size()) deathColumns_[column] = 1;
    }
}

// --- SmallMode -----------------------------------------------------------------------------------

SmallMode::SmallMode(TaskBase* parent) : Base(parent) {
    SetManagerColorBuf(0, new ColorBuf::Base(this, 3));
    new ChainSeed::Manager(this, 1);
    new Fire::Manager(this);
    ApplyEndlessWinCounts();
}

BlobRuleSettings* SmallMode::GetRuleSettings() { return &Rules(); }
void SmallMode::SetRuleSettings(const BlobRuleSettings& settings) { Rules() = settings; }
void SmallMode::ResetRuleSettings() { Rules() = kSmallRuleDefaults; }

const uint8_t* SmallMode::GetRuleSettings(int32_t /*gameKind*/) const {
    return reinterpret_cast<const uint8_t*>(&Rules());
}

void SmallMode::SetupRuleBlock(RuleBlock* block, bool useSettings) {
    *block = SmallRuleTemplate();
    if (!useSettings) {
        ResetRuleSettings();
        return;
    }
    block->eraseCount = Rules().eraseCount;
    block->chainThreshold = Rules().chainThreshold;
    block->targetPoints = Rules().targetPoints;
    block->marginTime = static_cast<int16_t>(Rules().marginTime);
    block->timeLimit = Rules().timeLimit;
    const bool unlimited = Rules().timeLimit >= kNoTimeLimit;
    block->noTimeLimit = unlimited ? 1 : 0;
    if (unlimited) block->flags |= kRuleEndless;
    else block->flags &= ~kRuleEndless;
    if (Rules().quickDrop) block->flags |= kRuleQuickDrop;
    else block->flags &= ~kRuleQuickDrop;
}

Player::GumoPlayerBase* SmallMode::CreatePlayer(TaskBase* parent, uint32_t index) {
    const GameState::PlayerSetup* setup = SetupOf(index);
    auto* player = new Player::GumoPlayer(parent ? parent : this, static_cast<uint8_t>(index), TeamOf(setup),
                                          CharacterOf(setup));
    if (!player) return nullptr;
    auto* field = new SmallField(player);
    player->SetField(field);
    if (field) {
        if (IsEndlessKind(GameKind())) field->SetSpeedUpInterval(SmallField::kEndlessSpeedUpInterval);
        field->SetFallLevel(1);
    }
    ApplyDropSetting(field, Rules().dropLimit);
    player->SetNext(new Next::Normal(player));
    player->SetOjamaGauge(0, new OjamaGauge::GumoOjamaGaugeBase(player));
    AddScoreAndChainParts(player);
    CreateInputAndOperate(player);
    SetupPlayer(player);
    return player;
}

const HandicapEntry* SmallMode::GetHandicapEntry(uint32_t handicap) {
    return HandicapOf(GetStandardHandicapTable(), handicap);
}

bool SmallMode::ExportRuleSettings(RuleExchangeRecord* record) {
    ExportBlobRuleSettings(Rules(), record);
    return true;
}

bool SmallMode::ImportRuleSettings(const RuleExchangeRecord& record) {
    ImportBlobRuleSettings(record, kSmallRuleDefaults, &Rules());
    return true;
}

Think::IBase* SmallMode::CreateThink(Player::GumoPlayerBase* player, const Think::ThinkParams& params, uint32_t seed) {
    Think::IBase* brain = Base::CreateThink(player, params, seed);
    const Think::ThinkMakers& makers = Think::GetThinkMakers();
    if (brain && player->IsGumoPlayer() && makers.blobParams) {
        if (Think::ThinkParams* live = makers.blobParams(brain, makers.context)) {
            live->flags &= static_cast<uint16_t>(~Think::kThinkChainPotential);
        }
    }
    return brain;
}

}  // namespace Gumo::GameMode
