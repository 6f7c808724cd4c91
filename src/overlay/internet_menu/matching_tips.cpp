#include "src/overlay/internet_menu/matching_tips.h"

#include <array>

#include "src/system/random.h"

namespace app::ui::matching_tips {
namespace {

// The speakers, by the character id their cast's crop shows.
constexpr int32_t kSpeakerA = 4;
constexpr int32_t kSpeakerB = 15;
constexpr int32_t kSpeakerC = 0;
constexpr int32_t kSpeakerD = 8;

constexpr std::array<MatchingTip, kTipCount> kTips{{
    {"matching_Tips_CHR05_01", kSpeakerA}, {"matching_Tips_CHR16_02", kSpeakerB}, {"matching_Tips_CHR01_03", kSpeakerC},
    {"matching_Tips_CHR16_04", kSpeakerB}, {"matching_Tips_CHR05_05", kSpeakerA}, {"matching_Tips_CHR09_06", kSpeakerD},
    {"matching_Tips_CHR01_07", kSpeakerC}, {"matching_Tips_CHR09_08", kSpeakerD}, {"matching_Tips_CHR05_09", kSpeakerA},
    {"matching_Tips_CHR16_10", kSpeakerB}, {"matching_Tips_CHR01_11", kSpeakerC}, {"matching_Tips_CHR01_12", kSpeakerC},
    {"matching_Tips_CHR09_13", kSpeakerD}, {"matching_Tips_CHR16_14", kSpeakerB}, {"matching_Tips_CHR05_15", kSpeakerA},
    {"matching_Tips_CHR01_16", kSpeakerC}, {"matching_Tips_CHR16_17", kSpeakerB}, {"matching_Tips_CHR01_18", kSpeakerC},
    {"matching_Tips_CHR16_19", kSpeakerB},
    // This tip's words are the first speaker's, yet the pose shown is the fourth's.
    {"matching_Tips_CHR05_20", kSpeakerD},
    {"matching_Tips_CHR09_21", kSpeakerD}, {"matching_Tips_CHR05_22", kSpeakerA}, {"matching_Tips_CHR01_23", kSpeakerC},
}};

constexpr int32_t kVersusRun = 6;
constexpr int32_t kGameKind3Run = 21;
// The runs of rule flags 1 to 4 (flag 0, versus, takes the versus run).
constexpr std::array<int32_t, 5> kFlagRuns{kVersusRun, 9, 12, 15, 18};
constexpr uint32_t kRuleFlagCount = kFlagRuns.size();
// The runs of club settings kinds 0 to 6; other kinds take the versus run.
constexpr std::array<int32_t, 7> kClubRuns{kVersusRun, 9, 12, 15, 18, 21, 21};

}  // namespace

MatchingTip TipFor(int32_t tip) {
    if (tip < kFirstTip || tip >= kFirstTip + kTipCount) return kNoTip;
    return kTips[static_cast<size_t>(tip - kFirstTip)];
}

int32_t LeagueTipBase(int32_t gameKind, std::span<const uint8_t> roomFlags, uint32_t choice) {
    if (gameKind == 1 || gameKind == 2) return kVersusRun;
    if (gameKind == 3) return kGameKind3Run;
    std::array<uint32_t, kRuleFlagCount> set{};
    uint32_t count = 0;
    for (uint32_t flag = 0; flag < kRuleFlagCount && flag < roomFlags.size(); ++flag) {
        if (roomFlags[flag] != 0) set[count++] = flag;
    }
    if (count == 0) return kVersusRun;
    return kFlagRuns[set[choice % count]];
}

int32_t ClubTipBase(int32_t settingsKind) {
    if (settingsKind < 0 || settingsKind >= static_cast<int32_t>(kClubRuns.size())) return kVersusRun;
    return kClubRuns[static_cast<size_t>(settingsKind)];
}

int32_t ChooseInRun(int32_t base) { return base + static_cast<int32_t>(GlobalQuickRandom(0) % kTipsPerRun); }

}  // namespace app::ui::matching_tips
