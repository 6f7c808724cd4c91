#pragma once
#include <array>
#include <cstdint>

#include "src/overlay/gumo2p/field/gumo2p_field.h"

namespace KloGumo::P2P {

class FieldBg2P;
class FieldGumo2P;
class NextGumo2P;
class WarningOjama2P;

// The field display of a mixed-mode player: blobs and four-block pieces share a 384 x 704
// field whose cell size follows the mixed kind (small, active, second active). It keeps the
// blob display's placement, shake and tilt handling and builds the mixed parts: the field
// layer, the background, the garbage warning and the next-and-hold display.
class KloGumoField2P : public Gumo::P2P::GumoField2P {
public:
    static constexpr uint32_t kStyleNormal = 0;
    static constexpr uint32_t kStyleLarge = 1;
    static constexpr uint32_t kStyleSmall = 2;
    static constexpr uint32_t kStyleMiddle = 3;
    static constexpr float kFieldWidth = 384.0f;
    static constexpr float kFieldHeight = 704.0f;

    KloGumoField2P(TaskBase* parent, uint32_t playerIndex, uint8_t displaySlot);
    ~KloGumoField2P() override;

    void Setup() override;
    // Deletes the background early; unlike the blob display it leaves the rules field alone.
    void ResetParts() override;
    // The background stands for the display's parts: without it the layer draws nothing.
    [[nodiscard]] DrawList::Obj* GetPart() const override;
    // Sets the draw style's cell size (the pitch cells are placed at) and its cell tables; an
    // unknown style changes nothing.
    void SetMixedDrawStyle(uint32_t style);
    // The draw style of a game kind: 7 small, 8 normal, 9 middle; false for any other kind.
    [[nodiscard]] static bool StyleOfGameKind(int32_t gameKind, uint32_t* style);

    // Screen points of field columns and rows (fractions allowed); the column's x lies one
    // pixel left of the blob display's.
    [[nodiscard]] float ColumnToScreenX(float column) const;
    [[nodiscard]] float RowToScreenY(float row) const;
    [[nodiscard]] Gumo::Vec2 CellToScreen(Gumo::Vec2 cell) const { return {ColumnToScreenX(cell.x), RowToScreenY(cell.y)}; }

    [[nodiscard]] const Gumo::Vec2& GetSpriteCellSize() const { return spriteCellSize_; }
    [[nodiscard]] FieldGumo2P* GetFieldLayer() const { return fieldLayer_; }
    [[nodiscard]] NextGumo2P* GetMixedNext() const { return mixedNext_; }
    [[nodiscard]] FieldBg2P* GetMixedBackground() const { return mixedBackground_; }
    [[nodiscard]] WarningOjama2P* GetMixedWarning() const;

protected:
    // The mixed parts of a field whose style is set.
    virtual void CreateMixedParts();
    // The per-style sizes of the display's form (cell pitch and sprite cell size).
    virtual void ApplyStyleSizes(uint32_t style);
    // Mirrored background, frame switched off: the two-player display's rule.
    virtual void ArrangeBackground();

    Gumo::Vec2 spriteCellSize_;
    FieldGumo2P* fieldLayer_ = nullptr;
    FieldBg2P* mixedBackground_ = nullptr;
    NextGumo2P* mixedNext_ = nullptr;
};

}  // namespace KloGumo::P2P
