#include "src/overlay/replay/replay_overlays.h"

#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/gumo2p/spectator_list_guide.h"
#include "src/overlay/gumo2p/watched_match_banner.h"
#include "src/overlay/gumo2p/spectator_leaver.h"
#include "src/overlay/replay/obj_replay_playback_speed.h"
#include "src/overlay/replay/replay_battle_history_task.h"

namespace Gumo::P2P {

void AddReplayOverlays(MatchPartMakers& makers) {
    makers.playbackSpeed = ObjReplayPlaybackSpeed::GetStaticClass();
    makers.battleHistory = &ReplayBattleHistoryTask::Make;
    makers.spectatorLeaver = SpectatorLeaver::GetStaticClass();
    makers.spectatorDisplay = SpectatorDisp2P::GetStaticClass();
    makers.spectatorButtonInfo = SpectatorBtnInfo::GetStaticClass();
}

}  // namespace Gumo::P2P
