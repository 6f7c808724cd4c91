#pragma once
#include <array>
#include <cstdint>

#include "src/overlay/gumo2p/field/field_gumo_2p.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/klotan2p/klotan2p_draw_block.h"

class Graphic;

namespace Klotan {
class KlotanPiece;
namespace Field {
class KlotanFieldClassic;
}
}  // namespace Klotan

namespace Klotan::P2P {

class FieldBg2P;
class NextKlotan2P;
class WarningOjama2P;
class ChainHintKlotan;
class FieldSpot2P;
class FieldBlock2P;

// The player's four-block rules field (null without a player or for a blob player).
[[nodiscard]] Field::KlotanFieldClassic* GetKlotanField(const Gumo::P2P::Field2PBase& display, uint32_t selector);
// Whether the player of a setup plays the four-block rules.
[[nodiscard]] bool PlaysKlotan(uint32_t player);
// Whether any player of the current match plays the blob rules.
[[nodiscard]] bool AnyBlobPlayer();
// Whether the open pause menu hides the field's pieces (it does not while viewing a replay).
[[nodiscard]] bool PauseHidesField();
// Whether a display shows where its falling piece will land: with the guide option or in a
// tutorial, for a person's player and, online, only for the local one.
[[nodiscard]] bool ShowsPieceGuide(const Gumo::P2P::Field2PBase& display);
// Whether the player's options ask for piece guides (or a tutorial shows them regardless).
[[nodiscard]] bool GuideOptionOn();
// Field masks write depth only, untextured and unseen. The 2D batch does not clip what follows
// by them, so the end turns the depth test off again.
void BeginDepthMask(Graphic& g);
void EndDepthMask(Graphic& g);

// The field display of a four-block player: a 10 x 20 field of 36-pixel cells, with its block
// layer, background, next and hold display, garbage warning and, by game kind, chain hint and
// spot lights. It keeps the blob display's placement, shake and tilt handling.
class Field2P : public Gumo::P2P::GumoField2P {
public:
    static constexpr float kFieldWidth = 360.0f;
    static constexpr float kFieldHeight = 720.0f;
    static constexpr float kVisibleRows = 20.0f;

    Field2P(TaskBase* parent, uint32_t playerIndex, uint8_t displaySlot, int32_t frameColour);

    void Setup() override;
    void ResetParts() override {}
    [[nodiscard]] DrawList::Obj* GetPart() const override;
    [[nodiscard]] ResTex* GetSkinTexture() const override;

    [[nodiscard]] FieldBg2P* GetKlotanBackground() const { return klotanBackground_; }
    [[nodiscard]] FieldBlock2P* GetBlockLayer() const { return blockLayer_; }
    [[nodiscard]] NextKlotan2P* GetKlotanNext() const { return klotanNext_; }
    [[nodiscard]] WarningOjama2P* GetKlotanWarning() const { return klotanWarning_; }
    [[nodiscard]] ChainHintKlotan* GetChainHint() const { return chainHint_; }
    [[nodiscard]] FieldSpot2P* GetSpotLights() const { return spot_; }
    // The four-block field's own spot lights (party, boss battle).
    void SetSpotLight(bool on, int32_t frames) override;
    [[nodiscard]] bool UsesMixBackground() const { return mixBackground_; }

protected:
    // Makes the parts for the game kind at a cell size, the background mirrored when asked,
    // and places them.
    void BuildParts(float cellSize, bool flipBackground);
    // The parts by game kind; false when the kind has none but the warning.
    virtual bool CreateKlotanParts(int32_t gameKind);
    virtual void CreateWarning(int32_t gameKind);
    [[nodiscard]] virtual bool UseMixBackground() const;

