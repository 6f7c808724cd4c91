#include "src/overlay/gumo2p/klotan_scene_displays.h"

#include <atomic>

namespace Gumo::P2P {
namespace {
// Set once at start-up by the program (or a test) before any match is built.
std::atomic<KlotanSceneDisplaysMaker> g_klotanDisplaysMaker{nullptr};
}  // namespace

void SetKlotanSceneDisplaysMaker(KlotanSceneDisplaysMaker maker) { g_klotanDisplaysMaker.store(maker); }

KlotanSceneDisplaysMaker GetKlotanSceneDisplaysMaker() { return g_klotanDisplaysMaker.load(); }

}  // namespace Gumo::P2P
