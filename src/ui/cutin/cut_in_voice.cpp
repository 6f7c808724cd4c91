#include "src/ui/cutin/cut_in_voice.h"

#include <algorithm>

namespace Gumo::CutIn {
namespace {

constexpr uint8_t kBlobNormal[7] = {0, 1, 6, 7, 8, 9, 10};
constexpr uint8_t kBlobNormalSpecial[7] = {0, 6, 7, 4, 8, 9, 10};
constexpr uint8_t kBlobShort[5] = {0, 1, 6, 7, 10};
constexpr uint8_t kBlobShortSpecial[5] = {0, 6, 7, 4, 10};
constexpr uint8_t kKlotanNoClear[4] = {0, 1, 2, 3};
constexpr uint8_t kKlotanClear[5] = {6, 7, 8, 9, 10};
constexpr uint8_t kMixed[9] = {0, 1, 2, 3, 6, 7, 8, 9, 10};
constexpr uint8_t kAttackVoices[3] = {31, 32, 33};
constexpr uint8_t kSpinVoice = 11;
constexpr uint8_t kBigClearVoice = 39;
constexpr uint8_t kMixedAttackVoice = 38;
constexpr uint8_t kMixedOtherVoice = 40;
constexpr uint32_t kSpinClear = 4;
constexpr uint32_t kLongestPatternChain = 20;
constexpr uint32_t kPatternWrap = 19;
constexpr uint32_t kFirstCutInLevel = 6;
constexpr uint32_t kLastCutInLevel = 10;

// A step index into a table of n entries: past the end (or before the start) takes the last.
uint32_t StepIndex(uint32_t step, uint32_t entries) {
    const uint32_t t = step - 1;  // step 0 wraps to the largest value
    return t >= entries ? entries - 1 : t;
}

// The short kind's drop voices: past voice number 10 the character's last drop voice counts up
// the steps, else the kind's own levels name them.
uint32_t ShortDropVoice(const uint8_t* dropPattern, uint32_t t) {
    constexpr uint32_t kLastDropVoice = 6;
    constexpr uint32_t kCountingFrom = 10;
    const uint32_t v = dropPattern[kLastDropVoice];
    return v > kCountingFrom ? v + t : kBlobShort[t];
}

uint8_t VoiceOfClearKind(uint32_t kind, uint8_t level) {
    if (kind == kSpinClear) return kSpinVoice;
    return kind > kSpinClear ? kBigClearVoice : level;
}

}  // namespace

uint32_t VoiceRules::EntryOfLevel(uint32_t level) {
    return level >= kFirstCutInLevel && level <= kLastCutInLevel ? level - kFirstCutInLevel : 0;
}

uint8_t VoiceRules::FinishingLevel(uint32_t total) {
    if (total <= 3) return 6;
    if (total <= 6) return 7;
    if (total <= 9) return 8;
    if (total <= 12) return 9;
    return 10;
}

uint8_t VoiceRules::AttackVoice(uint32_t attackLevel) {
    return kAttackVoices[std::clamp<uint32_t>(attackLevel, 1, 3) - 1];
}

uint8_t VoiceRules::KlotanLevel(uint32_t secondCount, int32_t clearCount) {
    if (clearCount < 1) return kKlotanNoClear[std::min<uint32_t>(secondCount, 3)];
    return kKlotanClear[std::min<int32_t>(clearCount, 5) - 1];
}

uint8_t VoiceRules::PatternLevel(const uint8_t* table, uint32_t step, uint32_t total) {
    if (table == nullptr || total == 0 || step == 0) return 0;
    uint32_t t = step - 1;
    uint32_t n = total;
    if (n > kLongestPatternChain) {
        if (t == n - 1) t = kLongestPatternChain - 1;
        else if (t >= kLongestPatternChain) t %= kPatternWrap;
        n = kLongestPatternChain;
    }
    // A step past the chain's total (the chain went on further than was foreseen) reads its
    // row on; past the row it has no level.
    if (t >= 2 * kPatternRowBytes) return 0;
    if (n >= 2 && t == n - 1) return FinishingLevel(n);
    const uint8_t byte = table[(n - 1) * kPatternRowBytes + t / 2];
    return static_cast<uint8_t>((t & 1u) == 0 ? byte & 0x0Fu : byte >> 4);
}

void VoiceRules::RequestChainVoice(uint32_t player, uint32_t entry, uint32_t level) {
    if (player >= kPlayers) return;
    if (level == kRunLevel) ++runs_[player];
    if (level >= kCutInLevel) {
        output_.ShowCutIn(player, entry + kFirstFinishingEntry);
        const uint32_t count = runs_[player] + 1;
        output_.QueueVoice(player, static_cast<uint8_t>(count * 2 + 1), static_cast<uint8_t>(level), kCutInDelay);
    } else {
        output_.QueueVoice(player, 3, static_cast<uint8_t>(level), kPlainDelay);
    }
    if (level != kRunLevel) runs_[player] = 0;
}

void VoiceRules::RequestChainVoiceByLevel(uint32_t player, uint32_t level) {
    RequestChainVoice(player, EntryOfLevel(level), level);
}

void VoiceRules::RequestAttackVoice(uint32_t player, uint32_t attackLevel, uint32_t entry, uint32_t level) {
    if (player >= kPlayers) return;
    runs_[player] = 0;
    if (level >= kCutInLevel) output_.ShowCutIn(player, entry + kFirstFinishingEntry);
    output_.PlayVoice(player, AttackVoice(attackLevel));
}

void VoiceRules::RequestBlobChainStepVoice(uint32_t player, uint8_t character, uint32_t step, uint32_t total,
                                           uint32_t attackLevel, const uint8_t* patternTable,
                                           const uint8_t* dropPattern) {
    if (player >= kPlayers || character == kNoCharacter) return;
    const bool special = character == kSpecialCharacter;
    switch (ruleKind_) {
        case kKindNormal: {
            const uint32_t t = StepIndex(step, 7);
            if (dropPattern != nullptr) {
                output_.PlayVoice(player, dropPattern[t]);
                return;
            }
            const uint8_t level = (special ? kBlobNormalSpecial : kBlobNormal)[t];
            RequestChainVoice(player, EntryOfLevel(level), level);
            return;
        }
        case kKindShort: {
            const uint32_t t = StepIndex(step, 5);
            if (dropPattern != nullptr) {
                if (t != 0) output_.PlayVoice(player, ShortDropVoice(dropPattern, t));
                return;
            }
            RequestChainVoiceByLevel(player, (special ? kBlobShortSpecial : kBlobShort)[t]);
            return;
        }
        case kKindSilent:
            return;
        default:
            break;
    }
    if (total == 0) return;
    if (step == 1) runs_[player] = 0;
    const uint8_t level = PatternLevel(patternTable, step, total);
    if (attackLevel != 0) RequestAttackVoice(player, attackLevel, EntryOfLevel(level), level);
    else RequestChainVoiceByLevel(player, level);
}

void VoiceRules::RequestKlotanClearVoice(uint32_t player, uint32_t secondCount, int32_t clearCount, uint32_t clearKind,
                                         uint32_t partyAttack) {
    if (player >= kPlayers) return;
    const uint8_t level = KlotanLevel(secondCount, clearCount);
    const uint32_t entry = EntryOfLevel(level);
    const uint8_t voice = VoiceOfClearKind(clearKind, level);
    if (partyAttack == 0) {
        RequestChainVoice(player, entry, voice);
        return;
    }
    runs_[player] = 0;
    if (voice >= kCutInLevel) output_.ShowCutIn(player, entry + kFirstFinishingEntry);
    output_.PlayVoice(player, AttackVoice(partyAttack));
}

void VoiceRules::RequestKlotanChainVoice(uint32_t player, uint32_t fallback, int8_t count) {
    uint32_t level = 10;
    if (count < 0) level = std::min<uint32_t>(fallback, kRunLevel);
    else if (count < 2) level = 6;
    else if (count <= 4) level = 7;
    else if (count <= 7) level = 8;
    else if (count <= 10) level = 9;
    RequestChainVoice(player, EntryOfLevel(level), level);
}

void VoiceRules::RequestMixedChainVoice(uint32_t player, uint32_t chain, uint32_t eraseKind, uint32_t x, uint32_t y) {
    if (player >= kPlayers) return;
    const uint8_t level = kMixed[StepIndex(chain, 9)];
    const uint32_t entry = EntryOfLevel(level);
    const uint8_t voice = VoiceOfClearKind(eraseKind, level);
    if (x == 0 && y == 0) {
        RequestChainVoice(player, entry, voice);
        return;
    }
    if (voice >= kCutInLevel) output_.ShowCutIn(player, entry + kFirstFinishingEntry);
    output_.PlayVoice(player, x == 1 ? kMixedAttackVoice : kMixedOtherVoice);
}

}  // namespace Gumo::CutIn
