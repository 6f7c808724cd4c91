#include "src/game/klogumo/score/score_base.h"

#include <algorithm>
#include <bit>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/gumo_types.h"
#include "src/game/gumo/player/gumo_player_base.h"

namespace KloGumo::Score {
namespace {

constexpr uint32_t kColourBits = 0x1F;
constexpr size_t kGroupBonusOffset = 9;
constexpr uint32_t kGroupBonusLargest = 12;
constexpr size_t kColourBonusOffset = 33;
constexpr uint32_t kMinChainBonus = 32;
constexpr uint32_t kMaxChainBonus = 31968;
constexpr uint32_t kMaxFormulaValue = 9990;
constexpr uint32_t kTimesSign = 11;
constexpr uint32_t kScoreLayer = 3;

uint32_t AddCapped(uint32_t a, uint32_t b, uint32_t cap) {
    const uint64_t sum = static_cast<uint64_t>(a) + b;
    return sum > cap ? cap : static_cast<uint32_t>(sum);
}

uint16_t AddCount(uint16_t a, uint32_t b) { return static_cast<uint16_t>(AddCapped(a, b, Base::kMaxCount)); }

// Digits of a number, most significant first, each stored + 1; leading zeros blank (0).
void WriteDigits(uint32_t value, uint32_t* out, uint32_t count) {
    uint32_t weight = 1;
    for (uint32_t i = 1; i < count; ++i) weight *= 10;
    bool shown = false;
    for (uint32_t i = 0; i < count; ++i, weight /= 10) {
        const uint32_t digit = value / weight % 10;
        shown = shown || digit != 0 || i + 1 == count;
        out[i] = shown ? digit + 1 : 0;
    }
}

}  // namespace

Base::Base(Gumo::Player::GumoPlayerBase* owner) : WorkClass(owner), owner_(owner) { SendScore(); }

const Gumo::RuleBlock* Base::Rules() const {
    if (rules_) return rules_;
    return owner_ ? owner_->GetRuleBlock() : nullptr;
}

uint32_t Base::AttackUnit() const {
    const uint32_t rate = owner_ ? owner_->GetOjamaRate() : 1;
    return rate == 0 ? 1 : rate;
}

uint8_t Base::PlayerIndex() const { return owner_ ? owner_->GetPlayerIndex() : 0; }

void Base::SendScore() {
    if (Gumo::IManager* manager = Gumo::IManager::GetCurrent()) {
        manager->SendMessageToLayer(kScoreLayer, app::game::MsgIngameUpdateScore{PlayerIndex(), score_}.Pack());
    }
}

void Base::Reset() {
    rules_ = owner_ ? owner_->GetRuleBlock() : nullptr;
    ResetCounts();
    Gumo::Field::GumoFieldBase* field = owner_ ? owner_->GetField() : nullptr;
    fallLevel_ = field ? field->GetFallLevel() : 0;
}

void Base::ResetCounts() {
    bonusSum_ = 0;
    stepCount_ = 0;
    maxStepCount_ = 0;
    bonusValue_ = 0;
    garbageErased_ = 0;
    stepBits_ = 0;
}

void Base::AddExtraCount(uint16_t) { stepBits_ |= kExtraFlag; }

void Base::AddErase(uint32_t kind, uint32_t n) {
    const Gumo::RuleBlock* rules = Rules();
    if (kind >= Gumo::kKindColorFirst && kind <= Gumo::kKindColorLast) {
        stepCount_ = static_cast<uint16_t>(AddCapped(stepCount_, n, 0xFFFF));
        totalErased_ = AddCount(totalErased_, n);
        stepBits_ |= static_cast<uint16_t>(1u << (kind - 1));
        colourErased_[kind - 1] = AddCount(colourErased_[kind - 1], n);
        if (rules) bonusSum_ += rules->Byte(kGroupBonusOffset + std::min(n, kGroupBonusLargest));
    } else if (kind == Gumo::kKindOjama) {
        ++garbageErased_;
    } else if (kind == Gumo::kKindHardOjama) {
        garbageErased_ = static_cast<uint16_t>(garbageErased_ + 6);
        bonusSum_ += 1;
    } else if (kind == Gumo::kKindItemCount) {
        ++bonusValue_;
    }
}

void Base::EndStep() {
    const uint16_t colours = stepBits_ & kColourBits;
    if (colours != 0) {
        matchColours_ |= colours;
        colourCount_ = static_cast<uint16_t>(std::popcount(colours));
        if (const Gumo::RuleBlock* rules = Rules()) bonusSum_ += rules->Byte(kColourBonusOffset + colourCount_);
    }
    maxStepCount_ = std::max(maxStepCount_, stepCount_);
    maxColours_ = std::max<uint8_t>(maxColours_, static_cast<uint8_t>(colourCount_));
}

void Base::ComputeChainBonus(uint32_t chain) {
    const uint32_t chainIndex = std::min<uint32_t>(chain, 99);
    const uint32_t power = owner_ ? owner_->GetChainPower(chainIndex == 0 ? 0 : chainIndex - 1) : 0;
    uint32_t bonus = ((bonusPercent_ + 100u) * (power + bonusSum_ * 32)) / 100u;
    bonus = std::clamp(bonus, kMinChainBonus, kMaxChainBonus);
    bonusSum_ = bonus;
    const uint32_t term = (10u * (static_cast<uint32_t>(stepCount_) + garbageErased_)) & 0xFFFF;
    formulaValue_ = std::min(term, kMaxFormulaValue);
    lastStepScore_ = (formulaValue_ * bonus) >> 5;
    AddScore(lastStepScore_, true);
}

uint32_t Base::TakeAttack(uint32_t chain, uint32_t force) {
    uint32_t unit = 0;
    return TakeAttackKeepingUnit(chain, force, &unit);
}

uint32_t Base::TakeAttackKeepingUnit(uint32_t chain, uint32_t force, uint32_t* knownUnit) {
    const Gumo::RuleBlock* rules = Rules();
    const uint32_t minimumChain = rules ? rules->chainThreshold : 0;
    if (chain < minimumChain && force == 0) {
        attackPoints_ = 0;
        return 0;
    }
    // The unit is asked of the owner only for a chain that sends anything.
    if (*knownUnit == 0) *knownUnit = AttackUnit();
    const uint32_t unit = *knownUnit;
    const uint32_t garbage = attackPoints_ / unit;
    attackPoints_ %= unit;
    if (bonusValue_ == 0) return garbage;
    if (chain == 1) return garbage + 3u * bonusValue_;
    return garbage + (6u * chain - 6u) * bonusValue_;
}

uint32_t Base::EstimateAttack(uint32_t chain) {
    const uint32_t power = owner_ ? owner_->GetChainPower(chain == 0 ? 0 : chain - 1) : 0;
    const uint32_t bonus = std::clamp(power, kMinChainBonus, kMaxChainBonus);
    return (bonus * 40 / 32) / AttackUnit();
}

void Base::AddScore(uint32_t points, bool) {
    score_ = AddCapped(score_, points, kMaxScore);
    attackPoints_ = AddCapped(attackPoints_, points, kMaxScore);
}

void Base::ResetGame() {
    score_ = 0;
    attackPoints_ = 0;
    maxStepCount_ = 0;
    maxColours_ = 0;
    matchColours_ = 0;
}

void Base::ClearEraseCounts() {
    totalErased_ = 0;
    for (uint16_t& n : colourErased_) n = 0;
}

void Base::BuildTotalDigits() {
    // Asked every frame, while the score changes only now and then: the digits are written
    // again only for a new score or after the formula took them over.
    if (digitsShowScore_ == 0 || digitsScore_ != score_) {
        uint32_t weight = 10000000;
        for (uint32_t& digit : digits_) {
            digit = score_ / weight % 10 + 1;
            weight /= 10;
        }
        digitsScore_ = score_;
        digitsShowScore_ = 1;
    }
    SendScore();
}

void Base::BuildScoreDigits() {
    const uint32_t bonus = bonusSum_ / 32;
    digitsShowScore_ = 0;
    WriteDigits(formulaValue_, digits_, 4);
    digits_[4] = kTimesSign;
    WriteDigits(bonus, digits_ + 5, 3);
    if (Gumo::IManager* manager = Gumo::IManager::GetCurrent()) {
        manager->SendMessageToLayer(kScoreLayer,
                                    app::game::MsgIngameUpdateFomula{PlayerIndex(), formulaValue_, bonus}.Pack());
    }
}

Gumo::Score::IBase* Base::Clone() { return new Base(owner_); }

}  // namespace KloGumo::Score
