#include "src/game/gumo/player/gumo_fever_player.h"

#include <algorithm>

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/blob_rules/fever_gauge.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_rule_block.h"

namespace Gumo::Player {
namespace {

constexpr size_t kFeverStartLevelByte = 8;
constexpr uint8_t kTutorialStartLevel = 6;

TaskBase* FieldWorkTask(GumoPlayerBase* player) {
    Field::GumoFieldBase* field = player ? player->GetField() : nullptr;
    return field ? field->GetWorkTask(0) : nullptr;
}

}  // namespace

FeverPlayer::FeverPlayer(TaskBase* parent, uint8_t playerIndex, uint8_t teamArg, uint8_t character)
    : GumoPlayer(parent, playerIndex, teamArg, character), gameKind_(static_cast<uint32_t>(GetGameState()->gameKind)) {}

void FeverPlayer::SetupFromMode() {
    GumoPlayer::SetupFromMode();
    GameMode::IMode* mode = GameMode::IMode::GetCurrent();
    if (!mode) return;
    const bool own = GetRuleBlock()->Has(kRuleCharacterTables);
    const uint16_t* table = mode->GetFeverChainTable(own ? static_cast<int8_t>(GetCharacter()) : 0);
    if (!table) return;
    for (int i = 0; i < 24; ++i) feverChainPower_[i] = static_cast<uint32_t>(table[i]) * 32u;
}

uint32_t FeverPlayer::GetChainPower(uint32_t chainIndex) const {
    if (!inFever_) return GumoPlayer::GetChainPower(chainIndex);
    return feverChainPower_[std::min<uint32_t>(chainIndex, 23)] + GetChainPowerExtra(chainIndex);
}

void FeverPlayer::OnOffsetHook() {
    if (feverEnabled_ && feverGauge_) feverGauge_->AddPoints();
}

void FeverPlayer::NotifyOffsetTargets() {
    if (gameKind_ == kKindFever && feverGauge_) GumoPlayer::NotifyOffsetTargets();
}

void FeverPlayer::OnOffsetBy(GumoPlayerBase* other) {
    if (gameKind_ != kKindFever || !feverGauge_ || !feverEnabled_ || inFever_ || feverGauge_->IsTimeFull()) return;
    if (!other || other == this) return;
    const float speed = field_ && field_->GetSpeed() != 0.0f ? field_->GetSpeed() : 1.0f;
    const float delay = static_cast<float>(kBonusTimeFrames) / speed;
    const float due = static_cast<float>(other->GetFrameCount()) + delay;
    if (FieldWorkTask(this)) new FeverTimeAddTask(this, due);
    if (GameMode::IMode* mode = GameMode::IMode::GetCurrent()) {
        mode->ShowFeverBonusTime(other->GetPlayerIndex(), playerIndex_, delay);
    }
}

uint32_t FeverPlayer::GetOjamaState() const {
    if (inFever_ && !IsFieldOver()) return 1;
    return GumoPlayer::GetOjamaState();
}

void FeverPlayer::ApplyPlayerSettings(uint32_t handicap, bool apply) {
    const GameState::MatchSettings* settings = GetGameState();
    const int32_t context = settings->playContext;
    const bool timedSolo =
        (context == kContextTournament || context == kContextStory) && IsEndlessKind(settings->gameKind);
    if (context != kContextTeamBattle && context != kContextSpecialScene && context != kContextSpecialRules &&
        !timedSolo && feverGauge_) {
        uint8_t level = kTutorialStartLevel;
        if (context != kContextDemo) {
            GameMode::IMode* mode = GameMode::IMode::GetCurrent();
            const HandicapEntry* entry = mode ? mode->GetHandicapEntry(this, handicap) : nullptr;
            level = entry ? reinterpret_cast<const uint8_t*>(entry)[kFeverStartLevelByte] : 0;
        }
        feverGauge_->SetLevels(level);
    }
    GumoPlayer::ApplyPlayerSettings(handicap, apply);
}

void FeverPlayer::SetHandicap(uint32_t percent) {
    GumoPlayer::SetHandicap(percent);
    uint32_t scale = percent;
    if (gameKind_ == kKindFever) {
        GameMode::IMode* mode = GameMode::IMode::GetCurrent();
        const uint32_t share = mode ? mode->GetFeverTablePercent() : 100;
        scale = share * percent / 100;
    }
    for (uint32_t& power : feverChainPower_) power = static_cast<uint32_t>(static_cast<uint64_t>(power) * scale / 100);
}

void FeverPlayer::StepFeverHook() {
    if (inFever_ && feverGauge_) feverGauge_->StepFeverTime();
}

void FeverPlayer::UpdateMood() {
    GumoPlayer::UpdateMood();
    IManager* manager = IManager::GetCurrent();
    const bool rushPhase = field_ && field_->GetPhase() == 12;
    if (manager && manager->IsPlaying() && (rushPhase || inFever_)) mood_ = GetMood() == 3 ? 2 : 1;
}

bool FeverPlayer::UpdateDanger() {
    if (field_ && field_->GetPhase() == 12) {
        danger_ = 0;
        return false;
    }
    return GumoPlayer::UpdateDanger();
}

bool FeverPlayer::UpdateFillDanger() {
    if (inFever_) {
        danger_ = 0;
        return false;
    }
    return GumoPlayer::UpdateFillDanger();
}

void FeverPlayer::SetInFever(bool on) {
    inFever_ = on ? 1 : 0;
    if (feverGauge_) feverGauge_->SetFeverActive(on);
}

// --- Bonus time -----------------------------------------------------------------------------

FeverTimeAddTask::FeverTimeAddTask(FeverPlayer* player, float dueFrame)
    : WorkClass(FieldWorkTask(player)), player_(player), dueFrame_(dueFrame) {
    TryAdd();
}

void FeverTimeAddTask::TryAdd() {
    if (done_ || !player_) return;
    if (static_cast<float>(player_->GetFrameCount()) < dueFrame_) return;
    if (player_->GetFeverGauge()) player_->GetFeverGauge()->AddBonusTime();
    done_ = 1;
}

void FeverTimeAddTask::Exec() {
    if (done_) {
        delete this;
        return;
    }
    TryAdd();
}

}  // namespace Gumo::Player
