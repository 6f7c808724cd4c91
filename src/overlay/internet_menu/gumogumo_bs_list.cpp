#include "src/overlay/internet_menu/gumogumo_bs_list.h"

#include <algorithm>

#include "src/network/league/network_radio_manager.h"
#include "src/network/wire.h"

namespace app::ui {
namespace {

struct BroadcastSortMode {
    uint32_t listKind;
    const char* key;
    GumogumoBSList::Caption caption;
};
constexpr BroadcastSortMode kBroadcastSortModes[GumogumoBSList::kSortModes] = {
    {app::net::NetworkRadioManager::kProgramKind, "SORT_RANKING", GumogumoBSList::Caption::kWorldRank},
    {app::net::NetworkRadioManager::kNewKind, "SORT_NEW", GumogumoBSList::Caption::kNone},
    {app::net::NetworkRadioManager::kMergedKind, "SORT_TAG", GumogumoBSList::Caption::kTagged},
    {app::net::NetworkRadioManager::kFriendsKind, "SORT_FRIEND", GumogumoBSList::Caption::kFriend},
};
constexpr uint32_t kBroadcastNameOffset = 320;
constexpr size_t kBroadcastNameUnits = 17;

const BroadcastSortMode& BroadcastModeOf(int32_t mode) {
    return kBroadcastSortModes[mode >= 0 && mode < GumogumoBSList::kSortModes ? mode : 0];
}

}  // namespace

uint32_t GumogumoBSList::ListKindOf(int32_t mode) { return BroadcastModeOf(mode).listKind; }
const char* GumogumoBSList::SortKeyOf(int32_t mode) { return BroadcastModeOf(mode).key; }
GumogumoBSList::Caption GumogumoBSList::CaptionOf(int32_t mode) { return BroadcastModeOf(mode).caption; }

std::u16string GumogumoBSList::ContributorName(const uint8_t* header) {
    std::u16string name;
    for (size_t i = 0; i < kBroadcastNameUnits; ++i) {
        const char16_t unit = app::net::wire::GetU16(header + kBroadcastNameOffset + 2 * i);
        if (unit == 0) break;
        name.push_back(unit);
    }
    return name;
}

uint32_t GumogumoBSList::RankOf(const uint8_t* header) {
    return std::min(app::net::wire::GetU32(header + app::net::kRadioRankWordOffset), kRankLimit);
}

void GumogumoBSList::SetPlace(int32_t mode, int32_t scroll, int32_t cursorRow) {
    if (mode < 0 || mode >= kSortModes) return;
    scroll_[static_cast<size_t>(mode)] = scroll;
    cursorRow_[static_cast<size_t>(mode)] = cursorRow;
}

void GumogumoBSList::ApplySort(int32_t mode, std::span<const app::net::ReplayListEntry> entries, uint64_t localUser) {
    mode_ = mode >= 0 && mode < kSortModes ? mode : 0;
    entries_ = entries;
    localUser_ = localUser;
    KeepPlaceInside();
    FillRows();
}

void GumogumoBSList::KeepPlaceInside() {
    int32_t& scroll = scroll_[static_cast<size_t>(mode_)];
    int32_t& row = cursorRow_[static_cast<size_t>(mode_)];
    const int32_t count = GetCount();
    if (count == 0) {
        scroll = 0;
        row = 0;
        return;
    }
    row = std::clamp(row, 0, std::min(kRows, count) - 1);
    scroll = std::clamp(scroll, 0, std::max(0, count - kRows));
    if (scroll + row >= count) row = count - 1 - scroll;
}

bool GumogumoBSList::MoveCursor(int32_t delta) {
    const int32_t position = GetPosition() + delta;
    if (GetCount() == 0 || position < 0 || position >= GetCount()) return false;
    int32_t& scroll = scroll_[static_cast<size_t>(mode_)];
    int32_t& row = cursorRow_[static_cast<size_t>(mode_)];
    row += delta;
    if (row < 0) {
        scroll += row;
        row = 0;
    } else if (row >= kRows) {
        scroll += row - (kRows - 1);
        row = kRows - 1;
    }
    FillRows();
    return true;
}

const app::net::ReplayListEntry* GumogumoBSList::At(int32_t position) const {
    return position >= 0 && position < GetCount() ? &entries_[static_cast<size_t>(position)] : nullptr;
}

void GumogumoBSList::FillRows() {
    for (int32_t r = 0; r < kRows; ++r) {
        Row& row = rows_[static_cast<size_t>(r)];
        const app::net::ReplayListEntry* entry = At(GetScroll() + r);
        if (entry == nullptr) {
            row = Row{};
            continue;
        }
        row.name = ContributorName(entry->header);
        row.fresh = (app::net::wire::GetU32(entry->header + 12) & app::net::kRadioEntryNew) != 0;
        row.caption = CaptionOf(mode_);
        row.marked = localUser_ != 0 && entry->owner == localUser_;
        row.rank = mode_ == 0 ? RankOf(entry->header) : 0;
    }
}

}  // namespace app::ui
