#include "src/overlay/klogumo8p/klogumo8p.h"

namespace KloGumo::P8P {
namespace {
constexpr uint8_t kTwoPlayersToAScreen = 2;
}  // namespace

Gumo::P2P::cGumo2P* cKloGumo8P::Create(uint8_t playerCount) {
    if (playerCount > kTwoPlayersToAScreen) return new cKloGumo8P(nullptr, nullptr);
    return new P2P::cKloGumo2P(nullptr, nullptr);
}

}  // namespace KloGumo::P8P
