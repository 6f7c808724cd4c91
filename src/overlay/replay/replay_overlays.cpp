#include "src/overlay/replay/replay_overlays.h"

#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/replay/gumo2p_spectator_leaver.h"
#include "src/overlay/replay/obj_replay_playback_speed.h"

namespace Gumo::P2P {

void AddReplayOverlays(MatchPartMakers& makers) {
    makers.playbackSpeed = ObjReplayPlaybackSpeed::GetStaticClass();
    makers.spectatorLeaver = SpectatorLeaver::GetStaticClass();
}

}  // namespace Gumo::P2P
