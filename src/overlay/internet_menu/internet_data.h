#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace app::ui {

// The online screens' small records of replays: the players of a replay, a posted or local
// replay of the posting list, the broadcast list's rows and the replay its detail panel
// shows. Replay records are filled from the 436-byte replay header; texts are zero-ended
// 16-bit arrays cut to their capacity.
namespace internet_data {
inline constexpr uint32_t kReplayHeaderSize = 436;
inline constexpr uint32_t kPlayerSummarySize = 64;
inline constexpr int32_t kNoTag = -1;
inline constexpr int32_t kReplayPlayers = 4;

// The rule index of a replay (0 to 18) from its play context and game kind; play context 8
// is the story's.
[[nodiscard]] uint32_t GetReplayRuleIndex(uint8_t playContext, uint8_t gameKind);
// The mode icon from the online kind (0 offline, 1 league, 2 club) and the play context.
[[nodiscard]] uint32_t GetModeIconIndex(uint8_t onlineKind, uint8_t playContext);
// A header's tag value as a tag index: 0 none, 1 and 2 the first two, 3 to 10 themselves;
// values past 10 keep `current`.
[[nodiscard]] int32_t MapHeaderTag(uint8_t value, int32_t current);
// Copies at most `count` units, and at most capacity - 1, then ends the text.
void CopyText(char16_t* field, uint32_t capacity, const char16_t* text, uint32_t count);
}  // namespace internet_data

// One player of a replay.
class PlayerData {
public:
    static constexpr uint32_t kNameLength = 18;
    static constexpr uint32_t kNoTeam = 4;
    static constexpr uint8_t kNoCharacter = 255;
    static constexpr uint8_t kCharacterCount = 40;

    virtual ~PlayerData() = default;

    [[nodiscard]] uint8_t IsValid() const { return valid_; }
    void SetValid(uint8_t valid) { valid_ = valid; }
    [[nodiscard]] uint8_t GetFlag() const { return computer_; }
    void SetFlag(uint8_t computer) { computer_ = computer; }
    [[nodiscard]] uint8_t GetSetupFlag() const { return setupBits_ & 1u; }
    [[nodiscard]] const char16_t* GetName() const { return name_.data(); }
    void SetName(const char16_t* text, uint32_t count) { internet_data::CopyText(name_.data(), kNameLength, text, count); }
    [[nodiscard]] uint32_t GetTeam() const { return team_; }
    void SetValue(uint32_t team) { team_ = team; }
    [[nodiscard]] int32_t GetOptionFlag() const { return optionFlag_; }
    void SetOptionFlag(int32_t flag) { optionFlag_ = flag; }
    [[nodiscard]] uint8_t GetCharacter() const { return character_; }
    void SetCharacter(uint8_t character) { character_ = character; }
    [[nodiscard]] uint8_t GetPlayerNumber() const { return playerNumber_; }
    void SetPlayerNumber(uint8_t number) { playerNumber_ = number; }
    [[nodiscard]] uint8_t GetComputerNumber() const { return computerNumber_; }
    void SetComputerNumber(uint8_t number) { computerNumber_ = number; }
    // Bits 1 to 3 of the setup bits when set, else the computer number.
    [[nodiscard]] uint8_t GetComputerDisplayNumber() const;
    // Fills the player from a 64-byte player summary of a replay header.
    void LoadFromNetRecord(const uint8_t* summary);

private:
    uint8_t valid_ = 0;
    uint8_t computer_ = 0;
    std::array<char16_t, kNameLength> name_{};
    uint32_t team_ = UINT32_MAX;
    int32_t optionFlag_ = -1;
    uint8_t character_ = kNoCharacter;
    uint8_t playerNumber_ = 0;
    uint8_t computerNumber_ = 0;
    uint8_t setupBits_ = 0;
};

// One replay of the posting list and the player-data replay list.
class ReplayToukouData {
public:
    static constexpr uint32_t kUploaderLength = 17;
    static constexpr uint32_t kRecordedTextLength = 21;
    static constexpr uint32_t kPostedTextLength = 20;
    // Player layouts: one player, two, two with a computer second, three, four.
    enum Layout : uint32_t { kOnePlayer = 0, kTwoPlayers = 1, kTwoWithComputer = 2, kThreePlayers = 3, kFourPlayers = 4 };

    struct Date {
        uint16_t year = 0;
        uint8_t month = 0;
        uint8_t day = 0;
        uint8_t hour = 0;
        uint8_t minute = 0;
    };

