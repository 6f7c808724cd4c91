#include "src/overlay/klogumo2p/klogumo2p_field_bg.h"

#include <utility>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/graphic/graphic.h"
#include "src/graphic/res_tex.h"
#include "src/overlay/gumo2p/field/field_bg_2p.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/klogumo2p/klogumo2p_field.h"
#include "src/overlay/klotan2p/klotan2p_field.h"
#include "src/ui/outgame_context.h"

namespace KloGumo::P2P {
namespace {

using Gumo::Vec2;

constexpr float kEdge = 2.0f;
constexpr float kFullLevel = 31.0f;
constexpr uint32_t kFirstShiftRow = 3;
constexpr uint32_t kEdgesPerRow = 3;
constexpr float kThird = 0.33f;
constexpr float kTwoThirds = 0.66f;

constexpr float kOverlayBottomY = 660.0f;

constexpr std::array<FieldBg2P::FrameBox, 3> kFrameEven = {{{-156, -51, 404, 157, 0, 0, 560, 208},
                                                            {-15, 157, 441, 502, 0, 218, 456, 8},
                                                            {-15, 502, 441, 790, 0, 224, 456, 288}}};
constexpr std::array<FieldBg2P::FrameBox, 3> kFrameOdd = {{{-156, -51, 404, 157, 464, 304, 560, 208},
                                                           {-15, 157, 441, 502, 568, 1, 456, 8},
                                                           {-15, 502, 441, 790, 568, 8, 456, 288}}};

// One quad of a triangle list, y down as the field is laid out.
void AddPlainQuad(Graphic& g, Vec2 topLeft, Vec2 topRight, Vec2 bottomLeft, Vec2 bottomRight, float depth) {
    for (const Vec2& p : {topLeft, topRight, bottomLeft, topRight, bottomLeft, bottomRight}) g.Vertex3(p.x, -p.y, depth);
}

}  // namespace

FieldBg2P::FieldBg2P(KloGumoField2P* field, ResTex* plate, ResTex* frame)
    : DrawList::Obj(field, field->GetScreen()), field_(field), plate_(plate), frame_(frame) {
    const Gumo::P2P::cGumo2P* scene = Gumo::P2P::cGumo2P::GetInstance();
    overlay_ = scene != nullptr ? scene->GetFieldOverlayTexture() : nullptr;
    SetPriority(kPriority);
}

bool FieldBg2P::HasPicture(const ResTex* texture) {
    return texture != nullptr && texture->GetNativeTexture() != nullptr;
}

FieldBg2P::TexelRange FieldBg2P::PlateTexels(Vec2 size, bool flipX, bool flipY) {
    TexelRange r{kPictureWidth / 2.0f - size.x / 2.0f, kPictureHeight / 2.0f - size.y / 2.0f,
                 kPictureWidth / 2.0f + size.x / 2.0f, kPictureHeight / 2.0f + size.y / 2.0f};
    if (flipX) std::swap(r.u0, r.u1);
    if (flipY) std::swap(r.v0, r.v1);
    return r;
}

FieldBg2P::WaveOffsets FieldBg2P::ComputeWaveOffsets(const float* rowShifts, float cellWidth) {
    WaveOffsets offsets{};
    for (uint32_t k = 0; k < kShiftRows; ++k) offsets[kEdgesPerRow * k] = rowShifts[k] * cellWidth;
    for (uint32_t k = 0; k + 1 < kShiftRows; ++k) {
        const float from = offsets[kEdgesPerRow * k];
        const float to = offsets[kEdgesPerRow * (k + 1)];
        offsets[kEdgesPerRow * k + 1] = from + (to - from) * kThird;
        offsets[kEdgesPerRow * k + 2] = from + (to - from) * kTwoThirds;
    }
    const uint32_t last = kEdgesPerRow * (kShiftRows - 1);
    for (uint32_t i = last + 1; i < kWaveEdges; ++i) offsets[i] = offsets[last];
    return offsets;
}

const std::array<FieldBg2P::FrameBox, 3>& FieldBg2P::FrameBoxes(uint8_t displaySlot) {
    return (displaySlot & 1u) != 0 ? kFrameOdd : kFrameEven;
}

void FieldBg2P::Draw(void* /*context*/) {
    if (!Gumo::P2P::BeginFieldDrawScaled(*field_, {0.0f, 0.0f})) return;
    depth_ = 0.0f;
    DrawBackPlate();
    DrawFrame();
    app::ui::OutgameContext::CurrentGraphic()->PopMatrix(1);
}

void FieldBg2P::ReadRowShifts(float* shifts) const {
    const Gumo::Player::GumoPlayerBase* player = field_->GetPlayer();
    const Gumo::Field::GumoFieldBase* rules = player != nullptr ? player->GetField() : nullptr;
    for (uint32_t k = 0; k < kShiftRows; ++k) {
        shifts[k] = rules != nullptr ? rules->GetRowValue(static_cast<int32_t>(kFirstShiftRow + k)) : 0.0f;
    }
}

void FieldBg2P::DrawBackPlate() {
    if (!HasPicture(plate_)) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    GfxColor555(plateColour_);
    g.BindTexture(plate_);
    if (wavy_ != 0) {
        DrawWavyPlate();
        DrawWavyEdges();
    } else {
        DrawStraightPlate();
        DrawOverlay();
    }
    g.BindTexture(nullptr);
    g.SetColor(1.0f, 1.0f, 1.0f);
}

void FieldBg2P::DrawStraightPlate() {
    const Vec2& size = field_->GetInnerRect().fieldSize;
    const TexelRange t = PlateTexels(size, flipX_ != 0, flipY_ != 0);
    app::ui::OutgameContext::CurrentGraphic()->DrawTexBoxNormalized(
        0.0f, 0.0f, size.x, size.y, depth_, t.u0 / kPictureWidth, t.v0 / kPictureHeight,
        (t.u1 - t.u0) / kPictureWidth, (t.v1 - t.v0) / kPictureHeight);
    depth_ += 1.0f;
}

void FieldBg2P::DrawWavyPlate() {
    float shifts[kShiftRows];
    ReadRowShifts(shifts);
    waveOffsets_ = ComputeWaveOffsets(shifts, field_->GetInnerRect().cellSize.x);
    const Vec2& size = field_->GetInnerRect().fieldSize;
    const TexelRange t = PlateTexels(size, flipX_ != 0, flipY_ != 0);
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    const auto edgeY = [&](uint32_t i) { return static_cast<float>(i) * size.y / static_cast<float>(kWaveBands); };
    const auto edgeV = [&](uint32_t i) {
        return (t.v0 + (t.v1 - t.v0) * static_cast<float>(i) / static_cast<float>(kWaveBands)) / kPictureHeight;
    };
    const float u0 = t.u0 / kPictureWidth;
    const float u1 = t.u1 / kPictureWidth;
    g.Begin(Graphic::kTriangleList);
    for (uint32_t i = 0; i < kWaveBands; ++i) {
        const float x[2] = {waveOffsets_[i], waveOffsets_[i + 1]};
        const float y[2] = {edgeY(i), edgeY(i + 1)};
        const float v[2] = {edgeV(i), edgeV(i + 1)};
        const uint32_t order[6][2] = {{0, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 0}, {1, 1}};  // {row, side}
        for (const auto& corner : order) {
            const uint32_t row = corner[0];
            const bool right = corner[1] != 0;
            g.TexCoord(right ? u1 : u0, v[row]);
            g.Vertex3(x[row] + (right ? size.x : 0.0f), -y[row], depth_);
        }
    }
    g.End();
    depth_ += 1.0f;
}

void FieldBg2P::DrawWavyEdges() {
    uint32_t level = 0;
    bool dark = false;
    Gumo::P2P::FieldBg2P::GetEdgeLight(field_->GetInnerRect().tilt, &level, &dark);
    if (level == 0) return;
    const Vec2& size = field_->GetInnerRect().fieldSize;
    const WaveOffsets& o = waveOffsets_;
    const auto edgeY = [&](uint32_t i) { return static_cast<float>(i) * size.y / static_cast<float>(kWaveBands); };
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.BindTexture(nullptr);
    g.SetAlpha(static_cast<float>(level) / kFullLevel);
    const float lit = dark ? 0.0f : 1.0f;
    // The lit sides (top and left), then the shaded ones (bottom and right).
    for (uint32_t side = 0; side < 2; ++side) {
        const float c = side == 0 ? lit : 1.0f - lit;
        g.SetColor(c, c, c);
        g.Begin(Graphic::kTriangleList);
        const float across = side == 0 ? 0.0f : size.y - kEdge;
        AddPlainQuad(g, {o[0], across}, {o[0] + size.x, across}, {o[0], across + kEdge}, {o[0] + size.x, across + kEdge},
                     depth_);
        const float inset = side == 0 ? 0.0f : size.x - kEdge;
        for (uint32_t i = 0; i < kWaveBands; ++i) {
            const float x0 = o[i] + inset;
            const float x1 = o[i + 1] + inset;
            AddPlainQuad(g, {x0, edgeY(i)}, {x0 + kEdge, edgeY(i)}, {x1, edgeY(i + 1)}, {x1 + kEdge, edgeY(i + 1)}, depth_);
        }
        g.End();
    }
    depth_ += 1.0f;
    g.SetAlpha(1.0f);
    g.SetColor(1.0f, 1.0f, 1.0f);
}

void FieldBg2P::DrawOverlay() {
    if (!HasPicture(overlay_) || frameVisible_ == 0) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.SetAlpha(1.0f);
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.BindTexture(overlay_);
    const auto piece = [&](const Gumo::P2P::CellRect& r, float y) {
        g.DrawTexBox(0.0f, y, r.width, y + r.height, depth_, r.u, r.v, r.width, r.height);
    };
    piece(kOverlayTop, 0.0f);
    for (uint32_t k = 0; k < kOverlayMiddles; ++k) {
        piece(kOverlayMiddle, kOverlayTop.height + kOverlayMiddle.height * static_cast<float>(k));
    }
    piece(kOverlayBottom, kOverlayBottomY);
}

void FieldBg2P::DrawFrame() {
    if (!HasPicture(frame_) || frameVisible_ == 0) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.SetAlpha(1.0f);
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.BindTexture(frame_);
    for (const FrameBox& b : FrameBoxes(field_->GetDisplaySlot())) {
        g.DrawTexBox(b.x0, b.y0, b.x1, b.y1, 0.0f, b.u, b.v, b.w, b.h);
    }
    g.BindTexture(nullptr);
}

void FieldBg2P::DrawMask(float depth) {
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    Klotan::P2P::BeginDepthMask(g);
    const float* rect = field_->GetBgRect();
    const float x = rect[0];
    const float y = rect[1];
    const float width = rect[2];
    g.Begin(Graphic::kTriangleList);
    if (wavy_ == 0) {
        const float bottom = rect[3];
        AddPlainQuad(g, {x, y}, {x + width, y}, {x, bottom}, {x + width, bottom}, depth);
    } else {
        const float band = field_->GetInnerRect().fieldSize.y / static_cast<float>(kWaveBands);
        for (uint32_t i = 0; i < kWaveEdges; ++i) {
            const float top = y + static_cast<float>(i) * band;
            const float left = waveOffsets_[i] + x;
            AddPlainQuad(g, {left, top}, {left + width, top}, {left, top + band}, {left + width, top + band}, depth);
        }
    }
    g.End();
    Klotan::P2P::EndDepthMask(g);
}

}  // namespace KloGumo::P2P
