#include "src/overlay/gumo2p/field/field_bg_2p.h"

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/graphic/graphic.h"
#include "src/graphic/res_tex.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/field/scene_port_2p.h"
#include "src/ui/outgame_context.h"

namespace Gumo::P2P {
namespace {

constexpr float kEdge = 2.0f;
constexpr uint32_t kFieldBgDepthAlways = 1;
constexpr uint32_t kFieldBgDepthGreaterEqual = 7;
// The alpha test after the mask lets every texel through that is not wholly clear.
constexpr uint32_t kFieldBgAlphaReference = 1;
constexpr float kFullAlpha = 31.0f;
// The overlay's three slices: top, stretched middle and bottom of the well picture.
struct OverlaySlice {
    float y;
    float height;
    float v;
    float texelHeight;
};
constexpr float kOverlayTexelWidth = 400.0f;
constexpr float kOverlayU = 4.0f;
constexpr OverlaySlice kOverlaySlices[3] = {
    {0.0f, 48.0f, 340.0f, 48.0f}, {48.0f, 628.0f, 388.0f, 52.0f}, {676.0f, 48.0f, 440.0f, 48.0f}};

// The two band edges between a row's edge and the next lie at a third and two thirds of the way.
constexpr uint32_t kFieldBgEdgesPerShift = 3;
constexpr float kFieldBgThird = 0.33f;
constexpr float kFieldBgTwoThirds = 0.66f;

// Two triangles of a quad given by its corners, y downward.
void AddFieldBgQuad(Graphic& g, Vec2 topLeft, Vec2 topRight, Vec2 bottomLeft, Vec2 bottomRight, float depth) {
    for (const Vec2& p : {topLeft, topRight, bottomLeft, topRight, bottomLeft, bottomRight}) g.Vertex3(p.x, -p.y, depth);
}

float WaveEdgeY(uint32_t edge, float fieldHeight) {
    return static_cast<float>(edge) * fieldHeight / static_cast<float>(FieldBg2P::kWaveBands);
}

void SetColour555(Graphic& g, uint16_t rgb555) {
    const auto channel = [&](uint32_t shift) { return static_cast<float>((rgb555 >> shift) & 0x1Fu) / 31.0f; };
    g.SetColor(channel(0), channel(5), channel(10));
}

}  // namespace

FieldBg2P::FieldBg2P(GumoField2P* field, ResTex* plate, ResTex* frame)
    : DrawList::Obj(field, field->GetScreen()), field_(field), plate_(plate), frame_(frame) {
    const ScenePort2P* scene = ScenePort2P::GetCurrent();
    overlay_ = scene != nullptr ? scene->GetFieldOverlayTexture() : nullptr;
    SetPriority(kPriority);
}

void FieldBg2P::Draw(void* /*context*/) {
    if (!BeginFieldDrawScaled(*field_, {0.0f, 0.0f})) return;
    depth_ = 0.0f;
    DrawBackPlate();
    DrawOverlay();
    app::ui::OutgameContext::CurrentGraphic()->PopMatrix(1);
    DrawAfter();
}

void FieldBg2P::DrawMask(float depth) {
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.SetDepthState(true, true, kFieldBgDepthAlways);
    g.SetAlphaTest(false, 0);
    g.SetColorMask(false, false, false, false);
    g.BindTexture(nullptr);
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.SetAlpha(0.0f);
    const float* rect = field_->GetBgRect();
    if (wavy_ == 0) {
        g.DrawRect(rect[0], rect[1], depth, rect[2], rect[3]);
    } else {
        // The bent plate's bands, each shifted by its top edge's offset.
        const float band = field_->GetInnerRect().fieldSize.y / static_cast<float>(kWaveBands);
        g.Begin(Graphic::kTriangleList);
        for (uint32_t i = 0; i < kWaveEdges; ++i) {
            const float top = rect[1] + static_cast<float>(i) * band;
            const float left = rect[0] + waveOffsets_[i];
            AddFieldBgQuad(g, {left, top}, {left + rect[2], top}, {left, top + band}, {left + rect[2], top + band}, depth);
        }
        g.End();
    }
    g.SetColorMask(true, true, true, true);
    g.SetAlpha(1.0f);
    g.SetDepthState(true, false, kFieldBgDepthGreaterEqual);
    g.SetAlphaTest(true, kFieldBgAlphaReference);
}

FieldBg2P::WaveOffsets FieldBg2P::ComputeWaveOffsets(const float* rowShifts, float cellWidth) {
    WaveOffsets offsets{};
    for (uint32_t k = 0; k < kShiftRows; ++k) offsets[kFieldBgEdgesPerShift * k] = rowShifts[k] * cellWidth;
    for (uint32_t k = 0; k + 1 < kShiftRows; ++k) {
        const float from = offsets[kFieldBgEdgesPerShift * k];
        const float to = offsets[kFieldBgEdgesPerShift * (k + 1)];
        offsets[kFieldBgEdgesPerShift * k + 1] = from + (to - from) * kFieldBgThird;
        offsets[kFieldBgEdgesPerShift * k + 2] = from + (to - from) * kFieldBgTwoThirds;
    }
    const uint32_t last = kFieldBgEdgesPerShift * (kShiftRows - 1);
    for (uint32_t i = last + 1; i < kWaveEdges; ++i) offsets[i] = offsets[last];
    return offsets;
}

void FieldBg2P::ReadRowShifts(float* shifts) const {
    const Player::GumoPlayerBase* player = field_->GetPlayer();
    const Field::GumoFieldBase* rules = player != nullptr ? player->GetField() : nullptr;
    for (uint32_t k = 0; k < kShiftRows; ++k) {
        shifts[k] = rules != nullptr ? rules->GetRowValue(static_cast<int32_t>(kFirstShiftRow + k)) : 0.0f;
    }
}

void FieldBg2P::GetEdgeLight(uint16_t tilt, uint32_t* level, bool* dark) {
    *dark = tilt >= 0x4000 && tilt < 0xC000;
    const uint32_t b = tilt % 0x8000u;
    const uint32_t d = b < 0x4000u ? b : 0x8000u - b;
    *level = ((0x4000u - d) * kEdgeLevelAtRest) >> 14;
}

void FieldBg2P::StepHighlight() {
    // A third does not add up exactly in floats: the ends are met within a small margin.
    constexpr float kMargin = 1e-3f;
    highlightLevel_ += highlightStep_;
    if (highlightLevel_ >= kHighlightTop - kMargin) {
        highlightLevel_ = kHighlightTop;
        highlightStep_ = -highlightStep_;
    } else if (highlightLevel_ <= kMargin) {
        highlightLevel_ = 0.0f;
        highlightStep_ = -highlightStep_;
    }
}

void FieldBg2P::DrawBackPlate() {
    if (plate_ == nullptr || plate_->GetNativeTexture() == nullptr) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    SetColour555(g, plateColour_);
    g.BindTexture(plate_);
    if (wavy_ != 0) {
        DrawWavyPlate();
        DrawWavyEdges();
        return;
    }
    // The plate picture is spread over the whole field whatever its size.
    const float u0 = flipX_ != 0 ? 1.0f : 0.0f;
    const float v0 = flipY_ != 0 ? 1.0f : 0.0f;
    const Vec2& size = field_->GetInnerRect().fieldSize;
    g.DrawTexBoxNormalized(0.0f, 0.0f, size.x, size.y, depth_, u0, v0, 1.0f - 2.0f * u0, 1.0f - 2.0f * v0);
    g.BindTexture(nullptr);
    g.SetColor(1.0f, 1.0f, 1.0f);
    depth_ += 1.0f;
    if (highlight_ != 0) {
        StepHighlight();
        SetColour555(g, highlightColour_);
        g.SetAlpha(static_cast<float>(static_cast<int32_t>(highlightLevel_)) / kFullAlpha);
        g.DrawRect(0.0f, 0.0f, depth_, size.x, size.y);
        g.SetAlpha(1.0f);
        g.SetColor(1.0f, 1.0f, 1.0f);
    } else {
        highlightLevel_ = 0.0f;
    }
    DrawEdges();
}

void FieldBg2P::DrawEdges() {
    uint32_t level = 0;
    bool dark = false;
    GetEdgeLight(field_->GetInnerRect().tilt, &level, &dark);
    if (level == 0) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    const Vec2& size = field_->GetInnerRect().fieldSize;
    g.SetAlpha(static_cast<float>(level) / kFullAlpha);
    const float lit = dark ? 0.0f : 1.0f;
    g.SetColor(lit, lit, lit);
    g.DrawRect(0.0f, 0.0f, depth_, size.x, kEdge);
    g.DrawRect(0.0f, 0.0f, depth_, kEdge, size.y);
    g.SetColor(1.0f - lit, 1.0f - lit, 1.0f - lit);
    g.DrawRect(0.0f, size.y - kEdge, depth_, size.x, kEdge);
    g.DrawRect(size.x - kEdge, 0.0f, depth_, kEdge, size.y);
    depth_ += 1.0f;
    g.SetAlpha(1.0f);
    g.SetColor(1.0f, 1.0f, 1.0f);
}

// The plate as 36 bands, each edge shifted by its offset, the picture running down them.
void FieldBg2P::DrawWavyPlate() {
    float shifts[kShiftRows];
    ReadRowShifts(shifts);
    waveOffsets_ = ComputeWaveOffsets(shifts, field_->GetInnerRect().cellSize.x);
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    const Vec2& size = field_->GetInnerRect().fieldSize;
    const float u0 = flipX_ != 0 ? 1.0f : 0.0f;
    const float u1 = 1.0f - u0;
    const auto edgeV = [&](uint32_t i) {
        const float v = static_cast<float>(i) / static_cast<float>(kWaveBands);
        return flipY_ != 0 ? 1.0f - v : v;
    };
    g.Begin(Graphic::kTriangleList);
    for (uint32_t i = 0; i < kWaveBands; ++i) {
        const float x[2] = {waveOffsets_[i], waveOffsets_[i + 1]};
        const float y[2] = {WaveEdgeY(i, size.y), WaveEdgeY(i + 1, size.y)};
        const float v[2] = {edgeV(i), edgeV(i + 1)};
        // {edge, side}: top-left, bottom-left, top-right, bottom-left, top-right, bottom-right.
        constexpr uint32_t kCorners[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 1}};
        for (const auto& corner : kCorners) {
            const bool right = corner[1] != 0;
            g.TexCoord(right ? u1 : u0, v[corner[0]]);
            g.Vertex3(x[corner[0]] + (right ? size.x : 0.0f), -y[corner[0]], depth_);
        }
    }
    g.End();
    g.BindTexture(nullptr);
    g.SetColor(1.0f, 1.0f, 1.0f);
    depth_ += 1.0f;
    highlightLevel_ = 0.0f;
}

