#pragma once
#include <cstdint>

#include "src/game/mode/think_params.h"

namespace Gumo {
namespace Player {
class GumoPlayerBase;
}
namespace Think {
class IBase;

// How the game modes make computer brains. The brains sit above the game modes, so they (or
// a stand-in such as a scripted operation source) register their makers here; without a
// maker a computer-controlled player gets no brain. A brain is a work of its player and is
// destroyed with it.
struct ThinkMakers {
    IBase* (*makeBlob)(Player::GumoPlayerBase* player, const ThinkParams& params, uint32_t seed,
                       void* context) = nullptr;
    IBase* (*makeKlotan)(Player::GumoPlayerBase* player, const KlotanThinkParams& params, uint32_t seed,
                         void* context) = nullptr;
    // The mixed field's brain: a blob level row and a four-block level row.
    IBase* (*makeMixed)(Player::GumoPlayerBase* player, const ThinkParams& blobParams,
                        const KlotanThinkParams& blockLevel, uint32_t seed, void* context) = nullptr;
    // The live tuning record of a blob brain made by makeBlob (null when it has none).
    ThinkParams* (*blobParams)(IBase* brain, void* context) = nullptr;
    // The four-block brain of the big-bang game's rush fields (null: makeKlotan's brain).
    IBase* (*makeKlotanBigBang)(Player::GumoPlayerBase* player, const KlotanThinkParams& params, uint32_t seed,
                                void* context) = nullptr;
    void* context = nullptr;
};

void SetThinkMakers(const ThinkMakers& makers);
[[nodiscard]] const ThinkMakers& GetThinkMakers();

}  // namespace Think
}  // namespace Gumo
