#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace app::ui {

// The standby rooms' greetings, 0 to 154: fifteen basic ones, then five for each of 28
// characters. The selector shows them in pages of fifteen: page 0 the player's most recent
// ones, page 1 the basic ones, pages 2 to 11 the characters' (page 11 holds five).
inline constexpr int32_t kGreetingCount = 155;
inline constexpr int32_t kBasicGreetingCount = 15;
inline constexpr int32_t kGreetingsPerCharacter = 5;
inline constexpr int32_t kGreetingPageCount = 12;
inline constexpr int32_t kGreetingPageSlots = 15;
inline constexpr int32_t kLastGreetingPage = 11;
inline constexpr uint32_t kGreetingHistorySize = 15;
inline constexpr uint8_t kNoGreeting = 255;
// Where the history lies in the network save block.
inline constexpr uint32_t kGreetingHistoryOffset = 5064;

// Most recent first; no empty entry before a used one.
using GreetingHistory = std::array<uint8_t, kGreetingHistorySize>;

// One entry of a page's cursor table: the entry each direction moves to.
struct GreetingNavEntry {
    int8_t up;
    int8_t down;
    int8_t left;
    int8_t right;
};
using GreetingNavTable = std::array<GreetingNavEntry, kGreetingPageSlots>;

[[nodiscard]] bool IsCharacterGreeting(int32_t number);
// The page a greeting number belongs to (an empty history entry gives a page that never opens).
[[nodiscard]] int32_t GreetingPageOf(int32_t number);
// The greeting a page's slot shows; -1 for none.
[[nodiscard]] int32_t GreetingOnPage(int32_t page, int32_t slot, const GreetingHistory& history);
[[nodiscard]] uint32_t GreetingHistoryLength(const GreetingHistory& history);
// The chosen greeting goes to the front; the entries before its old place (or all but the
// last) move one place down.
void RecordGreeting(GreetingHistory* history, uint8_t number);
// The page before or after (step -1 or 1), round the twelve; an empty history's page is
// passed over.
[[nodiscard]] int32_t StepGreetingPage(int32_t page, int32_t step, const GreetingHistory& history);
// The full pages' grid: three rows of five, wrapping both ways.
[[nodiscard]] GreetingNavTable GreetingGridTable();
// The history page's table: moves lead only to used entries, following the grid on past the
// empty ones; unused entries lead to 0.
[[nodiscard]] GreetingNavTable BuildGreetingHistoryTable(const GreetingHistory& history);
// The pages whose greetings may be chosen (bit per page) for the five character unlocks.
[[nodiscard]] uint32_t OpenGreetingPages(const std::array<bool, 5>& unlocked);
// The voice character of a character's greetings.
[[nodiscard]] uint8_t GreetingVoiceCharacter(int32_t character);
// A character greeting speaks in its character's voice on the player's voice channel; a basic
// greeting, or one past the last, says nothing.
void PlayGreetingVoice(uint32_t player, int32_t greeting);

// The greeting's text key: "greeting_basic_NN" for a basic one, "greeting_CODE_NN" of its
// character's text code and its place among the character's five; false without a string
// or for a number past the last (the string is then emptied).
bool FormatGreetingKey(std::string* out, int32_t number);
// A character's picture code (lower case), as the greeting pictures are named by it; false
// without a string or for a character past the last.
bool FormatGreetingCharacterCode(std::string* out, int32_t character);
inline constexpr int32_t kGreetingCharacterCount = 28;
// The greeting's picture a standby balloon shows: "uiMIRVEK_default_greetingNN" of a basic
// one (NN from 01), "uiMIRVEK_CODE_greetingNN" of its character's picture code and its place
// among the character's five (from 01); false without a string or for a number past the last
// (the string is then emptied).
bool FormatGreetingPictureName(std::string* out, int32_t number);

// The history out of the network save block and back; false, and nothing changed, for a
// block too small to hold it.
bool LoadGreetingHistory(const uint8_t* block, uint32_t size, GreetingHistory* history);
bool StoreGreetingHistory(const GreetingHistory& history, uint8_t* block, uint32_t size);

}  // namespace app::ui
