#pragma once
#include <array>
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/overlay/gumo2p/field/gumo_sprite.h"
#include "src/overlay/gumo2p/field/next_gumo_2p_base.h"

namespace Gumo::Next {
class IBase;
}

namespace Gumo::P2P {

class GumoField2P;

// Where a next display stands and how large its pieces are: slot points from the field's
// outer origin (right of the field for even display slots, left for odd ones), piece scales
// in percent, the drawn cell size, and the mask's place and texel rectangle.
struct NextLayout {
    std::array<Vec2, 4> right;
    std::array<Vec2, 4> left;
    std::array<float, 5> scales;
    Vec2 cellSize;
    Vec2 maskRight;
    Vec2 maskLeft;
    CellRect mask;
    uint8_t priority;
};

// The pieces a player gets next, beside the field: up to three pieces sliding up a short
// column as the queue advances, the first at full size and the later ones smaller, each with
// a soft shadow, shown only inside the next mask.
class NextGumo2P : public NextGumo2PBase {
public:
    static constexpr uint8_t kPriority = 27;
    static constexpr uint32_t kSlots = 4;
    static constexpr uint32_t kShownPieces = 3;

    explicit NextGumo2P(GumoField2P* field);
    NextGumo2P(GumoField2P* field, const NextLayout& layout);

    void Draw(void* context) override;
    void SetOffset(float x, float y) override { offset_ = {x, y}; }
    void DrawNextPiece(const PieceDraw& record, float x, float y, float scale) override;
    void DrawNextPieces(uint32_t player) override;
    void DrawNextMask() override;
    // Where piece i stands and how large it is at a shift progress t (0..1).
    struct Placement {
        Vec2 at;
        float scale = 1.0f;
    };
    [[nodiscard]] Placement PlacePiece(uint32_t index, float progress, bool wide) const;
    // How many of the shown pieces a queue fills: in a lesson, a queue dealing its preset list
    // shows no more than the pieces left of it (its preset end slot, at most three).
    [[nodiscard]] static uint32_t ShownPieceCount(uint32_t count, const Next::IBase& queue);
    // The order the queue's pieces are drawn in: first to last, or last to first so that the
    // first piece stands over the ones after it.
    enum class DrawOrder : uint8_t { kFirstToLast, kLastToFirst };
    [[nodiscard]] DrawOrder GetDrawOrder() const { return order_; }
    // The display's own piece points (from the field's outer origin, the display's side) and
    // how many it has, and the offset it is moved by.
    [[nodiscard]] uint32_t GetPieceCount() const { return count_; }
    [[nodiscard]] Vec2 GetPiecePoint(uint32_t index) const { return index < count_ ? points_[index] : Vec2{}; }
    [[nodiscard]] const Vec2& GetOffset() const { return offset_; }
    [[nodiscard]] GumoField2P* GetField() const { return field_; }

protected:
    void SetDrawOrder(DrawOrder order) { order_ = order; }

private:
    // Whether a piece placed there shows through the mask: pieces wholly above or below it
    // are not drawn (the 2D batch cannot clip to the mask's shape).
    [[nodiscard]] bool IsInsideMask(const Placement& place) const;

    GumoField2P* field_;
    const NextLayout& layout_;
    const Vec2* points_;
    uint32_t count_ = kShownPieces;
    Vec2 offset_;
    float depth_ = 0.0f;
    DrawOrder order_ = DrawOrder::kFirstToLast;
};

}  // namespace Gumo::P2P
