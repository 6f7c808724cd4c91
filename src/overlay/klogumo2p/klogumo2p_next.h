#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "src/game/gumo/gumo_types.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/gumo2p/field/gumo_sprite.h"

namespace KloGumo {
class KlotanPiece;
namespace Operate {
struct FallingRecord;
}
}  // namespace KloGumo

namespace KloGumo::P2P {

class KloGumoField2P;
class NextGumo2P;

// The hold box of a mixed next display, rendered apart from the display's draw object among the
// draw objects' renderables, as if at draw priority 51.
class NextGumoHoldRenderer {
public:
    static constexpr uint8_t kOrder = 51;

    explicit NextGumoHoldRenderer(NextGumo2P* display);
    ~NextGumoHoldRenderer();
    NextGumoHoldRenderer(const NextGumoHoldRenderer&) = delete;
    NextGumoHoldRenderer& operator=(const NextGumoHoldRenderer&) = delete;

    // Draws the display's hold in its own batch, unless the display is hidden.
    void Render(void* context);
    // The engine's renderable (null without a render bridge).
    [[nodiscard]] void* GetRenderable() const { return renderable_; }

private:
    static void RenderThunk(void* owner, void* context);

    NextGumo2P* display_;
    void* renderable_ = nullptr;
};

// Where a mixed next display stands and how large it draws, in the field display's frame:
// the seven points of the preview path with their scale percentages, the hold's scale, mask
// and piece point, the cell sizes of blob and block previews, the shadow offsets and the depth.
struct MixNextLayout {
    static constexpr uint32_t kPoints = 7;
    std::array<Gumo::Vec2, kPoints> points;
    std::array<float, kPoints> scales;
    float holdScale;
    Gumo::Vec2 blobCell;
    Gumo::Vec2 blockCell;
    Gumo::Vec2 nextMaskOrigin;
    Gumo::Vec2 nextMaskSize;
    Gumo::Vec2 holdMaskOrigin;
    Gumo::Vec2 holdMaskSize;
    Gumo::Vec2 holdPoint;
    // The cover over the hold box while the rules hide the next pieces (none when 0 x 0).
    Gumo::Vec2 holdCoverSize;
    float depth;
    float blobShadow;
    float blockShadow;
    uint8_t priority;
};

// The next six pieces of a mixed player's queue (blob and four-block pieces mixed) sliding
// along a fixed path beside the field as the queue advances, each with a soft shadow, and the
// held piece in its own box. Four-block pieces are drawn after the blob pieces, from the block
// sheet; a piece of the blinking kind that would land as blobs shows its blocks as blobs.
class NextGumo2P : public DrawList::Obj {
public:
    static constexpr uint32_t kPreviews = 6;

    NextGumo2P(KloGumoField2P* field, const MixNextLayout& layout);
    ~NextGumo2P() override;
    NextGumo2P(const NextGumo2P&) = delete;
    NextGumo2P& operator=(const NextGumo2P&) = delete;

    [[nodiscard]] static const MixNextLayout& TwoPlayerLayout();
    [[nodiscard]] static const MixNextLayout& FourPlayerLayout();

    void Draw(void* context) override;
    // The hold box and the held piece, drawn by the hold renderer.
    void DrawHold();
    // Moves the draw object's renderable to another order among the draw objects; the draw
    // priority stays.
    void SetRenderPriority(uint8_t order);
    [[nodiscard]] uint8_t GetRenderPriority() const { return renderPriority_; }
    [[nodiscard]] const NextGumoHoldRenderer& GetHoldRenderer() const { return *holdRenderer_; }
    // Whether four-block pieces show each block in its own colour: on the block skin that asks
    // for it while no colour filter is on.
    [[nodiscard]] static bool DecidePerBlockColours(uint32_t blockSkin, bool filterActive);
    [[nodiscard]] bool UsesPerBlockColours() const { return perBlockColours_; }
    // The block cell kind of block b of a four-block preview of a kind.
    [[nodiscard]] int32_t PreviewBlockKind(const KlotanPiece& model, uint32_t kind, int32_t block) const;

    // Where preview i stands and its scale percentage at a queue advance t (0..1).
    struct Placement {
        Gumo::Vec2 at;
        float scale = 100.0f;
    };
    [[nodiscard]] Placement PlacePreview(uint32_t index, float progress) const;
    // The top-left corner a blob piece of a cell count (and shape code) is drawn from, so that
    // it stands centred on its path point.
    [[nodiscard]] Gumo::Vec2 CentreBlobPiece(Gumo::Vec2 at, uint32_t cells, uint32_t shapeCode, float factor) const;
    // The offset that centres a four-block piece of a kind on its point, for a block size.
    [[nodiscard]] static Gumo::Vec2 CentreBlockPiece(uint32_t kind, Gumo::Vec2 block);
    // Whether a preview at a point shows through the next mask: pieces wholly above or below
    // it are left out (the 2D batch cannot clip to the mask's shape).
    [[nodiscard]] bool IsInsideMask(const Placement& place) const;
    // The previews' scale percentages along the path, and the held piece's.
    [[nodiscard]] const std::array<float, MixNextLayout::kPoints>& GetNextScales() const { return layout_.scales; }
    [[nodiscard]] float GetHoldScale() const { return layout_.holdScale; }
    // The preview model of a piece kind (null for kinds that have none).
    [[nodiscard]] const KlotanPiece* GetModel(uint32_t kind) const;
    // Whether the hold box is covered: outside lessons, while the mixed rules hide the next
    // pieces (their next-display setting is 0), on a display whose layout has a cover.
    [[nodiscard]] bool IsHoldCovered() const { return holdCovered_; }
    [[nodiscard]] static bool DecideHoldCovered();

private:
    // The dark well of the mask picture over a box; false without the picture.
    bool DrawMaskWell(Gumo::Vec2 at, Gumo::Vec2 size) const;
    void DrawNextMask() const;
    // The hold box's well, and its cover while the hold is covered.
    void DrawHoldMask() const;
    void DrawNextPieces();
    void DrawHoldPiece();
    // A blob piece (or a blinking piece landing as blobs) at a point and scale percentage.
    void DrawBlobPreview(const Operate::FallingRecord& record, Gumo::Vec2 at, float percent);
    void DrawNextKlotanPiece(const Operate::FallingRecord& record, Gumo::Vec2 at, float percent) const;

    static constexpr uint32_t kModelKinds = 13;

    KloGumoField2P* field_;
    const MixNextLayout& layout_;
    std::array<std::unique_ptr<KlotanPiece>, kModelKinds> models_;
    std::unique_ptr<NextGumoHoldRenderer> holdRenderer_;
    uint8_t renderPriority_ = 0;
    bool holdCovered_ = false;
    bool perBlockColours_ = false;
};

}  // namespace KloGumo::P2P