    FieldBg2P* klotanBackground_ = nullptr;
    FieldBlock2P* blockLayer_ = nullptr;
    NextKlotan2P* klotanNext_ = nullptr;
    WarningOjama2P* klotanWarning_ = nullptr;
    ChainHintKlotan* chainHint_ = nullptr;
    FieldSpot2P* spot_ = nullptr;
    bool mixBackground_ = false;
};

// A cell's screen point (fractions allowed): columns from the field's left edge, rows from its
// bottom (row 20 is the top edge).
[[nodiscard]] Gumo::Vec2 CellToScreen(const Gumo::P2P::Field2PBase& display, Gumo::Vec2 cell);

// The block layer: the settled cells, the falling piece, its ghost and field items, rebuilt
// from the rules field every frame into records the sprite tables draw.
class FieldBlock2P : public Gumo::P2P::FieldFigure2P {
public:
    static constexpr uint8_t kPriority = 55;
    static constexpr uint32_t kMaxMain = 400;
    static constexpr uint32_t kMaxOverlay = 400;
    static constexpr uint32_t kMaxItems = 36;
    static constexpr uint32_t kSaveGhostBit = 0x400;

    FieldBlock2P(Field2P* display, Gumo::Vec2 cellSize = {BlockSpriteTables::kCellSize, BlockSpriteTables::kCellSize});

    void Draw(void* context) override;
    [[nodiscard]] Gumo::P2P::CellMesh* GetCellRecord(int32_t column, int32_t row) override;
    void SetShadowVisible(bool /*on*/) override {}
    [[nodiscard]] const Gumo::Vec2& GetCellSize() const { return cellSize_; }
    [[nodiscard]] bool IsAllFourBlock() const { return allFourBlock_; }

    // Fills the frame's records from the rules; answers false when a player, operate object or
    // rules field is missing. Kept apart from drawing so that what a frame shows can be read.
    bool CollectRecords();
    [[nodiscard]] uint32_t GetMainCount() const { return mainCount_; }
    [[nodiscard]] uint32_t GetOverlayCount() const { return overlayCount_; }
    [[nodiscard]] uint32_t GetItemCount() const { return itemCount_; }
    [[nodiscard]] const BlockCellRecord& GetMain(uint32_t i) const { return main_[i]; }
    [[nodiscard]] const BlockCellRecord& GetOverlay(uint32_t i) const { return overlay_[i]; }
    // Whether this layer's player sees a ghost under the falling piece.
    [[nodiscard]] bool ShowsGhost() const;
    // How many rows the piece falls when dropped now, from where it stands to where it lands.
    [[nodiscard]] static int32_t FindLandingDrop(const KlotanPiece& piece);
    // Whether a record's cell lies inside the frame, not in the hidden rows above it.
    [[nodiscard]] static bool IsInsideFrame(const BlockCellRecord& record);
    // The main and overlay cells the last draw put inside the frame.
    [[nodiscard]] uint32_t GetDrawnCellCount() const { return drawnCells_; }
    // Whether the player's operate object has a piece in play (false without player or operate).
    [[nodiscard]] virtual bool IsOperating() const;

protected:
    virtual bool BeginDraw();
    void AddMain(const BlockCellRecord& record);
    void AddOverlay(const BlockCellRecord& record);
    void AddItem(const BlockCellRecord& record);
    void CollectGridObjects(const Field::KlotanFieldClassic& rules);
    void CollectPiece(const Field::KlotanFieldClassic& rules);
    void CollectPlayfield(const Field::KlotanFieldClassic& rules);
    void DrawCellInFrame(Graphic& g, const BlockSpriteTables& tables, const BlockCellRecord& record, uint32_t frame);
    void DrawPartyItems(Graphic& g, const BlockSpriteTables& tables) const;

    Field2P* display_;
    Gumo::Vec2 cellSize_;
    bool allFourBlock_ = false;
    uint32_t frames_ = 0;
    // The frame's records: a layer of a match never shares them, and a frame allocates nothing.
    std::array<BlockCellRecord, kMaxMain> main_{};
    std::array<BlockCellRecord, kMaxOverlay> overlay_{};
    std::array<BlockCellRecord, kMaxItems> items_{};
    uint32_t mainCount_ = 0;
    uint32_t overlayCount_ = 0;
    uint32_t itemCount_ = 0;
    uint32_t drawnCells_ = 0;
    Gumo::P2P::CellMesh sharedRecord_{};
};

}  // namespace Klotan::P2P
