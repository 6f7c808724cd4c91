#include "src/overlay/klogumo2p/klogumo2p_all_clear_font.h"

namespace KloGumo::P2P {
namespace {

using Throw = Gumo::P2P::AllClearFontStarTask::Throw;
constexpr std::array<Throw, Gumo::P2P::AllClearFontStarTask::kStars> kMixStarThrows = {
    {{-30, -21, 0, 24}, {-26, 12, 0, 42}, {18, 16, 0, 38}, {20, -9, 10, 24}, {-11, 0, 22, 10}}};

}  // namespace

AllClearFontTask::AllClearFontTask(TaskBase* player, Gumo::P2P::Field2PBase* display, ResTex* texture)
    : Gumo::P2P::AllClearFontTask(player, display, texture, kPriority), texture_(texture) {}

const std::array<Throw, Gumo::P2P::AllClearFontStarTask::kStars>& AllClearFontTask::StarThrows() {
    return kMixStarThrows;
}

void AllClearFontTask::ThrowStars(Gumo::Vec2 position, uint8_t priority) {
    ThrowMixAllClearStars(player_, texture_, position, priority);
}

void ThrowMixAllClearStars(TaskBase* player, ResTex* texture, Gumo::Vec2 position, uint8_t priority) {
    for (uint32_t i = 0; i < Gumo::P2P::AllClearFontStarTask::kStars; ++i) {
        new Gumo::P2P::AllClearFontStarTask(player, texture, position, priority, i, kMixStarThrows[i]);
    }
}

}  // namespace KloGumo::P2P
