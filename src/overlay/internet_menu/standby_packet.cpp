#include "src/overlay/internet_menu/standby_packet.h"

#include <cstring>

#include "src/overlay/internet_menu/online_text_keys.h"

namespace app::ui {
namespace {

bool IsKnownStandbyKind(int32_t kind) {
    return kind >= static_cast<int32_t>(StandbyPacketKind::kMemberState) &&
           kind <= static_cast<int32_t>(StandbyPacketKind::kPing);
}

}  // namespace

StandbyPacket MakeStandbyPacket(StandbyPacketKind kind, int32_t value) {
    StandbyPacket packet{};
    packet.kind = static_cast<int32_t>(kind);
    packet.value = value;
    packet.byteOrder = StandbyPacket::kNativeOrder;
    return packet;
}

bool ReadStandbyPacket(const uint8_t* bytes, uint32_t length, StandbyPacket* out) {
    if (bytes == nullptr || out == nullptr || length != StandbyPacket::kSize) return false;
    uint8_t record[StandbyPacket::kSize];
    std::memcpy(record, bytes, sizeof record);
    ByteSwapRecordOnce(record);
    StandbyPacket packet;
    std::memcpy(&packet, record, sizeof packet);
    if (!IsKnownStandbyKind(packet.kind)) return false;
    *out = packet;
    return true;
}

void WriteStandbyPacket(const StandbyPacket& packet, uint8_t (&bytes)[StandbyPacket::kSize]) {
    std::memcpy(bytes, &packet, sizeof packet);
}

}  // namespace app::ui
