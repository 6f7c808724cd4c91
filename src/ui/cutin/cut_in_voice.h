#pragma once
#include <array>
#include <cstdint>

namespace Gumo::CutIn {

// What the voice rules ask of the match around them: a finishing cut-in (entry 2 "kime1" to
// 6 "kime5"), a voice queued in the player's voice layer (count with the pending bit, level,
// delay in frames), or a voice played at once.
class VoiceOutput {
public:
    virtual ~VoiceOutput() = default;
    virtual void ShowCutIn(uint32_t player, uint32_t entry) = 0;
    virtual void QueueVoice(uint32_t player, uint8_t countWord, uint8_t level, uint16_t delay) = 0;
    virtual void PlayVoice(uint32_t player, uint32_t voice) = 0;
};

// The voice side of a match's cut-in object: every chain step, four-block clear or mixed-field
// erase lets the player's character call out, the bigger the move the higher the level; from
// level 6 on a finishing cut-in plays with it. A run of level-4 voices counts up and lengthens
// the next big voice.
class VoiceRules {
public:
    static constexpr uint32_t kPlayers = 4;
    static constexpr uint8_t kCutInLevel = 6;
    static constexpr uint8_t kRunLevel = 4;
    static constexpr uint16_t kCutInDelay = 8;
    static constexpr uint16_t kPlainDelay = 10;
    static constexpr uint32_t kFirstFinishingEntry = 2;
    // Voice rule kinds the game mode sets.
    static constexpr uint32_t kKindPattern = 0;
    static constexpr uint32_t kKindNormal = 1;
    static constexpr uint32_t kKindShort = 2;
    static constexpr uint32_t kKindSilent = 3;
    static constexpr uint32_t kKindBigBang = 5;
    static constexpr uint8_t kNoCharacter = 255;
    static constexpr uint8_t kSpecialCharacter = 6;
    static constexpr uint32_t kPatternRows = 20;
    static constexpr uint32_t kPatternRowBytes = 10;
    static constexpr uint32_t kDropPatternBytes = 7;

    explicit VoiceRules(VoiceOutput& output) : output_(output) {}

    void SetRuleKind(uint32_t kind) { ruleKind_ = kind; }
    [[nodiscard]] uint32_t GetRuleKind() const { return ruleKind_; }
    [[nodiscard]] uint32_t GetRunCounter(uint32_t player) const { return player < kPlayers ? runs_[player] : 0; }
    void ResetVoiceCounters() { runs_ = {}; }

    // The cut-in entry of a level: levels 6 to 10 give 0 to 4, every other level 0.
    [[nodiscard]] static uint32_t EntryOfLevel(uint32_t level);

    void RequestChainVoice(uint32_t player, uint32_t entry, uint32_t level);
    void RequestChainVoiceByLevel(uint32_t player, uint32_t level);
    void RequestAttackVoice(uint32_t player, uint32_t attackLevel, uint32_t entry, uint32_t level);

    // A blob chain step s (1 for the first erase) of a chain of n steps, with the player's
    // character and, for the pattern kinds, its 200-byte pattern table (10 bytes a row, rows
    // for chains of 1 to 20, a nibble a step). A drop pattern (the character's seven voice
    // numbers, given only in the matches that call their steps by it) makes the normal and
    // short kinds play its voices at once instead of queueing their levels.
    void RequestBlobChainStepVoice(uint32_t player, uint8_t character, uint32_t step, uint32_t total,
                                   uint32_t attackLevel, const uint8_t* patternTable,
                                   const uint8_t* dropPattern = nullptr);
    // A four-block clear: second count c, clear count m, clear kind k, party attack level p.
    void RequestKlotanClearVoice(uint32_t player, uint32_t secondCount, int32_t clearCount, uint32_t clearKind,
                                 uint32_t partyAttack);
    // The four-block rush: a count below 0 falls back to min(f, 4).
    void RequestKlotanChainVoice(uint32_t player, uint32_t fallback, int8_t count);
    // The mixed field's erase: chain c, erase kind k and the two flags x and y.
    void RequestMixedChainVoice(uint32_t player, uint32_t chain, uint32_t eraseKind, uint32_t x, uint32_t y);

    // The level a pattern-table chain step takes (the finishing level on the last step of a
    // chain of two or more); chains longer than 20 are read as chains of 20.
    [[nodiscard]] static uint8_t PatternLevel(const uint8_t* patternTable, uint32_t step, uint32_t total);
    [[nodiscard]] static uint8_t FinishingLevel(uint32_t total);
    [[nodiscard]] static uint8_t KlotanLevel(uint32_t secondCount, int32_t clearCount);
    [[nodiscard]] static uint8_t AttackVoice(uint32_t attackLevel);

private:
    VoiceOutput& output_;
    std::array<uint32_t, kPlayers> runs_{};
    uint32_t ruleKind_ = kKindPattern;
};

}  // namespace Gumo::CutIn
