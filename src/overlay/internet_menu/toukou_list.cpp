#include "src/overlay/internet_menu/toukou_list.h"

#include <algorithm>
#include <cstddef>

#include "src/game/rules/replay_header_record.h"
#include "src/network/league/network_radio_manager.h"
#include "src/network/wire.h"

namespace app::ui {
namespace {

constexpr uint32_t kToukouYearOffset = 32;
constexpr uint32_t kToukouMonthOffset = 34;
constexpr uint32_t kToukouDayOffset = 35;
constexpr uint32_t kToukouHourOffset = 36;
constexpr uint32_t kToukouMinuteOffset = 37;
constexpr uint32_t kToukouDateScale = 100;
static_assert(offsetof(Gumo::Replay::Header, createdYear) == kToukouYearOffset);
static_assert(offsetof(Gumo::Replay::Header, createdMinute) == kToukouMinuteOffset);

int32_t ToukouClampShown(int32_t n) { return std::clamp<int32_t>(n, 0, static_cast<int32_t>(ToukouList::kShownLimit)); }

std::array<int32_t, 3> ToukouSplitDigits(int32_t n) {
    const int32_t value = ToukouClampShown(n);
    return {value / 100, value / 10 % 10, value % 10};
}

}  // namespace

uint32_t ToukouList::RecordedKey(const uint8_t* header) {
    if (header == nullptr) return 0;
    // Unsigned 32-bit arithmetic: a stored year past the century wraps, as the list always did.
    uint32_t key = app::net::wire::GetU16(header + kToukouYearOffset);
    for (const uint32_t offset : {kToukouMonthOffset, kToukouDayOffset, kToukouHourOffset, kToukouMinuteOffset}) {
        key = key * kToukouDateScale + header[offset];
    }
    return key;
}

void ToukouList::Fill(std::span<const Source> sources) {
    entries_.clear();
    const size_t count = std::min<size_t>(sources.size(), kMaxEntries);
    for (size_t i = 0; i < count; ++i) {
        const Source& source = sources[i];
        entries_.push_back({source.header, static_cast<uint32_t>(i), (source.flags & app::net::kRadioEntryNew) == 0});
    }
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return RecordedKey(a.header) > RecordedKey(b.header);
    });
    top_ = 0;
    cursor_ = 0;
}

const ToukouList::Entry* ToukouList::At(int32_t position) const {
    return position >= 0 && position < GetCount() ? &entries_[static_cast<size_t>(position)] : nullptr;
}

bool ToukouList::MoveCursor(int32_t delta) {
    const int32_t next = cursor_ + delta;
    if (GetCount() == 0 || next < 0 || next >= GetCount()) return false;
    cursor_ = next;
    if (cursor_ < top_) top_ = cursor_;
    if (cursor_ >= top_ + GetVisibleRows()) top_ = cursor_ - GetVisibleRows() + 1;
    return true;
}

void ToukouList::Restore(int32_t top, int32_t cursor) {
    const int32_t count = GetCount();
    cursor_ = count == 0 ? 0 : std::clamp(cursor, 0, count - 1);
    const int32_t lastTop = std::max(0, count - kRows);
    top_ = std::clamp(top, std::max(0, cursor_ - kRows + 1), std::min(cursor_, lastTop));
}

void ToukouList::MarkSeen(int32_t position) {
    if (position >= 0 && position < GetCount()) entries_[static_cast<size_t>(position)].unseen = false;
}

std::array<ToukouList::Digit, 3> ToukouList::TotalDigits(int32_t n) {
    const std::array<int32_t, 3> digits = ToukouSplitDigits(n);
    size_t first = 0;
    while (first < 2 && digits[first] == 0) ++first;
    std::array<Digit, 3> casts{};
    size_t cast = 0;
    for (size_t i = first; i < digits.size(); ++i, ++cast) casts[cast] = {std::to_string(digits[i]), true};
    return casts;
}

std::array<ToukouList::Digit, 3> ToukouList::PositionDigits(int32_t n) {
    const std::array<int32_t, 3> digits = ToukouSplitDigits(n);
    std::array<Digit, 3> casts{};
    bool shown = false;
    for (size_t i = 0; i < digits.size(); ++i) {
        shown = shown || digits[i] != 0 || i + 1 == digits.size();
        casts[i] = {std::to_string(digits[i]), shown};
    }
    return casts;
}

}  // namespace app::ui
