#include "src/overlay/internet_menu/home_town_choice.h"

#include "src/network/league/league_records.h"

namespace app::ui {
namespace {

// The list indices of each area: a run each, North America's two regions out of order.
template <int16_t First, int16_t Last>
constexpr std::array<int16_t, Last - First + 1> HomeTownRun() {
    std::array<int16_t, Last - First + 1> run{};
    for (int16_t i = First; i <= Last; ++i) run[static_cast<size_t>(i - First)] = i;
    return run;
}

constexpr std::array<int16_t, 1> kHomeTownNone{0};
constexpr auto kHomeTownJapan = HomeTownRun<9, 55>();
constexpr auto kHomeTownAmerica = HomeTownRun<56, 106>();
constexpr std::array<int16_t, 2> kHomeTownNorthAmerica{107, 8};
constexpr auto kHomeTownEurope = HomeTownRun<108, 136>();
constexpr auto kHomeTownLatinAmerica = HomeTownRun<137, 153>();
constexpr auto kHomeTownAfrica = HomeTownRun<154, 169>();
constexpr auto kHomeTownOceania = HomeTownRun<170, 173>();
constexpr auto kHomeTownAsia = HomeTownRun<174, 189>();

constexpr int32_t kHomeTownLastArea = HomeTownChoice::kAreaCount - 1;

}  // namespace

int32_t HomeTownChoice::RegionCodeOfListIndex(int32_t listIndex) {
    constexpr int32_t kNorthAmericaSecond = 8;
    constexpr int32_t kFirstRun = 9;
    constexpr int32_t kFirstRunEnd = 107;
    constexpr int32_t kSecondRunEnd = 189;
    if (listIndex == kNorthAmericaSecond) return 100;
    if (listIndex >= kFirstRun && listIndex <= kFirstRunEnd) return listIndex - kNorthAmericaSecond;
    if (listIndex > kFirstRunEnd && listIndex <= kSecondRunEnd) return listIndex - 7;
    return 0;
}

std::array<int32_t, HomeTownChoice::kAreaCount> HomeTownChoice::AreaOrder(int32_t localeRegion) {
    constexpr int32_t kLocaleAsia = 4;
    switch (localeRegion) {
        case 0:
        case 1: return {kAreaNone, kAreaJapan, 2, 3, 4, 5, 6, 7, 1};
        case kLocaleAsia: return {kAreaNone, 1, 2, 3, 4, 5, 6, 7, kAreaJapan};
        default: return {kAreaNone, 2, 3, 4, 5, 6, 7, 1, kAreaJapan};
    }
}

std::span<const int16_t> HomeTownChoice::AreaListIndices(int32_t areaCode) {
    switch (areaCode) {
        case kAreaJapan: return kHomeTownJapan;
        case 2: return kHomeTownAmerica;
        case 3: return kHomeTownNorthAmerica;
        case 4: return kHomeTownEurope;
        case 5: return kHomeTownLatinAmerica;
        case 6: return kHomeTownAfrica;
        case 7: return kHomeTownOceania;
        case 1: return kHomeTownAsia;
        default: return kHomeTownNone;
    }
}

const char* HomeTownChoice::AreaKey(int32_t areaCode) {
    switch (areaCode) {
        case 1: return "region_category_Asia";
        case 2: return "region_category_America";
        case 3: return "region_category_NorthAmerica";
        case 4: return "region_category_Europe";
        case 5: return "region_category_LatinAmerica";
        case 6: return "region_category_Africa";
        case 7: return "region_category_Oceania";
        case kAreaJapan: return "region_category_JP";
        default: return "region_name182";
    }
}

HomeTownChoice::HomeTownChoice(int32_t localeRegion) : areaOrder_(AreaOrder(localeRegion)) {}

int32_t HomeTownChoice::GetRegionCount() const {
    return static_cast<int32_t>(AreaListIndices(GetAreaCode()).size());
}

std::string HomeTownChoice::GetRegionKey() const {
    return net::GetRegionNameKey(regionListIndex_ == 0 ? kNoRegionNameCode : GetRegionCode());
}

void HomeTownChoice::ChooseArea(int32_t index) {
    areaIndex_ = index;
    regionIndex_ = 0;
    regionListIndex_ = AreaListIndices(GetAreaCode()).front();
}

bool HomeTownChoice::StepArea(bool right, bool held) {
    int32_t next = areaIndex_ + (right ? 1 : -1);
    if (next < 0) {
        if (held) return false;
        next = kHomeTownLastArea;
    } else if (next > kHomeTownLastArea) {
        if (held) return false;
        next = 0;
    }
    ChooseArea(next);
    return true;
}

bool HomeTownChoice::StepRegion(bool right, bool held) {
    const std::span<const int16_t> regions = AreaListIndices(GetAreaCode());
    const auto count = static_cast<int32_t>(regions.size());
    int32_t next = regionIndex_ + (right ? 1 : -1);
    if (next < 0 || next >= count) {
        if (held) return false;
        next = next < 0 ? count - 1 : 0;
    }
    if (next == regionIndex_) return false;
    regionIndex_ = next;
    regionListIndex_ = regions[static_cast<size_t>(next)];
    return true;
}

bool HomeTownChoice::Repeats(int32_t row, bool right) const {
    if (row == 0) return right ? areaIndex_ != kHomeTownLastArea : areaIndex_ != 0;
    if (row == 1) return right ? regionIndex_ + 1 < GetRegionCount() : regionIndex_ != 0;
    return false;
}

}  // namespace app::ui
