#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/gumo2p/gumo_sprite.h"

namespace Gumo::P2P {

class GumoField2P;

// The pieces a player gets next, beside the field: up to three pieces sliding up a short
// column as the queue advances, the first at full size and the later ones smaller, each with
// a soft shadow, shown only inside the next mask.
class NextGumo2P : public DrawList::Obj {
public:
    static constexpr uint8_t kPriority = 27;
    static constexpr uint32_t kSlots = 4;
    static constexpr uint32_t kShownPieces = 3;

    explicit NextGumo2P(GumoField2P* field);

    void Draw(void* context) override;
    void SetOffset(float x, float y) { offset_ = {x, y}; }
    // Where piece i stands and how large it is at a shift progress t (0..1).
    struct Placement {
        Vec2 at;
        float scale = 1.0f;
    };
    [[nodiscard]] Placement PlacePiece(uint32_t index, float progress, bool wide) const;

private:
    void DrawNextMask();
    void DrawNextPieces();

    GumoField2P* field_;
    Vec2 cellSize_{kAuthoredCellWidth, kAuthoredCellHeight};
    uint32_t count_ = kShownPieces;
    const Vec2* layout_;
    Vec2 offset_;
    float depth_ = 0.0f;
};

}  // namespace Gumo::P2P
