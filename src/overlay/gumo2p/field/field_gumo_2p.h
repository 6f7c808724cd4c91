#pragma once
#include <array>
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/gumo2p/field/gumo_sprite.h"

namespace Gumo {
namespace Field {
class GumoFieldBase;
}
namespace Obj {
class GumoObjBase;
}
namespace Operate {
class GumoOperateBase;
}
}  // namespace Gumo

namespace Gumo::P2P {

class GumoField2P;

// One cell's mesh: alpha, flash level and four top/bottom vertex pairs across the cell
// (three strips; the classic style uses the first four vertices as one quad). Positions in
// field pixels with y up, texture coordinates in texels.
struct CellMesh {
    struct Vertex {
        float x = 0.0f;
        float y = 0.0f;
        float u = 0.0f;
        float v = 0.0f;
    };
    float alpha = 1.0f;
    float level = 0.0f;
    std::array<Vertex, 8> vertices{};  // top 0..3, bottom 4..7
};

// The base of a field's content layer.
class FieldFigure2P : public DrawList::Obj {
public:
    using DrawList::Obj::Obj;
    [[nodiscard]] virtual CellMesh* GetCellRecord(int32_t column, int32_t row) = 0;
    virtual void SetShadowVisible(bool on) = 0;
};

// The blob layer: the settled and moving blobs of every column with the joins between
// connected blobs of one colour, and the falling piece. It reads everything from the rules
// and only turns the objects' looks into quads.
class FieldGumo2P : public FieldFigure2P {
public:
    static constexpr uint8_t kPriority = 55;
    static constexpr uint32_t kCellCount = 264;
    static constexpr uint8_t kJoinDown = 1u << 0;
    static constexpr uint8_t kJoinRight = 1u << 2;
    static constexpr uint8_t kJoinLeft = 1u << 3;
    static constexpr uint32_t kFlashSteps = 16;
    static constexpr float kPieceShadowAlpha = 15.0f / 31.0f;
    static constexpr float kColumnShadowAlpha = 0.5f;
    static constexpr float kShadowDepth = 5.0f;

    // The losing-mark animation over a losing column: a pose of the mark, how many frames it
    // stays and whether it is mirrored; the end entry lasts 0.
    struct LosingMarkStep {
        uint32_t sprite;
        float frames;
        bool mirrored;
    };
    static constexpr uint32_t kLosingMarkSteps = 14;
    static constexpr uint32_t kLosingMarkPoses = 5;

    explicit FieldGumo2P(GumoField2P* field);

    void Draw(void* context) override;
    // The layer's record of a cell; null outside the buffer (a field larger than the buffer
    // draws only the cells it holds).
    [[nodiscard]] CellMesh* GetCellRecord(int32_t column, int32_t row) override;
    void SetShadowVisible(bool on) override { shadows_ = on ? 1 : 0; }
    [[nodiscard]] bool IsShadowVisible() const { return shadows_ != 0; }
    [[nodiscard]] uint32_t GetDrawCount() const { return drawCount_; }

