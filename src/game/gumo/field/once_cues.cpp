#include "src/game/gumo/field/once_cues.h"

#include "src/game/rules/match_context.h"

namespace Gumo {
namespace {
constexpr uint32_t kOnceCues[MatchContext::kOnceCueCount] = {9, 11, 12, 33, 47, 48};
}  // namespace

bool ClaimOnceCue(uint32_t cue) {
    auto& played = MatchContext::Current().onceCuesPlayed;
    for (uint32_t i = 0; i < MatchContext::kOnceCueCount; ++i) {
        if (kOnceCues[i] != cue) continue;
        if (played[i]) return false;
        played[i] = true;
        return true;
    }
    return true;
}

void ResetOnceCues() {
    MatchContext::Current().onceCuesPlayed.fill(false);
}

}  // namespace Gumo
