#include "src/overlay/gumo2p/gumo_2p.h"

#include "src/game/match/netplay/net_play.h"
#include "src/game/klogumo/manager/klogumo_manager.h"

#include "src/game/match/main/main_services.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/replay/manager_match_link.h"
#include "src/game/match/replay/replay_links.h"
#include "src/game/match/replay/replay_player.h"
#include "src/game/match/replay/replay_record.h"
#include "src/game/mode/game_mode_factory.h"
#include "src/game/rules/game_kind.h"
#include "src/overlay/gumo2p/effect_2p.h"

namespace Gumo::P2P {
namespace {
constexpr uint8_t kMaxRecordedPlayers = 4;

// Matches that keep no replay: online versus, demonstrations, lessons, more than four
// players, the boss and team skill battles and the first two mixed kinds.
bool IsRecordedMatch(const GameState::MatchSettings& settings) {
    const int32_t context = settings.playContext;
    if (context == kContextTeamBattle || context == kContextDemo || context == kContextLesson) return false;
    if (settings.playerCount > kMaxRecordedPlayers) return false;
    const int32_t kind = settings.gameKind;
    return kind != kKindSkillBattleBoss && kind != kKindMixed7 && kind != kKindMixed8;
}
}  // namespace

cGumo2P::cGumo2P(TaskBase* parent, rk::game::GameManager* gameManager)
    : Main::Base(parent, gameManager) {
    // The menus' stage list comes with the selection lists of the displays; without one a
    // random choice falls to the first stage the list lookup answers.
    ChooseStage(nullptr);
    CreateReplayObjects();
}

cGumo2P::~cGumo2P() {
    // The manager, the mode and the effect are tasks and works under the scene and die with
    // it (the child tasks are deleted first). The recorder and the player are works of the
    // scene too; their links go first so that nothing reaches them through the current
    // instances while they are deleted.
    recordLinks_.reset();
    playerLinks_.reset();
    matchLink_.reset();
    SetManagerPort(nullptr);
}

void cGumo2P::CreateReplayObjects() {
    const GameState::MatchSettings* settings = GetGameState();
    if (settings->link == kLinkReplayViewing) {
        player_ = new Replay::Player(this);
        if (player_ == nullptr) return;
        // The replay chosen in the list waits in the store; without one the viewer shows the
        // load error instead of playing.
        static_cast<void>(player_->LoadFromCurrent());
        playerLinks_ = std::make_unique<Replay::PlayerLinks>(player_);
        return;
    }
    if (Replay::Player::GetCurrent() != nullptr || !IsRecordedMatch(*settings)) return;
    record_ = new Replay::Record(this);
    if (record_ == nullptr) return;
    recordLinks_ = std::make_unique<Replay::RecordLinks>(record_);
}

cGumo2P* cGumo2P::GetInstance() { return static_cast<cGumo2P*>(Main::Base::GetCurrent()); }

void cGumo2P::Exec() { Sequence(); }

void cGumo2P::CreateMatch() {
    const GameState::MatchSettings* settings = GetGameState();
    effect_ = new Effect2P(this);
    const bool mixed = settings->gameKind == kKindMixed7 || settings->gameKind == kKindMixed8 ||
                       settings->gameKind == kKindMixedActive;
    const auto gameKind = static_cast<uint32_t>(settings->gameKind);
    Manager* manager = mixed ? new KloGumo::Manager(this, gameKind, settings->playerCount, 0)
                             : new Manager(this, gameKind, settings->playerCount, 0);
    if (manager == nullptr) {
        return;
    }
    manager->SetEffect(effect_);
    manager->SetLink(this);
    // An internet match outside replay viewing speaks through the online relay.
    NetPlayPort* online = Main::Services::Get().GetNetPlayPort();
    if (online != nullptr && online->IsInternetSession() && player_ == nullptr) {
        const uint32_t relayMode = online->IsMirroredPlay() ? NetPlay::kModeMirrored : settings->playerCount > 4 ? 1 : 0;
        relay_ = new NetPlay(this, relayMode, online);
    }
    mode_ = GameMode::CreateGameMode(this, settings->gameKind);
    port_.Bind(manager);
    SetManagerPort(&port_);
    if (record_ != nullptr || player_ != nullptr) {
        matchLink_ = std::make_unique<Replay::ManagerMatchLink>(manager);
    }
    if (player_ != nullptr && player_->IsLoaded()) {
        // The replay was loaded before the manager existed: its wins per set and the set
        // counts of its seats are handed over now, before the first game is set up.
        const Replay::Header& header = player_->GetImage()->header;
        for (uint32_t p = 0; p < header.playerCount && p < kMaxRecordedPlayers; ++p) {
            manager->SetSetCount(p, player_->GetSetup(p).setsWon);
        }
        manager->SetWinsPerSet(header.winsPerSet.Get());
    }
}

GameState::PlayerSetup* cGumo2P::GetPlayerSetup(uint32_t index) {
    return Main::Base::GetPlayerSetup(index);
}

bool cGumo2P::IsPauseMenuOpen() const { return Main::Services::Get().IsPauseMenuOpen(); }

bool cGumo2P::HasSetCounter() const { return Main::Services::Get().HasSetCounter(); }

uint16_t cGumo2P::GetSavedSetCount(uint32_t index) const {
    const uint32_t wins = Main::Services::Get().GetSetCounterWins(index);
    return static_cast<uint16_t>(wins > 0xFFFF ? 0xFFFF : wins);
}

void cGumo2P::ResetSetCounter() {
    Main::Services& services = Main::Services::Get();
    if (services.HasSetCounter()) services.ResetSetCounter();
}

void cGumo2P::ResetStarsForRound(bool /*fourPlayer*/) { Main::Services::Get().ResetWinStars(); }

bool cGumo2P::IsReplayPlayback() const { return player_ != nullptr; }

uint8_t cGumo2P::GetPlaybackVersion() const { return player_ != nullptr ? player_->GetVersion() : 0; }

void cGumo2P::CheckStopFrame(uint32_t /*playerIndex*/, uint32_t frame) {
    if (player_ != nullptr) player_->CheckStopFrame(frame);
}

bool cGumo2P::IsRecordingReplay() const { return record_ != nullptr && record_->IsRecording(); }

void cGumo2P::AddActionLog(const ActionRecord& record) {
    if (record_ != nullptr) record_->AddActionLog(record);
}

void cGumo2P::SetOwnerValue(uint32_t value) {
    if (record_ != nullptr) record_->SetOwnerValue(value);
}

}  // namespace Gumo::P2P
