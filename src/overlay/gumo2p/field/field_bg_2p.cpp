#include "src/overlay/gumo2p/field/field_bg_2p.h"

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
    g.DrawRect(rect[0], rect[1], depth, rect[2], rect[3]);
    g.SetColorMask(true, true, true, true);
    g.SetAlpha(1.0f);
    g.SetDepthState(true, false, kFieldBgDepthGreaterEqual);
    g.SetAlphaTest(true, kFieldBgAlphaReference);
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
