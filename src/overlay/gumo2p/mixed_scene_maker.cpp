#include "src/overlay/gumo2p/mixed_scene_maker.h"

#include <atomic>

#include "src/game/rules/game_kind.h"

namespace Gumo::P2P {
namespace {
// Set once at start-up by the program (or a test) before any match is built.
std::atomic<MixedSceneMaker> g_mixedSceneMaker{nullptr};
}  // namespace

void SetMixedSceneMaker(MixedSceneMaker maker) { g_mixedSceneMaker.store(maker); }

MixedSceneMaker GetMixedSceneMaker() { return g_mixedSceneMaker.load(); }

bool IsMixedKind(int32_t gameKind) {
    return gameKind == kKindMixed7 || gameKind == kKindMixed8 || gameKind == kKindMixedActive;
}

}  // namespace Gumo::P2P
