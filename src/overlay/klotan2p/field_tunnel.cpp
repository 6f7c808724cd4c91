#include "src/overlay/klotan2p/field_tunnel.h"

#include "src/graphic/graphic.h"
#include "src/graphic/res_tex.h"
#include "src/system/table_sin_cos.h"

namespace Klotan::P2P {
namespace {

constexpr float kOuterReach = 1.5f;
constexpr float kInnerReach = 0.25f;
constexpr uint16_t kAngleStep = 65536 / 16;
constexpr float kLastRing = 3.0f;
// A ring's texture repeats four times round it.
constexpr float kAlongRepeats = 4.0f;
constexpr uint32_t kStrip = 0;

}  // namespace

float FieldTunnel::RingAlpha(uint32_t ring) {
    const auto i = static_cast<float>(ring);
    return 1.0f - i * i / (kLastRing * kLastRing);
}

void FieldTunnel::Build(const Shape& in, Vertices* out) {
    const auto w = static_cast<float>(in.textureWidth > 0 ? in.textureWidth : 1);
    const float halfW = in.fieldWidth / 2.0f;
    const float halfH = in.fieldHeight / 2.0f;
    for (uint32_t point = 0; point < kRingPoints; ++point) {
        const auto angle = static_cast<uint16_t>(point * kAngleStep);
        const float c = Platform::TableCos(angle);
        const float s = Platform::TableSin(angle);
        const float outerX = halfW - c * halfW * kOuterReach;
        const float outerY = halfH - s * halfH * kOuterReach;
        const float innerX = halfW + in.innerShiftX - c * halfW * kInnerReach;
        const float innerY = halfH + in.innerShiftY - s * halfH * kInnerReach;
        const float along = static_cast<float>(point) * w / kAlongRepeats + in.alongScroll;
        for (uint32_t ring = 0; ring < kRings; ++ring) {
            const float t = static_cast<float>(ring) / kLastRing;
            FieldTunnelVertex& v = (*out)[ring * kRingPoints + point];
            v.x = outerX + (innerX - outerX) * t;
            v.y = outerY + (innerY - outerY) * t;
            v.z = 0.0f;
            v.across = t * kLastRing * w + in.acrossScroll;
            v.along = along;
            v.alpha = RingAlpha(ring);
        }
    }
}

void FieldTunnel::Draw(Graphic& g, const Vertices& vertices, ResTex* texture) {
    g.BindTexture(texture);
    for (uint32_t ring = 0; ring + 1 < kRings; ++ring) {
        g.Begin(kStrip);
        for (uint32_t point = 0; point < kRingPoints; ++point) {
            for (uint32_t side = 0; side < 2; ++side) {
                const FieldTunnelVertex& v = vertices[(ring + side) * kRingPoints + point];
                g.SetAlpha(v.alpha);
                g.TexCoordTexels(v.across, v.along);
                g.Vertex3(v.x, -v.y, v.z);
            }
        }
        g.End();
    }
    g.BindTexture(nullptr);
}

uint32_t KlotanFieldTunnelColour(bool shown, int32_t pieceKind) {
    if (!shown || pieceKind < 0 || pieceKind >= static_cast<int32_t>(kKlotanFieldTunnelColours)) return 0;
    return kKlotanFieldTunnelColourOfKind[static_cast<uint32_t>(pieceKind)];
}

}  // namespace Klotan::P2P
