#include "src/ui/tokoton/tokoton_add_time_queue.h"

#include "src/ui/tokoton/tokoton_item_values.h"

namespace app::ui::tokoton {
namespace {

enum AddTimeStep : uint32_t { kAddTimeStepIn = 0, kAddTimeStepWaitIn = 1, kAddTimeStepShown = 2, kAddTimeStepOut = 3 };

}  // namespace

bool TokotonAddTimeQueue::Add(uint32_t player, uint32_t frames) {
    if (player >= kPlayers) return false;
    queues_[player].push_back(Entry{AddedFeverSeconds(frames), 0.0f, kAddTimeStepIn});
    return true;
}

TokotonAddTimeQueue::Action TokotonAddTimeQueue::Step(uint32_t player, float seconds, bool animationEnded) {
    if (player >= kPlayers || queues_[player].empty()) return Action::kNone;
    Entry& entry = queues_[player].front();
    switch (entry.step) {
        case kAddTimeStepIn:
            entry.step = kAddTimeStepWaitIn;
            return Action::kShowIn;
        case kAddTimeStepWaitIn:
            if (!animationEnded) return Action::kNone;
            entry.step = kAddTimeStepShown;
            return Action::kPlayLoop;
        case kAddTimeStepShown:
            entry.elapsed += seconds;
            if (entry.elapsed < kShownSeconds) return Action::kNone;
            entry.step = kAddTimeStepOut;
            return Action::kPlayOut;
        default:
            if (!animationEnded) return Action::kNone;
            queues_[player].pop_front();
            return Action::kHide;
    }
}

std::string TokotonAddTimeQueue::FrontText(uint32_t player) const {
    if (player >= kPlayers || queues_[player].empty()) return {};
    return FormatAddedTime(queues_[player].front().seconds);
}

}  // namespace app::ui::tokoton
