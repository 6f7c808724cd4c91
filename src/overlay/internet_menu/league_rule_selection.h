#pragma once
#include <array>
#include <cstdint>

namespace app::ui {

// The league search settings the league screen's settings edit: in the puzzle league which
// of its five rules (versus, mixed, swap, party, big bang) the player accepts, in every
// league the distance filter of the search, and a spectating toggle that is kept but never
// shown. They live in two words of the main save's options; the search reads them from the
// online menu state, the rules as room flags and the filter as the league latency.
class LeagueRuleSelection {
public:
    static constexpr int32_t kRuleCount = 5;
    static constexpr int32_t kSelectorCount = 4;
    // The rows of the puzzle league: the five rules, the filter, the hidden spectating row,
    // then OK.
    static constexpr int32_t kFilterRow = 5;
    static constexpr int32_t kOkRow = 7;
    // The options words: the latency's (byte 0) and the toggles' (byte 8).
    static constexpr uint32_t kLatencyWord = 0;
    static constexpr uint32_t kToggleWord = 2;
    static constexpr uint32_t kRuleShift = 12;
    static constexpr uint32_t kSpectatingBit = 17;
    static constexpr uint32_t kLatencyShift = 21;
    static constexpr uint32_t kLatencyMask = 0x7;
    static constexpr uint32_t kClearedLatencyBits = 0x3u << 19;
    static constexpr int32_t kHighestLatency = 4;

    explicit LeagueRuleSelection(bool puzzleLeague) : puzzleLeague_(puzzleLeague) {}

    // The on-screen selector of a stored latency (0, 2, 3, 4; anything else shows as 0) and
    // back.
    [[nodiscard]] static int32_t SelectorForLatency(int32_t latency);
    [[nodiscard]] static int32_t LatencyForSelector(int32_t selector);
    // The stored latency of the main save (a value past 4 reads as 0).
    [[nodiscard]] static int32_t ReadSavedLatency();

    // Reads the saved settings and puts the saved latency into the online menu state at once,
    // so that a search started without opening the settings uses it.
    void Load();
    // OK: the latency into the online menu state, in the puzzle league the rules into the room
    // flags, and everything into the main save, which is written.
    void Store() const;

    [[nodiscard]] bool IsRuleOn(int32_t rule) const;
    void ToggleRule(int32_t rule);
    [[nodiscard]] bool IsSpectatingAllowed() const { return spectating_ != 0; }
    void ToggleSpectating() { spectating_ = spectating_ != 0 ? 0 : 1; }
    [[nodiscard]] int32_t GetSelector() const { return selector_; }
    // Left steps down, right up, each wrapping round.
    void StepSelector(bool right);
    // At least one rule on (always, outside the puzzle league): only then OK can be reached
    // and taken.
    [[nodiscard]] bool IsValid() const;
    // The puzzle league's rows above and below a row; OK drops out while the set is invalid.
    [[nodiscard]] int32_t UpOf(int32_t row) const;
    [[nodiscard]] int32_t DownOf(int32_t row) const;

private:
    bool puzzleLeague_;
    std::array<uint8_t, kRuleCount> rules_{1, 1, 1, 1, 1};
    uint8_t spectating_ = 1;
    int32_t selector_ = 0;
};

}  // namespace app::ui
