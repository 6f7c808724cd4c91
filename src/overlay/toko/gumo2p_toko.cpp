#include "src/overlay/toko/gumo2p_toko.h"

#include <algorithm>
#include <iterator>

#include "src/game/color_universal_manager.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/main/main_services.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/endless_records.h"
#include "src/game/mode/match_sound.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/match_field_layout.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/toko/toko_disp.h"
#include "src/overlay/toko/toko_vs_wins.h"
#include "src/sound/sound_front_end.h"
#include "src/system/trophy_system.h"

namespace Gumo::Toko {

void cTokoMultiFeverLoseListener::OnLose(uint32_t playerIndex) {
    if (*list_ != nullptr) (*list_)->HideScore(static_cast<uint8_t>(playerIndex));
}

}  // namespace Gumo::Toko

namespace Gumo::P2P {
namespace {

constexpr uint32_t kListOne = 1;
constexpr uint32_t kListTwo = 2;
constexpr uint32_t kFieldsOfBand = 4;
// The seat a streak's opponents take.
constexpr uint32_t kStreakOpponent = 1;
// The handicap class of a seat: the low three bits of its control word.
constexpr uint16_t kHandicapBits = 0x7;
// The seat's alternate look, stored with its record.
constexpr uint16_t kAlternateLookBit = 0x8000;
// The rule block's flag of the marathon without its level cap, kept in its own list.
constexpr uint32_t kEndlessMarathonFlag = 1u << 22;
constexpr uint32_t kMostAllClears = 999;
// A streak's opponent seat as the next streak finds it: a computer (identity 1, its further
// identity bits cleared) that faces one user.
constexpr uint16_t kStreakSeatKeptBits = 0xFF8F;
constexpr uint16_t kStreakSeatComputer = 0x208;
// The exit codes that leave a streak for the menus (not the retry or the next game).
constexpr uint32_t kStreakExitCodes[] = {1, 2, 6};
// The trophies of the longest knockout streak.
constexpr uint32_t kStreakTrophyCategory = 2;

GameMode::EndlessResult TokoSceneResult(uint32_t a, uint32_t b, uint32_t c, uint32_t d, const GameState::PlayerSetup* setup) {
    GameMode::EndlessResult result{};
    result.a = a;
    result.b = b;
    result.c = c;
    result.d = d;
    result.character = setup != nullptr ? setup->characterId : 0xFF;
    result.flag = setup != nullptr && (setup->klotLevel & kAlternateLookBit) != 0 ? 1 : 0;
    return result;
}

constexpr uint32_t kStageChangeSound = 32;
constexpr uint8_t kCoverScreen = 0;

}  // namespace

cGumoToko::cGumoToko(TaskBase* parent, rk::game::GameManager* gameManager, const Toko::EndlessHud& hud)
    : cGumo2P(parent, gameManager), hud_(hud) {
    // The endless games are played without the colour filter of the players' options.
    if (ColorUniversalManager* filter = ColorUniversalManager::GetInstance()) filter->SetOffContext();
}

// No voice of the endless game carries on into what follows it.
cGumoToko::~cGumoToko() {
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) sound->StopAllVoices();
    loader_.KillTask();
    record_.KillTask();
    ListenForLosses(false);
    KillList();
    banner_.reset();
}

bool cGumoToko::IsStreak() const { return PlaysStreak() && GetGameState()->playContext == kContextTeamBattle; }

Bg2P* cGumoToko::MakeBackground() {
    StagePackSource* stagePacks = CurrentMatchPartMakers().stagePacks;
    const int32_t kind = GetGameState()->gameKind;
    const bool fourBlock = kind >= kKindMarathon && kind <= kKindTimeAttack;
    cTokoBG* background = fourBlock ? new cTokoKlotanBG(this, stagePacks) : new cTokoBG(this, stagePacks);
    background_.Set(background);
    return background;
}

void cGumoToko::MakeList(uint32_t columns) {
    KillList();
    if (hud_.list == nullptr || !AreDisplaysEnabled()) return;
    const GameState::MatchSettings* settings = GetGameState();
    list_ = hud_.list(CurrentMatchPartMakers().uiGame, columns, settings->gameKind, settings->playerCount);
    if (list_ != nullptr) list_->StartList();
}

void cGumoToko::KillList() { list_.reset(); }

// Registered on every field of a fever game of several players, for the game's length.
void cGumoToko::ListenForLosses(bool on) {
    Manager* manager = GetManager();
    if (manager == nullptr || on == listening_) return;
    for (uint32_t p = 0; p < manager->GetPlayerCount(); ++p) {
        Player::GumoPlayerBase* player = manager->GetPlayerRaw(p);
        Field::GumoFieldBase* field = player != nullptr ? player->GetField() : nullptr;
        if (field == nullptr) continue;
        if (on) field->AddListener(&loseListener_);
        else field->RemoveListener(&loseListener_);
    }
    listening_ = on;
}

