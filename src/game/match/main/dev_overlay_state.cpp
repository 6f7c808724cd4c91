#include "src/game/match/main/dev_overlay_state.h"

namespace Gumo::Main {
namespace {

int32_t Wrap(int32_t value, int32_t first, int32_t last) {
    if (value < first) return last;
    if (value > last) return first;
    return value;
}

}  // namespace

void DevOverlayState::TurnOverlayPage(int32_t direction) {
    overlayPage_ = Wrap(overlayPage_ + direction, 0, kOverlayPageCount - 1);
}

void DevOverlayState::TurnSkillPage(int32_t direction) {
    skillPage_ = Wrap(skillPage_ + direction, kSkillPageFirst, kSkillPageLast);
}

void DevOverlayState::TurnBlobFallTable(uint32_t player, int32_t direction) {
    SeedControls& seeds = Seeds(player);
    seeds.blobFallTable = Wrap(seeds.blobFallTable + direction, 0, kBlobFallTableCount - 1);
}

void DevOverlayState::TurnBlockGenerationTable(uint32_t player, int32_t direction) {
    SeedControls& seeds = Seeds(player);
    seeds.blockGenerationTable = Wrap(seeds.blockGenerationTable + direction, 0, kBlockGenerationTableCount - 1);
}

}  // namespace Gumo::Main
