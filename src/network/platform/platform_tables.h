#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The platform layer's lookup tables and small conversions: the country table the lobby
// matching compares players by, the platform's language names, the beta branch names, the
// local user's shown name and the window positions of the title screen.
namespace Platform {

struct CountryEntry {
    uint8_t group;     // region group 0..20
    char code[3];      // two-letter code
};
inline constexpr uint32_t kCountryCount = 249;

// Entry `index`; an index past the table gives entry 0.
[[nodiscard]] const CountryEntry& GetCountryEntry(uint32_t index);
// The first entry with the code; 0 when no entry has it (or the code is empty).
[[nodiscard]] uint32_t FindCountryIndex(std::string_view code);
// Two players are in the same place when they have the same entry or the same group.
[[nodiscard]] bool IsSameRegion(uint32_t a, uint32_t b);

// The game's language code of a platform language name ("en" for any other name).
[[nodiscard]] const char* GetLanguageCode(std::string_view platformLanguage);
// The branch-table entry that begins the platform's branch name, else "public".
[[nodiscard]] const char* GetBranchName(std::string_view platformBranch);

// The shown name: at most 16 UTF-16 units; a longer name keeps 16 followed by an ellipsis.
inline constexpr uint32_t kShownNameUnits = 16;
[[nodiscard]] std::u16string MakeShownName(const std::u16string& personaName);

// Positions in the 1920 x 1080 space of the title screen mapped to 0..1.
[[nodiscard]] float NormalizeWindowX(float x);
[[nodiscard]] float NormalizeWindowY(float y);

// The platform's connectivity as the wrapper counts it once per frame: after ten failed
// checks in a row the user is offline; on reconnection the lobby is left once, and the user
// counts as online again only when no leaderboard is still being looked for.
class Connectivity {
public:
    static constexpr int32_t kOfflineChecks = 10;

    // One frame's check. True when the lobby must be left now (back after a loss).
    bool Check(bool connected, bool boardsPending);
    [[nodiscard]] bool IsOnline() const { return offlineChecks_ < kOfflineChecks; }
    [[nodiscard]] int32_t GetOfflineChecks() const { return offlineChecks_; }

private:
    int32_t offlineChecks_ = 0;
    bool wasOffline_ = false;
};

}  // namespace Platform
