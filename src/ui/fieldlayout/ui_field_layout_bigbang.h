#pragma once
#include <cstdint>
#include <vector>

#include "src/ui/fieldlayout/field_frame_follow.h"
#include "src/ui/fieldlayout/field_layout_view.h"

namespace app::ui::fieldlayout {

// The big-bang layout of one or two players: per side a blob and a four-block frame, each with
// a hit-point bar, next area and score line, and a name plate. A player's side shows the frame
// and next area of its style; the score lines show only in the story's battles, and nobody
// holds a piece, so the four-block hold covers stay shown.
class UIFieldLayoutBigbang {
public:
    static constexpr uint32_t kSpriteMain = 0;
    static constexpr uint32_t kSpriteNext = 1;
    static constexpr uint32_t kSpriteUser = 2;

    UIFieldLayoutBigbang(FieldLayoutView* view, uint32_t playerCount) : view_(view), playerCount_(playerCount) {}

    void OnAddedToWorld();
    // Once a frame: the frames follow their fields.
    void Update();
    // Scores are written in the story's battles only; holds and formulas are not shown.
    void OnUpdateScore(uint32_t player, uint32_t score);
    void OnUpdateHold(bool /*enabled*/, int32_t /*player*/) {}
    void OnUpdateFormula(uint32_t /*player*/, uint32_t /*base*/, uint32_t /*magnification*/) {}
    void OnChangeStyle(uint32_t player);

    [[nodiscard]] const FieldFrameFollow* GetFollow(uint32_t player) const {
        return player < follows_.size() ? &follows_[player] : nullptr;
    }
    // The layer of a kind of the big-bang scheme on a side.
    [[nodiscard]] static LayerKey LayerOf(uint32_t kind, uint32_t position);

private:
    void ChooseStyleLayers(uint32_t player, uint8_t style);
    void SetupPlayer(uint32_t player);

    FieldLayoutView* view_;
    uint32_t playerCount_;
    std::vector<FieldFrameFollow> follows_;
};

}  // namespace app::ui::fieldlayout
