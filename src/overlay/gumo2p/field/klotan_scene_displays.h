#pragma once
#include <array>
#include <cstdint>

#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/gumo_types.h"
#include "src/overlay/gumo2p/field/gumo_sprite.h"

class ResTex;
class TaskBase;

namespace Gumo::P2P {

class Field2PBase;

// What the four-block displays give a match scene with its displays on: a field display per
// four-block player, the per-match drawing state (block skin, effect textures) and the
// four-block effect tasks. The scene holds one for the whole match; the displays' layer
// fills its maker into the match's part makers, and without one a four-block player is not
// drawn.
class KlotanSceneDisplays {
public:
    virtual ~KlotanSceneDisplays() = default;

    // Called when a game begins: loads the block skin and the effect textures.
    virtual void BeginGame() = 0;
    // The field display of a four-block player, a child task of its rules player.
    virtual Field2PBase* CreateField(TaskBase* parent, uint32_t player, uint8_t seat, int32_t frameColour,
                                     bool fourFields) = 0;

    // Four-block effect requests of the rules, each for a player's field display.
    virtual void RequestLineErase(uint8_t player, float topRow, uint32_t lines) = 0;
    virtual void RequestHardDrop(uint8_t player, uint32_t span, uint32_t column) = 0;
    virtual void RequestBlockDrop(uint8_t player, Vec2 cell) = 0;
    // The swap mode's: a four-block piece landing on the side in front, the four cells (playfield
    // indices) of a four-block piece and one cell (field index) of a blob piece vanishing.
    virtual void RequestSwapBlockDrop(uint8_t player, Vec2 cell) = 0;
    virtual void RequestBlockVanishSwap(uint8_t player, const std::array<uint32_t, 4>& cells) = 0;
    virtual void RequestGumoBlockVanishSwap(uint8_t player, uint32_t cell) = 0;
    virtual void RequestRuffling(uint8_t player, uint32_t count) = 0;
    virtual void RequestTokotonClear(uint8_t player) = 0;
    // A block of a kind breaking away from a screen point.
    virtual void RequestBreakBlock(uint8_t player, uint16_t kind, Vec2 at) = 0;
    virtual void RequestKlotanFall(uint8_t player, uint16_t kind, Vec2 cell) = 0;
    virtual void RequestPerfectClear(uint8_t player) = 0;
    // The swap mode's, on the four-block side's field.
    virtual void RequestPerfectClearSwap(uint8_t player) = 0;
    virtual void RequestLevelUp(uint8_t player) = 0;
    // The kept notices (back-to-back, spin, consecutive clears) of a player: the rules keep
    // the answer for the whole match, so it lives as long as the scene's displays.
    virtual Effect::Base::ClearDisplay* GetBackToBack(uint8_t player) = 0;
    virtual Effect::Base::ClearDisplay* GetSpin(uint8_t player) = 0;
    virtual Effect::Base::ClearDisplay* GetRen(uint8_t player) = 0;
    // The four-block icons of a garbage warning row: set up once, at the scale of the first
    // row that asks; then drawn for warning kinds (1 the largest), each icon's bottom centre at
    // its point in the row's drawing frame.
    virtual void SetupWarningBlocks(float scale) = 0;
    virtual void DrawWarningBlocks(const uint32_t* kinds, uint32_t count, const Vec2* at) = 0;
    // What a four-block attack's body is drawn with: the match's block skin and a cell of it.
    [[nodiscard]] virtual ResTex* GetBlockSkinTexture() const = 0;
    [[nodiscard]] virtual CellRect GetBlockCell(uint32_t kind) const = 0;
    // The screen point of a cell of a four-block field display (rows count from the bottom).
    [[nodiscard]] virtual Vec2 BlockCellToScreen(const Field2PBase& display, Vec2 cell) const = 0;
};

}  // namespace Gumo::P2P
