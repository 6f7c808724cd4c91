#pragma once
#include <cstdint>

#include "src/overlay/gumo2p/bg/bg_2p.h"

namespace Gumo::P2P {

// The lessons' background, in the blob and in the mixed lesson scene alike: one stage of its
// own whatever the match settings name, so that every lesson and try problem looks the same.
class cTutorialBG final : public Bg2P {
public:
    static constexpr int32_t kLessonStage = 19;

    using Bg2P::Bg2P;

    void Load() override;
};

}  // namespace Gumo::P2P
