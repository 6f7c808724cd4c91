#pragma once
#include <cstdint>

#include "src/overlay/gumo2p/mixed_scene_displays.h"
#include "src/overlay/klotan2p/klotan2p_draw_block.h"

class ResTex;
class TaskBase;

namespace KloGumo::P2P {

class KloGumoField2P;

// Makes a player's mixed field display in its four-to-a-screen form; the four-field layer
// gives it.
using FourFieldMaker = KloGumoField2P* (*)(TaskBase* parent, uint32_t player, uint8_t seat);

// The mixed displays of one match scene: the mixed cell sheet the mixed parts cut four-block
// cells and garbage warning icons from, with the four-block tables for the skin's animation
// and the icons' places (the blob cells come from the scene's blob skin).
class KloGumoDisplays final : public Gumo::P2P::MixedSceneDisplays {
public:
    static constexpr uint32_t kBlockSkin = 0;

    // Fields of a four-field scene are made with the four-field maker; without one they take
    // the two-player form.
    KloGumoDisplays(Gumo::P2P::cGumo2P& scene, FourFieldMaker makeFourField);
    ~KloGumoDisplays() override;
    KloGumoDisplays(const KloGumoDisplays&) = delete;
    KloGumoDisplays& operator=(const KloGumoDisplays&) = delete;

    // The current scene's mixed displays (null without a scene or without them).
    [[nodiscard]] static KloGumoDisplays* GetCurrent();

    void BeginGame() override;
    Gumo::P2P::Field2PBase* CreateField(TaskBase* parent, uint32_t player, uint8_t seat, bool fourFields) override;

    [[nodiscard]] const Klotan::P2P::BlockSpriteTables& GetTables() const { return tables_; }
    [[nodiscard]] ResTex* GetBlockSkinTexture() const { return blockSkin_; }
    // The block sheet's animation frame at the scene's frame counter.
    [[nodiscard]] uint32_t GetAnimationFrame() const;

private:
    void EnsureLoaded();

    Gumo::P2P::cGumo2P& scene_;
    FourFieldMaker makeFourField_;
    Klotan::P2P::BlockSpriteTables tables_;
    ResTex* blockSkin_ = nullptr;
};

// The block sheet texture of the current scene's mixed displays (null without them).
[[nodiscard]] ResTex* GetBlockSkinTexture();

}  // namespace KloGumo::P2P
