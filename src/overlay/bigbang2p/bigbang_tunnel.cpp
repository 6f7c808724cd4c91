#include "src/overlay/bigbang2p/bigbang_tunnel.h"

#include <algorithm>

namespace BigBang::P2P {
namespace {

using Klotan::P2P::FieldTunnel;

int64_t TunnelGrid(float value) {
    return static_cast<int64_t>(static_cast<double>(value) * FieldTunnel::kGrid + 0.5);
}

}  // namespace

float BigBangTunnel::RowOffset(int32_t a, uint32_t textureWidth) {
    const int64_t width = TunnelGrid(static_cast<float>(std::max<uint32_t>(textureWidth, 1)));
    return static_cast<float>(static_cast<double>(TunnelGrid(static_cast<float>(a)) % width) / FieldTunnel::kGrid);
}

float BigBangTunnel::ColumnOffset(int32_t b, uint32_t textureWidth) {
    // The grid value read as a 32-bit unsigned word: a counter below zero wraps.
    const auto grid = static_cast<uint32_t>(TunnelGrid(static_cast<float>(b)));
    return static_cast<float>(grid % std::max<uint32_t>(textureWidth, 1));
}

void BigBangTunnel::Build(const TunnelInput& in, Vertices* out) {
    const uint32_t width = std::max<uint32_t>(in.textureWidth, 1);
    FieldTunnel::Shape shape;
    shape.fieldWidth = in.fieldSize.x;
    shape.fieldHeight = in.fieldSize.y;
    shape.innerShiftX = in.centreShift.x * in.cellSize.x;
    shape.innerShiftY = in.centreShift.y * in.cellSize.y;
    shape.textureWidth = width;
    shape.acrossScroll = RowOffset(in.scrollA, width);
    shape.alongScroll = ColumnOffset(in.scrollB, width);
    FieldTunnel::Build(shape, out);
    // The shake moves the whole tunnel; nothing is pulled onto the field's edge.
    for (TunnelVertex& v : *out) {
        v.x += in.offset.x;
        v.y += in.offset.y;
    }
}

TunnelTint BlobTunnelTint(uint32_t colour) { return Klotan::P2P::kBlobFieldTunnelTints[colour % kBlobTunnelColours]; }

TunnelTint KlotanTunnelTint(uint32_t colour) {
    return Klotan::P2P::kKlotanFieldTunnelTints[colour % kKlotanTunnelColours];
}

const char* BlobTunnelTextureName(uint32_t index) {
    return Klotan::P2P::kBlobFieldTunnelTextureNames[index % kBlobTunnelTextures];
}

const char* KlotanTunnelTextureName(uint32_t index) {
    return Klotan::P2P::kKlotanFieldTunnelTextureNames[index % kKlotanTunnelTextures];
}

uint32_t BlobTunnelTextureIndex(uint32_t colour) { return colour % kBlobTunnelColours + 1; }

uint32_t KlotanTunnelColour(bool allClearPending, int32_t pieceKind) {
    return Klotan::P2P::KlotanFieldTunnelColour(allClearPending, pieceKind);
}

}  // namespace BigBang::P2P
