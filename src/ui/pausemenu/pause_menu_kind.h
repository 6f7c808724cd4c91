#pragma once
#include <array>
#include <cstdint>

// The menu kinds of the in-match pause and result menu: which entries a kind lists, whether it
// is a result menu, its countdown and its set value; and what each entry shows.
namespace Gumo {

struct PauseMenuKind {
    static constexpr uint32_t kMaxEntries = 6;
    uint8_t count;
    uint8_t resultStyle;
    uint8_t countdownSeconds;
    int32_t setValue;
    std::array<uint32_t, kMaxEntries> entries;
};

inline constexpr uint32_t kPauseMenuKindCount = 55;
inline constexpr uint32_t kPauseEntryContinue = 1;
inline constexpr uint32_t kPauseEntryQuit = 7;
inline constexpr uint32_t kPauseEntryClubRematch = 17;
inline constexpr uint32_t kPauseEntryQuitAlt = 21;
inline constexpr uint32_t kPauseEntrySaveReplay = 23;
inline constexpr uint32_t kPauseEntryWatchAgain = 26;
inline constexpr uint32_t kPauseEntryMax = 28;
// A set value of 2 marks the last game of a set.
inline constexpr int32_t kPauseSetValueEnd = 2;

// The row of a kind; kinds past the table read kind 0.
[[nodiscard]] const PauseMenuKind& GetPauseMenuKind(uint32_t kind);
// Entries that ask for another game: refused once the result menu's time is up.
[[nodiscard]] bool IsRematchEntry(uint32_t entry);

// The text key an entry's panel shows; entry 1 words itself by the play context and by the
// set value of a result menu. Null for an entry without text.
[[nodiscard]] const char* GetPauseEntryTextKey(uint32_t entry, int32_t playContext, const PauseMenuKind& kind);
// The crop of an entry's label image for a setup word (0 a match, 1 the tutorial); -1 for the
// replay-save entry, which has no label image.
[[nodiscard]] int32_t GetPauseEntryCrop(uint32_t entry, uint32_t setupWord, int32_t playContext,
                                        const PauseMenuKind& kind, uint32_t language);

}  // namespace Gumo
