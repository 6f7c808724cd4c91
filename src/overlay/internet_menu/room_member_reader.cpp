#include "src/overlay/internet_menu/room_member_reader.h"

#include "src/network/matching/room_record.h"
#include "src/network/platform/utf_convert.h"
#include "src/overlay/internet_menu/watcher_seats.h"

namespace app::ui {

std::string MemberRecordName(const net::UserRecord& record) {
    std::u16string name;
    for (uint32_t unit = 0; unit < net::user::kNameUnits; ++unit) {
        const uint32_t at = net::user::kName + unit * 2;
        const auto code = static_cast<char16_t>(record.bytes[at] | (record.bytes[at + 1] << 8));
        if (code == u'\0') break;
        name.push_back(code);
    }
    return Platform::WideStringToUtf8(name);
}

std::vector<RoomMemberEntry> ReadRoomMembers(const net::BaseMatching& matching) {
    std::vector<RoomMemberEntry> members(ProfileMemberChoice::kMaxButtons);
    for (int32_t slot = 0; slot < ProfileMemberChoice::kMaxButtons; ++slot) {
        net::UserRecord record{};
        if (!matching.GetMemberData(slot, &record)) continue;
        members[static_cast<size_t>(slot)] = {true, MemberRecordName(record)};
    }
    return members;
}

SpectatorListRecord ReadSpectatorList(const net::BaseMatching& matching) {
    SpectatorListRecord list;
    for (uint32_t slot = matching.GetMaxPlayers(); slot < matching.GetMaxMembers(); ++slot) {
        if (list.count == SpectatorListRecord::kMaxEntries) break;
        SpectatorEntry& entry = list.entries[list.count];
        if (!matching.GetMemberData(static_cast<int32_t>(slot), &entry.record)) {
            entry = {};
            continue;
        }
        entry.index = list.count;
        entry.slot = static_cast<int32_t>(slot);
        ++list.count;
    }
    return list;
}

int32_t SpectatorSeatCount(const net::BaseMatching* matching) {
    return matching != nullptr ? static_cast<int32_t>(matching->GetMaxPlayers()) : kSpectatorDefaultSeats;
}

bool IsOtherSpectatorAt(const net::BaseMatching* matching, int32_t row) {
    if (matching == nullptr || row < 0) return false;
    const SpectatorListRecord list = ReadSpectatorList(*matching);
    if (static_cast<uint32_t>(row) >= list.count) return false;
    const int32_t slot = list.entries[static_cast<size_t>(row)].slot;
    return slot != -1 && slot != matching->GetOwnPlayerNo();
}

}  // namespace app::ui