// The lit edges following the bands: the top and bottom at the first edge's offset, the left
// and right as strips down the bent sides.
void FieldBg2P::DrawWavyEdges() {
    uint32_t level = 0;
    bool dark = false;
    GetEdgeLight(field_->GetInnerRect().tilt, &level, &dark);
    if (level == 0) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    const Vec2& size = field_->GetInnerRect().fieldSize;
    const WaveOffsets& o = waveOffsets_;
    g.BindTexture(nullptr);
    g.SetAlpha(static_cast<float>(level) / kFullAlpha);
    const float lit = dark ? 0.0f : 1.0f;
    for (uint32_t side = 0; side < 2; ++side) {
        const float c = side == 0 ? lit : 1.0f - lit;
        g.SetColor(c, c, c);
        g.Begin(Graphic::kTriangleList);
        const float across = side == 0 ? 0.0f : size.y - kEdge;
        AddFieldBgQuad(g, {o[0], across}, {o[0] + size.x, across}, {o[0], across + kEdge},
                       {o[0] + size.x, across + kEdge}, depth_);
        const float inset = side == 0 ? 0.0f : size.x - kEdge;
        for (uint32_t i = 0; i < kWaveBands; ++i) {
            const float x0 = o[i] + inset;
            const float x1 = o[i + 1] + inset;
            const float y0 = WaveEdgeY(i, size.y);
            const float y1 = WaveEdgeY(i + 1, size.y);
            AddFieldBgQuad(g, {x0, y0}, {x0 + kEdge, y0}, {x1, y1}, {x1 + kEdge, y1}, depth_);
        }
        g.End();
    }
    depth_ += 1.0f;
    g.SetAlpha(1.0f);
    g.SetColor(1.0f, 1.0f, 1.0f);
}

void FieldBg2P::DrawOverlay() {
    if (overlay_ == nullptr || overlay_->GetNativeTexture() == nullptr || frameVisible_ == 0) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.SetAlpha(1.0f);
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.BindTexture(overlay_);
    const Vec2& origin = field_->GetOuterRect();
    const Vec2& size = field_->GetInnerRect().fieldSize;
    // The slices are laid out for the 725-pixel field; smaller fields scale them down.
    const float scale = size.y / Field2PBase::kFieldHeight;
    for (const OverlaySlice& slice : kOverlaySlices) {
        const float top = origin.y + slice.y * scale;
        g.DrawTexBox(origin.x, top, origin.x + size.x, top + slice.height * scale, depth_, kOverlayU, slice.v,
                     kOverlayTexelWidth, slice.texelHeight);
    }
    g.BindTexture(nullptr);
}

}  // namespace Gumo::P2P
