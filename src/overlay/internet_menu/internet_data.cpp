#include "src/overlay/internet_menu/internet_data.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "src/system/app_string.h"
#include "src/system/app_time.h"
#include "src/system/system_tables.h"

namespace app::ui {
namespace {

// Byte offsets of the replay header and of a player summary inside it.
constexpr size_t kDataHeaderFormatVersion = 4;
constexpr size_t kDataHeaderPlayContext = 5;
constexpr size_t kDataHeaderGameKind = 6;
constexpr size_t kDataHeaderPlayerCount = 7;
constexpr size_t kDataHeaderOnlineKind = 8;
constexpr size_t kDataHeaderTag0 = 18;
constexpr size_t kDataHeaderTag1 = 19;
constexpr size_t kDataHeaderRecordedDate = 32;
constexpr size_t kDataHeaderFirstSummary = 40;
constexpr size_t kDataHeaderSecondComputer = 151;
constexpr size_t kDataHeaderSidesSwapped = 308;
constexpr size_t kDataHeaderPostedDate = 356;
constexpr size_t kDataSummaryCharacter = 36;
constexpr size_t kDataSummaryOption = 38;
constexpr size_t kDataSummaryComputer = 47;
constexpr size_t kDataSummaryTeam = 56;
constexpr size_t kDataSummaryNumberAndSetup = 63;

constexpr uint8_t kDataStoryContext = 8;
constexpr uint16_t kDataCenturyThreshold = 1000;
constexpr uint16_t kDataCentury = 2000;
constexpr int32_t kDataRecentHours = 12;
constexpr uint8_t kDataLastMappedTag = 10;

uint16_t InternetDataU16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

ReplayToukouData::Date ReadInternetDataDate(const uint8_t* at) {
    ReplayToukouData::Date date;
    const uint16_t year = InternetDataU16(at);
    date.year = year < kDataCenturyThreshold ? static_cast<uint16_t>(year + kDataCentury) : year;
    date.month = at[2];
    date.day = at[3];
    date.hour = at[4];
    date.minute = at[5];
    return date;
}

void WriteInternetDataDateText(const ReplayToukouData::Date& date, char16_t* field, uint32_t capacity) {
    char text[64] = {};
    if (FormatLocalizedDate(text, sizeof text, date.year, date.month, date.day, DateYearWidth::kFourDigits) < 0) {
        text[0] = '\0';
    }
    char16_t wide[64] = {};
    (void)NarrowToWide(wide, std::size(wide), text);
    internet_data::CopyText(field, capacity, wide, capacity);
}

}  // namespace

namespace internet_data {

uint32_t GetReplayRuleIndex(uint8_t playContext, uint8_t gameKind) {
    const bool story = playContext == kDataStoryContext;
    switch (gameKind) {
        case 0: return story ? 17 : 11;
        case 2: return 3;
        case 3: return 5;
        case 4: return 4;
        case 5: return 6;
        case 7: case 8: case 9: return 2;
        case 10: return story ? 18 : 12;
        case 11: return story ? 16 : 10;
        case 12: return story ? 13 : 7;
        case 13: return story ? 14 : 8;
        case 14: return story ? 15 : 9;
        default: return 0;
    }
}

uint32_t GetModeIconIndex(uint8_t onlineKind, uint8_t playContext) {
    if (onlineKind == 1) return 2;
    if (onlineKind == 2) return 3;
    if (onlineKind != 0) return 0;
    switch (playContext) {
        case 1: case 6: return 1;
        case 2: return 4;
        case 4: return 5;
        case kDataStoryContext: return 6;
        default: return 0;
    }
}

int32_t MapHeaderTag(uint8_t value, int32_t current) {
    if (value == 0) return kNoTag;
    if (value <= 2) return value - 1;
    return value <= kDataLastMappedTag ? value : current;
}

void CopyText(char16_t* field, uint32_t capacity, const char16_t* text, uint32_t count) {
    if (field == nullptr || capacity == 0) return;
    uint32_t copied = 0;
    const uint32_t limit = std::min(count, capacity - 1);
    while (text != nullptr && copied < limit && text[copied] != u'\0') {
        field[copied] = text[copied];
        ++copied;
    }
    field[copied] = u'\0';
}

}  // namespace internet_data

uint8_t PlayerData::GetComputerDisplayNumber() const {
    const auto alternative = static_cast<uint8_t>(setupBits_ >> 1 & 0x7u);
    return alternative != 0 ? alternative : computerNumber_;
}

void PlayerData::LoadFromNetRecord(const uint8_t* summary) {
    if (summary == nullptr) return;
    valid_ = 1;
    computer_ = summary[kDataSummaryComputer] != 0 ? 1 : 0;
    for (uint32_t i = 0; i < kNameLength; ++i) name_[i] = static_cast<char16_t>(InternetDataU16(summary + 2 * i));
    name_[kNameLength - 1] = u'\0';
    const uint8_t team = summary[kDataSummaryTeam];
    if (team == 0) team_ = kNoTeam;
    else if (team <= 4) team_ = team - 1u;
    optionFlag_ = InternetDataU16(summary + kDataSummaryOption) != 0 ? 1 : 0;
    const uint16_t character = InternetDataU16(summary + kDataSummaryCharacter);
    if (character < kCharacterCount) character_ = static_cast<uint8_t>(character);
    const uint8_t numberAndSetup = summary[kDataSummaryNumberAndSetup];
    playerNumber_ = numberAndSetup & 0x7u;
    computerNumber_ = summary[kDataSummaryComputer];
    setupBits_ = static_cast<uint8_t>((setupBits_ & 0xF0u) | numberAndSetup >> 4);
}

ReplayToukouData::ReplayToukouData() {
    for (std::unique_ptr<PlayerData>& player : players_) player = std::make_unique<PlayerData>();
}

PlayerData* ReplayToukouData::GetPlayer(uint32_t index) { return index < players_.size() ? players_[index].get() : nullptr; }

void ReplayToukouData::SetPlayTime(uint32_t seconds) {
    playMinutes_ = seconds / 60;
    playSeconds_ = seconds % 60;
}

void ReplayToukouData::CopyUploaderName(char16_t* out, uint32_t count) const {
    if (out != nullptr) std::copy_n(uploader_.begin(), std::min(count, kUploaderLength), out);
}

void ReplayToukouData::SetUploaderName(const char16_t* in, uint32_t count) {
    if (in != nullptr) std::copy_n(in, std::min(count, kUploaderLength), uploader_.begin());
}

uint32_t ReplayToukouData::GetPlayerCount() const {
    switch (playerLayout_) {
        case kTwoPlayers: case kTwoWithComputer: return 2;
        case kThreePlayers: return 3;
        case kFourPlayers: return 4;
        default: return 1;
    }
}

void ReplayToukouData::LoadFromHeader(const uint8_t* header) { LoadFromHeader(header, GetPackedDateTime()); }

void ReplayToukouData::LoadFromHeader(const uint8_t* header, uint32_t nowStamp) {
    if (header == nullptr) return;
    ruleIndex_ = internet_data::GetReplayRuleIndex(header[kDataHeaderPlayContext], header[kDataHeaderGameKind]);
    modeIcon_ = internet_data::GetModeIconIndex(header[kDataHeaderOnlineKind], header[kDataHeaderPlayContext]);
    tags_[0] = internet_data::MapHeaderTag(header[kDataHeaderTag0], tags_[0]);
    tags_[1] = internet_data::MapHeaderTag(header[kDataHeaderTag1], tags_[1]);
    const uint8_t count = header[kDataHeaderPlayerCount];
    switch (count) {
        case 1: playerLayout_ = kOnePlayer; break;
        case 2: playerLayout_ = header[kDataHeaderSecondComputer] != 0 ? kTwoWithComputer : kTwoPlayers; break;
        case 3: playerLayout_ = kThreePlayers; break;
        case 4: playerLayout_ = kFourPlayers; break;
        default: break;
    }
    recorded_ = ReadInternetDataDate(header + kDataHeaderRecordedDate);
    WriteInternetDataDateText(recorded_, recordedText_.data(), kPostedTextLength);
    posted_ = ReadInternetDataDate(header + kDataHeaderPostedDate);
    WriteInternetDataDateText(posted_, postedText_.data(), kPostedTextLength);
    unseen_ = 1;
    const PackedDateTime now = UnpackDateTime(nowStamp);
    const int32_t hours = HoursBetween(posted_.year, posted_.month, posted_.day, posted_.hour, posted_.minute,
                                             static_cast<int32_t>(kDataCentury + now.year % 100), now.month, now.day,
                                             now.hour, now.minute);
    postedRecently_ = std::abs(hours) <= kDataRecentHours ? 1 : 0;
    const uint8_t gameKind = header[kDataHeaderGameKind];
    const bool noOption = gameKind == 2 || (gameKind >= 7 && gameKind <= 9);
    for (uint32_t slot = 0; slot < players_.size(); ++slot) {
        const uint8_t* summary = header + kDataHeaderFirstSummary + internet_data::kPlayerSummarySize * slot;
        if (slot < count) {
            players_[slot]->LoadFromNetRecord(summary);
            if (noOption) players_[slot]->SetOptionFlag(-1);
        } else {
            players_[slot]->SetValid(0);
        }
        playerNumbers_[slot] = summary[kDataSummaryNumberAndSetup] & 0x7u;
        computerNumbers_[slot] = summary[kDataSummaryComputer];
    }
    sidesSwapped_ = header[kDataHeaderSidesSwapped];
    formatVersion_ = header[kDataHeaderFormatVersion];
}

ReplayToukouList::ReplayToukouList(int32_t capacity) {
    entries_.resize(static_cast<size_t>(std::max(capacity, 0)));
    for (std::unique_ptr<ReplayToukouData>& entry : entries_) entry = std::make_unique<ReplayToukouData>();
}

ReplayToukouData* ReplayToukouList::GetEntry(int32_t index) {
    return index >= 0 && index < GetCapacity() ? entries_[static_cast<size_t>(index)].get() : nullptr;
}

bool ReplayToukouList::RemoveAt(int32_t index) {
    if (index < 0 || index >= count_ || index >= GetCapacity()) return false;
    entries_[static_cast<size_t>(index)].reset();
    std::rotate(entries_.begin() + index, entries_.begin() + index + 1, entries_.end());
    --count_;
    return true;
}

void OwnerData::SetMatchKinds(uint8_t onlineKind, uint8_t gameKind, uint8_t playContext) {
    onlineKind_ = onlineKind;
    gameKind_ = gameKind;
    playContext_ = playContext;
}

void OwnerData::SetCategoryFromKinds(uint8_t playContext, uint8_t onlineKind) {
    uint32_t category = kNoCategory;
    if (onlineKind == 1) {
        category = kOnlineLeague;
    } else if (onlineKind == 2) {
        category = kOnlineClub;
    } else if (onlineKind == 0 && (playContext == 1 || playContext == 4 || playContext == 6)) {
        category = kLocalPlay;
    }
    matchCategory_ = category;
    categoryCopy_ = category;
}

ReplayData::ReplayData() : owner_(std::make_unique<OwnerData>()) {
    for (std::unique_ptr<PlayerData>& player : players_) player = std::make_unique<PlayerData>();
}

BroadcasStationData::BroadcasStationData() : replay_(std::make_unique<ReplayData>()) {
    for (std::unique_ptr<RankingData>& row : rows_) row = std::make_unique<RankingData>();
}

RankingData* BroadcasStationData::GetRow(int32_t index) {
    const auto row = static_cast<uint32_t>(rowOffset_ + index);
    return row < static_cast<uint32_t>(kRowCount) ? rows_[row].get() : nullptr;
}

}  // namespace app::ui
