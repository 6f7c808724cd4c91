#pragma once
#include <cstdint>
#include <functional>

// The player's lesson progress in the save data: a rank per lesson in one of two sets of 100
// (the second while the lesson family byte is 2), the all-lessons-complete flag and the
// two-bit notice pairs of the profile. Without save data (a null profile or block) every
// question answers 0 or false and nothing is written; lesson ids outside 0 to 99 likewise.
class LessonProgress {
public:
    static constexpr int32_t kLessonCount = 100;
    static constexpr uint8_t kSecondSetFamily = 2;

    // Writes the main save record at once; the program's writer commits save block 0.
    using SaveWriter = std::function<void()>;

    LessonProgress(uint8_t* profile, uint8_t* rankBlock, uint8_t lessonFamily, SaveWriter writeMainRecord);
    // The primary user's profile and lesson block, the session's lesson family and the save.
    [[nodiscard]] static LessonProgress ForPrimaryUser();

    [[nodiscard]] uint8_t GetLessonRank(int32_t lessonId) const;
    bool RaiseLessonRank(uint8_t newRank, int32_t lessonId);
    bool AwardLessonRank(int32_t lessonId);
    [[nodiscard]] bool AreAllLessonsAtRank5() const;
    void MarkAllLessonsComplete();
    [[nodiscard]] bool IsAllLessonsCompleteMarked() const;
    void SaveMainRecordNow();
    bool SetNoticePair(int32_t category, int32_t index);

private:
    [[nodiscard]] uint8_t* RankByte(int32_t lessonId) const;
    [[nodiscard]] bool ProfileBit(int32_t bit) const;
    void SetProfileBit(int32_t bit, bool on);

    uint8_t* profile_;
    uint8_t* ranks_;
    uint8_t family_;
    SaveWriter writeMainRecord_;
};
