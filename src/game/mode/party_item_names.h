#pragma once
#include <array>
#include <cstdint>

namespace Gumo::GameMode::Party {

class PartySceneDisplay;

// One player's item-name banner: the items the player obtained wait in a queue of eight and
// are announced one at a time. A banner shows for 72 frames of match speed; the next waiting
// item shows on the frame after the banner has hidden itself.
class ItemNameBanner {
public:
    static constexpr uint32_t kQueueSize = 8;
    static constexpr int32_t kFree = -1;
    static constexpr float kShownFrames = 72.0f;

    // An item already waiting is not queued twice; a ninth waiting item is dropped.
    void Enqueue(uint32_t item);
    // Hides the banner and forgets every waiting item.
    void Clear(PartySceneDisplay* display);
    // One frame at the match's speed.
    void Update(PartySceneDisplay* display, float speed);

    [[nodiscard]] bool IsShown() const { return shown_; }
    [[nodiscard]] float GetTime() const { return time_; }
    [[nodiscard]] bool IsNotQueued(uint32_t item) const;
    [[nodiscard]] uint32_t GetWaitingCount() const;
    void SetPlayer(uint32_t player) { player_ = player; }

private:
    void ShowNext(PartySceneDisplay* display);
    void ShowItem(PartySceneDisplay* display, uint32_t item);

    std::array<int32_t, kQueueSize> queue_ = {kFree, kFree, kFree, kFree, kFree, kFree, kFree, kFree};
    uint32_t player_ = 0;
    float time_ = 0.0f;
    bool shown_ = false;
};

}  // namespace Gumo::GameMode::Party
