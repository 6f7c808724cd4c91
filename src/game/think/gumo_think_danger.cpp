// The blob brain's judgement: how much danger the garbage and the field put it in, what it
// wants to send, and which stored placement it plays.
#include <algorithm>
#include <bit>

#include "src/game/state/game_state.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/mode/gumo_fever_mode.h"
#include "src/game/rules/game_kind.h"
#include "src/game/think/gumo_think_base.h"

namespace Gumo::Think {
namespace {

constexpr uint32_t kMaxAttackTarget = 40;
constexpr uint32_t kFeverPowerFloor = 50;

}  // namespace

void Base::AssessDanger() {
    danger_ = 0;
    CheckSpaceDanger();
    CheckDeathColumnDanger();
    const uint32_t width = static_cast<uint32_t>(std::max(columns_ - 2, 1));
    if (!HasFlag(kIgnoreGarbage)) {
        ReadGarbage(&garbageDue_, &garbagePending_);
        attackTarget_ = 0;
        const uint32_t due = garbageDue_;
        if (garbagePending_ != 0 && danger_ == 0) danger_ = 1;
        if (!HasRule(kRuleSecondDanger)) {
            if (due >= 3 * width) danger_ = 3, attackTarget_ = due;
            if (due > 3 && deathColumnRoom_ < 3) danger_ = 2, attackTarget_ = due;
        } else if (due != 0) {
            if (due > width) danger_ = 3, attackTarget_ = due;
            if (deathColumnRoom_ < 3) danger_ = 2, attackTarget_ = due;
            if (emptyCells_ <= 5 * width) danger_ = 2, attackTarget_ = due;
            if (deathColumnRoom_ <= due / width) danger_ = 2, attackTarget_ = due;
        }
    }
    if (danger_ < 2) attackTarget_ = std::max<uint32_t>(attackTarget_, params_.minAttack);
    attackTarget_ = std::min(attackTarget_, kMaxAttackTarget);
}

void Base::ReadGarbage(uint32_t* due, uint32_t* pending) const {
    *due = player_ ? player_->GetCurrentGaugeDue() : 0;
    *pending = player_ ? player_->GetOjamaTotal() : 0;
}

void Base::CheckSpaceDanger() {
    if (presetMode_ || lastPotential_ >= params_.chainLengthA) return;
    const int32_t width = std::max(columns_ - 2, 1);
    if (emptyCells_ <= 5 * width) danger_ = 1;
    if (emptyCells_ <= 3 * width) danger_ = 2;
}

void Base::CheckDeathColumnDanger() {
    if (workCells_.empty()) return;
    for (uint32_t left = PlayingDeathColumns(); left != 0; left &= left - 1) {
        if (Occupied(workCells_.data(), std::countr_zero(left), 4)) danger_ = 2;
    }
}

uint32_t Base::GetChainThreshold() {
    int32_t threshold = 0;
    if (presetMode_) {
        const int32_t base = holdBack_ ? 2 : keyGroup_.length;
        threshold = decisionsSinceTarget_ < 5 ? base : base - 1;
        if (decisionsSinceTarget_ > 5 && danger_ == 0) danger_ = 1;
    } else {
        const int32_t width = std::max(columns_ - 2, 1);
        const int32_t empty = emptyCells_;
        if (empty >= width * 53 / 10) threshold = params_.chainLengthA;
        else if (empty >= width * 46 / 10) threshold = params_.chainLengthA - 1;
        else if (empty >= width * 33 / 10) threshold = params_.chainLengthA - 2;
        else threshold = params_.chainLengthB;
    }
    return static_cast<uint32_t>(std::max(threshold, 1));
}

uint32_t Base::FindBestChainFrom(uint32_t length) const {
    uint32_t start = std::min(length + 3, kLastCandidate);
    if (HasFlag(kCapChains)) start = std::min<uint32_t>(start, params_.chainCap + 3u);
    uint32_t best = 0;
    for (uint32_t i = start; i <= kLastCandidate; ++i) {
        if (!candidates_[i].IsValid()) continue;
        if (best == 0 || candidates_[i].attack > candidates_[best].attack) best = i;
    }
    return best;
}

uint32_t Base::ChainScanStart() const { return HasFlag(kCapChains) && params_.chainCap == 0 ? 3 : 4; }

uint32_t Base::LastValidFrom(uint32_t start) const {
    for (uint32_t i = kLastCandidate; i >= start && i > 0; --i) {
        if (candidates_[i].IsValid()) return i;
    }
    return 0;
}

bool Base::IsFeverChainKind() const {
    if (GetGameState()->gameKind != kKindFever || presetMode_ || !HasRule(kRuleAnswerGarbage)) return false;
    const GameMode::FeverRuleSettings* settings = GameMode::FeverMode::GetRuleSettings();
    return settings && settings->gaugeStep != 0 && settings->feverPower > kFeverPowerFloor;
}

uint32_t Base::ChooseCandidate() {
    if (HasRule(kRuleSlotOneWins) && candidates_[1].IsValid()) return 1;
    AssessDanger();
    const bool feverChains = IsFeverChainKind();
    const bool answersGarbage = HasRule(kRuleAnswerGarbage);
    uint32_t index = FindBestChainFrom(GetChainThreshold());
    if (!answersGarbage) {
        // A chain that would bury the opponent's whole field goes at once.
        const uint32_t lethal = GetPlayableCellCount();
        for (uint32_t i = 4; i <= kLastCandidate; ++i) {
            if (candidates_[i].IsValid() && candidates_[i].attack >= lethal) {
                index = i;
                break;
            }
        }
    }
    if (index != 0) return index;
    const uint32_t s = ChainScanStart();
    if (!candidates_[0].IsEmpty()) {
        if (feverChains && garbagePending_ != 0 && !presetMode_) index = LastValidFrom(s);
        if (comType_ == 1 && partnerFlag_) index = LastValidFrom(s);
        if (index != 0) return index;
        if (!answersGarbage) return 0;
        if (danger_ == 1) {
            if (presetMode_ || garbagePending_ == 0) return 0;
            const bool lowCap = HasFlag(kCapChains) && params_.chainCap < 2;
            return LastValidFrom(lowCap ? params_.chainCap + 3u : 5u);
        }
        if (danger_ < 1) return 0;
        return LastValidFrom(s);
    }
    uint32_t best = 0;
    for (uint32_t i = s; i <= kLastCandidate; ++i) {
        if (!candidates_[i].IsValid()) continue;
        if (best == 0 || candidates_[i].attack > candidates_[best].attack) best = i;
    }
    return best;
}

bool Base::AreOpponentsNearDefeat() const {
    if (HasRule(kRuleAnswerGarbage)) return false;
    IManager* manager = IManager::GetCurrent();
    if (!manager || !player_) return false;
    bool any = false;
    for (uint32_t i = 0; i < manager->GetPlayerCount(); ++i) {
        Player::GumoPlayerBase* other = manager->GetPlayer(i, 0);
        if (!other || other == player_ || other->IsFieldOver() || other->GetTeamIndex() == player_->GetTeamIndex()) continue;
        const Field::GumoFieldBase* field = other->GetField();
        if (!field) return false;
        const uint32_t columns = field->GetColumnCount();
        const uint32_t width = columns > 2 ? columns - 2 : 1;
        const uint32_t rowsDue = (other->GetOjamaTotal() + width - 1) / width;
        bool buried = false;
        if (rowsDue > 2) {
            const int32_t rows = static_cast<int32_t>(field->GetRowCount());
            for (uint32_t c = 1; c + 1 < columns; ++c) {
                if (!field->IsDeathColumn(static_cast<int32_t>(c))) continue;
                const int32_t free = rows - 4 - field->GetColumnBlobCount(c);
                if (free <= static_cast<int32_t>(rowsDue)) buried = true;
            }
        }
        if (!buried) return false;
        any = true;
    }
    return any;
}

void Base::RollHoldBack() {
    const uint32_t length = keyGroup_.length;
    const uint32_t minChain = params_.presetMinChain;
    if (minChain != 0 && minChain + holdBackLevel_ <= length) {
        const uint32_t t = (holdBackLevel_ - minChain + length) * 10;
        hesitation_ = static_cast<uint16_t>(std::max<uint32_t>(hesitation_, (t + params_.holdBackPercent) * 3));
    }
    holdBack_ = 0;
    holdBackLevel_ = 0;
    if (params_.holdBackPercent == 0 || minChain == 0) return;
    const uint32_t k = danger_ == 1 ? 1 : (danger_ >= 2 ? 2 : 0);
    holdBackLevel_ = static_cast<uint8_t>(k);
    if (minChain + k <= length) {
        const int32_t chance = params_.holdBackPercent + (static_cast<int32_t>(length) - static_cast<int32_t>(k) - static_cast<int32_t>(minChain)) * 10;
        if (static_cast<int32_t>(Random(1000) / 10) <= chance) holdBack_ = 1;
    }
}

}  // namespace Gumo::Think
