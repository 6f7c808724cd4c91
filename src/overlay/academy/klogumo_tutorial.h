#pragma once
#include <cstdint>

#include "src/overlay/klogumo2p/klogumo2p.h"

namespace Gumo::P2P {

// The scene a mixed lesson plays on: the mixed match scene with one local player, whose match
// events go to the lesson's script through the tutorial it registers for its life. Its effect
// manager opens every game on the lesson's call; it plays on the lessons' background and tune.
class cKloGumoTutorial final : public KloGumo::P2P::cKloGumo2P {
public:
    cKloGumoTutorial();

    [[nodiscard]] bool GetBgmSelection(int32_t* slot0, int32_t* slot4, int32_t* third) override;
    // Exit choice 6 leaves by the lessons' exit table, as the blob lesson scene does.
    void RequestExit(uint32_t code) override;
    // The mixed field display, moved as the blob lesson scene moves its own.
    void CreateField(uint32_t player, int32_t value) override;
    // The lesson's back plate, as the blob lesson scene shows it.
    void LoadFieldBackground(uint32_t player) override;

protected:
    Effect::Base* CreateEffectManager() override;
    [[nodiscard]] Bg2P* MakeBackground() override;
};

}  // namespace Gumo::P2P
