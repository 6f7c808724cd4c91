#pragma once
#include <array>
#include <cstdint>

#include "src/overlay/gumo2p/field/field_gumo_2p.h"
#include "src/overlay/klogumo2p/klogumo2p_draw_cell.h"

namespace KloGumo {
class KlotanPiece;
}
namespace KloGumo::Operate {
class KloGumoOperateBase;
}

namespace KloGumo::P2P {

class KloGumoField2P;

// The mixed field's content layer: the blob layer's blobs and joins, with the cells of landed
// four-block pieces and the falling four-block piece cut from the block sheet. Whichever piece
// kind falls is shown at full strength and the other kind's cells toned down: colour blobs at
// 0.7 while a four-block piece falls (garbage stays bright), the block cells at grey 0x6318
// while a blob piece falls.
class FieldGumo2P : public Gumo::P2P::FieldGumo2P {
public:
    static constexpr uint32_t kMaxBlockCells = 300;
    static constexpr float kBlobToneUnderBlockPiece = 0.7f;
    static constexpr uint16_t kBlockToneUnderBlobPiece = 0x6318;

    // A four-block cell to draw: its top-left corner in field pixels (y down), block cell kind
    // and alpha.
    using BlockCell = MixBlockCellPlace;

    static constexpr uint32_t kBlockSkinPerBlockGuide = 19;

    // A four-player layer draws the landing guides of a falling blob piece one pixel further
    // left of the piece than the two-player layer.
    explicit FieldGumo2P(KloGumoField2P* field, bool fourPlayer = false);

    void Draw(void* context) override;
    [[nodiscard]] bool IsFourPlayer() const { return fourPlayer_; }

    // How many piece-guide cells the last draw drew.
    [[nodiscard]] uint32_t GetGuideCellCount() const { return guideCells_; }
    // The cell (column, row) a block of a falling four-block piece lands in, where its guide
    // is drawn.
    struct GuideCell {
        int32_t column;
        int32_t row;
    };
    [[nodiscard]] static GuideCell FindGuideCell(const KlotanPiece& model, int32_t block);
    // How many landing guides of a falling blob piece, blob piece shadows and free objects
    // (blob sheet and block sheet) the last draw drew.
    [[nodiscard]] uint32_t GetLandingGuideCount() const { return landingGuides_; }
    [[nodiscard]] uint32_t GetPieceShadowCount() const { return pieceShadows_; }
    [[nodiscard]] uint32_t GetExtraObjectCount() const { return extraObjects_; }
    [[nodiscard]] uint32_t GetExtraBlockCount() const { return extraBlocks_; }
    // How many grid objects cast a shadow in the last draw.
    [[nodiscard]] uint32_t GetColumnShadowCount() const { return columnShadows_; }
    // The shadows the grid objects cast, column by column, as quads (y down) of the objects'
    // shadow cells: each shifted down and right by half its shadow value, on its column's
    // drop. Nothing before the layer has drawn once (it reads the field the draw fetched).
    void EmitColumnShadows(Gumo::P2P::SpriteSink& sink);
    // The row a part of a falling blob piece comes to rest in: straight down its column to the
    // first cell that holds something (the piece's own parts aside), less one row for each
    // other part of the piece below it in that column. -1 outside the grid.
    [[nodiscard]] static int32_t FindLandingRow(const Gumo::Field::GumoFieldBase& rules, int32_t column, int32_t row,
                                                uint32_t partsBelow);
    // The top-left corner (field pixels, y down) of the landing guide of a part resting in a
    // grid row and column.
    // The top-left corner of a grid cell in the layer's frame, with its row's shift.
    [[nodiscard]] Gumo::Vec2 GridCellOrigin(const Gumo::Field::GumoFieldBase& rules, int32_t column, int32_t row) const;
    [[nodiscard]] Gumo::Vec2 PlaceLandingGuide(int32_t column, int32_t row) const;
    // The tint index of block `block` of a four-block piece's guide for a block skin: the
    // piece's kind (the one- and two-block kinds count as the seventh), or the block itself on
    // the skin that colours every block apart.
    [[nodiscard]] static uint32_t GuideColourIndex(uint32_t blockSkin, uint32_t pieceKind, uint32_t block);

