#include "src/overlay/academy/lesson_progress.h"

#include <array>
#include <cstring>
#include <utility>

#include "src/game/save_data.h"
#include "src/game/state/game_state.h"
#include "src/game/state/save_blocks.h"

namespace {

constexpr int32_t kAllCompleteBit = 7 * 32 + 12;  // bit 12 of the profile's eighth word
constexpr std::array<int32_t, 4> kNoticePairBases = {228, 230, 232, 234};
// The profile is 64 bytes: a notice pair beyond it is not in the profile.
constexpr int32_t kProfileBits = 64 * 8;
constexpr uint8_t kAllRanksAt = 5;
constexpr uint32_t kMainSaveBlock = 0;
constexpr uint32_t kMainSaveRecordSize = 22528;

}  // namespace

LessonProgress::LessonProgress(uint8_t* profile, uint8_t* rankBlock, uint8_t lessonFamily,
                               SaveWriter writeMainRecord)
    : profile_(profile), ranks_(rankBlock), family_(lessonFamily), writeMainRecord_(std::move(writeMainRecord)) {}

LessonProgress LessonProgress::ForPrimaryUser() {
    uint8_t family = 0;
    if (const GameState::SessionValue* session = GetSessionLessonState()) {
        std::memcpy(&family, session, sizeof(family));
    }
    return LessonProgress(GetPrimarySaveProfile(), GetSaveLessonBlock(), family, [] {
        if (SaveMainBlock* main = GetPrimarySaveMain()) SaveData::WriteBlock(kMainSaveBlock, main, kMainSaveRecordSize, true);
    });
}

uint8_t* LessonProgress::RankByte(int32_t lessonId) const {
    if (ranks_ == nullptr || lessonId < 0 || lessonId >= kLessonCount) return nullptr;
    return ranks_ + (family_ == kSecondSetFamily ? kLessonCount : 0) + lessonId;
}

uint8_t LessonProgress::GetLessonRank(int32_t lessonId) const {
    const uint8_t* rank = RankByte(lessonId);
    return rank != nullptr ? *rank : 0;
}

bool LessonProgress::RaiseLessonRank(uint8_t newRank, int32_t lessonId) {
    uint8_t* rank = RankByte(lessonId);
    if (rank == nullptr || *rank >= newRank) return false;
    *rank = newRank;
    return true;
}

bool LessonProgress::AwardLessonRank(int32_t lessonId) {
    const uint8_t rank = GetLessonRank(lessonId);
    if (rank != 1 && rank != 3 && rank != 5) return false;
    return RaiseLessonRank(static_cast<uint8_t>(rank + 1), lessonId);
}

bool LessonProgress::AreAllLessonsAtRank5() const {
    if (ranks_ == nullptr) return false;
    for (int32_t id = 0; id < kLessonCount; ++id) {
        if (GetLessonRank(id) < kAllRanksAt) return false;
    }
    return true;
}

bool LessonProgress::ProfileBit(int32_t bit) const {
    return profile_ != nullptr && bit >= 0 && bit < kProfileBits && (profile_[bit / 8] & (1u << (bit % 8))) != 0;
}

void LessonProgress::SetProfileBit(int32_t bit, bool on) {
    if (profile_ == nullptr || bit < 0 || bit >= kProfileBits) return;
    const auto mask = static_cast<uint8_t>(1u << (bit % 8));
    profile_[bit / 8] = static_cast<uint8_t>(on ? (profile_[bit / 8] | mask) : (profile_[bit / 8] & ~mask));
}

void LessonProgress::MarkAllLessonsComplete() {
    if (profile_ == nullptr) return;
    SetProfileBit(kAllCompleteBit, true);
    SaveMainRecordNow();
}

bool LessonProgress::IsAllLessonsCompleteMarked() const { return ProfileBit(kAllCompleteBit); }

void LessonProgress::SaveMainRecordNow() {
    if (writeMainRecord_) writeMainRecord_();
}

bool LessonProgress::SetNoticePair(int32_t category, int32_t index) {
    if (category < 0 || category >= static_cast<int32_t>(kNoticePairBases.size()) || index < 0) return false;
    const int64_t bit64 = int64_t{kNoticePairBases[static_cast<size_t>(category)]} + 2 * int64_t{index};
    if (bit64 + 1 >= kProfileBits || profile_ == nullptr) return false;
    const auto bit = static_cast<int32_t>(bit64);
    if (ProfileBit(bit) || ProfileBit(bit + 1)) return false;
    SetProfileBit(bit, true);
    SetProfileBit(bit + 1, false);
    return true;
}
