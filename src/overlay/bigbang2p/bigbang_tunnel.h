#pragma once
#include <array>
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/overlay/klotan2p/field_tunnel.h"

namespace BigBang::P2P {

// A point of the tunnel: its place in the field's frame, texture coordinates across and along
// the rings, and alpha.
using TunnelVertex = Klotan::P2P::FieldTunnelVertex;
using TunnelTint = Klotan::P2P::FieldTunnelTint;

// What a tunnel frame is made from: the field's size and cell size, the rules field's scroll
// counters and centre shift (in cells), the field's shake and the colour texture's width.
struct TunnelInput {
    Gumo::Vec2 fieldSize{400.0f, 725.0f};
    Gumo::Vec2 cellSize{0.0f, 0.0f};
    int32_t scrollA = 0;
    int32_t scrollB = 0;
    Gumo::Vec2 centreShift;
    Gumo::Vec2 offset;
    uint32_t textureWidth = 1;
};

// The tunnel behind a big-bang field during a rush: four rings of 17 points (the 17th closes
// the ring) running from half a field beyond its edges in to a quarter-size ring round the
// centre the pattern's pan has moved to, fading out towards it, the texture scrolling along
// and across the rings.
class BigBangTunnel {
public:
    static constexpr uint32_t kRings = Klotan::P2P::FieldTunnel::kRings;
    static constexpr uint32_t kRingPoints = Klotan::P2P::FieldTunnel::kRingPoints;
    using Vertices = Klotan::P2P::FieldTunnel::Vertices;

    static void Build(const TunnelInput& input, Vertices* out);
    [[nodiscard]] static const TunnelVertex& At(const Vertices& vertices, uint32_t ring, uint32_t point) {
        return vertices[(ring % kRings) * kRingPoints + point % kRingPoints];
    }
    // The texture's shift across the rings: counter A on a grid of 1/4096 texel, its signed
    // remainder by the width (a counter below zero shifts the other way).
    [[nodiscard]] static float RowOffset(int32_t a, uint32_t textureWidth);
    // The shift along the rings: counter B on the same grid, its remainder by the width in
    // whole grid steps read as texels.
    [[nodiscard]] static float ColumnOffset(int32_t b, uint32_t textureWidth);
};

// The blob field's five tunnel colours and the four-block field's seven (the shared tables).
inline constexpr uint32_t kBlobTunnelColours = Klotan::P2P::kBlobFieldTunnelColours;
inline constexpr uint32_t kKlotanTunnelColours = Klotan::P2P::kKlotanFieldTunnelColours;
inline constexpr uint32_t kBlobTunnelTextures = Klotan::P2P::kBlobFieldTunnelTextures;
inline constexpr uint32_t kKlotanTunnelTextures = Klotan::P2P::kKlotanFieldTunnelTextures;

// An index past a table wraps round it.
[[nodiscard]] TunnelTint BlobTunnelTint(uint32_t colour);
[[nodiscard]] TunnelTint KlotanTunnelTint(uint32_t colour);
[[nodiscard]] const char* BlobTunnelTextureName(uint32_t index);
[[nodiscard]] const char* KlotanTunnelTextureName(uint32_t index);
[[nodiscard]] uint32_t BlobTunnelTextureIndex(uint32_t colour);
// The four-block tunnel's colour: the piece kind's while the field has an all-clear pending,
// else blue; a kind past the seven is blue too.
[[nodiscard]] uint32_t KlotanTunnelColour(bool allClearPending, int32_t pieceKind);

}  // namespace BigBang::P2P
