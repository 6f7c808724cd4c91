#pragma once
#include <cstdint>
#include <span>

namespace app::ui::matching_tips {

// The tips the matching window shows while the player waits: numbered 1 to 23, each said by
// one of four characters. The pattern is the crop of the character cast that shows the
// speaker (a character id).
struct MatchingTip {
    const char* key;
    int32_t pattern;
};

inline constexpr int32_t kFirstTip = 1;
inline constexpr int32_t kTipCount = 23;
// Tips come in runs of three for one kind of match; the last part of a choice is random.
inline constexpr uint16_t kTipsPerRun = 3;
// A number outside the table: no words, the first speaker's pose.
inline constexpr MatchingTip kNoTip{"", 4};

[[nodiscard]] MatchingTip TipFor(int32_t tip);

// The first tip of the run for a league search: game kinds 1 and 2 and a search without a
// rule flag take the versus run, game kind 3 its own run, otherwise the run of one of the set
// rule flags 1 to 4 (chosen by `choice`, any value: it is taken modulo the flags set).
[[nodiscard]] int32_t LeagueTipBase(int32_t gameKind, std::span<const uint8_t> roomFlags, uint32_t choice);
// The first tip of the run for a club room of that settings kind.
[[nodiscard]] int32_t ClubTipBase(int32_t settingsKind);
// The tip of the run that starts at `base`, the quick generator choosing which of the three.
[[nodiscard]] int32_t ChooseInRun(int32_t base);

}  // namespace app::ui::matching_tips
