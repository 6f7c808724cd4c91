#include "src/game/gumo/gumo_score.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/gumo_row_masks.h"
#include "src/game/gumo/player/gumo_player_base.h"

namespace Gumo::Score {
namespace {

constexpr uint32_t kAttackScale[6] = {0, 50, 120, 150, 180, 200};

uint32_t AddCapped(uint32_t a, uint32_t b, uint32_t cap) {
    const uint64_t sum = static_cast<uint64_t>(a) + b;
    return sum > cap ? cap : static_cast<uint32_t>(sum);
}

uint16_t AddCount(uint16_t a, uint32_t b) {
    return static_cast<uint16_t>(AddCapped(a, b, Base::kMaxCount));
}

GameState::PlayerSetup* OwnerSetup(Player::GumoPlayerBase* owner) {
    return owner ? owner->GetSetup() : nullptr;
}

// Whether the first `count` words at `a` and `b` match: compared in place, where a call to
// the library's compare would cost more than the few words a count holds.
template <typename Word>
bool SameWords(const void* a, const void* b, uint32_t count) {
    const auto* left = static_cast<const unsigned char*>(a);
    const auto* right = static_cast<const unsigned char*>(b);
    for (uint32_t i = 0; i < count; ++i) {
        Word x;
        Word y;
        std::memcpy(&x, left + i * sizeof(Word), sizeof(Word));
        std::memcpy(&y, right + i * sizeof(Word), sizeof(Word));
        if (x != y) return false;
    }
    return true;
}

}  // namespace

Base::Base(Player::GumoPlayerBase* owner) : WorkClass(owner), owner_(owner) {
    if (GetGameState()->gameKind == kKindGumoVersusKlotan) {
        if (const GameState::PlayerSetup* setup = OwnerSetup(owner)) attackScaleIndex_ = setup->leagueBits & 7;
    }
    BuildTotalDigits();
}

const RuleBlock* Base::Rules() const {
    if (rules_) return rules_;
    return owner_ ? owner_->GetRuleBlock() : nullptr;
}

uint32_t Base::OwnerRate() const {
    const uint32_t rate = owner_ ? owner_->GetOjamaRate() : 1;
    return rate == 0 ? 1 : rate;
}

void Base::Reset() {
    const Field::GumoFieldBase* field = owner_ ? owner_->GetField() : nullptr;
    ResetStep(owner_ ? owner_->GetRuleBlock() : nullptr, field ? field->GetFallLevel() : 0);
}

void Base::ResetStep(const RuleBlock* rules, uint8_t speedFactor) {
    rules_ = rules;
    stepBonus_ = 0;
    stepErased_ = 0;
    garbageErased_ = 0;
    itemCount_ = 0;
    stepColours_ = 0;
    colourCount_ = 0;
    lastExtra_ = 0;
    speedFactor_ = speedFactor;
}

void Base::AddExtraCount(uint16_t n) {
    extraTotal_ = AddCount(extraTotal_, n);
    lastExtra_ = n;
    stepColours_ |= 0x40;
}

void Base::AddErase(uint32_t kind, uint32_t n) {
    const RuleBlock* rules = Rules();
    if (kind >= kKindColorFirst && kind <= kKindColorLast) {
        stepErased_ = static_cast<uint16_t>(AddCapped(stepErased_, n, 0xFFFF));
        stepColours_ |= static_cast<uint16_t>(1u << (kind - 1));
        if (erasedCountsKept_) {
            totalErased_ = AddCount(totalErased_, n);
            colourErased_[kind - 1] = AddCount(colourErased_[kind - 1], n);
        }
        if (rules) stepBonus_ += rules->Byte(9 + std::min<uint32_t>(n, 12));
    } else if (kind == kKindOjama) {
        garbageErased_ = static_cast<uint16_t>(garbageErased_ + 1);
    } else if (kind == kKindHardOjama) {
        garbageErased_ = static_cast<uint16_t>(garbageErased_ + 6);
        stepBonus_ += 1;
    } else if (kind == kKindItemCount) {
        itemCount_ = static_cast<uint16_t>(itemCount_ + 1);
    }
}

void Base::EndStep() {
    // A step marked with an extra count (four-block line clears) counts its colours only.
    const uint16_t colourBits = stepColours_ & 0x1F;
    const uint16_t stepCount = static_cast<uint16_t>(ChainSimulate::RowMasks::CountBits(colourBits));
    if (stepColours_ != 0) {
        gameColours_ |= stepColours_;
        colourCount_ = stepCount;
        if (const RuleBlock* rules = Rules()) stepBonus_ += rules->Byte(33 + colourCount_);
    }
    maxGroup_ = std::max(maxGroup_, stepErased_);
    maxColours_ = std::max<uint8_t>(maxColours_, static_cast<uint8_t>(stepColours_ ? stepCount : 0));
}

void Base::ComputeChainBonus(uint32_t chain) {
    const uint32_t b0 = stepBonus_ * 32;
    const uint32_t p = ChainPowerFor(chain);
    uint32_t b = ((bonusPercent_ + 100u) * (p + b0)) / 100u;
    b = std::clamp<uint32_t>(b, 32, 31968);
    stepBonus_ = b;
    uint32_t term = 10u * (static_cast<uint32_t>(stepErased_) + garbageErased_);
    term &= 0xFFFF;
    const RuleBlock* rules = Rules();
    if (rules && rules->Has(kRuleEraseTermByLevel)) term *= speedFactor_;
    eraseTerm_ = static_cast<uint16_t>(std::min<uint32_t>(term, 9990));
    const uint32_t points = (static_cast<uint32_t>(eraseTerm_) * b) >> 5;
    lastStepScore_ = points;
    AddScore(points, true);
}

uint32_t Base::ChainPowerFor(uint32_t chain) const {
    const uint32_t chainIndex = std::min<uint32_t>(chain, 99);
    return owner_ ? owner_->GetChainPower(chainIndex == 0 ? 0 : chainIndex - 1) : 0;
}

uint32_t Base::TakeAttack(uint32_t chain, uint32_t force) {
    uint32_t rate = 0;
    return TakeAttackAt(chain, force, &rate);
}

uint32_t Base::TakeAttackAt(uint32_t chain, uint32_t force, uint32_t* knownRate) {
    const RuleBlock* rules = Rules();
    const uint32_t threshold = rules ? rules->chainThreshold : 0;
    if (chain < threshold && force == 0) {
        attackPool_ = 0;
        return 0;
    }
    // The owner's rate is asked for only when something is sent.
    if (*knownRate == 0) *knownRate = OwnerRate();
    const uint32_t rate = *knownRate;
    uint32_t g = attackPool_ / rate;
    attackPool_ %= rate;
    g += GetAttackBonus(g);
    if (itemCount_ > 0) {
        g += chain == 1 ? 3u * itemCount_ : (6u * chain - 6u) * itemCount_;
    }
    return g;
}

void Base::PrepareChainCounts() {
    // Made once, with only the marks of use written.
    if (countedChains_) return;
    countedChains_ = std::make_unique_for_overwrite<CountedChain[]>(kCountedChains);
    for (uint32_t i = 0; i < kCountedChains; ++i) countedChains_[i].used = false;
}

uint32_t Base::CountChainSteps(const ChainSimulate::TriggerSearchCache::Erase* erases, uint32_t count, bool endsWithReset,
                               uint8_t* chain, int32_t* colourSquares) {
    // Nothing of the owner changes while a chain is counted.
    const RuleBlock* rules = owner_ ? owner_->GetRuleBlock() : nullptr;
    const Field::GumoFieldBase* field = owner_ ? owner_->GetField() : nullptr;
    const uint8_t speedFactor = field ? field->GetFallLevel() : 0;
    if (referenceCounting_ || count == 0 || count > CountedChain::kMaxErases) {
        return CountChainStepsInFull(erases, count, endsWithReset, chain, colourSquares, rules, speedFactor);
    }
    PrepareChainCounts();
    CountedChain& entry = countedChains_[HashOfCount(erases, count, *chain) % kCountedChains];
    if (entry.used && ReadsAsKept(entry.reads, erases, count, endsWithReset, *chain, rules, speedFactor)) {
        ReplayCount(entry);
    } else {
        ReadCountInputs(erases, count, endsWithReset, *chain, rules, speedFactor, &entry.reads);
        KeepCount(&entry);
    }
    *chain = entry.chainAfter;
    *colourSquares += entry.colourSquares;
    return entry.sent;
}

uint32_t Base::HashOfCount(const ChainSimulate::TriggerSearchCache::Erase* erases, uint32_t count, uint8_t chain) const {
    uint32_t hash = 2166136261u;
    auto mix = [&hash](uint32_t value) { hash = (hash ^ value) * 16777619u; };
    mix(attackPool_);
    mix(chain | (count << 8));
    for (uint32_t i = 0; i < count; ++i) {
        mix(erases[i].kind | (static_cast<uint32_t>(erases[i].endsStep) << 8) | (static_cast<uint32_t>(erases[i].size) << 16));
    }
    return hash ^ (hash >> 16);
}

bool Base::ReadsAsKept(const CountedChain::Reads& kept, const ChainSimulate::TriggerSearchCache::Erase* erases, uint32_t count,
                       bool endsWithReset, uint8_t chain, const RuleBlock* rules, uint8_t speedFactor) const {
    static_assert(sizeof(ChainSimulate::TriggerSearchCache::Erase) == sizeof(uint32_t), "erases compared as plain words");
    static_assert(CountedChain::kRuleBytes % sizeof(uint64_t) == 0, "the rules' bytes compared as plain words");
    // The cheap reads first: most entries that differ, differ in these.
    if (kept.count != count || kept.chain != chain || kept.attackPool != attackPool_ || kept.endsWithReset != (endsWithReset ? 1 : 0) ||
        kept.rules != rules || kept.speedFactor != speedFactor || kept.score != score_ || kept.bonusPercent != bonusPercent_ ||
        kept.maxGroup != maxGroup_ || kept.gameColours != gameColours_ || kept.maxColours != maxColours_ ||
        kept.attackScaleIndex != attackScaleIndex_) {
        return false;
    }
    if (!SameWords<uint32_t>(kept.erases, erases, count)) return false;
    if (rules ? !SameWords<uint64_t>(kept.ruleBytes, rules, CountedChain::kRuleBytes / sizeof(uint64_t)) : kept.hasRuleBytes) {
        return false;
    }
    // The same groups make the same steps: their chain powers and the rate are read again.
    uint8_t stepChain = chain;
    for (uint32_t step = 0; step < kept.steps; ++step) {
        if (stepChain < 255) ++stepChain;
        if (ChainPowerFor(stepChain) != kept.powers[step]) return false;
    }
    return kept.rate == 0 || OwnerRate() == kept.rate;
}

void Base::ReadCountInputs(const ChainSimulate::TriggerSearchCache::Erase* erases, uint32_t count, bool endsWithReset,
                           uint8_t chain, const RuleBlock* rules, uint8_t speedFactor, CountedChain::Reads* reads) const {
    static_assert(offsetof(RuleBlock, colourBonus) + sizeof(RuleBlock::colourBonus) <= CountedChain::kRuleBytes &&
                  offsetof(RuleBlock, groupBonus) + sizeof(RuleBlock::groupBonus) <= CountedChain::kRuleBytes);
    reads->rules = rules;
    reads->hasRuleBytes = rules != nullptr;
    if (rules) std::memcpy(reads->ruleBytes, rules, CountedChain::kRuleBytes);
    reads->attackPool = attackPool_;
    reads->score = score_;
    reads->attackScaleIndex = attackScaleIndex_;
    reads->count = count;
    reads->maxGroup = maxGroup_;
    reads->gameColours = gameColours_;
    reads->maxColours = maxColours_;
    reads->bonusPercent = bonusPercent_;
    reads->speedFactor = speedFactor;
    reads->chain = chain;
    reads->endsWithReset = endsWithReset ? 1 : 0;
    // The steps end where the full count ends them: at a marked group, and at the last one.
    uint8_t stepChain = chain;
    uint32_t steps = 0;
    for (uint32_t i = 0; i < count; ++i) {
        reads->erases[i] = erases[i];
        if (erases[i].endsStep == 0 && i + 1 < count) continue;
        if (stepChain < 255) ++stepChain;
        reads->powers[steps++] = ChainPowerFor(stepChain);
    }
    reads->steps = static_cast<uint8_t>(steps);
    // The chain only grows, so the rate is read when the last step reaches the threshold.
    const uint32_t threshold = rules ? rules->chainThreshold : 0;
    reads->rate = stepChain >= threshold ? OwnerRate() : 0;
}

void Base::KeepCount(CountedChain* entry) {
    entry->used = true;
    const CountedChain::Reads& reads = entry->reads;
    uint8_t chain = reads.chain;
    int32_t colourSquares = 0;
    entry->sent = CountChainStepsInFull(reads.erases, reads.count, reads.endsWithReset != 0, &chain, &colourSquares, reads.rules,
                                        reads.speedFactor, reads.rate);
    entry->chainAfter = chain;
    entry->colourSquares = colourSquares;
    entry->stepBonus = stepBonus_;
    entry->scoreAfter = score_;
    entry->attackPoolAfter = attackPool_;
    entry->lastStepScore = lastStepScore_;
    entry->stepErased = stepErased_;
    entry->maxGroupAfter = maxGroup_;
    entry->garbageErased = garbageErased_;
    entry->itemCount = itemCount_;
    entry->stepColours = stepColours_;
    entry->gameColoursAfter = gameColours_;
    entry->colourCount = colourCount_;
    entry->eraseTerm = eraseTerm_;
    entry->lastExtra = lastExtra_;
    entry->maxColoursAfter = maxColours_;
    // The erased counts AddErase added to, with their sizes as given.
    entry->addedTotal = 0;
    entry->totalAdded = 0;
    entry->coloursAdded = 0;
    if (!erasedCountsKept_) return;
    for (uint32_t& added : entry->addedColours) added = 0;
    for (uint32_t i = 0; i < reads.count; ++i) {
        const uint32_t kind = reads.erases[i].kind;
        if (kind < kKindColorFirst || kind > kKindColorLast) continue;
        entry->addedTotal += reads.erases[i].size;
        entry->totalAdded = 1;
        entry->addedColours[kind - 1] += reads.erases[i].size;
        entry->coloursAdded = static_cast<uint8_t>(entry->coloursAdded | (1u << (kind - 1)));
    }
}

void Base::ReplayCount(const CountedChain& entry) {
    rules_ = entry.reads.rules;
    speedFactor_ = entry.reads.speedFactor;
    stepBonus_ = entry.stepBonus;
    score_ = entry.scoreAfter;
    attackPool_ = entry.attackPoolAfter;
    lastStepScore_ = entry.lastStepScore;
    stepErased_ = entry.stepErased;
    maxGroup_ = entry.maxGroupAfter;
    garbageErased_ = entry.garbageErased;
    itemCount_ = entry.itemCount;
    stepColours_ = entry.stepColours;
    gameColours_ = entry.gameColoursAfter;
    colourCount_ = entry.colourCount;
    eraseTerm_ = entry.eraseTerm;
    lastExtra_ = entry.lastExtra;
    maxColours_ = entry.maxColoursAfter;
    // Capped additions one after the other come to the capped sum. A count kept while the
    // erased counts were kept may be replayed after they no longer are.
    if (!erasedCountsKept_) return;
    if (entry.totalAdded) totalErased_ = AddCount(totalErased_, entry.addedTotal);
    for (uint32_t colour = 0; colour < 5; ++colour) {
        if ((entry.coloursAdded >> colour) & 1u) colourErased_[colour] = AddCount(colourErased_[colour], entry.addedColours[colour]);
    }
}

uint32_t Base::CountChainStepsInFull(const ChainSimulate::TriggerSearchCache::Erase* erases, uint32_t count, bool endsWithReset,
                                     uint8_t* chain, int32_t* colourSquares, const RuleBlock* rules, uint8_t speedFactor,
                                     uint32_t knownRate) {
    uint32_t rate = knownRate;
    uint32_t sent = 0;
    for (uint32_t i = 0; i < count;) {
        ResetStep(rules, speedFactor);
        for (bool stepEnded = false; i < count && !stepEnded; ++i) {
            Base::AddErase(erases[i].kind, erases[i].size);
            stepEnded = erases[i].endsStep != 0;
        }
        if (*chain < 255) ++*chain;
        Base::EndStep();
        *colourSquares += static_cast<int32_t>(colourCount_) * colourCount_;
        Base::ComputeChainBonus(*chain);
        sent += TakeAttackAt(*chain, 0, &rate);
    }
    if (endsWithReset) ResetStep(rules, speedFactor);
    return sent;
}

uint32_t Base::EstimateAttack(uint32_t chain) {
    const uint32_t p = owner_ ? owner_->GetChainPower(chain == 0 ? 0 : chain - 1) : 0;
    const uint32_t b = std::clamp<uint32_t>(p, 32, 31968);
    const uint32_t g = ((b * 40) >> 5) / OwnerRate();
    return g + GetAttackBonus(g);
}

void Base::ComputeBestChainBonus() {
    Field::GumoFieldBase* field = owner_ ? owner_->GetField() : nullptr;
    const uint64_t v = field ? field->GetBestChain() : 0;
    bestChainBonus_ = static_cast<uint32_t>(std::min<uint64_t>(v * v * 2000, kMaxScore));
}

void Base::ComputeAllClearBonus() {
    Field::GumoFieldBase* field = owner_ ? owner_->GetField() : nullptr;
    const uint64_t n = field ? field->GetAllClearCount() : 0;
    const GameState::PlayerSetup* setup = OwnerSetup(owner_);
    const uint32_t level = setup ? setup->control & 7 : 2;
    uint64_t bonus = 0;
    if (level <= 1) bonus = (n + 3) * n * 250;
    else if (level <= 3) bonus = (n + 1) * n * 500;
    else if (level == 4) bonus = n * n * 1000;
    allClearBonus_ = static_cast<uint32_t>(std::min<uint64_t>(bonus, kMaxScore));
}

void Base::AddScore(uint32_t points, bool toPool) {
    if (toPool) attackPool_ = AddCapped(attackPool_, points, kMaxScore);
    score_ = AddCapped(score_, points, kMaxScore);
}

void Base::ResetGame() {
    score_ = 0;
    maxGroup_ = 0;
    maxColours_ = 0;
    gameColours_ = 0;
    allClearBonus_ = 0;
}

void Base::ClearEraseCounts() {
    totalErased_ = 0;
    for (uint16_t& n : colourErased_) n = 0;
}

void Base::BuildTotalDigits() {
    uint32_t weight = 10000000;
    for (uint32_t& digit : digits_) {
        digit = (score_ / weight) % 10 + 1;
        weight /= 10;
    }
    if (IManager* manager = IManager::GetCurrent()) {
        const app::game::MsgIngameUpdateScore message{static_cast<uint8_t>(owner_ ? owner_->GetPlayerIndex() : 0),
                                                      score_};
        manager->SendMessageToLayer(3, message.Pack());
    }
}

void Base::BuildScoreDigits() {
    const uint32_t e = eraseTerm_;
    const uint32_t w = stepBonus_ >> 5;
    const uint32_t eDigits[4] = {e / 1000 % 10, e / 100 % 10, e / 10 % 10, e % 10};
    bool shown = false;
    for (int i = 0; i < 4; ++i) {
        shown = shown || eDigits[i] != 0 || i == 3;
        digits_[i] = shown ? eDigits[i] + 1 : 0;
    }
    digits_[4] = 11;
    const uint32_t wDigits[3] = {w / 100 % 10, w / 10 % 10, w % 10};
    shown = false;
    for (int i = 0; i < 3; ++i) {
        shown = shown || wDigits[i] != 0 || i == 2;
        digits_[5 + i] = shown ? wDigits[i] + 1 : 0;
    }
    if (IManager* manager = IManager::GetCurrent()) {
        const app::game::MsgIngameUpdateFomula message{static_cast<uint8_t>(owner_ ? owner_->GetPlayerIndex() : 0),
                                                       e, w};
        manager->SendMessageToLayer(3, message.Pack());
    }
}

IBase* Base::Clone() {
    Base* copy = new Base(owner_);
    copy->attackScaleIndex_ = attackScaleIndex_;
    return copy;
}

uint32_t Base::GetAttackBonus(uint32_t n) const {
    const uint32_t scale = attackScaleIndex_ < 6 ? kAttackScale[attackScaleIndex_] : 0;
    return static_cast<uint32_t>((static_cast<uint64_t>(scale) * n) / 100);
}

}  // namespace Gumo::Score
