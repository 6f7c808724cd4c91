#pragma once
#include <array>
#include <cstdint>

#include "src/overlay/ability_boss/chance_tunnel.h"
#include "src/overlay/gumo2p/field/field_bg_2p.h"
#include "src/overlay/klotan2p/klotan2p_field_bg.h"

class ResTex;

namespace Gumo::P2P {
struct MatchPartMakers;
}

namespace Ability::P2P {

// The background of a skill battle's blob field: the plain one, and while the field plays its
// chance time a tunnel in the chance colour that closes on the focus cell.
class FieldBgAbilityChanceGumo final : public Gumo::P2P::FieldBg2P {
public:
    FieldBgAbilityChanceGumo(Gumo::P2P::GumoField2P* field, ResTex* plate);

    void Draw(void* context) override;
    // The tunnel's vertices of the last chance frame drawn.
    [[nodiscard]] const ChanceTunnel::Vertices& GetTunnel() const { return tunnel_; }
    [[nodiscard]] uint32_t GetChanceFramesDrawn() const { return chanceFrames_; }

private:
    void DrawChance();

    Gumo::P2P::GumoField2P* display_;
    std::array<ResTex*, kBlobChanceTextures> textures_{};
    ChanceTunnel::Vertices tunnel_{};
    uint32_t chanceFrames_ = 0;
};

// The four-block twin: the tunnel takes the colour of the falling piece's kind.
class FieldBgAbilityChanceKlot final : public Klotan::P2P::FieldBg2P {
public:
    FieldBgAbilityChanceKlot(Klotan::P2P::Field2P* field, ResTex* plate);

    void Draw(void* context) override;
    [[nodiscard]] const ChanceTunnel::Vertices& GetTunnel() const { return tunnel_; }
    [[nodiscard]] uint32_t GetChanceFramesDrawn() const { return chanceFrames_; }

private:
    void DrawChance();

    std::array<ResTex*, kKlotanChanceTextures> textures_{};
    ChanceTunnel::Vertices tunnel_{};
    uint32_t chanceFrames_ = 0;
};

// Draws the tint over the field rectangle, then the tunnel's three bands in the texture.
void DrawChanceTunnel(const ChanceTunnel::Vertices& tunnel, const ChanceTint& tint, ResTex* texture, float width,
                      float height);

// Fills the skill battle's field backgrounds into a match's part makers.
void AddChanceFieldBackgrounds(Gumo::P2P::MatchPartMakers& makers);

}  // namespace Ability::P2P