void cGumoToko::BeginGame() {
    cGumo2P::BeginGame();
    ended_ = false;
    countedStreak_ = -1;
    newRecord_ = false;
    const GameState::MatchSettings* settings = GetGameState();
    if (IsStreak()) {
        // A new streak starts at the slowest band, and its opponents come one after another.
        OnWinsChanged(0);
        auto* loader = new TokoPlayerLoadAsync(this, kStreakOpponent);
        loader->SetCallback(&cGumoToko::ReportWins, this);
        loader->SetBandForOpponents(true);
        loader_.Set(loader);
        record_.Set(new VsRecordDisp(this));
        subBattle_.Make(this);
        return;
    }
    if (settings->playerCount == 1) MakeList(kListOne);
    if (settings->gameKind == kKindFever && settings->playerCount > 1) ListenForLosses(true);
}

void cGumoToko::Restart() {
    cGumo2P::Restart();
    if (!IsStreak() && GetGameState()->playerCount == 2) MakeList(kListTwo);
}

void cGumoToko::SendMessageToLayer(uint32_t layer, const MatchMessage& message) {
    cGumo2P::SendMessageToLayer(layer, message);
    if (layer == kFieldLayoutMessageLayer && list_ != nullptr) list_->OnHudMessage(message);
}

void cGumoToko::ApplyStageBgm() {
    Sound::StopAllVoicesAndApplySettings();
    cGumo2P::ApplyStageBgm();
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) sound->StopAllVoices();
}

void cGumoToko::ReturnStreakSeat() {
    const GameState::PlayerSetup* seat = Main::Base::GetPlayerSetup(kStreakOpponent);
    if (seat == nullptr) return;
    GameState::PlayerSetup setup = *seat;
    setup.control = static_cast<uint16_t>((setup.control & kStreakSeatKeptBits) | kStreakSeatComputer);
    SetPlayerSetup(kStreakOpponent, setup);
}

void cGumoToko::KillMatchTaskGroups() {
    banner_.reset();
    KillList();
    cGumo2P::KillMatchTaskGroups();
    ended_ = true;
    wins_ = 0;
}

void cGumoToko::RequestExit(uint32_t code) {
    if (IsStreak() && std::find(std::begin(kStreakExitCodes), std::end(kStreakExitCodes), code) != std::end(kStreakExitCodes)) {
        GetGameState()->playerCount = 1;
        ReturnStreakSeat();
    }
    cGumo2P::RequestExit(code);
}

bool cGumoToko::CheckResultReady() {
    if (!cGumo2P::CheckResultReady()) return false;
    if (!ended_ && IsStreak() && !IsReplayViewing()) CountStreakTrophies();
    ended_ = true;
    return true;
}

// The play statistics keep the longest streak; its trophies are checked against it at once.
void cGumoToko::CountStreakTrophies() {
    const TokoPlayerLoadAsync* loader = GetOpponentLoader();
    countedStreak_ = loader != nullptr ? loader->GetWins() : wins_;
    TrophySystem::RaiseCounter(static_cast<uint32_t>(countedStreak_));
    if (TrophySystem* trophies = TrophySystem::GetInstance()) trophies->CheckTrophies(kStreakTrophyCategory);
}

void cGumoToko::EndGame() {
    if (IsStreak()) ReturnStreakSeat();
    subBattle_.Release(kStreakOpponent);
    loader_.KillTask();
    record_.KillTask();
    ListenForLosses(false);
    KillList();
    cGumo2P::EndGame();
    banner_.reset();
    ended_ = true;
}

TokoPlayerLoadAsync* cGumoToko::GetOpponentLoader() const { return static_cast<TokoPlayerLoadAsync*>(loader_.Get()); }

void cGumoToko::ReportWins(int32_t wins, void* scene) {
    if (scene != nullptr) static_cast<cGumoToko*>(scene)->OnWinsChanged(wins);
}

void cGumoToko::OnWinsChanged(int32_t count) {
    if (ended_) return;
    const Toko::WinsChange change = Toko::ApplyReportedWins(wins_, count);
    rawWins_ = change.rawWins;
    wins_ = change.shownWins;
    if (change.showsWins) (void)new TokoVsWinsDisp(this, wins_, &rawWins_, &ended_);
    // The slowest band is set whenever a streak begins, changed or not.
    if (!change.bandChanged && count != 0) return;
    SetEveryFallLevel(change.fallLevel);
    auto* background = static_cast<cTokoBG*>(background_.Get());
    if (change.flashes && background != nullptr) background->RequestFlash();
}

