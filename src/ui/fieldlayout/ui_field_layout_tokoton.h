#pragma once
#include <cstdint>
#include <vector>

#include "src/ui/fieldlayout/field_frame_follow.h"
#include "src/ui/fieldlayout/field_layout_view.h"

namespace app::ui::fieldlayout {

// The endless kinds' layout for one or two players, on the classic two-player project: the
// frames and next areas of each player's style follow the fields, and the name plates show;
// the score lines stay hidden (the endless displays count the score themselves). Only the hold
// message is answered.
class UIFieldLayoutTokoton {
public:
    UIFieldLayoutTokoton(FieldLayoutView* view, uint32_t playerCount) : view_(view), playerCount_(playerCount) {}

    void OnAddedToWorld();
    // Once a frame: the frames follow their fields.
    void Update();
    void OnUpdateHold(bool enabled, int32_t player);
    // Endless layouts take their scores elsewhere.
    void OnUpdateScore(uint32_t /*player*/, uint32_t /*score*/) {}
    void OnUpdateFormula(uint32_t /*player*/, uint32_t /*base*/, uint32_t /*magnification*/) {}

    // Whether a layer id of the classic scheme shows at the start for a player count.
    [[nodiscard]] static bool IsShownAtStart(uint32_t id, uint32_t playerCount);
    [[nodiscard]] const FieldFrameFollow* GetFollow(uint32_t player) const {
        return player < follows_.size() ? &follows_[player] : nullptr;
    }

private:
    void SetupPlayer(uint32_t player);
    void SetHoldCover(uint32_t position, bool enabled);

    FieldLayoutView* view_;
    uint32_t playerCount_;
    std::vector<FieldFrameFollow> follows_;
};

}  // namespace app::ui::fieldlayout
