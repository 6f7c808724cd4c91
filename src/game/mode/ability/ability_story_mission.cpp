#include "src/game/mode/ability/ability_story_mission.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "src/game/param/adventure_common_param.h"
#include "src/system/random.h"

namespace Ability {

namespace {

constexpr uint32_t kMissionRollSteps = 101;
constexpr float kMissionRollScale = 100.0f;
constexpr uint32_t kMissionLevelRanges = 9;
constexpr uint32_t kMissionFourLineClear = 4;
constexpr uint8_t kMissionSubKindCount = 2;
constexpr uint8_t kMissionCommonStyle = 2;

uint32_t MissionDraw(uint32_t* seed, uint64_t n) {
    const auto bounded = static_cast<uint32_t>(std::clamp<uint64_t>(n, 1, UINT32_MAX));
    return static_cast<uint32_t>(MatchRandom(seed, bounded));
}

bool MissionAllowsStyle(const app::rfl::OrderParam& order, int8_t style) {
    return order.usableStyle == kMissionCommonStyle || order.usableStyle == style;
}

}  // namespace

void AbilityStoryMission::Choose(uint32_t* skillSeed, const app::rfl::MissionParam* param,
                                 const StoryMissionPlayers& players) {
    record_ = StoryMissionRecord{};
    if (!param || !skillSeed) return;
    const float roll = std::clamp(static_cast<float>(MissionDraw(skillSeed, kMissionRollSteps)) / kMissionRollScale, 0.0f, 1.0f);
    if (roll > param->occureRate) return;

    std::array<uint8_t, kMissionKindCount> kinds{};
    uint32_t count = 0;
    for (uint8_t kind = kMissionChain; kind < kMissionKindCount; ++kind) {
        if (MissionAllowsStyle(param->order[kind], players.localStyle)) kinds[count++] = kind;
    }
    if (count == 0) return;
    const uint8_t kind = kinds[MissionDraw(skillSeed, count)];

    const app::rfl::OrderParam& order = param->order[kind];
    const uint32_t level = std::clamp<uint32_t>(players.opponentComLevel, 1, kMissionLevelRanges);
    const app::rfl::RangeParam& range = order.rangeParam[order.dependComLevel ? level - 1 : 0];
    const uint32_t upper = std::max(range.min, range.max);
    record_.kind = kind;
    record_.target = range.min + MissionDraw(skillSeed, static_cast<uint64_t>(upper - range.min) + 1);
    if (MissionDraw(skillSeed, kMissionSubKindCount) + 1 == 1) {
        record_.subKind = 1;
        record_.subValue = MissionDraw(skillSeed, kMissionSubKindCount) + 1;
    } else {
        record_.subKind = 2;
        record_.subValue = 1;
    }
    record_.remaining = record_.target;
}

void AbilityStoryMission::StartGame() {
    record_.cleared = 0;
    record_.remaining = record_.target;
    survived_ = 0.0f;
    shownSeconds_ = 0;
}

StoryMissionEvent AbilityStoryMission::Clear(uint32_t value) {
    record_.cleared = 1;
    return {StoryMissionEvent::kClear, value};
}

StoryMissionEvent AbilityStoryMission::CountDown(uint32_t done) {
    // Counted down to zero at most: an erase bigger than what is left still clears.
    record_.remaining = done >= record_.remaining ? 0 : record_.remaining - done;
    if (record_.remaining > 0) return {StoryMissionEvent::kCountDown, record_.remaining};
    return Clear(1);
}

StoryMissionEvent AbilityStoryMission::OnChainLength(uint32_t chain) {
    if (!IsRunning() || record_.kind != kMissionChain || chain < record_.target) return {};
    return Clear(0);
}

StoryMissionEvent AbilityStoryMission::OnObjectsErased(uint32_t count) {
    if (!IsRunning() || record_.kind != kMissionErase) return {};
    return CountDown(count);
}

StoryMissionEvent AbilityStoryMission::OnLinesCleared(uint32_t lines) {
    if (!IsRunning()) return {};
    if (record_.kind == kMissionFourLines) return lines >= kMissionFourLineClear ? CountDown(1) : StoryMissionEvent{};
    if (record_.kind == kMissionLines) return CountDown(lines);
    return {};
}

StoryMissionEvent AbilityStoryMission::OnDamage(uint32_t damage) {
    if (!IsRunning() || record_.kind != kMissionDamage || damage < record_.target) return {};
    return Clear(0);
}

StoryMissionEvent AbilityStoryMission::Step(float seconds) {
    if (!IsRunning() || record_.kind != kMissionSurvive) return {};
    survived_ += seconds;
    if (survived_ >= static_cast<float>(record_.target)) return Clear(1);
    const auto whole = static_cast<uint32_t>(std::floor(survived_));
    if (whole == shownSeconds_) return {};
    shownSeconds_ = whole;
    return {StoryMissionEvent::kCountDown, record_.target - whole};
}

}  // namespace Ability
