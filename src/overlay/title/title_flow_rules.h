#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The rules of the start-up flow before the title: which notices show for which language and
// for how long they hold, the shuffle that picks the title's and the logo's variation, the
// demonstrations' order, and the lobby a command line asks to join.
namespace TitleFlow {

inline constexpr uint32_t kJapaneseLanguage = 7;
// Bit 0 of the second byte of the session title state's third word: the autosave notice was
// shown in this run.
inline constexpr uint32_t kAutoSaveNoticeShown = 0x100;
// The attention notice can be skipped from this frame on and ends by itself at the second.
inline constexpr uint32_t kNoticeSkipFrame = 120;
inline constexpr uint32_t kNoticeEndFrame = 300;
inline constexpr uint32_t kNoticeCount = 2;
inline constexpr const char* kNoticeTextures[kNoticeCount] = {"warning", "warning_light"};
// Player 0's decide buttons and the extra button that skip a notice.
inline constexpr uint32_t kNoticeSkipMask = 0x9 | 0x2000;

[[nodiscard]] bool ShowsAttentionNotices(uint32_t language);
// Whether a notice on screen for `frame` frames ends, given a skip press this frame.
[[nodiscard]] bool AttentionNoticeEnds(uint32_t frame, bool skipPressed);

// The session's shuffle word: a count of picks in bits 24..31 and the seen picks in bits
// 0..23. The first pick comes from `firstChoices`, later ones from the unseen candidates of
// 0..39; after 40 picks the word starts over. `random(n)` answers 0..n-1.
using RandomBelow = uint32_t (*)(uint32_t n);
uint32_t ShufflePick(uint32_t* word, const uint32_t* firstChoices, uint32_t firstChoiceCount, RandomBelow random);
// The logo draws its first pick from 0..6, the title from 0, 3 and 6.
uint32_t PickLogoVariation(uint32_t* word, RandomBelow random);
uint32_t PickTitleVariation(uint32_t* word, RandomBelow random);

// The demonstrations in turn: game kind and player count of demo index 0..2.
struct DemoEntry {
    int32_t gameKind;
    uint32_t playerCount;
};
inline constexpr uint32_t kDemoCount = 3;
[[nodiscard]] DemoEntry GetDemoEntry(uint32_t index);
// Word 2 of the session title state with the next demo index in its low byte; the other
// bytes (the autosave-notice flag) are kept.
[[nodiscard]] uint32_t AdvanceDemoIndex(uint32_t word);
// The match scene a demonstration of the game kind plays in.
[[nodiscard]] uint32_t DemoMatchScene(int32_t gameKind);

// A lobby join asked for on the command line with "+connect_lobby <id>".
struct LobbyRequest {
    bool requested = false;
    uint64_t lobbyId = 0;
    std::string error;  // why an argument was refused
};
// One separator after the keyword is skipped; the id runs to the next space and reads as
// base-10 digits up to the first other character. Refused with a message: the keyword at the
// very end of the text, and an id past 64 bits.
[[nodiscard]] LobbyRequest ParseConnectLobbyArgument(std::string_view commandLine);

}  // namespace TitleFlow
