#pragma once
#include <array>
#include <cstdint>

#include "src/game/gumo/gumo_types.h"

class Graphic;

namespace Klotan::P2P {

using Gumo::Vec2;

// One sprite cell of the block skin sheet, in texels.
struct BlockCellRect {
    uint16_t x;
    uint16_t y;
    uint16_t width;
    uint16_t height;
};

// A cell the block layer asks to be drawn. Rows count up from 0 at the bottom; row 19 is the
// top visible row.
struct BlockCellRecord {
    static constexpr int32_t kModeNormal = 0;
    static constexpr int32_t kModeGhost = 1;
    static constexpr int32_t kModeGhostOutline = 2;

    int32_t column = 0;
    int32_t row = 0;
    float alpha = 1.0f;
    int32_t kind = 0;
    int32_t mode = kModeNormal;
};

// Where every four-block cell kind, ghost outline, garbage-warning icon and field item lies on
// the block skin sheet, and the drawn size of each render slot. One set belongs to a match
// scene: slot 0 is the playfield's, slots 1 to 8 the next and hold previews'; the first
// display that sets a slot up fixes its size for every player of the match, until the skin is
// loaded again.
class BlockSpriteTables {
public:
    static constexpr uint32_t kMinoSlots = 9;
    static constexpr uint32_t kMinoCells = 12;
    static constexpr uint32_t kWarningIcons = 8;
    static constexpr uint32_t kItemCells = 40;
    static constexpr uint32_t kNoSkin = 0xFFFFFFFFu;
    static constexpr uint32_t kAnimatedSkin = 9;
    static constexpr float kCellSize = 36.0f;
    // Cell kinds of the mino tables.
    static constexpr int32_t kKindPieceLast = 7;
    static constexpr int32_t kKindGhost = 8;
    static constexpr int32_t kKindMixedGarbage = 9;
    static constexpr int32_t kKindGarbage = 10;
    static constexpr int32_t kKindPattern = 11;
    static constexpr int32_t kFirstItemKind = 11;
    static constexpr int32_t kLastItemKind = 50;

    // Builds the tables for a skin with every slot not yet set up (the preview slot of the
    // falling and breaking blocks is 36 x 36 at once). The animated skin's cells are used only
    // while the colour filter is off.
    void Load(uint32_t skin, bool filterActive);
    void Release();
    [[nodiscard]] bool IsLoaded() const { return skin_ != kNoSkin; }
    [[nodiscard]] uint32_t GetSkin() const { return skin_; }
    [[nodiscard]] bool IsAnimated() const { return animated_; }
    // The frame of the animated skin for a scene frame counter: a step every 8 frames, 4 frames.
    [[nodiscard]] uint32_t GetAnimationFrame(float frameCounter) const;

    // Each does nothing when the slot is already set up (or the tables are not loaded).
    void SetupMinoRenders(uint32_t slot, float width, float height);
    void SetupItemRenders(float width, float height);
    void SetupOjamaWarningRenders(float scale);
    [[nodiscard]] Vec2 GetMinoRenderSize(uint32_t slot) const;
    [[nodiscard]] bool IsMinoSlotSetUp(uint32_t slot) const { return slot < kMinoSlots && minoSlots_[slot].setUp; }
    [[nodiscard]] float GetWarningScale() const { return warningScale_; }

    [[nodiscard]] const BlockCellRect& GetMinoCell(uint32_t kind) const { return mino_[kind % kMinoCells]; }
    [[nodiscard]] const BlockCellRect& GetOverlayCell() const { return overlay_; }
    [[nodiscard]] const BlockCellRect& GetWarningIcon(uint32_t icon) const { return warning_[icon % kWarningIcons]; }
    [[nodiscard]] const BlockCellRect& GetItemCell(uint32_t index) const { return items_[index % kItemCells]; }

    // The quads, each two triangles into the batch the caller opened, in the field's local
    // frame (y up, origin at the top-left corner of the visible area) or at a screen point.
    // A record of mode 0 with a kind of 12 or more is skipped; the ghost's tint and the
    // record's alpha stay set for the next cell.
    void DrawMinoCell(Graphic& g, const BlockCellRecord& record, uint32_t slot, uint32_t animationFrame) const;
    void DrawMinoSimple(Graphic& g, float x, float y, uint32_t kind, uint32_t slot, uint32_t animationFrame) const;
    void DrawMinoNonPos(Graphic& g, uint32_t kind) const;
    void DrawItemCell(Graphic& g, const BlockCellRecord& record, uint32_t slot) const;
    // One icon in a batch of its own, top-left at (x, y) on the screen, scaled by the
    // warning scale.
    void DrawOjamaWarningIcon(Graphic& g, float x, float y, uint32_t icon) const;

private:
    struct Slot {
        bool setUp = false;
        Vec2 size;
    };

    uint32_t skin_ = kNoSkin;
    bool animated_ = false;
    std::array<BlockCellRect, kMinoCells> mino_{};
    BlockCellRect overlay_{};
    std::array<BlockCellRect, kWarningIcons> warning_{};
    std::array<BlockCellRect, kItemCells> items_{};
    std::array<Slot, kMinoSlots> minoSlots_{};
    Slot itemSlot_;
    Slot nonPosSlot_;
    bool warningSetUp_ = false;
    float warningScale_ = 1.0f;
};

// Emits one textured quad as two triangles: top-left, top-right, bottom-left, top-right,
// bottom-left, bottom-right, texel coordinates, depth 0; top and bottom are y values of the
// caller's frame.
void EmitBlockQuad(Graphic& g, float left, float top, float right, float bottom, const BlockCellRect& cell,
                   float vShift);

}  // namespace Klotan::P2P
