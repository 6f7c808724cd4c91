#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace app::ui {

// The choice of the home-region pop-up without its layers: an area of the world (in the order
// the game's locale region lists them) and a region within it, stepped left and right on two
// rows. Holding a direction stops at the ends; a fresh press there wraps around. It also keeps
// what the pop-up's navigation must change while it runs: whether down from the area row and
// up from OK pass the region row (not while the area is "none"), and which of the rows' moves
// may repeat when held.
class HomeTownChoice {
public:
    static constexpr int32_t kAreaCount = 9;
    static constexpr int32_t kListIndexCount = 191;
    // The list index shown for "no region" (named as the last region name).
    static constexpr int32_t kNoRegionNameCode = 183;
    static constexpr int32_t kAreaNone = 0;
    static constexpr int32_t kAreaJapan = 190;

    // Region code of a list index: 0 for "none", 1 to 182 for the regions.
    [[nodiscard]] static int32_t RegionCodeOfListIndex(int32_t listIndex);
    // The nine area codes in the order of the locale region (0 and 1 Japan first, 4 Asia
    // first, any other the Japan last).
    [[nodiscard]] static std::array<int32_t, kAreaCount> AreaOrder(int32_t localeRegion);
    // The list indices of an area's regions.
    [[nodiscard]] static std::span<const int16_t> AreaListIndices(int32_t areaCode);
    [[nodiscard]] static const char* AreaKey(int32_t areaCode);

    explicit HomeTownChoice(int32_t localeRegion = 0);

    // Right or left on the area row; `held` for a step repeated by a held key or pointer.
    // True when the choice changed (the region goes back to the area's first).
    bool StepArea(bool right, bool held);
    bool StepRegion(bool right, bool held);

    [[nodiscard]] int32_t GetAreaIndex() const { return areaIndex_; }
    [[nodiscard]] int32_t GetAreaCode() const { return areaOrder_[static_cast<size_t>(areaIndex_)]; }
    [[nodiscard]] int32_t GetRegionIndex() const { return regionIndex_; }
    [[nodiscard]] int32_t GetRegionListIndex() const { return regionListIndex_; }
    [[nodiscard]] int32_t GetRegionCode() const { return RegionCodeOfListIndex(regionListIndex_); }
    [[nodiscard]] int32_t GetRegionCount() const;
    [[nodiscard]] std::string GetAreaKey() const { return AreaKey(GetAreaCode()); }
    [[nodiscard]] std::string GetRegionKey() const;

    [[nodiscard]] bool IsAreaChosen() const { return GetAreaCode() != kAreaNone; }
    // The region row's arrows: only with more than one region to step through.
    [[nodiscard]] bool HasRegionArrows() const { return GetRegionCount() > 1; }
    // Whether a held left or right on the area row (row 0) or the region row (row 1) repeats.
    [[nodiscard]] bool Repeats(int32_t row, bool right) const;

private:
    void ChooseArea(int32_t index);

    std::array<int32_t, kAreaCount> areaOrder_{};
    int32_t areaIndex_ = 0;
    int32_t regionIndex_ = 0;
    int32_t regionListIndex_ = 0;
};

}  // namespace app::ui