    [[nodiscard]] static const std::array<LosingMarkStep, kLosingMarkSteps>& LosingMarks();
    // Where the poses of the losing mark stand on the blob sheet.
    [[nodiscard]] static const CellRect& LosingMarkCell(uint32_t pose);
    // One frame of the losing marks: the timer runs by the match's time step; at the current
    // entry's length it restarts and the next entry begins (the first again after the end).
    static void StepLosingMark(float timeStep, float* timer, uint32_t* step);
    // The layer's frame of the losing marks, at the match's time step.
    void AdvanceTime();
    [[nodiscard]] uint32_t GetLosingMarkStep() const { return markStep_; }
    // What the last draw drew: losing marks, shadows of the falling piece's parts and of grid
    // objects, free objects, and whether the cells were of the classic style (one quad each,
    // for rules without the linked look).
    [[nodiscard]] uint32_t GetDeathMarkCount() const { return deathMarks_; }
    // Whether the last draw wrote the field mask the cells are tested against.
    [[nodiscard]] bool DrewFieldMask() const { return fieldMasks_ != 0; }
    [[nodiscard]] uint32_t GetBlobPieceShadowCount() const { return blobPieceShadows_; }
    [[nodiscard]] uint32_t GetBlobColumnShadowCount() const { return blobColumnShadows_; }
    [[nodiscard]] uint32_t GetFreeObjectCount() const { return freeObjects_; }
    [[nodiscard]] bool DrewClassicCells() const { return classicCells_; }
    // The party items the last draw cut from the party display's item sheet.
    [[nodiscard]] uint32_t GetPartyItemCount() const { return partyItems_; }
    // Where an item kind stands on that sheet.
    [[nodiscard]] static const CellRect& PartyItemCell(uint32_t kind);
    // The falling piece as the layer draws it: its quads in the field's frame (y down, the
    // top of the first visible row at 0), cut at the field's top edge. Nothing without an
    // active piece.
    void DrawPiece(SpriteSink& sink);
    [[nodiscard]] float GetFlashLevel() const { return flashLevel_; }
    // The flash level of a scene frame.
    [[nodiscard]] static float FlashLevelAt(uint32_t sceneFrame);
    // The sprite cell of a linkable blob joined to its neighbours by a mask.
    [[nodiscard]] static uint32_t JoinedCell(uint32_t baseCell, uint8_t mask) { return baseCell + mask; }

protected:
    // The steps another rule set's layer changes: an object the layer draws in its own way
    // (answered true, it is not built as a blob cell), a cell's flash or tone level, how a
    // built cell is emitted and what is drawn after the cells.
    [[nodiscard]] virtual bool TakeObject(const Gumo::Obj::GumoObjBase& /*object*/, int32_t /*column*/) { return false; }
    [[nodiscard]] virtual float CellLevel(const Gumo::Obj::GumoObjBase& object) const;
    virtual void Emit(const CellMesh& record, float depth);
    // What is drawn under the cells, in the field's frame with the skin bound: the drop
    // shadows when they are on, then the losing marks. Another rule set's layer draws its own.
    virtual void DrawUnderCells();
    // What another rule set's layer draws over the cells and the falling piece, in the same
    // frame, before the layer's frame is closed.
    virtual void DrawOverCells() {}
    // The objects flying free of the field, in the field's unturned frame after the cells.
    virtual void DrawExtraObjects();
    // How far a grid object's shadow falls from it, in cells (0 or less casts none). The rules
    // keep no shadow value for their objects yet, so none casts one until they do.
    [[nodiscard]] virtual float ShadowValue(const Gumo::Obj::GumoObjBase& /*object*/) const { return 0.0f; }
    // The field mask the cells are tested against, written by the background.
    void DrawFieldMask();
    // The marks over the losing columns, with the current pose of the animation, on the
    // shift of `markRow` (the blob layer's row; the mixed layer's stands one below); none
    // while the rules field hides them.
    void DrawDeathMarks(int32_t markRow);
    // Whether the cells take the linked look (three strips bent into their neighbours): the
    // rules' linked-look flag; another rule set's layer may always draw them linked.
    [[nodiscard]] virtual bool DrawsLinkedCells() const;
    virtual void DrawFallingPiece();
    // The falling piece's quads before the cut at the field's top: the whole piece from its
    // record, as the next box draws it, or the pair's blobs where pieces move by whole rows.
    virtual void EmitPiece(SpriteSink& sink, Operate::GumoOperateBase& operate);

    // Opens the field's frame the layer draws in; false (nothing drawn) while the pause menu
    // hides the field outside a replay. A layer of another screen form opens its own frame.
    [[nodiscard]] virtual bool BeginDraw();
    void UpdateAnimation();
    void DrawCells();
    void BuildClassicCell(const Gumo::Obj::GumoObjBase& object, CellMesh* record, uint8_t mask);
    void EmitClassic(const CellMesh& record, float depth);
    void DrawBlobPieceShadow();
    void DrawBlobColumnShadows();
    void BuildCell(const Gumo::Obj::GumoObjBase& object, CellMesh* record, uint8_t mask, int32_t column);
    // The three strips of an object over a sheet rectangle; false (the record untouched) while
    // the object is wholly clear.
    bool BuildLinkedQuad(const Gumo::Obj::GumoObjBase& object, const CellRect& rect, CellMesh* record, float uOffset);
    void DrawPartyItems();
    [[nodiscard]] uint8_t JoinMask(const Gumo::Obj::GumoObjBase& object, int32_t column) const;
    [[nodiscard]] CellMesh* RecordAt(int32_t index);
    [[nodiscard]] Operate::GumoOperateBase* FallingPieceOperate() const;
    void EmitPair(SpriteSink& sink, Operate::GumoOperateBase& operate);

    GumoField2P* field_;
    Field::GumoFieldBase* rules_ = nullptr;
    const CellRect* cellTable_ = nullptr;
    uint8_t shadows_ = 0;
    uint8_t links_ = 1;
    int32_t columns_ = 0;
    int32_t rows_ = 0;
    uint32_t drawCount_ = 0;
    uint32_t sceneFrame_ = 0;
    float flashLevel_ = 0.0f;
    float skinUOffset_ = 0.0f;
    Vec2 cellSize_;
    float rowX_ = 0.0f;
    float columnY_ = 0.0f;
    // The layer's own cell meshes: a match's layers never share them, and a frame allocates
    // nothing.
    std::array<CellMesh, kCellCount> cells_{};
    std::array<CellMesh*, kCellCount> drawList_{};
    uint32_t drawListSize_ = 0;
    std::array<CellMesh*, kCellCount> itemList_{};
    uint32_t itemListSize_ = 0;
    uint32_t partyItems_ = 0;
    float markTimer_ = 0.0f;
    uint32_t markStep_ = 0;
    uint32_t deathMarks_ = 0;
    uint32_t fieldMasks_ = 0;
    uint32_t blobPieceShadows_ = 0;
    uint32_t blobColumnShadows_ = 0;
    uint32_t freeObjects_ = 0;
    bool classicCells_ = false;
};

}  // namespace Gumo::P2P