    ReplayToukouData();
    virtual ~ReplayToukouData() = default;

    [[nodiscard]] PlayerData* GetPlayer(uint32_t index);
    [[nodiscard]] uint32_t GetRuleIndex() const { return ruleIndex_; }
    void SetRuleIndex(uint32_t index) { ruleIndex_ = index; }
    [[nodiscard]] uint32_t GetModeIcon() const { return modeIcon_; }
    void SetModeIcon(uint32_t icon) { modeIcon_ = icon; }
    [[nodiscard]] int32_t GetTag0() const { return tags_[0]; }
    [[nodiscard]] int32_t GetTag1() const { return tags_[1]; }
    void SetTag0(int32_t tag) { tags_[0] = tag; }
    void SetTag1(int32_t tag) { tags_[1] = tag; }
    [[nodiscard]] uint32_t GetPlayerLayout() const { return playerLayout_; }
    void SetPlayerLayout(uint32_t layout) { playerLayout_ = layout; }
    [[nodiscard]] const char16_t* GetRecordedDateText() const { return recordedText_.data(); }
    void SetRecordedDateText(const char16_t* text, uint32_t count) {
        internet_data::CopyText(recordedText_.data(), kRecordedTextLength, text, count);
    }
    [[nodiscard]] const Date& GetRecordedDate() const { return recorded_; }
    [[nodiscard]] const char16_t* GetPostedDateText() const { return postedText_.data(); }
    [[nodiscard]] const Date& GetPostedDate() const { return posted_; }
    [[nodiscard]] uint8_t IsUnseen() const { return unseen_; }
    void SetUnseen(uint8_t unseen) { unseen_ = unseen; }
    [[nodiscard]] uint8_t IsPostedRecently() const { return postedRecently_; }
    void SetPostedRecently(uint8_t recent) { postedRecently_ = recent; }
    [[nodiscard]] uint8_t GetListMark() const { return listMark_; }
    void SetListMark(uint8_t mark) { listMark_ = mark; }
    [[nodiscard]] uint8_t IsFromFriend() const { return fromFriend_; }
    void SetFromFriend(uint8_t fromFriend) { fromFriend_ = fromFriend; }
    [[nodiscard]] bool TestPlayerBit(int32_t index) const { return index >= 0 && index < 8 && (playerMask_ >> index & 1u) != 0; }
    void SetPlayerMask(uint8_t mask) { playerMask_ = mask; }
    [[nodiscard]] uint32_t GetPlayMinutes() const { return playMinutes_; }
    [[nodiscard]] uint32_t GetPlaySeconds() const { return playSeconds_; }
    void SetPlayTime(uint32_t seconds);
    // Copies min(count, 17) units each way; no end is added.
    void CopyUploaderName(char16_t* out, uint32_t count) const;
    void SetUploaderName(const char16_t* in, uint32_t count);
    [[nodiscard]] uint8_t GetPlayerNumberAt(uint32_t slot) const { return slot < 4 ? playerNumbers_[slot] : 0; }
    void SetPlayerNumberAt(uint32_t slot, uint8_t number) { if (slot < 4) playerNumbers_[slot] = number; }
    [[nodiscard]] uint8_t GetComputerNumberAt(uint32_t slot) const { return slot < 4 ? computerNumbers_[slot] : 0; }
    void SetComputerNumberAt(uint32_t slot, uint8_t number) { if (slot < 4) computerNumbers_[slot] = number; }
    [[nodiscard]] uint8_t GetSidesSwapped() const { return sidesSwapped_; }
    [[nodiscard]] uint8_t GetFormatVersion() const { return formatVersion_; }
    // The player count of the layout: 1, 2, 2, 3, 4; anything else 1.
    [[nodiscard]] uint32_t GetPlayerCount() const;
    // Fills the record from a replay header; `nowStamp` is the packed local date and time the
    // posted date is compared with.
    void LoadFromHeader(const uint8_t* header, uint32_t nowStamp);
    void LoadFromHeader(const uint8_t* header);

private:
    std::array<std::unique_ptr<PlayerData>, 4> players_;
    uint32_t ruleIndex_ = 0;
    uint32_t modeIcon_ = 0;
    std::array<int32_t, 2> tags_{};
    uint32_t playerLayout_ = 0;
    std::array<char16_t, kUploaderLength> uploader_{};
    std::array<char16_t, kRecordedTextLength> recordedText_{};
    Date recorded_;
    std::array<char16_t, kPostedTextLength> postedText_{};
    Date posted_;
    uint8_t unseen_ = 0;
    uint8_t postedRecently_ = 0;
    uint8_t listMark_ = 0;
    uint8_t fromFriend_ = 0;
    uint8_t playerMask_ = 0;
    uint32_t playMinutes_ = 0;
    uint32_t playSeconds_ = 0;
    std::array<uint8_t, 4> playerNumbers_{};
    std::array<uint8_t, 4> computerNumbers_{};
    uint8_t sidesSwapped_ = 0;
    uint8_t formatVersion_ = 0;
};

