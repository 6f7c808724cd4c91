#include "src/game/mode/party_player.h"

#include <algorithm>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/klotan/next/next_normal.h"
#include "src/game/mode/party_field_items.h"
#include "src/game/mode/party_mode.h"

namespace Gumo::GameMode::Party {
namespace {

constexpr uint16_t kPartyPowerUpRateCut = 60;
constexpr uint16_t kPartyKlotanPowerUpRate = 316;
constexpr uint16_t kPartyKlotanRateScale = 256;
constexpr uint32_t kPartyVoiceFinish = 35;
constexpr uint32_t kPartyVoiceFinishSecond = 36;
constexpr uint32_t kPartyVoiceFinishOther = 37;
constexpr uint32_t kPartyTrailingNear = 3000;
constexpr uint32_t kPartyTrailingFar = 8000;
constexpr uint32_t kPartyRunnerUpRank = 2;
constexpr uint32_t kPartyMinSidesForRunnerUp = 3;

Klotan::Next::Normal* PartyNextOf(const Player::GumoPlayerBase* player) {
    return dynamic_cast<Klotan::Next::Normal*>(player->GetNext());
}

}  // namespace

template <class PlayerClass>
void PartyPlayerBase<PlayerClass>::SetPowerUp(bool on) {
    powerUp_ = on ? 1 : 0;
    if (on) {
        if (PartyFieldItems* items = PartyItemsOf(this)) items->StartPowerUp();
    }
    UpdateOjamaRate();
}

template <class PlayerClass>
void PartyPlayerBase<PlayerClass>::UpdateOjamaRate() {
    if (this->IsGumoPlayer()) {
        const uint16_t target = this->rules_.targetPoints;
        const uint16_t rate = powerUp_ && target > kPartyPowerUpRateCut ? target - kPartyPowerUpRateCut : target;
        this->ojamaRate_ = std::max<uint16_t>(rate, 1);
        return;
    }
    const uint32_t rate = powerUp_ ? kPartyKlotanPowerUpRate
                                   : static_cast<uint32_t>(this->rules_.klotanAttackFactor) * kPartyKlotanRateScale;
    this->ojamaRate_ = static_cast<uint16_t>(std::min<uint32_t>(rate, 0xFFFF));
}

template <class PlayerClass>
void PartyPlayerBase<PlayerClass>::StartWin() {
    PlayerClass::StartWin();
    if (const PartyMode* mode = PartyMode::GetCurrent()) {
        trailedBy3000_ = mode->IsTrailingBy(this->GetPlayerIndex(), kPartyTrailingNear) ? 1 : 0;
        trailedBy8000_ = mode->IsTrailingBy(this->GetPlayerIndex(), kPartyTrailingFar) ? 1 : 0;
    }
    if (Field::GumoFieldBase* field = this->GetField()) field->ResetEntryAnimation();
}

template <class PlayerClass>
void PartyPlayerBase<PlayerClass>::PlayFinishCue() {
    if (IMode* mode = IMode::GetCurrent()) mode->PlayVoice(this->GetPlayerIndex(), kPartyVoiceFinish, 0, 1);
}

template <class PlayerClass>
void PartyPlayerBase<PlayerClass>::PlayFinishCueAndClearMark() {
    const PartyMode* party = PartyMode::GetCurrent();
    const bool runnerUp = party && party->GetTeamCount() >= kPartyMinSidesForRunnerUp &&
                          party->GetRank(this->GetPlayerIndex()) == kPartyRunnerUpRank;
    if (IMode* mode = IMode::GetCurrent()) {
        mode->PlayVoice(this->GetPlayerIndex(), runnerUp ? kPartyVoiceFinishSecond : kPartyVoiceFinishOther, 0, 1);
    }
    this->SetMarkFlag(0);
}

template <class PlayerClass>
void PartyPlayerBase<PlayerClass>::CommitStolenScore() {
    if (Score::IBase* score = this->GetScore()) {
        score->AddScore(stolenPoints_, false);
        score->BuildTotalDigits();
    }
    if (PartyMode* mode = PartyMode::GetCurrent()) {
        mode->ShowScoreChange(this->GetPlayerIndex(), static_cast<int32_t>(std::min<uint32_t>(stolenPoints_, INT32_MAX)));
    }
    stolenPoints_ = 0;
}

template class PartyPlayerBase<Player::GumoPlayer>;
template class PartyPlayerBase<Klotan::Player::KlotanPlayer>;

// --- Four-block next pieces ----------------------------------------------------------------------

void KlotanPartyPlayer::SetSpecialNextPieces(int32_t count) {
    Klotan::Next::Normal* next = PartyNextOf(this);
    if (!next) return;
    for (int32_t i = 0; i < std::min(count, kMaxChangedPieces); ++i) next->ReplaceUpcoming(i, kSpecialPieceType);
    if (PartyMode* mode = PartyMode::GetCurrent()) mode->UpdateNextDisplay(GetPlayerIndex());
}

bool KlotanPartyPlayer::HasSpecialNextPiece() const {
    const Klotan::Next::Normal* next = PartyNextOf(this);
    return next && next->HasUpcomingType(kSpecialPieceType);
}

void KlotanPartyPlayer::RepeatFirstNextPiece(int32_t count) {
    Klotan::Next::Normal* next = PartyNextOf(this);
    if (!next) return;
    const int32_t first = next->GetUpcomingType(0);
    for (int32_t i = 0; i < std::min(count, kMaxChangedPieces); ++i) next->ReplaceUpcoming(i, first);
}

void KlotanPartyPlayer::RestoreNextPieces() {
    if (Klotan::Next::Normal* next = PartyNextOf(this)) next->RestoreUpcoming();
}

bool KlotanPartyPlayer::HasKeptNextPieces() const {
    const Klotan::Next::Normal* next = PartyNextOf(this);
    return next && next->HasKeptUpcoming();
}

// --- Either rule set -----------------------------------------------------------------------------

bool IsPartyPlayer(const Player::GumoPlayerBase* player) {
    return dynamic_cast<const GumoPartyPlayer*>(player) || dynamic_cast<const KlotanPartyPlayer*>(player);
}

void SetPartyPowerUp(Player::GumoPlayerBase* player, bool on) {
    if (auto* blob = dynamic_cast<GumoPartyPlayer*>(player)) blob->SetPowerUp(on);
    else if (auto* klotan = dynamic_cast<KlotanPartyPlayer*>(player)) klotan->SetPowerUp(on);
}

void SetPartyOperable(Player::GumoPlayerBase* player, bool on) {
    if (auto* blob = dynamic_cast<GumoPartyPlayer*>(player)) blob->SetOperable(on);
    else if (auto* klotan = dynamic_cast<KlotanPartyPlayer*>(player)) klotan->SetOperable(on);
}

void AddPartyStolenScore(Player::GumoPlayerBase* player, uint32_t amount) {
    if (auto* blob = dynamic_cast<GumoPartyPlayer*>(player)) blob->AddStolenScore(amount);
    else if (auto* klotan = dynamic_cast<KlotanPartyPlayer*>(player)) klotan->AddStolenScore(amount);
}

void CommitPartyStolenScore(Player::GumoPlayerBase* player) {
    if (auto* blob = dynamic_cast<GumoPartyPlayer*>(player)) blob->CommitStolenScore();
    else if (auto* klotan = dynamic_cast<KlotanPartyPlayer*>(player)) klotan->CommitStolenScore();
}

}  // namespace Gumo::GameMode::Party
