#include "src/overlay/toko/mixed/klogumo2p_toko.h"

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/main/main_services.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/endless_records.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/toko/toko_disp.h"
#include "src/overlay/toko/toko_rules.h"
#include "src/overlay/toko/toko_vs_wins.h"

namespace KloGumo::P2P {
namespace {

constexpr uint32_t kLocalPlayer = 0;
constexpr uint32_t kStreakOpponent = 1;

}  // namespace

cKloGumoToko::cKloGumoToko(TaskBase* parent, rk::game::GameManager* gameManager, const Gumo::Toko::EndlessHud& hud)
    : cKloGumo2P(parent, gameManager), hud_(hud) {}

cKloGumoToko::~cKloGumoToko() {
    loader_.KillTask();
    record_.KillTask();
    banner_.reset();
}

Gumo::P2P::TokoPlayerLoadAsync* cKloGumoToko::GetOpponentLoader() const {
    return static_cast<Gumo::P2P::TokoPlayerLoadAsync*>(loader_.Get());
}

void cKloGumoToko::ReportWins(int32_t wins, void* scene) {
    if (scene != nullptr) static_cast<cKloGumoToko*>(scene)->OnWinsChanged(wins);
}

bool cKloGumoToko::IsStreak() const { return GetGameState()->playContext == Gumo::kContextTeamBattle; }

// The fall levels are not reset with a game: a streak's speed is the one its wins gave.
void cKloGumoToko::BeginGame() {
    cKloGumo2P::BeginGame();
    ended_ = false;
    if (!IsStreak()) return;
    auto* loader = new Gumo::P2P::TokoPlayerLoadAsync(this, kStreakOpponent);
    loader->SetCallback(&cKloGumoToko::ReportWins, this);
    loader_.Set(loader);
    record_.Set(new Gumo::P2P::VsRecordDisp(this));
    subBattle_.Make(this);
}

// The streak's wins, shown until the player confirms; outside a streak nothing to show. The
// game's result is ready by now: the win pop-up still up leaves as lost.
bool cKloGumoToko::StartEndDisplay() {
    if (IsStreak()) ended_ = true;
    auto* record = static_cast<Gumo::P2P::VsRecordDisp*>(record_.Get());
    const Gumo::P2P::TokoPlayerLoadAsync* loader = GetOpponentLoader();
    if (IsStreak() && record != nullptr && loader != nullptr) record->SetScore(static_cast<uint32_t>(loader->GetWins()));
    return true;
}

bool cKloGumoToko::IsEndDisplayDone() {
    const auto* record = static_cast<const Gumo::P2P::VsRecordDisp*>(record_.Get());
    return !IsStreak() || record == nullptr || record->IsDone();
}

void cKloGumoToko::EndGame() {
    subBattle_.Release(kStreakOpponent);
    loader_.KillTask();
    record_.KillTask();
    cKloGumo2P::EndGame();
    banner_.reset();
    ended_ = true;
}

// Only the local player's fall speed rises with the wins; the opponents keep theirs, and
// nothing flashes behind the fields.
void cKloGumoToko::OnWinsChanged(int32_t count) {
    if (ended_) return;
    const Gumo::Toko::WinsChange change = Gumo::Toko::ApplyReportedWins(wins_, count);
    rawWins_ = change.rawWins;
    wins_ = change.shownWins;
    if (change.showsWins) (void)new Gumo::P2P::TokoVsWinsDisp(this, wins_, &rawWins_, &ended_);
    if (!change.bandChanged) return;
    Gumo::Manager* manager = GetManager();
    Gumo::Player::GumoPlayerBase* player = manager != nullptr ? manager->GetPlayerRaw(kLocalPlayer) : nullptr;
    Gumo::Field::GumoFieldBase* field = player != nullptr ? player->GetField() : nullptr;
    if (field != nullptr) field->SetFallLevel(change.fallLevel);
}

// A streak's result goes to the versus record of its kind: the wins, the local player's best
// chain and the play time. A new one is saved at once and shows its banner.
bool cKloGumoToko::StartNewRecord() {
    Gumo::Manager* manager = GetManager();
    const Gumo::Player::GumoPlayerBase* player = manager != nullptr ? manager->GetPlayerRaw(kLocalPlayer) : nullptr;
    if (!IsStreak() || player == nullptr) return false;
    const Gumo::Field::GumoFieldBase* field = player->GetField();
    const GameState::PlayerSetup* setup = Gumo::Main::Base::GetPlayerSetup(kLocalPlayer);
    Gumo::GameMode::EndlessResult result{};
    result.b = static_cast<uint32_t>(wins_);
    result.c = field != nullptr ? field->GetBestChain() : 0;
    result.d = manager->GetPlaySeconds();
    result.character = setup != nullptr ? setup->characterId : Gumo::Toko::kNoCharacter;
    if (!Gumo::GameMode::UpdateKindRecord(result, GetGameState()->gameKind)) return false;
    Gumo::Main::Services::Get().WriteMainSaveBlock();
    if (hud_.newRecord != nullptr && AreDisplaysEnabled()) banner_ = hud_.newRecord(Gumo::P2P::CurrentMatchPartMakers().uiGame);
    return true;
}

bool cKloGumoToko::IsNewRecordDone() { return banner_ == nullptr || banner_->IsLooping(); }

}  // namespace KloGumo::P2P