// The posting list: a fixed number of records, the first `count` in use.
class ReplayToukouList {
public:
    explicit ReplayToukouList(int32_t capacity);
    virtual ~ReplayToukouList() = default;

    [[nodiscard]] ReplayToukouData* GetEntry(int32_t index);
    // Deletes entry `index` (of those in use), moves the later ones down and leaves the last
    // place empty; false and nothing changed for an index not in use.
    bool RemoveAt(int32_t index);
    [[nodiscard]] int32_t GetCount() const { return count_; }
    void SetCount(int32_t count) { count_ = count; }
    [[nodiscard]] int32_t GetCapacity() const { return static_cast<int32_t>(entries_.size()); }

private:
    // Made whole at construction; entries move within it but it never grows.
    std::vector<std::unique_ptr<ReplayToukouData>> entries_;
    int32_t count_ = 0;
};

// The poster and the match facts of one broadcast replay.
class OwnerData {
public:
    static constexpr uint32_t kTextLength = 20;
    // Match categories: none, local play, online league, online club.
    enum Category : uint32_t { kNoCategory = 0, kLocalPlay = 1, kOnlineLeague = 2, kOnlineClub = 3 };

    virtual ~OwnerData() = default;

    [[nodiscard]] uint32_t GetCategoryCopy() const { return categoryCopy_; }
    void SetCategoryCopy(uint32_t value) { categoryCopy_ = value; }
    [[nodiscard]] uint32_t GetExtraWord() const { return extraWord_; }
    void SetExtraWord(uint32_t value) { extraWord_ = value; }
    [[nodiscard]] uint32_t GetFeverFlag() const { return feverFlag_; }
    void SetFeverFlag(uint32_t value) { feverFlag_ = value; }
    [[nodiscard]] uint32_t GetMatchCategory() const { return matchCategory_; }
    void SetMatchCategory(uint32_t value) { matchCategory_ = value; }
    [[nodiscard]] uint8_t GetExtraByte() const { return extraByte_; }
    void SetExtraByte(uint8_t value) { extraByte_ = value; }
    [[nodiscard]] const char16_t* GetPostedDateText() const { return postedDate_.data(); }
    void SetPostedDateText(const char16_t* text, uint32_t count) {
        internet_data::CopyText(postedDate_.data(), kTextLength, text, count);
    }
    [[nodiscard]] const ReplayToukouData::Date& GetPostedDate() const { return posted_; }
    void SetPostedDate(const ReplayToukouData::Date& date) { posted_ = date; }
    [[nodiscard]] const char16_t* GetPostedTimeText() const { return postedTime_.data(); }
    void SetPostedTimeText(const char16_t* text, uint32_t count) {
        internet_data::CopyText(postedTime_.data(), kTextLength, text, count);
    }
    [[nodiscard]] int32_t GetTag(uint8_t i) const { return i < 2 ? tags_[i] : 0; }
    void SetTag(int32_t value, uint8_t i) { if (i < 2) tags_[i] = value; }
    // A header's tag value through the tag mapping.
    void SetTagFromHeader(uint8_t value, uint8_t i) { if (i < 2) tags_[i] = internet_data::MapHeaderTag(value, tags_[i]); }
    [[nodiscard]] uint8_t GetOnlineKind() const { return onlineKind_; }
    [[nodiscard]] uint8_t GetGameKind() const { return gameKind_; }
    [[nodiscard]] uint8_t GetPlayContext() const { return playContext_; }
    // The mode icon of the replay's online kind and play context.
    [[nodiscard]] uint32_t GetModeIcon() const { return internet_data::GetModeIconIndex(onlineKind_, playContext_); }
    void SetMatchKinds(uint8_t onlineKind, uint8_t gameKind, uint8_t playContext);
    [[nodiscard]] const char16_t* GetContributorName() const { return contributor_.data(); }
    // The whole name, cut to the field.
    void SetContributorName(const char16_t* name) { internet_data::CopyText(contributor_.data(), kTextLength, name, kTextLength); }
    [[nodiscard]] uint8_t GetPlayerCount() const { return playerCount_; }
    void SetPlayerCount(uint8_t count) { playerCount_ = count; }
    [[nodiscard]] uint8_t HasComputerPlayers() const { return hasComputers_; }
    void SetHasComputerPlayers(uint8_t has) { hasComputers_ = has; }
    [[nodiscard]] uint8_t GetContext4Flag() const { return context4_; }
    void SetContext4Flag(uint8_t flag) { context4_ = flag; }
    [[nodiscard]] uint8_t GetFormatVersion() const { return formatVersion_; }
    void SetFormatVersion(uint8_t version) { formatVersion_ = version; }
    // Fever when the game kind is 0.
    void SetFeverFromGameKind() { feverFlag_ = gameKind_ == 0 ? 1 : 0; }
    // The category of a replay's play context and online kind, and its copy.
    void SetCategoryFromKinds(uint8_t playContext, uint8_t onlineKind);

private:
    std::array<char16_t, kTextLength> postedDate_{};
    std::array<char16_t, kTextLength> postedTime_{};
    std::array<char16_t, kTextLength> contributor_{};
    ReplayToukouData::Date posted_;
    uint8_t extraByte_ = 0;
    uint8_t onlineKind_ = 0;
    uint8_t gameKind_ = 0;
    uint8_t playContext_ = 0;
    std::array<int32_t, 2> tags_{};
    uint32_t categoryCopy_ = 0;
    uint32_t extraWord_ = 0;
    uint32_t feverFlag_ = 0;
    uint32_t matchCategory_ = 0;
    uint8_t playerCount_ = 0;
    uint8_t hasComputers_ = 0;
    uint8_t context4_ = 0;
    uint8_t formatVersion_ = 0;
};

