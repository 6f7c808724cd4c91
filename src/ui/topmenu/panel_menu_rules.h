#pragma once
#include <array>
#include <cstdint>

// What the solo, together and endless menus decide: their panels, how the cursor moves over
// them, and the match set-up a choice writes before the scene changes.
namespace app::ui::panel_menu {

inline constexpr uint8_t kRulePanelCount = 7;
inline constexpr uint8_t kEndlessPanel = 6;
inline constexpr uint8_t kSkillBattlePanel = 1;
inline constexpr uint8_t kEndlessRuleCount = 6;
inline constexpr uint32_t kEndlessEntryBase = 21;
inline constexpr int32_t kNoKind = -1;

enum class MenuKind : uint8_t { kSolo, kTogether };
// Where the endless menu was opened from.
enum class EndlessOrigin : uint8_t { kSolo = 0, kTogether = 1, kOnlineRoom = 2 };
// The popup options: one play or a winning streak (solo), versus or a tournament (together).
inline constexpr uint8_t kOptionFirst = 0;
inline constexpr uint8_t kOptionSecond = 1;

struct RulePanel {
    const char* shadowCast;
    const char* noteKey;
    int32_t hintIndex;  // -1: no hint
    int32_t gameKind;   // kNoKind: the endless menu
    uint32_t soloPresence;
    uint32_t togetherPresence;
};
extern const std::array<RulePanel, kRulePanelCount> kRulePanels;

struct Neighbours {
    uint8_t up, down, left, right;
};
// Panels 0 to 2 are the upper row, 3 to 6 the lower one; rows wrap left and right.
extern const std::array<Neighbours, kRulePanelCount> kRuleNeighbours;

struct EndlessRule {
    const char* shadowCast;
    const char* soloNote;
    const char* multiNote;
    int32_t hintIndex;
    int32_t gameKind;
    uint32_t soloPresence;
    uint32_t togetherPresence;
    uint32_t roomRule;
};
extern const std::array<EndlessRule, kEndlessRuleCount> kEndlessRules;

// The remembered entry of a panel: the main-menu sequence puts the cursor back on it.
[[nodiscard]] uint32_t RuleEntryId(MenuKind kind, uint8_t panel);
// The scene a rule panel's match set-up continues to (character select or team select).
[[nodiscard]] uint32_t RuleScene(MenuKind kind, uint8_t panel, uint8_t option);

// Where a choice of the menus leads: the scene the menus change to, and the match its set-up
// plays (play context, game kind, and the fewest and most players the choice may seat).
struct ChoiceScenes {
    uint32_t next;
    int32_t playContext;
    int32_t gameKind;
    uint32_t fewestPlayers;
    uint32_t mostPlayers;
};
// Whether every scene the choice leads through can be shown: the next scene and the match
// scene of each player count it allows. A choice that is not shows the notice for entries
// whose screens come later, never a stand-in scene.
[[nodiscard]] bool IsChoiceReady(const ChoiceScenes& choice);
// The solo menu's panels 0 to 5 with the popup's option (the skill battle has none).
[[nodiscard]] ChoiceScenes SoloChoice(uint8_t panel, uint8_t option);
// The together menu's versus match of panels 0 to 5.
[[nodiscard]] ChoiceScenes TogetherChoice(uint8_t panel);
// The together menu's tournament of the panel's rule: its set-up scene, then the bracket.
[[nodiscard]] ChoiceScenes TournamentChoice(uint8_t panel);
// The endless menu's rule opened from the solo or the together menu.
[[nodiscard]] ChoiceScenes EndlessChoice(EndlessOrigin origin, uint8_t rule);

// The computers a tournament of `total` entrants may have: exactly total - 1 for one local
// player, else 0 to total - 2.
struct Range {
    uint32_t minimum, maximum;
};
[[nodiscard]] Range TournamentComputerRange(uint32_t total, uint32_t localPlayers);

// The solo menu's choice of panels 0 to 5: the match set-up (one play against `computers`,
// or a winning streak), the remembered selection and the presence, then the scene change.
void StartSoloGame(uint8_t panel, uint8_t option, uint32_t computers);
// The together menu's versus match of `players` seats of which the last `computers` are
// computers.
void StartTogetherVersus(uint8_t panel, uint32_t players, uint32_t computers);
// A tournament of `entrants`, the last `computers` of them computers (play context 4).
void StartTogetherTournament(uint8_t panel, uint32_t entrants, uint32_t computers);
// The endless menu's choice from the solo or together menu: a one-player game (solo) or a
// versus game of `players` with `computers`, then character select.
void StartEndlessGame(EndlessOrigin origin, uint8_t rule, uint32_t players, uint32_t computers);
// The endless menu's choice for an online room: only the room's rule is kept.
[[nodiscard]] uint32_t EndlessRoomRule(uint8_t rule);

}  // namespace app::ui::panel_menu
