#pragma once
#include <array>
#include <cstdint>

#include "src/ui/fieldlayout/field_frame_follow.h"
#include "src/ui/fieldlayout/field_layout_view.h"

namespace app::ui::fieldlayout {

// The mixed kinds' layout of one or two players: per side a frame, a next area, a cover over
// the hold box and the next area, a score line and a name plate, in four sprites by side. The
// frames and the covers follow the fields of the mixed rules. A lesson shows no score lines, no
// left-hand plate and no right-hand side; a match of one player no right-hand side.
class UIFieldLayoutMix {
public:
    static constexpr uint32_t kSpriteMain = 0;
    static constexpr uint32_t kSpriteNext = 1;
    static constexpr uint32_t kSpriteCover = 2;
    static constexpr uint32_t kSpriteUser = 3;
    // In the user sprite the plates take ids 0 and 1, the score lines 2 and 3.
    static constexpr uint32_t kScoreIdOffset = 2;
    static constexpr uint32_t kSlots = 4;
    // The start can run again for a new game on scenes back at their first frames: it sets
    // every layer and cast a game changes, the hold covers put back where they were authored.
    static constexpr bool kStartsAgainInPlace = true;

    UIFieldLayoutMix(FieldLayoutView* view, uint32_t playerCount) : view_(view), playerCount_(playerCount) {}

    void OnAddedToWorld();
    // The players and their positions are the match's, so any started layout can start again.
    [[nodiscard]] bool CanStartAgain() const { return true; }
    // The start again for a new game; each frame and hold box follow from the rest positions
    // they took at the first start, where the last game has moved them from.
    void StartAgain();
    // Once a frame: the frames and the hold covers follow their fields.
    void Update();
    void OnUpdateHold(bool enabled, int32_t player);
    void OnUpdateScore(uint32_t player, uint32_t score);
    void OnUpdateFormula(uint32_t player, uint32_t base, uint32_t magnification);

    [[nodiscard]] const FieldFrameFollow* GetFollow(uint32_t player) const {
        return player < kSlots && player < playerCount_ ? &follows_[player] : nullptr;
    }
    // The layer names of the project by sprite and id; null past them.
    [[nodiscard]] static const char* LayerName(uint32_t sprite, uint32_t id);

private:
    void SetupPlayer(uint32_t player);
    void PutHoldCoverBack(uint32_t player);
    void UpdateHoldCover(uint32_t player);
    void WriteScoreText(uint32_t player, const char* text);

    FieldLayoutView* view_;
    uint32_t playerCount_;
    std::array<FieldFrameFollow, kSlots> follows_{};
    std::array<FollowPosition, kSlots> holdRest_{};
    std::array<FollowPosition, kSlots> nextRest_{};
    bool startingAgain_ = false;
};

}  // namespace app::ui::fieldlayout
