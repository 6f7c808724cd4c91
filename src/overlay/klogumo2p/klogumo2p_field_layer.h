#pragma once
#include <array>
#include <cstdint>

#include "src/overlay/gumo2p/field_gumo_2p.h"
#include "src/overlay/klogumo2p/klogumo2p_draw_cell.h"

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

    explicit FieldGumo2P(KloGumoField2P* field);

    void Draw(void* context) override;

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
    void DrawFallingPiece() override;

private:
    [[nodiscard]] Operate::KloGumoOperateBase* Operate() const;
    [[nodiscard]] BlockCell PlaceBlock(const Gumo::Obj::GumoObjBase& object, float rowShift, float columnShift) const;
    // The settled cells (toned down while a blob piece falls) or the falling piece's.
    void DrawBlockCells(std::span<const BlockCell> cells, bool fallingPiece);
    // While a human player's four-block piece falls, the flashing cells of the field pulse
    // with a light of their own.
    void DrawFlashingCells();

    KloGumoField2P* mixedField_;
    bool blockPieceFalling_ = false;
    std::array<BlockCell, kMaxBlockCells> blocks_{};
    uint32_t blockCount_ = 0;
    uint32_t litCells_ = 0;
};

}  // namespace KloGumo::P2P