    // What the last draw collected: the settled block cells, and whether a four-block piece fell.
    [[nodiscard]] uint32_t GetBlockCellCount() const { return blockCount_; }
    [[nodiscard]] const BlockCell& GetBlockCell(uint32_t i) const { return blocks_[i]; }
    [[nodiscard]] bool IsBlockPieceFalling() const { return blockPieceFalling_; }
    // The tone of a blob cell under the falling piece's kind: 1 plain, 0.7 toned down.
    [[nodiscard]] static float BlobTone(bool blockPieceFalling, bool garbage);
    // The level of the light over flashing cells at a scene frame: 0 up to 0.25 and back down
    // over 16 frames.
    [[nodiscard]] static float FlashPulse(uint32_t sceneFrame);
    // How many cells the last draw lit (a human player's flashing cells under a four-block piece).
    [[nodiscard]] uint32_t GetLitCellCount() const { return litCells_; }
    // The rectangle the layer draws a four-block cell object in, on the screen (y down): its
    // lower-left corner and size, the field's tilt left aside as in the display's cell mapping.
    // False for an object the layer would not draw as a block cell.
    [[nodiscard]] bool PlaceBlockOnScreen(const Gumo::Obj::GumoObjBase& object, Gumo::Vec2* lowerLeft,
                                          Gumo::Vec2* size) const;

protected:
    [[nodiscard]] bool TakeObject(const Gumo::Obj::GumoObjBase& object, int32_t column) override;
    [[nodiscard]] float CellLevel(const Gumo::Obj::GumoObjBase& object) const override;
    // The field mask, then the marks over the losing columns.
    void DrawUnderCells() override;
    void DrawFallingPiece() override;
    // A four-block piece stands on the grid cells its parts take, whatever way it slides.
    void EmitPiece(Gumo::P2P::SpriteSink& sink, Gumo::Operate::GumoOperateBase& operate) override;
    // The mixed field's cells always take the linked look.
    [[nodiscard]] bool DrawsLinkedCells() const override { return true; }
    // The objects flying free of the field (blobs from the blob sheet, four-block cells from
    // the block sheet), in the field's unscaled frame.
    void DrawExtraObjects() override;

private:
    [[nodiscard]] Operate::KloGumoOperateBase* Operate() const;
    // The background marks the field area in the depth buffer when the two draw at different
    // depths of the draw list.
    void DrawBackgroundMask();
    // Where the falling four-block piece will land, for a player who sees the guide.
    void DrawKlotanGuide(const Operate::KloGumoOperateBase& operate);
    [[nodiscard]] BlockCell PlaceBlock(const Gumo::Obj::GumoObjBase& object, float rowShift, float columnShift) const;
    // A part of the falling four-block piece on its grid cell, where a settled cell of that cell
    // would be drawn.
    [[nodiscard]] BlockCell PlaceOnGridCell(const Gumo::Obj::GumoObjBase& part) const;
    // The settled cells, toned down while a blob piece falls.
    void DrawBlockCells(std::span<const BlockCell> cells);
    // While a human player's four-block piece falls, the flashing cells of the field pulse
    // with a light of their own.
    void DrawFlashingCells();
    // Where each part of a falling blob piece will land, for a player whose options ask for
    // guides.
    void DrawLandingGuides(Operate::KloGumoOperateBase& operate);
    // The falling blob piece's shadow: its parts' shadow cells, half a cell down and right.
    void DrawPieceShadow();
    void DrawColumnShadows();
    void EmitObjectShadow(Gumo::P2P::SpriteSink& sink, const Gumo::Obj::GumoObjBase& object, float columnShift);

    KloGumoField2P* mixedField_;
    bool fourPlayer_ = false;
    bool blockPieceFalling_ = false;
    std::array<BlockCell, kMaxBlockCells> blocks_{};
    uint32_t blockCount_ = 0;
    uint32_t litCells_ = 0;
    uint32_t guideCells_ = 0;
    uint32_t landingGuides_ = 0;
    uint32_t pieceShadows_ = 0;
    uint32_t extraObjects_ = 0;
    uint32_t extraBlocks_ = 0;
    uint32_t columnShadows_ = 0;
};

}  // namespace KloGumo::P2P
