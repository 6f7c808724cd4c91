#include "src/overlay/gumo2p/mixed_scene_displays.h"

#include <atomic>

namespace Gumo::P2P {
namespace {
// Set once at start-up by the program (or a test) before any match is built.
std::atomic<MixedSceneDisplaysMaker> g_mixedDisplaysMaker{nullptr};
}  // namespace

void SetMixedSceneDisplaysMaker(MixedSceneDisplaysMaker maker) { g_mixedDisplaysMaker.store(maker); }

MixedSceneDisplaysMaker GetMixedSceneDisplaysMaker() { return g_mixedDisplaysMaker.load(); }

}  // namespace Gumo::P2P
