#include "src/overlay/gumo2p/match_menu.h"

#include <atomic>

namespace Gumo::P2P {
namespace {
// A start-up registration, like the scene sequence's creators; every match only reads it.
std::atomic<MatchMenuMaker> g_matchMenuMaker{nullptr};
}  // namespace

void SetMatchMenuMaker(MatchMenuMaker maker) { g_matchMenuMaker.store(maker); }
MatchMenuMaker GetMatchMenuMaker() { return g_matchMenuMaker.load(); }

}  // namespace Gumo::P2P
