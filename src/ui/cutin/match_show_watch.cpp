#include "src/ui/cutin/match_show_watch.h"

#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/replay/replay_player.h"

namespace Gumo::P2P {

// The manager keeps no cut-in switch: no setting turns a match's cut-ins off, so they stay
// allowed.
ShowFacts MatchShowWatch::Read() const {
    ShowFacts facts;
    const Replay::Player* replay = Replay::Player::GetCurrent();
    const Manager* manager = Manager::GetCurrent();
    if (replay == nullptr || manager == nullptr || !replay->IsSeeking()) return facts;
    facts.replaySeeking = true;
    facts.framesToJump = replay->GetSeekTarget() - manager->GetPlayFrames();
    return facts;
}

}  // namespace Gumo::P2P
