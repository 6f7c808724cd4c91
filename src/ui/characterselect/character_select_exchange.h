#pragma once
#include <array>
#include <cstdint>

#include "src/ui/characterselect/character_select_messages.h"

namespace rk::game {
class GameManager;
}

namespace app::ui {

// The fields of a machine's 64-byte shared slot that character select writes and reads.
namespace share_slot {
inline constexpr uint32_t kSize = 64;
inline constexpr uint32_t kSyncCode = 0;
inline constexpr uint32_t kPhase = 1;
inline constexpr uint32_t kTimer = 4;  // f32, little-endian
inline constexpr uint32_t kCharacter = 9;
inline constexpr uint32_t kTeam = 10;
inline constexpr uint32_t kFlags = 11;
}  // namespace share_slot

// Keeps the players' selection records in step with the peers: writes this machine's record
// into its slot, reads the others', and turns every change of a remote record into the message
// a local input would have sent, so panels, grid and team selector need no logic of their own.
class CharacterSelectExchange {
public:
    using Records = std::array<CharacterSelectRecord, kMaxRecordPlayers>;

    static void WriteRecord(uint8_t* slot, const CharacterSelectRecord& record);
    static void WriteOwnerFields(uint8_t* slot, float timer, uint8_t phase);
    [[nodiscard]] static float ReadTimer(const uint8_t* slot);
    // Takes a peer's record; a team byte outside zero to four is refused and the record keeps
    // the team it had, so a bad byte never reaches a setup or names a team column.
    static void ReadRecord(const uint8_t* slot, CharacterSelectRecord* record);

    // Compares every remote record with its previous copy and sends the messages of the
    // changes, in a fixed order. Answers true when a peer's previous copy already held the
    // finished-teams flag (it takes effect on the frame after it arrived).
    static bool SendRemoteChanges(rk::game::GameManager* manager, const Records& current, Records* previous,
                                  uint32_t playerCount, uint32_t localPlayer);
};

}  // namespace app::ui
