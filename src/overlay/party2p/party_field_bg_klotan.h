#pragma once
#include <array>
#include <cstdint>

#include "src/overlay/klotan2p/klotan2p_field_bg.h"

class ResTex;

namespace Gumo::P2P {
struct MatchPartMakers;
}

namespace Party::P2P {

// One box of the party frame: corners in the field's own frame and its texels {u, v, w, h}.
struct PartyFrameBox {
    float x1, y1, x2, y2;
    float u, v, w, h;
};
using PartyFrameBoxes = std::array<PartyFrameBox, 3>;

// The party frame round a four-block field: top, stretched middle and bottom, from the left
// half of the frame sheet for even display slots and the right half for odd ones. Its
// corners are the field's own, unmoved by the display's origin; the even top box is ten
// pixels wider than the plain frame's.
[[nodiscard]] PartyFrameBoxes PartyFrame(uint8_t displaySlot);
// Draws the party frame of a background's display from a frame sheet; false when the sheet
// has no picture or the background's frame is hidden.
bool DrawPartyFrame(const Klotan::P2P::FieldBg2P& background, ResTex* frame);

// The background of a party match's four-block field with the party frame.
class FieldBgKlo2P final : public Klotan::P2P::FieldBg2P {
public:
    FieldBgKlo2P(Klotan::P2P::Field2P* display, ResTex* plate, ResTex* frame);
    [[nodiscard]] uint32_t GetFrameDraws() const { return frameDraws_; }

protected:
    void DrawFrame() override;

private:
    uint32_t frameDraws_ = 0;
};

// The same in a party match with a blob player: the party frame, then the mixed gauge.
class FieldBgKlo2P_Mix final : public Klotan::P2P::FieldBg2P_Mix {
public:
    FieldBgKlo2P_Mix(Klotan::P2P::Field2P* display, ResTex* plate, ResTex* frame);
    [[nodiscard]] uint32_t GetFrameDraws() const { return frameDraws_; }

protected:
    void DrawFrame() override;

private:
    uint32_t frameDraws_ = 0;
};

// The party kind's four-block backgrounds: the mixed one when the display shows the gauge.
[[nodiscard]] Klotan::P2P::FieldBg2P* MakePartyKlotanFieldBg(Klotan::P2P::Field2P* field, ResTex* plate);

}  // namespace Party::P2P
