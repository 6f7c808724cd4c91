#pragma once
#include <cstdint>

namespace Gumo::Player {
class GumoPlayerBase;
}

namespace Gumo {

// One endless player's standing. The match manager ranks these at its end check to find the
// winner of an endless match, and the endless lists rank them every frame to show the running
// ranks; both use the orderings below, so the two always agree.
struct TokotonResultRecord {
    uint8_t position = 0;    // the player's display position
    uint32_t score = 0;      // blob kinds: the total with both bonuses; four-block kinds: the score
    uint32_t level = 0;      // the field's fall level
    uint16_t count = 0;      // blob kinds: the erased blobs; four-block kinds: the cleared lines
    uint32_t playFrames = 0; // frozen when the player finished or its field was over
    uint8_t rank = 0;
    uint8_t over = 0;        // the field is over: the player lost
    uint8_t timedOut = 0;    // stopped at time-up (the 40-line and marathon kinds: the end flag)
    uint8_t finished = 0;    // not over, and finished or stopped at time-up
};

// Fills every field of the record from the player; false (the record untouched) without a
// record or player, or for a kind that is not endless (0, 10 to 14).
bool BuildTokotonResultRecord(TokotonResultRecord* record, const Player::GumoPlayerBase* player, int32_t gameKind);

// The orderings: true when a ranks before b. Records that neither ranks before are tied.
[[nodiscard]] bool IsBetterResultGumo(const TokotonResultRecord& a, const TokotonResultRecord& b);
[[nodiscard]] bool IsBetterResultLines(const TokotonResultRecord& a, const TokotonResultRecord& b);
[[nodiscard]] bool IsBetterResultUltra(const TokotonResultRecord& a, const TokotonResultRecord& b);
using ResultOrdering = bool (*)(const TokotonResultRecord& a, const TokotonResultRecord& b);
// The ordering of a game kind: the four-block line kinds, ultra, and the blob ordering for
// every other kind.
[[nodiscard]] ResultOrdering OrderingOfKind(int32_t gameKind);
// Tied in the ordering of the kind; false for a kind that is not endless.
[[nodiscard]] bool IsResultTieOfKind(int32_t gameKind, const TokotonResultRecord& a, const TokotonResultRecord& b);

}  // namespace Gumo