void cGumoToko::SetEveryFallLevel(uint8_t level) {
    Manager* manager = GetManager();
    for (uint32_t p = 0; manager != nullptr && p < kFieldsOfBand; ++p) {
        Player::GumoPlayerBase* player = manager->GetPlayerRaw(p);
        Field::GumoFieldBase* field = player != nullptr ? player->GetField() : nullptr;
        if (field != nullptr) field->SetFallLevel(level);
    }
}

// The end display is the list's ending; a game without a list is done at once.
// A streak's end display is the wins it reached, shown until the player confirms. The game's
// result is ready by now: the win pop-up still up leaves as lost.
bool cGumoToko::StartEndDisplay() {
    if (IsStreak()) ended_ = true;
    if (auto* record = static_cast<VsRecordDisp*>(record_.Get())) {
        const TokoPlayerLoadAsync* loader = GetOpponentLoader();
        record->SetScore(static_cast<uint32_t>(loader != nullptr ? loader->GetWins() : wins_));
    }
    if (list_ != nullptr) list_->RequestListEnd();
    return true;
}

bool cGumoToko::IsEndDisplayDone() {
    if (IsStreak()) {
        const auto* record = static_cast<const VsRecordDisp*>(record_.Get());
        return record == nullptr || record->IsDone();
    }
    return list_ == nullptr || list_->IsListFinished();
}

VsRecordDisp* cGumoToko::GetRecordDisplay() const { return static_cast<VsRecordDisp*>(record_.Get()); }

// Computers keep no records, and in an internet match only this machine's player does.
bool cGumoToko::MayKeepRecord(uint32_t index) const {
    Manager* manager = GetManager();
    const Player::GumoPlayerBase* player = manager != nullptr ? manager->GetPlayerRaw(index) : nullptr;
    if (player == nullptr || player->HasThink()) return false;
    return !Main::Services::Get().IsOnlineSession() || index == GetGameState()->localPlayerIndex;
}

bool cGumoToko::RunRankingUpdate(uint32_t index, bool save) {
    Manager* manager = GetManager();
    const Player::GumoPlayerBase* player = manager->GetPlayerRaw(index);
    const Field::GumoFieldBase* field = player->GetField();
    const Score::IBase* score = player->GetScore();
    if (field == nullptr || score == nullptr) return false;
    const GameState::PlayerSetup* setup = Main::Base::GetPlayerSetup(index);
    const uint32_t frames = player->GetElapsedFrames();
    const int32_t kind = GetGameState()->gameKind;
    if (IsStreak()) {
        return GameMode::UpdateKindRecord(TokoSceneResult(0, static_cast<uint32_t>(wins_), field->GetBestChain(),
                                                          manager->GetPlaySeconds(), setup),
                                          kind);
    }
    const uint32_t handicap = setup != nullptr ? (setup->control & kHandicapBits) : 0;
    switch (kind) {
        case kKindFever:
            return GameMode::UpdateHandicapRecord(
                TokoSceneResult(score->GetFinalScore(), field->GetFallLevel(),
                                std::min<uint32_t>(field->GetAllClearCount(), kMostAllClears), frames, setup),
                handicap, save);
        case kKindSmall:
            return GameMode::UpdateHandicapRecord(
                TokoSceneResult(score->GetFinalScore(), field->GetFallLevel(), field->GetBestChain(), frames, setup),
                handicap, save);
        case kKindNormal:
            return GameMode::UpdateHandicapRecord(
                TokoSceneResult(score->GetFinalScore(), field->GetFallLevel(), score->GetTotalErased(), frames, setup),
                handicap, save);
        case kKindMarathon: {
            const GameMode::EndlessResult result = TokoSceneResult(score->GetScore(), frames, score->GetExtraTotal(), 0, setup);
            const bool endless = (player->GetRuleBlock()->flags & kEndlessMarathonFlag) != 0;
            return endless ? GameMode::UpdateEndlessMarathonRecord(result, save) : GameMode::UpdateMarathonRecord(result, save);
        }
        case kKindLineRace:
            return GameMode::UpdateLineRaceRecord(TokoSceneResult(score->GetScore(), frames, score->GetExtraTotal(), 0, setup),
                                                  save);
        case kKindTimeAttack:
            return GameMode::UpdateTimeAttackRecord(TokoSceneResult(score->GetScore(), score->GetExtraTotal(), 0, 0, setup),
                                                    save);
        default: return false;
    }
}

