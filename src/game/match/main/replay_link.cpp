#include "src/game/match/main/replay_link.h"

namespace Gumo::Main {
namespace {
ReplayLink* g_current = nullptr;
}

ReplayLink* ReplayLink::GetCurrent() { return g_current; }
void ReplayLink::SetCurrent(ReplayLink* link) { g_current = link; }

}  // namespace Gumo::Main
