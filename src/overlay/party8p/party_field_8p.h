#pragma once
#include <cstdint>

#include "src/overlay/gumo8p/gumo8p_field.h"
#include "src/overlay/klotan8p/klotan8p_field.h"
#include "src/overlay/party2p/party_field_parts.h"

namespace Party::P8P {

// The four-field screen's ice: a 66 x 66 quad over the 64 x 60 cell, its bottom where the
// two-field screen's ends.
inline constexpr P2P::IceLook kIceLook8P{66.0f, 66.0f, 4.0f};

// The blob layer of a party field on the four-field screen: it also draws the ice over frozen
// blobs and items.
class FieldGumo8P final : public Gumo::P8P::FieldGumo8P {
public:
    using Gumo::P8P::FieldGumo8P::FieldGumo8P;
    // How many ice pictures the last draw showed.
    [[nodiscard]] uint32_t GetIceCount() const { return iceCount_; }

protected:
    void DrawOverCells() override;

private:
    uint32_t iceCount_ = 0;
};

// The blob display of a party match of three or four players, with the party blob layer.
class Field8P final : public Gumo::P8P::Field8P {
public:
    using Gumo::P8P::Field8P::Field8P;

protected:
    void CreateParts(int32_t gameKind) override;
};

namespace NextObj {

// The blob next display of a party field on the four-field screen: the plain four-field places
// (the party layout's next boxes stand there) and the good and bad notices over its pieces.
class NextGumo8P final : public Gumo::P8P::NextGumo8P {
public:
    explicit NextGumo8P(Gumo::P2P::GumoField2P* field) : Gumo::P8P::NextGumo8P(field, false) {}
    void ShowGood() override { P2P::ShowNextNotices(*this, true); }
    void ShowBad() override { P2P::ShowNextNotices(*this, false); }
};

// The four-block next display of a party field on the four-field screen: the plain four-field
// places (the first piece and the held one a unit further left), its own sizes, and every
// shown entry of the queue drawn past an empty one.
class NextKlotan8P final : public Klotan::P8P::NextKlotan8P {
public:
    static constexpr Percentages kPartyPercentages = {98, 80, 70, 75, 75, 75, 90, 85};

    explicit NextKlotan8P(Klotan::P8P::Field8P* display);
    // The notices over every preview, on the field display's slot.
    void ShowGood() override { ShowNotices(true); }
    void ShowBad() override { ShowNotices(false); }
    // The next pieces the last draw showed.
    [[nodiscard]] uint32_t GetPartyPiecesDrawn() const { return piecesDrawn_; }

protected:
    void DrawNextQueue() override;

private:
    void ShowNotices(bool good);

    uint32_t piecesDrawn_ = 0;
};

}  // namespace NextObj

// The maker the four-field party match builds its four-block next displays with.
[[nodiscard]] Klotan::P2P::NextKlotan2P* MakePartyKlotanNext8P(Klotan::P2P::Field2P* display);

// The maker the four-field scene builds a party match's blob displays with.
[[nodiscard]] Gumo::P2P::Field2PBase* MakePartyBlobField8P(TaskBase* parent, uint32_t player, uint8_t seat,
                                                           int32_t frameColour);

}  // namespace Party::P8P
