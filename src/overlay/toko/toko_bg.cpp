#include "src/overlay/toko/toko_bg.h"

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/match_sound.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/overlay/toko/toko_rules.h"

namespace Gumo::P2P {
namespace {

constexpr uint32_t kStageChangeSound = 32;
constexpr uint8_t kCoverScreen = 0;

}  // namespace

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
