#include "src/ui/cutin/cut_in_rules.h"

#include <algorithm>
#include <cmath>

#include "src/game/rules/game_kind.h"

namespace Gumo::CutIn {
namespace {

constexpr CutInRules::Entry kEntryTable[CutInRules::kEntries] = {
    {"lose", 4},        {"win", 4},          {"kime1", 0},     {"kime2", 0},    {"kime3", 0},   {"kime4", 1},
    {"kime5", 2},       {"hangeki", 0},      {"dam", 0},       {"sousai", 3},   {"attack", 5},  {"guard", 5},
    {"heal", 5},        {"boss_attack", 5},  {"boss_guard", 5}, {"boss_heal", 5}, {"recovery", 5}, {"blind", 5}};
constexpr float kTwoPi = 6.283185307f;
constexpr float kWave2Phase = 7.5f * 3.14159265f / 180.0f;
constexpr float kTargetBase = 0.2f;
constexpr float kTargetSpan = 0.6f;

}  // namespace

const CutInRules::Entry* CutInRules::GetEntry(uint32_t entry) {
    return entry < kEntries ? &kEntryTable[entry] : nullptr;
}

const char* CutInRules::LayoutKind(int32_t gameKind) {
    switch (gameKind) {
        case kKindSwap:
            return "swap";
        case kKindBigBang:
            return "bigbang";
        case kKindParty:
            return "party";
        case kKindSkillBattle:
        case kKindSkillBattleBoss:
            return "ability_duel";
        case kKindMixed7:
        case kKindMixed8:
        case kKindMixedActive:
            return "mix";
        default:
            return "classic";
    }
}

uint32_t CutInRules::LayoutClass(uint32_t playerCount) {
    if (playerCount <= 1) return 0;
    if (playerCount == 2) return 1;
    return playerCount <= 4 ? 2 : 3;
}

bool CutInRules::ShouldShow(const ShowQuery& q) {
    if (q.entry >= kEntries) return false;
    const bool chain = q.entry >= kFirstChainEntry && q.entry <= kLastChainEntry;
    if (chain && q.offsetRunning) return false;
    if (q.entry != 0 && q.replayFinishedFlag && q.framesToJump > kReplayDropFrames) return false;
    return q.entry <= 1 || q.cutInsAllowed;
}

CutInRules::Priorities CutInRules::FinishingPriorities(bool overlapping) {
    return overlapping ? Priorities{19, 20, 16} : Priorities{17, 18, 15};
}

bool CutInRules::CanStartOffset(int32_t gameKind, bool feverRunning, uint32_t chainAttack, uint32_t amount) {
    if (gameKind == kKindFever && feverRunning) return false;
    return chainAttack >= kOffsetMinAttack && amount >= kOffsetMinAmount;
}

float OffsetBar::Target(uint32_t pending, uint32_t peak, bool mirrored) {
    const float ratio = peak == 0 ? 0.0f : std::min(1.0f, static_cast<float>(pending) / static_cast<float>(peak));
    const float f = mirrored ? ratio : 1.0f - ratio;
    return kTargetBase + kTargetSpan * f;
}

float OffsetBar::Step(float target, float dt) {
    const float shown = std::clamp(current_ + kWave2Amplitude * std::sin(wave2_ + kWave2Phase) +
                                       kWave1Amplitude * std::sin(wave1_),
                                   0.0f, 1.0f);
    if (dt != 0.0f) current_ += std::pow(0.5f, 1.0f / dt) * (target - current_);
    current_ = std::clamp(current_, 0.0f, 1.0f);
    wave1_ = std::fmod(wave1_ + kWave1Speed * dt, kTwoPi);
    wave2_ = std::fmod(wave2_ + kWave2Speed * dt, kTwoPi);
    return shown;
}

}  // namespace Gumo::CutIn
