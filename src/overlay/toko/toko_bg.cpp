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

bool TokoBgIsFourBlockKind(int32_t kind) { return kind >= kKindMarathon && kind <= kKindTimeAttack; }

}  // namespace

cTokoBG::cTokoBG(TaskBase* scene, StagePackSource* stagePacks)
    : Bg2P(scene, stagePacks),
      gameKind_(GameState::Get().matchSettings.gameKind),
      streak_(GameState::Get().matchSettings.playContext == kContextTeamBattle),
      lineCycle_(TokoBgIsFourBlockKind(gameKind_)),
      cycle_(lineCycle_ ? Toko::StageCycle::Progress::kLines : Toko::StageCycle::Progress::kLevels),
      cover_(new FadeDraw(this, kCoverScreen)) {
    cover_->SetPriority(kCoverPriority);
}

cTokoBG::~cTokoBG() { Listen(false); }

void cTokoBG::Setup() {
    Load();
    if (lineCycle_ && !streak_) Listen(true);
}

void cTokoBG::Load() {
    Bg2P::Load();
    if (streak_) return;
    const int32_t stage = Toko::StageCycleOfKind(gameKind_)[cycle_.GetStageIndex()];
    if (stage >= 0) SwitchStage(stage);
}

void cTokoBG::Release() {
    Listen(false);
    Bg2P::Release();
}

Field::GumoFieldBase* cTokoBG::LocalField() const {
    Manager* manager = Manager::GetCurrent();
    if (manager == nullptr) return nullptr;
    Player::GumoPlayerBase* player = manager->GetPlayerRaw(GameState::Get().matchSettings.localPlayerIndex);
    return player != nullptr ? player->GetField() : nullptr;
}

// The field is the local player's of the game the background starts in; a later game makes a
// new field, which the background follows.
void cTokoBG::Listen(bool on) {
    Field::GumoFieldBase* field = on ? LocalField() : nullptr;
    if (field == listened_) return;
    if (listened_ != nullptr) listened_->RemoveListener(this);
    listened_ = field;
    if (listened_ != nullptr) listened_->AddListener(this);
}

void cTokoBG::OnLinesCleared(uint32_t /*playerIndex*/, uint32_t lines) { pendingLines_ += lines; }

void cTokoBG::Update() {
    Manager* manager = Manager::GetCurrent();
    const bool playing = manager != nullptr && manager->IsPlaying();
    Toko::StageFrame frame;
    if (streak_) {
        frame = cycle_.StepFlash();
    } else if (lineCycle_) {
        Listen(true);
        frame = cycle_.StepLines(playing, pendingLines_);
        pendingLines_ = 0;
    } else {
        const Field::GumoFieldBase* field = LocalField();
        const int32_t progress = field != nullptr ? field->GetFallLevel() + field->GetSpeedUpLevel() : 0;
        frame = cycle_.StepLevels(playing, progress);
    }
    if (frame.playSound && IsMatchSoundEnabled()) (void)PlaySe(kStageChangeSound, 0);
    if (frame.switchStage) {
        const int32_t stage = Toko::StageCycleOfKind(gameKind_)[cycle_.GetStageIndex()];
        if (stage >= 0) SwitchStage(stage);
    }
    cover_->SetAlpha(cycle_.GetAlphaByte());
}

}  // namespace Gumo::P2P
