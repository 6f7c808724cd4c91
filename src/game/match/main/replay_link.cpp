#include "src/game/match/main/replay_link.h"

#include "src/game/rules/match_context.h"

namespace Gumo::Main {
namespace {
}

ReplayLink* ReplayLink::GetCurrent() { return MatchContext::Current().replayLink; }
void ReplayLink::SetCurrent(ReplayLink* link) { MatchContext::Current().replayLink = link; }

}  // namespace Gumo::Main
