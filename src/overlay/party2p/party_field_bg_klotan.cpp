#include "src/overlay/party2p/party_field_bg_klotan.h"

#include "src/graphic/graphic.h"
#include "src/graphic/res_tex.h"
#include "src/overlay/klotan2p/klotan2p_field.h"
#include "src/ui/outgame_context.h"

namespace Party::P2P {
namespace {

constexpr PartyFrameBoxes kPartyFrameEven = {{{-158, -51, 396, 157, 0, 0, 554, 208},
                                              {-50, 157, 386, 502, 0, 217, 436, 6},
                                              {-50, 502, 386, 790, 0, 224, 436, 288}}};
constexpr PartyFrameBoxes kPartyFrameOdd = {{{-158, -51, 386, 157, 480, 304, 544, 208},
                                             {-50, 157, 386, 502, 588, 1, 436, 6},
                                             {-50, 502, 386, 790, 588, 8, 436, 288}}};
constexpr float kPartyFrameDepth = 0.0f;

}  // namespace

PartyFrameBoxes PartyFrame(uint8_t displaySlot) { return (displaySlot & 1u) != 0 ? kPartyFrameOdd : kPartyFrameEven; }

bool DrawPartyFrame(const Klotan::P2P::FieldBg2P& background, ResTex* frame) {
    if (frame == nullptr || frame->GetNativeTexture() == nullptr || !background.IsFrameVisible()) return false;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.SetAlpha(1.0f);
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.BindTexture(frame);
    for (const PartyFrameBox& b : PartyFrame(background.GetFieldDisplay()->GetDisplaySlot())) {
        g.DrawTexBox(b.x1, b.y1, b.x2, b.y2, kPartyFrameDepth, b.u, b.v, b.w, b.h);
    }
    g.BindTexture(nullptr);
    return true;
}

FieldBgKlo2P::FieldBgKlo2P(Klotan::P2P::Field2P* display, ResTex* plate, ResTex* frame)
    : Klotan::P2P::FieldBg2P(display, plate, frame) {}

void FieldBgKlo2P::DrawFrame() {
    if (DrawPartyFrame(*this, frame_)) ++frameDraws_;
}

FieldBgKlo2P_Mix::FieldBgKlo2P_Mix(Klotan::P2P::Field2P* display, ResTex* plate, ResTex* frame)
    : Klotan::P2P::FieldBg2P_Mix(display, plate, frame) {}

void FieldBgKlo2P_Mix::DrawFrame() {
    if (!DrawPartyFrame(*this, frame_)) return;
    ++frameDraws_;
    DrawMixGauge();
}

// Like every four-block background of the two-field screen, they take no frame sheet: the
// field layout frames the fields, and the party frame shows only where a sheet is given.
Klotan::P2P::FieldBg2P* MakePartyKlotanFieldBg(Klotan::P2P::Field2P* field, ResTex* plate) {
    if (field->UsesMixBackground()) return new FieldBgKlo2P_Mix(field, plate, nullptr);
    return new FieldBgKlo2P(field, plate, nullptr);
}

}  // namespace Party::P2P
