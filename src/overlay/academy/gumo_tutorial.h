#pragma once
#include <cstdint>

#include "src/overlay/gumo2p/gumo_2p.h"

namespace Gumo::P2P {

struct MatchPartMakers;

// The scene a lesson or try problem plays on: the two-player match scene with one local
// player, whose match events go to the lesson's script through the tutorial it registers for
// its life. The mixed family plays on the mixed scene, given a tutorial the same way.
class cGumoTutorial final : public cGumo2P {
public:
    // The lesson tune, the only one a lesson or try problem plays.
    static constexpr int32_t kLessonBgm = 24;

    cGumoTutorial();

    // The lesson's music: the lesson tune on the main music slot, nothing on the others.
    [[nodiscard]] bool GetBgmSelection(int32_t* slot0, int32_t* slot4, int32_t* third) override;

    // The match part makers' lesson scene.
    [[nodiscard]] static cGumo2P* Make(const MatchPartMakers& makers, int32_t gameKind, uint8_t playerCount);
};

}  // namespace Gumo::P2P
