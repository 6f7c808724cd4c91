#include "src/game/mode/klogumo_mode.h"

#include <memory>

#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klogumo/color_buf/color_buf_base.h"
#include "src/game/klogumo/field/klogumo_field_base.h"
#include "src/game/klogumo/player/klogumo_player_base.h"
#include "src/game/klogumo_match/operate/klogumo_operate_com.h"
#include "src/game/klogumo_match/operate/klogumo_operate_network.h"
#include "src/game/klogumo_match/operate/klogumo_operate_relay_port.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/mode_parts.h"
#include "src/game/mode/think_factory.h"

namespace Gumo::GameMode {
namespace {

constexpr uint16_t kMixedStrongestBit = 0x1;
constexpr uint32_t kMixedTopLevel = 9;

KloGumo::Field::KloGumoFieldBase* MixedFieldOf(Player::GumoPlayerBase* player) {
    return dynamic_cast<KloGumo::Field::KloGumoFieldBase*>(player->GetField());
}

// The contexts whose matches are decided by the rule record's sets and wins; the others keep
// the counts the manager chose for its context.
bool TakesRecordSetCounts(int32_t playContext) {
    return playContext == kContextLocalVersus || playContext == kContextVersus || playContext == kContextDemo ||
           playContext == kContextTournament;
}

}  // namespace

KloGumoMode::KloGumoMode(TaskBase* parent, int32_t gameKind)
    : Base(parent), mixed_(new KloGumo::GameMode::Base(this, KindOf(gameKind))) {
    // The pieces' colours come from the manager's first colour buffer; the wide and the
    // small-blob modes make a second one that takes its place.
    SetManagerColorBuf(0, new KloGumo::ColorBuf::Base(this, 3));
    if (KindOf(gameKind) != KloGumo::GameMode::Kind::kActive) SetManagerColorBuf(0, new KloGumo::ColorBuf::Base(this, 3));
    TakeSetCounts();
}

void KloGumoMode::TakeSetCounts() {
    Manager* manager = Manager::GetCurrent();
    const KloGumo::ActiveRuleSettings* rules = KloGumo::GetActiveRuleSettings();
    if (manager == nullptr || rules == nullptr || !TakesRecordSetCounts(PlayContext())) return;
    manager->SetSetsForMatch(rules->setsToWin);
    manager->SetWinsPerSet(rules->winsPerSet);
}

KloGumo::GameMode::Kind KloGumoMode::KindOf(int32_t gameKind) {
    switch (gameKind) {
        case kKindMixed7: return KloGumo::GameMode::Kind::kSmall;
        case kKindMixedActive: return KloGumo::GameMode::Kind::kActive2;
        default: return KloGumo::GameMode::Kind::kActive;
    }
}

void KloGumoMode::SetupRuleBlock(RuleBlock* block, bool useSettings) {
    if (mixed_) mixed_->FillRuleBlock(block, useSettings);
}

Player::GumoPlayerBase* KloGumoMode::CreatePlayer(TaskBase* parent, uint32_t index) {
    if (!mixed_) return nullptr;
    const GameState::PlayerSetup* setup = SetupOf(index);
    Player::GumoPlayerBase* player =
        mixed_->CreatePlayer(parent ? parent : this, static_cast<uint8_t>(index), CharacterOf(setup));
    if (!player) return nullptr;
    CreateInputAndOperate(player);
    SetupPlayer(player);
    return player;
}

const HandicapEntry* KloGumoMode::GetHandicapEntry(uint32_t handicap) {
    return &GetStandardHandicapTable()[handicap < 5 ? handicap : 2];
}

const uint16_t* KloGumoMode::GetChainPowerTable(Player::GumoPlayerBase* /*player*/) {
    return KloGumo::GetMixedChainPowerTable();
}

// The online rule exchange of the mixed modes goes with the online relay of these rules.
bool KloGumoMode::ExportRuleSettings(RuleExchangeRecord* /*record*/) { return false; }
bool KloGumoMode::ImportRuleSettings(const RuleExchangeRecord& /*record*/) { return false; }

void KloGumoMode::CreateOperate(Player::GumoPlayerBase* player) {
    KloGumo::Field::KloGumoFieldBase* field = MixedFieldOf(player);
    const GameState::PlayerSetup* setup = SetupOf(player->GetPlayerIndex());
    const bool human = !setup || IsHumanSetup(*setup);
    Operate::IOperate* operate = nullptr;
    if (HasRelay()) {
        operate = new KloGumo::Operate::Network(player, field, std::make_unique<KloGumo::Operate::NetPlayRelayPort>());
    } else if (human) {
        operate = new KloGumo::Operate::KloGumoOperateBase(player, field);
    } else {
        operate = new KloGumo::Operate::Com(player, field);
    }
    player->SetOperate(operate);
}

void KloGumoMode::MakeComputerPlayer(Player::GumoPlayerBase* player) {
    if (!player) return;
    const IManager* manager = IManager::GetCurrent();
    if (HasRelay() && manager && !manager->IsLocalPlayer(player->GetPlayerIndex())) return;
    GiveBrain(player, BrainSeed(player));
    if (HasRelay()) return;
    delete player->GetOperate();
    player->SetOperate(new KloGumo::Operate::Com(player, MixedFieldOf(player)));
}


Think::IBase* KloGumoMode::CreateThink(Player::GumoPlayerBase* player, const Think::ThinkParams& params, uint32_t seed) {
    const Think::ThinkMakers& makers = Think::GetThinkMakers();
    // Without a mixed maker (a scripted seat, say) the seat gets what the base makes.
    if (!player || !makers.makeMixed) return Base::CreateThink(player, params, seed);
    const GameState::PlayerSetup* setup = SetupOf(player->GetPlayerIndex());
    uint32_t level = setup ? GetComputerLevel(*setup) : 0;
    if (setup && (setup->gumoLevel & kMixedStrongestBit)) level = kMixedTopLevel;
    return makers.makeMixed(player, params, Think::GetKlotanThinkRow(level), seed, makers.context);
}

}  // namespace Gumo::GameMode