// One broadcast replay: its owner facts, its four players and whether its sides are shown
// swapped.
class ReplayData {
public:
    ReplayData();
    virtual ~ReplayData() = default;
    [[nodiscard]] OwnerData* GetOwner() { return owner_.get(); }
    [[nodiscard]] PlayerData* GetPlayer(uint32_t index) { return index < players_.size() ? players_[index].get() : nullptr; }
    [[nodiscard]] uint8_t GetSidesSwapped() const { return sidesSwapped_; }
    void SetSidesSwapped(uint8_t swapped) { sidesSwapped_ = swapped; }

private:
    std::unique_ptr<OwnerData> owner_;
    std::array<std::unique_ptr<PlayerData>, 4> players_;
    uint8_t sidesSwapped_ = 0;
};

// One row of the broadcast list: three texts and two bytes (the second marks a shown entry).
class RankingData {
public:
    static constexpr uint32_t kTextLength = 20;
    virtual ~RankingData() = default;
    [[nodiscard]] const char16_t* GetText(uint32_t i) const { return texts_[i < 3 ? i : 0].data(); }
    void SetText(uint32_t i, const char16_t* text, uint32_t count) {
        if (i < 3) internet_data::CopyText(texts_[i].data(), kTextLength, text, count);
    }
    [[nodiscard]] uint8_t GetByte(uint32_t i) const { return bytes_[i < 2 ? i : 0]; }
    void SetByte(uint32_t i, uint8_t value) { if (i < 2) bytes_[i] = value; }

private:
    std::array<std::array<char16_t, kTextLength>, 3> texts_{};
    std::array<uint8_t, 2> bytes_{};
};

// The broadcast screen's rows, nine row records seen through a row offset, and the replay
// its detail panel shows.
class BroadcasStationData {
public:
    static constexpr int32_t kRowCount = 9;
    BroadcasStationData();
    virtual ~BroadcasStationData() = default;
    // The row at offset + index; null outside the nine.
    [[nodiscard]] RankingData* GetRow(int32_t index);
    void SetRowOffset(int32_t offset) { rowOffset_ = offset; }
    [[nodiscard]] ReplayData* GetReplayData() { return replay_.get(); }

private:
    std::array<std::unique_ptr<RankingData>, kRowCount> rows_;
    std::unique_ptr<ReplayData> replay_;
    int32_t rowOffset_ = 0;
};

}  // namespace app::ui
