#pragma once
#include <array>
#include <cstdint>

namespace app::ui {

// One ranked player as the ranking screens show it, filled from a downloaded board entry.
// The screens read and write the plain fields directly; the name, character and rank go
// through the operations, which keep their rules.
class RateUserData {
public:
    static constexpr uint32_t kNameLength = 18;
    static constexpr uint8_t kNoCharacter = 0xFF;

    virtual ~RateUserData() = default;

    [[nodiscard]] const char16_t* GetName() const { return name_.data(); }
    // Copies at most `count` units (and never more than the name holds, its end included).
    void SetName(const char16_t* text, uint32_t count);
    [[nodiscard]] uint8_t GetCharacter() const { return character_; }
    // Codes 42 and 43 are the two guest looks of characters 0 and 5; codes from 40 on that
    // are neither show character 6.
    void SetCharacter(int8_t code);
    [[nodiscard]] uint8_t GetCharacterVariant() const { return characterVariant_; }
    void SetCharacterVariant(bool variant) { characterVariant_ = variant ? 1 : 0; }
    [[nodiscard]] uint32_t GetRate() const { return rate_; }
    void SetRate(uint32_t rate) { rate_ = rate; }
    [[nodiscard]] uint32_t GetWorldRank() const { return worldRank_; }
    void SetWorldRank(uint32_t rank) { worldRank_ = rank; }
    [[nodiscard]] uint32_t GetWorldRankCopy() const { return worldRankCopy_; }
    void SetWorldRankCopy(uint32_t rank) { worldRankCopy_ = rank; }
    [[nodiscard]] uint32_t GetRegion() const { return region_; }
    void SetRegion(uint32_t region) { region_ = region; }
    [[nodiscard]] bool IsLeagueComplete() const { return leagueComplete_ != 0; }
    void SetLeagueComplete(bool complete) { leagueComplete_ = complete ? 1 : 0; }
    // The rate tier of the league level percent: 0 below 33, 1 below 68, else 2.
    [[nodiscard]] uint8_t GetLeagueTier() const;

    uint8_t levelPercent = 0;
    uint8_t recordFlag = 0;
    uint8_t ownEntry = 0;
    uint32_t leagueClass = 0;
    uint32_t gradeCode = 0;
    std::array<uint8_t, 3> iconBytes{};
    uint32_t rateCopy = 0;
    uint32_t leagueCompleteKind = 0;
    uint32_t leagueTierBits = UINT32_MAX;
    uint32_t titleCode = 0;
    uint32_t popularity = 0;

private:
    std::array<char16_t, kNameLength> name_{};
    uint32_t rate_ = 0;
    uint32_t worldRankCopy_ = 0;
    uint32_t worldRank_ = 0;
    uint8_t character_ = kNoCharacter;
    uint8_t characterVariant_ = 0;
    uint32_t region_ = 0;
    uint8_t leagueComplete_ = 0;
};

// The players of one ranking view: four lists (0 the world's top, 1 those around the player,
// 2 and 3 the same by home region), each with a shown and a highlight flag per player and a
// count. A kind outside 0 to 3, or an index past a list's capacity, reads as nothing.
class RateListData {
public:
    static constexpr int32_t kKindCount = 4;

    RateListData();
    virtual ~RateListData() = default;

    [[nodiscard]] static int32_t GetCapacity(int32_t kind);
    [[nodiscard]] int32_t GetCount(int32_t kind) const;
    void SetCount(int32_t kind, int32_t count);
    [[nodiscard]] RateUserData* GetUser(int32_t kind, int32_t index);
    [[nodiscard]] const RateUserData* GetUser(int32_t kind, int32_t index) const;
    [[nodiscard]] uint32_t GetViewValue() const { return viewValue_; }
    void SetViewValue(uint32_t value) { viewValue_ = value; }
    // Kinds 0 and 1 share one total, kinds 2 and 3 the other.
    [[nodiscard]] uint32_t GetTotal(int32_t kind) const;
    void SetTotal(int32_t kind, uint32_t total);
    [[nodiscard]] uint8_t IsShown(int32_t kind, int32_t index) const;
    void SetShown(int32_t kind, int32_t index, uint8_t shown);
    [[nodiscard]] uint8_t IsHighlighted(int32_t kind, int32_t index) const;
    void SetHighlighted(int32_t kind, int32_t index, uint8_t highlighted);

private:
    static constexpr int32_t kLongestList = 21;
    struct List {
        std::array<RateUserData, kLongestList> users;
        std::array<uint8_t, kLongestList> shown{};
        std::array<uint8_t, kLongestList> highlighted{};
        int32_t count = 0;
    };
    [[nodiscard]] bool HasSlot(int32_t kind, int32_t index) const;

    std::array<List, kKindCount> lists_;
    uint32_t viewValue_ = 0;
    uint32_t worldTotal_ = 0;
    uint32_t homeTotal_ = 0;
};

}  // namespace app::ui