bool cGumoToko::CheckPlayerRecord(uint32_t index, bool save) {
    if (!MayKeepRecord(index)) return false;
    const bool isNew = RunRankingUpdate(index, save);
    if (isNew && save) Main::Services::Get().WriteMainSaveBlock();
    return isNew;
}

// The first player (in index order) who may keep a record and beat one has it saved at once.
bool cGumoToko::StartNewRecord() {
    Manager* manager = GetManager();
    const bool online = Main::Services::Get().IsOnlineSession();
    for (uint32_t p = 0; manager != nullptr && p < manager->GetPlayerCount(); ++p) {
        if (!MayKeepRecord(p) || !RunRankingUpdate(p, online)) continue;
        Main::Services::Get().WriteMainSaveBlock();
        newRecord_ = true;
        if (hud_.newRecord != nullptr && AreDisplaysEnabled()) banner_ = hud_.newRecord(CurrentMatchPartMakers().uiGame);
        return true;
    }
    return false;
}

// The sequence goes on once the banner's intro has played (at once without a banner).
bool cGumoToko::IsNewRecordDone() { return banner_ == nullptr || banner_->IsLooping(); }

cTokoBG::cTokoBG(TaskBase* scene, StagePackSource* stagePacks)
    : cTokoBG(scene, stagePacks, Toko::StageCycle::Progress::kLevels) {}

cTokoBG::cTokoBG(TaskBase* scene, StagePackSource* stagePacks, Toko::StageCycle::Progress progress)
    : Bg2P(scene, stagePacks),
      gameKind_(GameState::Get().matchSettings.gameKind),
      streak_(GameState::Get().matchSettings.playContext == kContextTeamBattle),
      cycle_(progress),
      cover_(new FadeDraw(this, kCoverScreen)) {
    cover_->SetPriority(kCoverPriority);
}

void cTokoBG::Load() {
    Bg2P::Load();
    if (streak_) return;
    const int32_t stage = Toko::StageCycleOfKind(gameKind_)[cycle_.GetStageIndex()];
    if (stage >= 0) SwitchStage(stage);
}

Field::GumoFieldBase* cTokoBG::LocalField() const {
    Manager* manager = Manager::GetCurrent();
    if (manager == nullptr) return nullptr;
    Player::GumoPlayerBase* player = manager->GetPlayerRaw(GameState::Get().matchSettings.localPlayerIndex);
    return player != nullptr ? player->GetField() : nullptr;
}

Toko::StageFrame cTokoBG::StepStage(bool playing) {
    const Field::GumoFieldBase* field = LocalField();
    const int32_t progress = field != nullptr ? field->GetFallLevel() + field->GetSpeedUpLevel() : 0;
    return cycle_.StepLevels(playing, progress);
}

void cTokoBG::Update() {
    Manager* manager = Manager::GetCurrent();
    const bool playing = manager != nullptr && manager->IsPlaying();
    const Toko::StageFrame frame = streak_ ? cycle_.StepFlash() : StepStage(playing);
    if (frame.playSound && IsMatchSoundEnabled()) (void)PlaySe(kStageChangeSound, 0);
    if (frame.switchStage) {
        const int32_t stage = Toko::StageCycleOfKind(gameKind_)[cycle_.GetStageIndex()];
        if (stage >= 0) SwitchStage(stage);
    }
    cover_->SetAlpha(cycle_.GetAlphaByte());
}

cTokoKlotanBG::cTokoKlotanBG(TaskBase* scene, StagePackSource* stagePacks)
    : cTokoBG(scene, stagePacks, Toko::StageCycle::Progress::kLines) {}

cTokoKlotanBG::~cTokoKlotanBG() { Listen(false); }

void cTokoKlotanBG::Setup() {
    cTokoBG::Setup();
    if (!IsStreak()) Listen(true);
}

void cTokoKlotanBG::Release() {
    Listen(false);
    cTokoBG::Release();
}

// The field is the local player's of the game the background starts in; a later game makes a
// new field, which the background follows.
void cTokoKlotanBG::Listen(bool on) {
    Field::GumoFieldBase* field = on ? LocalField() : nullptr;
    if (field == listened_) return;
    if (listened_ != nullptr) listened_->RemoveListener(this);
    listened_ = field;
    if (listened_ != nullptr) listened_->AddListener(this);
}

void cTokoKlotanBG::OnLinesCleared(uint32_t /*playerIndex*/, uint32_t lines) { pendingLines_ += lines; }

Toko::StageFrame cTokoKlotanBG::StepStage(bool playing) {
    Listen(true);
    const Toko::StageFrame frame = Cycle().StepLines(playing, pendingLines_);
    pendingLines_ = 0;
    return frame;
}

}  // namespace Gumo::P2P
