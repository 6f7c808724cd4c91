#pragma once
#include <cstdint>

#include "src/ui/fieldlayout/field_layout_rules.h"
#include "src/ui/fieldlayout/field_layout_view.h"

namespace app::ui::fieldlayout {

// A layer of a layout, by sprite and id.
struct LayerKey {
    uint32_t sprite = 0;
    uint32_t id = 0;
    bool valid = false;
};

// Keeps a player's frame (and its next area) glued to the player's field display: the frame
// moves, turns and flips with the field, and hides when the field does.
struct FieldFrameFollow {
    LayerKey frame;
    LayerKey next;
    FollowPosition current{};
    FollowPosition base{};
    bool grid = false;

    // A record at the frame's rest position (its "pos" cast).
    static FieldFrameFollow Make(const FieldLayoutView& view, LayerKey frame, LayerKey next, bool grid);
    // A new game: the frame follows from its rest position again.
    void StartAgain() { current = base; }
    // Puts the old frame back at its rest position, then follows the new layers.
    void Rebind(FieldLayoutView& view, LayerKey newFrame, LayerKey newNext);
    // One frame of following player `player` of the current match.
    void Update(FieldLayoutView& view, uint32_t player);
};

// The twenty gauge cells of a four-block player's frame, from its field's gauge counter.
void UpdateGaugeCells(FieldLayoutView& view, uint32_t player, LayerKey layer);

// The player's style pattern taken on a frame ("PRM_gumo" or "PRM_klot"), and on a layer that
// may sit beside a gauge ("PRM_klot_gauge" too).
void ApplyStylePattern(FieldLayoutView& view, uint32_t player, LayerKey layer);
void ApplyStylePatternWithGauge(FieldLayoutView& view, uint32_t player, LayerKey layer);
// The player's icon (picture, background, frame) on a two-field or four-field plate; a part
// without its texture keeps what the plate shows. The view names the parts alike on both.
void SetPlayerIcons2P(FieldLayoutView& view, LayerKey plate, uint32_t player);
void SetPlayerIcons4P(FieldLayoutView& view, LayerKey plate, uint32_t player);
// The score line of a four-field plate: a score ("%08d"), or a score's base times its
// magnification.
void SetScoreText4P(FieldLayoutView& view, LayerKey layer, uint32_t score);
void SetFormulaText4P(FieldLayoutView& view, LayerKey layer, uint32_t base, uint32_t magnification);
// The player's team mark on a layer, or no mark outside the four teams.
void ApplyTeamMark(FieldLayoutView& view, LayerKey layer, uint32_t player);

}  // namespace app::ui::fieldlayout
