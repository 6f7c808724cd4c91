#include "src/game/klogumo/game_mode/klogumo_game_mode.h"

#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/klogumo/chain_seed/klogumo_chain_seed.h"
#include "src/game/klogumo/chain_simulate/klogumo_chain_simulate.h"
#include "src/game/klogumo/fire/fire_manager.h"
#include "src/game/klogumo/game_mode/active_field.h"
#include "src/game/klogumo/next/next_normal.h"
#include "src/game/klogumo/ojama_gauge/klogumo_ojama_gauge.h"
#include "src/game/klogumo/player/chara_tables.h"
#include "src/game/klogumo/player/klogumo_player_base.h"
#include "src/game/klogumo/score/score_base.h"
#include "src/game/rules/match_context.h"
#include "src/game/state/game_state.h"

namespace KloGumo::GameMode {
namespace {
ActiveField* CreateField(Kind kind, Gumo::Player::GumoPlayerBase* player, const FieldSize& size) {
    switch (kind) {
        case Kind::kActive2: return new Active2Field(player, size.width, size.height);
        case Kind::kSmall: return new SmallField(player, size.width, size.height);
        default: return new ActiveField(player, size.width, size.height);
    }
}
}  // namespace

Base::Base(TaskBase* parent, Kind kind) : TaskBase(kTaskGroup, parent), kind_(kind) {
    Gumo::MatchContext::Current().mixedGameMode = this;
    // Every chain and line clear of the mode flies through the attack manager; the wide and
    // the small-blob modes make a second one, which the match's players then use.
    new Fire::Manager(this);
    // The wide and the small-blob modes load the small drop patterns.
    if (kind_ != Kind::kActive) {
        new ChainSeed::Manager(this, ChainSeed::Manager::kSmallSet);
        new Fire::Manager(this);
    }
}

Base::~Base() {
    if (Gumo::MatchContext::Current().mixedGameMode == this) Gumo::MatchContext::Current().mixedGameMode = nullptr;
}

Base* Base::GetCurrent() { return Gumo::MatchContext::Current().mixedGameMode; }

FieldSize Base::SizeOf(Kind kind) {
    switch (kind) {
        case Kind::kActive2: return {8, 16, 3, 6};
        case Kind::kSmall: return {10, 20, 4, 7};
        default: return {6, 12, -1, -1};
    }
}

void Base::FillRuleBlock(Gumo::RuleBlock* block, bool applySettings) const {
    FillActiveRuleBlock(block, applySettings, GetGameState()->playContext);
}

const int32_t* Base::GetCharaParams(const Gumo::Player::GumoPlayerBase& player) const {
    const Gumo::RuleBlock* rules = player.GetRuleBlock();
    if (!rules || !rules->Has(Gumo::kRuleCharacterTables)) return GetDefaultRuleRecord();
    return GetCharaRuleRecord(player.GetCharacter());
}

const ComLevelEntry* Base::GetComLevelEntry(uint32_t index) const {
    return KloGumo::GetComLevelEntry(kind_ == Kind::kSmall, index);
}

Player::KloGumoPlayerBase* Base::CreatePlayer(TaskBase* parent, uint8_t index, uint8_t character) {
    auto* player = new Player::KloGumoPlayerBase(parent, index, 0, character);
    if (!player) return nullptr;
    const FieldSize size = SizeOf(kind_);
    ActiveField* field = CreateField(kind_, player, size);
    if (field) {
        if (size.firstLosingColumn >= 0) field->SetDeathColumns(size.firstLosingColumn, size.lastLosingColumn);
        field->SetOjamaDropLimit(kind_ == Kind::kSmall ? GetSmallRuleSettings()->ojamaDropLimit
                                                       : GetActiveRuleSettings()->ojamaDropLimit);
        player->SetField(field);
    }
    // A part that cannot be made leaves the player without it; it plays on.
    if (auto* next = new Next::Normal(player, false)) player->SetNext(next);
    if (auto* gauge = new OjamaGauge::KlogumoOjamaGauge(player)) player->SetOjamaGauge(0, gauge);
    if (auto* score = new Score::Base(player)) player->SetScore(score);
    if (auto* simulator = new ChainSimulate::KloGumoChainSimulate(player)) {
        simulator->ShareBoardSearches(&boardSearches_);
        player->SetChainSimulate(simulator);
    }
    if (kind_ == Kind::kSmall) player->SetChainSeed(new ChainSeed::KloGumoChainSeed(player, nullptr));
    return player;
}

}  // namespace KloGumo::GameMode
