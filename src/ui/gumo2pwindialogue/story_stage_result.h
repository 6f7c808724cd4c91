#pragma once
#include <cstdint>
#include <string_view>

#include "src/ui/gumo2pwindialogue/adventure_session.h"

namespace app::rfl {
struct AdventureComAdjustParam;
}

namespace app::ui {

// How a story play ended, as the dialogue finds it when it is made.
struct StoryPlay {
    bool won = false;
    bool lost = false;
    // What the stage rates: the score, the finish frame or the fall level.
    uint32_t value = 0;
};

// The stage's bookkeeping of a story play: the won byte, the loss counter or the stars and best
// value, the session's star byte (not while a replay is watched), the fourth star, and the
// automatic difficulty. Returns the stars of the play (0 to 3).
uint8_t ApplyStoryResult(adventure::AdventureSession& session, const StoryPlay& play,
                         const rfl::AdventureComAdjustParam* adjust, int32_t link, bool storyContext);

// The stars row of the dialogue for a star count: the pose, the animation (empty: none), and
// which parts hide.
struct StarRowLook {
    std::string_view pose;
    std::string_view animation;
    bool hideBackdrop = false;
    bool hideSecondStarSmoke = false;
    uint8_t castsShown = 0;
};
[[nodiscard]] StarRowLook StarRowOf(uint8_t stars, uint16_t progressFlags);
// The sound of a won story stage's stars.
[[nodiscard]] uint32_t StarSoundOf(uint8_t stars);

}  // namespace app::ui
