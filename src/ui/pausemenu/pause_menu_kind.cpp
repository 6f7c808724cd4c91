#include "src/ui/pausemenu/pause_menu_kind.h"

#include <iterator>

#include "src/game/rules/game_kind.h"

namespace Gumo {
namespace {

constexpr uint8_t kNo = 0;
constexpr uint8_t kYes = 1;

constexpr PauseMenuKind kKinds[kPauseMenuKindCount] = {
    {2, kNo, 0, 0, {1, 7}},                // 0
    {4, kNo, 0, 0, {1, 2, 3, 7}},          // 1
    {3, kNo, 0, 0, {1, 3, 7}},             // 2
    {4, kNo, 0, 0, {1, 2, 3, 7}},          // 3
    {3, kNo, 0, 0, {1, 2, 3}},             // 4
    {5, kNo, 0, 0, {1, 8, 2, 3, 7}},       // 5
    {3, kNo, 0, 0, {1, 8, 7}},             // 6
    {5, kNo, 0, 0, {1, 8, 3, 4, 7}},       // 7
    {5, kNo, 0, 0, {1, 8, 3, 5, 7}},       // 8
    {2, kNo, 0, 0, {1, 19}},               // 9
    {3, kNo, 0, 0, {1, 15, 19}},           // 10
    {5, kYes, 0, 2, {1, 2, 3, 7, 23}},     // 11
    {4, kYes, 0, 0, {1, 3, 7, 23}},        // 12
    {5, kYes, 0, 2, {1, 2, 3, 7, 23}},     // 13
    {3, kYes, 0, 2, {1, 2, 3}},            // 14
    {5, kYes, 0, 0, {1, 2, 3, 7, 23}},     // 15
    {2, kYes, 0, 0, {9, 7}},               // 16
    {2, kYes, 0, 0, {4, 7}},               // 17
    {3, kYes, 0, 0, {8, 4, 7}},            // 18
    {3, kYes, 0, 0, {8, 5, 7}},            // 19
    {3, kYes, 0, 0, {18, 19, 23}},         // 20
    {2, kYes, 0, 0, {1, 7}},               // 21
    {3, kNo, 0, 0, {1, 8, 7}},             // 22
    {3, kYes, 0, 2, {1, 7, 23}},           // 23
    {5, kNo, 0, 0, {1, 8, 2, 3, 7}},       // 24
    {5, kYes, 0, 2, {1, 2, 3, 7, 23}},     // 25
    {4, kYes, 0, 0, {1, 2, 3, 7}},         // 26
    {4, kNo, 0, 0, {1, 2, 3, 7}},          // 27
    {5, kYes, 0, 2, {1, 2, 3, 7, 23}},     // 28
    {2, kYes, 0, 2, {1, 23}},              // 29
    {4, kNo, 0, 0, {1, 9, 4, 7}},          // 30
    {5, kYes, 0, 0, {6, 9, 4, 7, 23}},     // 31
    {4, kYes, 0, 0, {9, 4, 7, 23}},        // 32
    {5, kYes, 0, 0, {9, 25, 4, 7, 23}},    // 33
    {2, kYes, 0, 0, {6, 23}},              // 34
    {3, kNo, 0, 0, {12, 13, 11}},          // 35
    {3, kYes, 0, 0, {13, 11, 23}},         // 36
    {2, kYes, 0, 0, {13, 11}},             // 37
    {3, kYes, 0, 0, {14, 7, 23}},          // 38
    {5, kYes, 30, 2, {1, 17, 16, 7, 23}},  // 39
    {4, kYes, 30, 2, {1, 16, 7, 23}},      // 40
    {3, kYes, 30, 1, {1, 7, 23}},          // 41
    {2, kYes, 0, 0, {14, 7}},              // 42
    {3, kYes, 0, 1, {1, 7, 23}},           // 43
    {3, kYes, 0, 1, {1, 19, 23}},          // 44
    {5, kNo, 0, 0, {22, 8, 20, 3, 21}},    // 45
    {5, kYes, 0, 0, {1, 20, 3, 21, 23}},   // 46
    {2, kYes, 0, 2, {1, 21}},              // 47
    {5, kNo, 0, 0, {1, 8, 2, 24, 7}},      // 48
    {4, kNo, 0, 0, {1, 2, 24, 7}},         // 49
    {5, kYes, 0, 0, {1, 2, 24, 7, 23}},    // 50
    {4, kYes, 30, 2, {1, 17, 28, 7}},      // 51
    {3, kYes, 30, 2, {1, 28, 7}},          // 52
    {3, kYes, 30, 2, {26, 27, 23}},        // 53
    {3, kYes, 30, 1, {26, 27, 23}},        // 54
};

constexpr const char* kTextKeys[kPauseEntryMax + 1] = {
    nullptr,
    "pause_common05",
    "pause_common00",
    "pause_common01",
    "pause_ADV01",
    "pause_common00",
    "pause_ADV00",
    "pause_common02",
    "pause_common06",
    "pause_common03",
    nullptr,
    "replay_pause02",
    "replay_pause00",
    "replay_pause01",
    "pause_league",
    "pause_tournament_skip",
    "pause_club00",
    "pause_club01",
    "pause_tournament_gamecontinue",
    "pause_tournament_end",
    "pause_common00",
    "pause_common02",
    "pause_common05",
    "pause_common04",
    "pause_skill_team",
    "pause_ADV02",
    "watching_pause00",
    "watching_pause01",
    "result_menu_boss",
};

// Label crops for setup words 0 (a match) and 1 (the tutorial); -1 has no label.
constexpr int16_t kCrops[2][kPauseEntryMax + 1] = {
    {0, 0, 2, 3, 5, 0, 11, 4, 1, 6, 7, 8, 9, 10, 12, 13, 14, 15, 11, 17, 18, 19, 20, -1, 0, 0, 0, 0, 0},
    {0, 22, 2, 4, 0, 0, 0, 21, 1, 5, 7, 8, 9, 10, 12, 13, 14, 15, 11, 17, 18, 19, 20, -1, 0, 0, 0, 0, 0},
};
constexpr uint32_t kEntryTakingTheSetCrop = 4;
constexpr int32_t kContinueCropInSomeLanguages = 5;

bool UsesWideContinueLabel(uint32_t language) { return language == 1 || (language >= 4 && language <= 7); }

}  // namespace

const PauseMenuKind& GetPauseMenuKind(uint32_t kind) { return kKinds[kind < kPauseMenuKindCount ? kind : 0]; }

bool IsRematchEntry(uint32_t entry) {
    return entry == kPauseEntryContinue || entry == kPauseEntryClubRematch || entry == kPauseEntryWatchAgain;
}

const char* GetPauseEntryTextKey(uint32_t entry, int32_t playContext, const PauseMenuKind& kind) {
    if (entry > kPauseEntryMax) return nullptr;
    if (entry != kPauseEntryContinue) return kTextKeys[entry];
    if (playContext == kContextTournament) return "pause_tournament_continue";
    if (playContext == kContextStory) return "pause_common05_adv";
    if (kind.resultStyle != 0) return kind.setValue == kPauseSetValueEnd ? "pause_common05_end" : "pause_common05_set";
    return kTextKeys[entry];
}

int32_t GetPauseEntryCrop(uint32_t entry, uint32_t setupWord, int32_t playContext, const PauseMenuKind& kind,
                          uint32_t language) {
    if (entry > kPauseEntryMax) return 0;
    const uint32_t row = setupWord < std::size(kCrops) ? setupWord : 0;
    if (entry == kPauseEntryContinue && kind.resultStyle != 0) {
        if (kind.setValue == kPauseSetValueEnd) return kCrops[row][kEntryTakingTheSetCrop];
        if (playContext == kContextTeamBattle && UsesWideContinueLabel(language)) return kContinueCropInSomeLanguages;
    }
    return kCrops[row][entry];
}

}  // namespace Gumo
