#include "src/overlay/internet_menu/league_rule_selection.h"

#include <cstring>

#include "src/game/save_data.h"
#include "src/game/state/game_state.h"
#include "src/overlay/main_menu/online_menu_state.h"

namespace app::ui {
namespace {

using Selection = LeagueRuleSelection;

constexpr int32_t kRuleSelectionLatencies[Selection::kSelectorCount] = {0, 2, 3, 4};
constexpr uint32_t kRuleSelectionMainSaveBlock = 0;
constexpr uint32_t kRuleSelectionPuzzleSearchFlag = 13;

uint32_t ReadRuleSelectionWord(uint32_t word) {
    const uint8_t* options = GetSaveOptionsBlock();
    uint32_t value = 0;
    if (options != nullptr) std::memcpy(&value, options + 4 * word, sizeof value);
    return value;
}

void WriteRuleSelectionWord(uint32_t word, uint32_t value) {
    if (uint8_t* options = GetSaveOptionsBlock()) std::memcpy(options + 4 * word, &value, sizeof value);
}

bool IsRuleSelectionRule(int32_t rule) { return rule >= 0 && rule < Selection::kRuleCount; }

}  // namespace

int32_t LeagueRuleSelection::SelectorForLatency(int32_t latency) {
    for (int32_t selector = 0; selector < kSelectorCount; ++selector) {
        if (kRuleSelectionLatencies[selector] == latency) return selector;
    }
    return 0;
}

int32_t LeagueRuleSelection::LatencyForSelector(int32_t selector) {
    return kRuleSelectionLatencies[selector >= 0 && selector < kSelectorCount ? selector : 0];
}

int32_t LeagueRuleSelection::ReadSavedLatency() {
    const auto latency = static_cast<int32_t>((ReadRuleSelectionWord(kLatencyWord) >> kLatencyShift) & kLatencyMask);
    return latency > kHighestLatency ? 0 : latency;
}

void LeagueRuleSelection::Load() {
    const uint32_t toggles = ReadRuleSelectionWord(kToggleWord);
    for (int32_t rule = 0; rule < kRuleCount; ++rule) rules_[rule] = (toggles >> (kRuleShift + rule) & 1u) == 0 ? 1 : 0;
    spectating_ = (toggles >> kSpectatingBit & 1u) == 0 ? 1 : 0;
    const int32_t latency = ReadSavedLatency();
    selector_ = SelectorForLatency(latency);
    OnlineMenuState::SetLeagueLatency(latency);
}

void LeagueRuleSelection::Store() const {
    const int32_t latency = LatencyForSelector(selector_);
    OnlineMenuState::SetLeagueLatency(latency);
    if (puzzleLeague_) {
        for (uint32_t flag = 0; flag < OnlineMenuRecord::kRoomFlagCount; ++flag) {
            const bool rule = flag < static_cast<uint32_t>(kRuleCount);
            OnlineMenuState::SetRoomFlag(flag, rule ? rules_[flag] : flag == kRuleSelectionPuzzleSearchFlag ? 1 : 0);
        }
    }
    uint32_t toggles = ReadRuleSelectionWord(kToggleWord);
    const uint32_t toggleMask = ((1u << kRuleCount) - 1) << kRuleShift | 1u << kSpectatingBit;
    toggles &= ~toggleMask;
    for (int32_t rule = 0; rule < kRuleCount; ++rule) {
        if (rules_[rule] == 0) toggles |= 1u << (kRuleShift + rule);
    }
    if (spectating_ == 0) toggles |= 1u << kSpectatingBit;
    WriteRuleSelectionWord(kToggleWord, toggles);
    uint32_t latencyWord = ReadRuleSelectionWord(kLatencyWord);
    latencyWord &= ~(kClearedLatencyBits | kLatencyMask << kLatencyShift);
    latencyWord |= static_cast<uint32_t>(latency) << kLatencyShift;
    WriteRuleSelectionWord(kLatencyWord, latencyWord);
    if (SaveMainBlock* main = GetPrimarySaveMain()) {
        (void)SaveData::WriteBlock(kRuleSelectionMainSaveBlock, main, sizeof(SaveMainBlock), true);
    }
}

bool LeagueRuleSelection::IsRuleOn(int32_t rule) const { return IsRuleSelectionRule(rule) && rules_[rule] != 0; }

void LeagueRuleSelection::ToggleRule(int32_t rule) {
    if (IsRuleSelectionRule(rule)) rules_[rule] = rules_[rule] != 0 ? 0 : 1;
}

void LeagueRuleSelection::StepSelector(bool right) {
    selector_ = (selector_ + (right ? 1 : kSelectorCount - 1)) % kSelectorCount;
}

bool LeagueRuleSelection::IsValid() const {
    if (!puzzleLeague_) return true;
    for (uint8_t rule : rules_) {
        if (rule != 0) return true;
    }
    return false;
}

int32_t LeagueRuleSelection::UpOf(int32_t row) const {
    if (row == kOkRow) return kFilterRow;
    if (row == 0) return IsValid() ? kOkRow : kFilterRow;
    return row > 0 && row <= kFilterRow ? row - 1 : -1;
}

int32_t LeagueRuleSelection::DownOf(int32_t row) const {
    if (row == kOkRow) return 0;
    if (row == kFilterRow) return IsValid() ? kOkRow : 0;
    return row >= 0 && row < kFilterRow ? row + 1 : -1;
}

}  // namespace app::ui
