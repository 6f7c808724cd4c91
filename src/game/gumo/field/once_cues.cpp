#include "src/game/gumo/field/once_cues.h"

namespace Gumo {
namespace {
constexpr uint32_t kOnceCues[6] = {9, 11, 12, 33, 47, 48};
bool g_played[6] = {};
}  // namespace

bool ClaimOnceCue(uint32_t cue) {
    for (int i = 0; i < 6; ++i) {
        if (kOnceCues[i] != cue) continue;
        if (g_played[i]) return false;
        g_played[i] = true;
        return true;
    }
    return true;
}

void ResetOnceCues() {
    for (bool& played : g_played) played = false;
}

}  // namespace Gumo
