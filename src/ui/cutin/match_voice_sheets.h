#pragma once
#include <array>
#include <cstdint>

#include "src/overlay/gumo2p/match_cut_ins.h"

namespace rk::fnd {
class ResourceLoader;
}

namespace Gumo::P2P {

// The voice cue sheets of a match's characters, each in its costume's voices and the voice
// language, loaded when the match's cut-ins are made and let go with them, so that only the
// players' voices are held while they play.
class MatchVoiceSheets {
public:
    explicit MatchVoiceSheets(const MatchCutInSetup& setup);
    ~MatchVoiceSheets();
    MatchVoiceSheets(const MatchVoiceSheets&) = delete;
    MatchVoiceSheets& operator=(const MatchVoiceSheets&) = delete;

    // Takes in the sheets that have finished loading.
    void Update();
    // How many sheets were asked for (a character shared by two seats is asked for once).
    [[nodiscard]] uint32_t GetRequestedCount() const { return requested_; }

private:
    rk::fnd::ResourceLoader* loader_ = nullptr;
    uint32_t requested_ = 0;
};

}  // namespace Gumo::P2P
