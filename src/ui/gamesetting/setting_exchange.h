#pragma once
#include <cstdint>

#include "src/ui/gamesetting/rule_transfer.h"

// What the settings screens of an online match tell each other every frame through the
// per-frame shared records, and where the screen goes when it leaves.
namespace app::ui::PreGameSetting {

// A member's shared record is 64 bytes; the settings screen uses bytes 1 to 21.
inline constexpr uint32_t kShareRecordSize = 64;
inline constexpr uint8_t kSenderHost = 0;
inline constexpr uint8_t kSenderGuest = 1;

struct ShareRecordLayout {
    static constexpr uint32_t kSenderKind = 1;
    static constexpr uint32_t kHandicap = 2;
    static constexpr uint32_t kFlags = 3;
    static constexpr uint32_t kValues = 4;  // nine u16, little-endian
    static constexpr uint8_t kReadyBit = 1u << 0;
    static constexpr uint8_t kGoBit = 1u << 1;
};
static_assert(ShareRecordLayout::kValues + kSetSlotCount * 2 == 22);
static_assert(ShareRecordLayout::kValues + kSetSlotCount * 2 <= kShareRecordSize);

// What one member says of itself, and, from the host, of the match.
struct MemberShare {
    uint8_t handicap = 0;
    bool ready = false;
    bool fromHost = false;  // the values and the go flag below were taken
    bool go = false;
    SettingValueArray values{};
};

// The local member's record: the host writes the values and the go flag, a guest only its
// handicap and readiness.
void WriteShareRecord(bool host, uint8_t handicap, bool ready, bool go, const SettingValueArray& values,
                      uint8_t* record);

// Reads another member's record. The values and the go flag are taken only when the record
// comes from the lobby owner's slot, says so, is read by a guest, and every value fits its
// item in the working set; a record that merely claims to be the host's gives its handicap
// and readiness only. Handicaps above the highest level read as the highest level.
[[nodiscard]] MemberShare ReadShareRecord(const uint8_t* record, bool fromOwnerSlot, bool localIsHost,
                                          const SettingSet& items);

// Whether a value may stand in an item's slot: in its range, or one of the special values
// its flags allow. An empty slot takes any value.
[[nodiscard]] bool IsValueAllowed(const SettingItemDef& def, uint16_t value);

// The scene that plays the match, from the match settings; play contexts 2 and 6 also fix
// the player count at two.
struct MatchSceneChoice {
    uint32_t scene = 0;
    bool fixTwoPlayers = false;
};
[[nodiscard]] MatchSceneChoice ChooseMatchSceneId(int32_t playContext, int32_t gameKind, uint32_t playerCount);
// The scene going back leads to.
[[nodiscard]] uint32_t ChooseBackSceneId(int32_t playContext, int32_t gameKind);

}  // namespace app::ui::PreGameSetting
