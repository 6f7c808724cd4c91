#pragma once
#include <array>
#include <cstdint>

namespace app::adventure {

// A story stage as the result dialogue reads it: the bytes that name it, the opponent's
// character, how it is rated and its four thresholds.
struct StageRecord {
    uint8_t number = 0;       // byte 0
    uint8_t kind = 0;         // byte 1: 3 for an extra stage
    uint8_t plainScore = 0;   // byte 2: non-zero rates the plain score
    uint8_t opponent = 0;     // byte 28: the opponent's character id
    uint8_t clearKind = 0xFF; // byte 55: 0 score, 1 time, 2 level; anything else rates nothing
    std::array<uint32_t, 4> thresholds{};
};

// The stage's progress entry: the flag word and the best value.
struct StageProgress {
    static constexpr uint16_t kCleared = 1u << 0;
    static constexpr uint16_t kBestStarsShift = 1;
    static constexpr uint16_t kLastStarsShift = 3;
    static constexpr uint16_t kStarsMask = 3;
    static constexpr uint16_t kLossCounterShift = 5;
    static constexpr uint16_t kLossCounterMask = 0x1F;
    static constexpr uint16_t kFourthStarAvailable = 1u << 11;
    static constexpr uint16_t kFourthStarEarned = 1u << 12;

    uint16_t flags = 0;
    uint32_t best = 0;
};

// The story session as the result dialogue keeps its books: the stage played, its progress
// entry, the session's star and won bytes, the chapter, the automatic difficulty value and the
// chapter the acknowledged result opened. The story's registered books fill it and take it
// back (story_result_books.h).
struct AdventureSession {
    static constexpr uint8_t kWon = 1;
    static constexpr uint8_t kLost = 2;
    static constexpr int32_t kFirstChapter = 1;
    static constexpr int32_t kLastChapter = 10;

    StageRecord stage;
    StageProgress progress;
    bool hasProgress = true;
    uint8_t stars = 0;
    uint8_t won = 0;
    int32_t chapterNo = -1;
    // The option that lets the computers' strength follow the player's results.
    bool autoAdjust = false;
    float adjustValue = 0.0f;
    int32_t unlockedChapter = -1;

    // Notes the chapter whose next stages the result opens; chapters outside 1 to 10 are
    // ignored.
    void UnlockNextStages(int32_t chapter) {
        if (chapter >= kFirstChapter && chapter <= kLastChapter) unlockedChapter = chapter;
    }
};

}  // namespace app::adventure
