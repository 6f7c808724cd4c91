#include "src/game/mode/party_item_names.h"

#include <algorithm>

#include "src/game/mode/party_scene_display.h"

namespace Gumo::GameMode::Party {

bool ItemNameBanner::IsNotQueued(uint32_t item) const {
    return std::find(queue_.begin(), queue_.end(), static_cast<int32_t>(item)) == queue_.end();
}

uint32_t ItemNameBanner::GetWaitingCount() const {
    return static_cast<uint32_t>(std::count_if(queue_.begin(), queue_.end(), [](int32_t e) { return e != kFree; }));
}

void ItemNameBanner::Enqueue(uint32_t item) {
    if (!IsNotQueued(item)) return;
    const auto free = std::find(queue_.begin(), queue_.end(), kFree);
    if (free != queue_.end()) *free = static_cast<int32_t>(item);
}

void ItemNameBanner::Clear(PartySceneDisplay* display) {
    if (display) display->HideItemName(player_);
    shown_ = false;
    queue_.fill(kFree);
}

void ItemNameBanner::Update(PartySceneDisplay* display, float speed) {
    if (!shown_) {
        ShowNext(display);
        return;
    }
    time_ += speed;
    if (time_ < kShownFrames) return;
    if (display) display->HideItemName(player_);
    shown_ = false;
}

void ItemNameBanner::ShowNext(PartySceneDisplay* display) {
    if (queue_[0] == kFree) return;
    const auto item = static_cast<uint32_t>(queue_[0]);
    std::move(queue_.begin() + 1, queue_.end(), queue_.begin());
    queue_.back() = kFree;
    ShowItem(display, item);
}

void ItemNameBanner::ShowItem(PartySceneDisplay* display, uint32_t item) {
    // Without a field display the item is used up and the banner stays hidden.
    if (!display || !display->ShowItemName(player_, item)) return;
    shown_ = true;
    time_ = 0.0f;
}

}  // namespace Gumo::GameMode::Party
