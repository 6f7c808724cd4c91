#include "src/overlay/klotan2p/klotan2p_field_bg.h"

#include <algorithm>

#include "src/overlay/klotan2p/klotan2p_common.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/graphic/graphic.h"
#include "src/graphic/res_tex.h"
#include "src/overlay/klotan2p/klotan2p_displays.h"
#include "src/overlay/klotan2p/klotan2p_field.h"
#include "src/ui/outgame_context.h"

namespace Klotan::P2P {
namespace {

constexpr uint32_t kLevelCap = 59;
// The part of the field picture behind a four-block field: the picture is wider and taller
// than the field, and the plate shows its middle at one texel a pixel.
constexpr float kPlateLeftTexel = 20.0f;
constexpr float kPlateTopTexel = 2.5f;
constexpr uint32_t kLevelSpan = 20;

struct TexBox {
    float x1, y1, x2, y2;
    float u, v, w, h;
};
// Grid strips of the field: top, nine middles, bottom.
constexpr TexBox kGridTop = {0, 0, 360, 36, 4, 4, 360, 36};
constexpr TexBox kGridMiddle = {0, 36, 360, 108, 4, 40, 360, 72};
constexpr TexBox kGridBottom = {0, 684, 360, 720, 4, 112, 360, 36};
constexpr uint32_t kGridMiddles = 9;
constexpr float kGridMiddleStep = 72.0f;
// The frame's three boxes from the left and the right half of the frame sheet.
constexpr TexBox kFrameLeft[3] = {{-158, -51, 386, 157, 0, 0, 544, 208},
                                  {-50, 157, 386, 502, 0, 217, 436, 6},
                                  {-50, 502, 386, 790, 0, 224, 436, 288}};
constexpr TexBox kFrameRight[3] = {{-158, -51, 386, 157, 480, 304, 544, 208},
                                   {-50, 157, 386, 502, 588, 1, 436, 6},
                                   {-50, 502, 386, 790, 588, 8, 436, 288}};
constexpr TexBox kGaugeFrame[3] = {{-44, 136, -8, 152, 0, 0, 36, 16},
                                   {-44, 152, -8, 512, 0, 16, 36, 32},
                                   {-44, 512, -8, 720, 0, 48, 36, 208}};
constexpr float kGaugeCellX = -28.0f;
constexpr float kGaugeCellBottom = 680.0f;
constexpr float kGaugeCellPitch = 28.0f;
constexpr float kGaugeCellU = 37.0f;
constexpr float kGaugeCellV[4] = {0.0f, 28.0f, 56.0f, 84.0f};
constexpr float kGaugeCellWidth = 12.0f;
constexpr float kGaugeCellHeight = 27.0f;

bool HasPicture(const ResTex* texture) { return texture != nullptr && texture->GetNativeTexture() != nullptr; }

void DrawBox(Graphic& g, const TexBox& b, float ox, float oy, float depth) {
    g.DrawTexBox(b.x1 + ox, b.y1 + oy, b.x2 + ox, b.y2 + oy, depth, b.u, b.v, b.w, b.h);
}

uint32_t LevelOf(uint32_t count, uint32_t cell, uint32_t firstStep) {
    if (cell >= count) return 0;
    const uint32_t k = std::min(count - cell, kLevelCap);
    if (k < firstStep) return 1;
    return k < firstStep + kLevelSpan ? 2 : 3;
}

}  // namespace

FieldBg2P::FieldBg2P(Field2P* display, ResTex* plate, ResTex* frame)
    : DrawList::Obj(display, display->GetScreen()), display_(display), plate_(plate), frame_(frame) {
    SetPriority(kPriority);
    if (const KlotanDisplays* displays = KlotanDisplays::GetCurrent()) {
        grid_ = displays->GetTexture(KlotanDisplays::kTextureFieldGrid);
    }
}

void FieldBg2P::Draw(void* /*context*/) {
    if (!Gumo::P2P::BeginFieldDrawScaled(*display_, {})) return;
    depth_ = 0.0f;
    DrawBackPlate();
    DrawOverlay();
    DrawFrame();
    app::ui::OutgameContext::CurrentGraphic()->PopMatrix(1);
    DrawAfter();
}

FieldBg2P::PlateTexels FieldBg2P::PlateTexelsFor(bool flipX, bool flipY) {
    const float u = flipX ? kPlateLeftTexel + Field2P::kFieldWidth : kPlateLeftTexel;
    const float v = flipY ? kPlateTopTexel + Field2P::kFieldHeight : kPlateTopTexel;
    return {u, v, flipX ? -Field2P::kFieldWidth : Field2P::kFieldWidth,
            flipY ? -Field2P::kFieldHeight : Field2P::kFieldHeight};
}

void FieldBg2P::DrawBackPlate() {
    if (!HasPicture(plate_)) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.BindTexture(plate_);
    const PlateTexels t = PlateTexelsFor(flipX_, flipY_);
    g.DrawTexBoxNormalized(0.0f, 0.0f, Field2P::kFieldWidth, Field2P::kFieldHeight, depth_, t.u / kPictureWidth,
                           t.v / kPictureHeight, t.width / kPictureWidth, t.height / kPictureHeight);
    g.BindTexture(nullptr);
    depth_ += 1.0f;
}

void FieldBg2P::DrawOverlay() {
    if (!HasPicture(grid_) || !frameVisible_) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.PushMatrix();
    const Gumo::Vec2& size = display_->GetInnerRect().fieldSize;
    g.Scale(size.x / Field2P::kFieldWidth, size.y / Field2P::kFieldHeight, 1.0f);
    g.SetAlpha(1.0f);
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.BindTexture(grid_);
    DrawBox(g, kGridTop, 0.0f, 0.0f, depth_);
    for (uint32_t k = 0; k < kGridMiddles; ++k) DrawBox(g, kGridMiddle, 0.0f, kGridMiddleStep * static_cast<float>(k), depth_);
    DrawBox(g, kGridBottom, 0.0f, 0.0f, depth_);
    g.BindTexture(nullptr);
    g.PopMatrix(1);
    depth_ += 1.0f;
}

void FieldBg2P::DrawFrameBoxes() {
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.SetAlpha(1.0f);
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.BindTexture(frame_);
    const Gumo::Vec2& origin = display_->GetOuterRect();
    const TexBox* boxes = FrameHalf(display_->GetPlayerIndex()) == 0 ? kFrameLeft : kFrameRight;
    for (uint32_t i = 0; i < 3; ++i) DrawBox(g, boxes[i], origin.x, origin.y, depth_);
    g.BindTexture(nullptr);
}

void FieldBg2P::DrawFrame() {
    if (!HasPicture(frame_) || !frameVisible_) return;
    DrawFrameBoxes();
}

FieldBg2P_Mix::FieldBg2P_Mix(Field2P* display, ResTex* plate, ResTex* frame) : FieldBg2P(display, plate, frame) {
    if (const KlotanDisplays* displays = KlotanDisplays::GetCurrent()) {
        gauge_ = displays->GetTexture(KlotanDisplays::kTextureMixGauge);
    }
}

uint32_t FieldBg2P_Mix::GaugeCellLevel(uint32_t count, uint32_t cell) { return LevelOf(count, cell, kLevelSpan + 1); }

uint32_t FieldBg2P_Mix::GaugeCellLevel8P(uint32_t count, uint32_t cell) { return LevelOf(count, cell, kLevelSpan); }

uint32_t FieldBg2P_Mix::GetGaugeCount() const {
    const Field::KlotanFieldClassic* rules = GetKlotanField(*display_, kSelectorTask);
    return rules != nullptr ? rules->GetTotalLines() : 0;
}

void FieldBg2P_Mix::DrawFrame() {
    if (!HasPicture(frame_) || !frameVisible_) return;
    DrawFrameBoxes();
    DrawMixGauge();
}

void FieldBg2P_Mix::DrawMixGauge() {
    if (!AnyBlobPlayer()) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.SetAlpha(1.0f);
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.BindTexture(gauge_);
    const Gumo::Vec2& origin = display_->GetOuterRect();
    for (const TexBox& box : kGaugeFrame) DrawBox(g, box, origin.x, origin.y, depth_);
    const uint32_t count = GetGaugeCount();
    for (uint32_t i = 0; i < kGaugeCells; ++i) {
        const float y = kGaugeCellBottom - kGaugeCellPitch * static_cast<float>(i);
        g.DrawTexRect(kGaugeCellX, y, 0.0f, kGaugeCellU, kGaugeCellV[GaugeCellLevel(count, i)], kGaugeCellWidth,
                      kGaugeCellHeight);
    }
    g.BindTexture(nullptr);
}

}  // namespace Klotan::P2P
