#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "src/overlay/gumo2p/field/klotan_scene_displays.h"
#include "src/overlay/gumo2p/field/placing_points.h"
#include "src/overlay/gumo2p/effect/reusable_effects.h"
#include "src/overlay/klotan2p/klotan2p_draw_block.h"
#include "src/overlay/klotan2p/klotan2p_swap_notice.h"

class ResTex;

namespace Gumo::P2P {
class cGumo2P;
class Field2PBase;
}  // namespace Gumo::P2P

namespace Klotan::P2P {

class Field2P;
class KeptNotice;
class KloHarddropEffTask_Light;
class KloLineEraseEffTaskLight;

// Makes a player's field display in its four-to-a-screen form; the four-field layer gives it.
using FourFieldMaker = Field2P* (*)(TaskBase* parent, uint32_t player, uint8_t seat, int32_t frameColour);

// The four-block displays of one match scene: the block sprite tables and the textures the
// four-block parts and effects draw from, the kept notices the rules hold per player, the swap
// mode's combo counters in a swap match, and a random word of its own for the effects' looks,
// so that drawing never steps the match's generator.
class KlotanDisplays final : public Gumo::P2P::KlotanSceneDisplays {
public:
    enum Texture : uint32_t {
        kTextureBlockSkin,
        kTextureFieldGrid,
        kTextureMixGauge,
        kTextureLine,
        kTextureLineLarge,
        kTextureLightLine,
        kTextureParticle,
        kTextureSpot,
        kTextureHintFrame,
        kTextureHintText,
        kTextureNextBox,
        kTextureCount
    };
    static constexpr uint32_t kMaxPlayers = 4;
    static constexpr uint32_t kBlockSkin = 0;

    // Fields of a four-field scene are made with the four-field maker; without one they take
    // the two-player form.
    KlotanDisplays(Gumo::P2P::cGumo2P& scene, FourFieldMaker makeFourField);
    ~KlotanDisplays() override;

    // The current scene's four-block displays (null without a scene or without them).
    [[nodiscard]] static KlotanDisplays* GetCurrent();

    void BeginGame() override;
    Gumo::P2P::Field2PBase* CreateField(TaskBase* parent, uint32_t player, uint8_t seat, int32_t frameColour,
                                        bool fourFields) override;
    void RequestLineErase(uint8_t player, float topRow, uint32_t lines) override;
    void RequestHardDrop(uint8_t player, uint32_t span, uint32_t column) override;
    void RequestBlockDrop(uint8_t player, Gumo::Vec2 cell) override;
    void RequestKlotanFall(uint8_t player, uint16_t kind, Gumo::Vec2 cell) override;
    void RequestSwapBlockDrop(uint8_t player, Gumo::Vec2 cell) override;
    void RequestBlockVanishSwap(uint8_t player, const std::array<uint32_t, 4>& cells) override;
    void RequestGumoBlockVanishSwap(uint8_t player, uint32_t cell) override;
    void RequestRuffling(uint8_t player, uint32_t count) override;
    void RequestTokotonClear(uint8_t player) override;
    void RequestBreakBlock(uint8_t player, uint16_t kind, Gumo::Vec2 at) override;
    void RequestPerfectClear(uint8_t player) override;
    void RequestPerfectClearSwap(uint8_t player) override;
    void RequestLevelUp(uint8_t player) override;
    Gumo::Effect::Base::ClearDisplay* GetBackToBack(uint8_t player) override;
    Gumo::Effect::Base::ClearDisplay* GetSpin(uint8_t player) override;
    Gumo::Effect::Base::ClearDisplay* GetRen(uint8_t player) override;
    void SetupWarningBlocks(float scale) override;
    void DrawWarningBlocks(const uint32_t* kinds, uint32_t count, const Gumo::Vec2* at) override;
    [[nodiscard]] ResTex* GetBlockSkinTexture() const override { return textures_[kTextureBlockSkin]; }
    [[nodiscard]] Gumo::P2P::CellRect GetBlockCell(uint32_t kind) const override;
    [[nodiscard]] Gumo::Vec2 BlockCellToScreen(const Gumo::P2P::Field2PBase& display, Gumo::Vec2 cell) const override;
    // The warning-block image of a warning kind 1 (largest) to 7, counted from the last image.
    [[nodiscard]] static uint32_t WarningBlockOf(uint32_t kind) { return 7 - kind; }

    [[nodiscard]] BlockSpriteTables& GetTables() { return tables_; }
    [[nodiscard]] const BlockSpriteTables& GetTables() const { return tables_; }
    [[nodiscard]] ResTex* GetTexture(Texture texture) const { return textures_[texture]; }
    // A cosmetic random number below n from the displays' own word.
    [[nodiscard]] uint32_t Random(uint16_t n);
    [[nodiscard]] Gumo::P2P::cGumo2P& GetScene() const { return scene_; }
    // The four-block field display of a player, or null.
    [[nodiscard]] Gumo::P2P::Field2PBase* GetField(uint8_t player) const;
    // The blob field display of a player (a display of neither the four-block nor the mixed
    // rules), or null.
    [[nodiscard]] Gumo::P2P::Field2PBase* GetBlobField(uint8_t player) const;
    [[nodiscard]] const SwapNoticeHost& GetSwapNotices() const { return swapNotices_; }
    // The two-player form of the swap kind's four-block side, which builds the swap parts
    // (null: the plain display).
    void SetSwapFieldMaker(FourFieldMaker maker) { makeSwapField_ = maker; }
    // The same on the four-field screen (null: the plain four-field display).
    void SetSwapFourFieldMaker(FourFieldMaker maker) { makeSwapFourField_ = maker; }

    // Where the notices of this match stand, read once each.
    [[nodiscard]] Gumo::P2P::PlacingPoints& GetPlacingPoints() { return placingPoints_; }

private:
    void EnsureLoaded();
    // The swap mode's requests show only in a swap match.
    [[nodiscard]] static bool IsSwapMatch();

    Gumo::P2P::cGumo2P& scene_;
    FourFieldMaker makeFourField_;
    FourFieldMaker makeSwapField_ = nullptr;
    FourFieldMaker makeSwapFourField_ = nullptr;
    BlockSpriteTables tables_;
    Gumo::P2P::PlacingPoints placingPoints_;
    std::array<ResTex*, kTextureCount> textures_{};
    uint32_t randomWord_;
    std::array<std::array<std::unique_ptr<KeptNotice>, 3>, kMaxPlayers> kept_;
    SwapNoticeHost swapNotices_;
    // The hard-drop lights kept for reuse per player: more than a fast player's drops live at once.
    static constexpr uint32_t kHardDropSlots = 8;
    std::array<Gumo::P2P::ReusableEffects<KloHarddropEffTask_Light, kHardDropSlots>, kMaxPlayers> hardDrops_{};
    // The line-clear lights kept per player, made parked with the field display: more than the
    // clears of one light's life.
    static constexpr uint32_t kLineEraseSlots = 4;
    std::array<Gumo::P2P::ReusableEffects<KloLineEraseEffTaskLight, kLineEraseSlots>, kMaxPlayers> lineErases_{};
};

}  // namespace Klotan::P2P
