#pragma once
#include <array>
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/overlay/gumo2p/field/field_bg_2p.h"
#include "src/overlay/gumo2p/field/field_gumo_2p.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/field/next_gumo_2p.h"
#include "src/overlay/klotan2p/klotan2p_field.h"
#include "src/overlay/klotan2p/klotan2p_field_bg.h"
#include "src/overlay/klotan2p/klotan2p_next_klotan.h"
#include "src/overlay/klotan2p/klotan2p_warning.h"

class ResTex;

namespace Swap::P2P {

using Gumo::Vec2;

// The parts a swap slot's fields draw only while their field is the large one (the side in
// play): the frame, the next pieces, the warnings. The small field shows a thin cover border
// instead of its frame.

// Whether a field is drawn larger than the other field of its pair; a field whose other one
// is not built yet is the large one, a missing field never is.
[[nodiscard]] bool IsFieldDrawnLarger(const Gumo::P2P::Field2PBase* field, const Gumo::P2P::Field2PBase* other);
// The same for a display of the current swap match, against the other side of its pair.
[[nodiscard]] bool IsLargeField(const Gumo::P2P::Field2PBase& display, uint32_t side);

// One piece of a border or frame: a box in the field's frame and its texels {u, v, w, h}.
struct SwapTexBox {
    float x1, y1, x2, y2;
    float u, v, w, h;
};
using SwapBoxes = std::array<SwapTexBox, 3>;

// The small field's cover border: top, stretched middle and bottom, cut from the cover sheet
// (the left half for even display slots, the right half for odd ones). It is drawn at the
// screen's scale from the field's draw-frame origin, so that it hugs the small field.
[[nodiscard]] SwapBoxes CoverBorder(uint32_t side, uint8_t displaySlot);
// The four-block field's frame while it is large, from the frame sheet.
[[nodiscard]] SwapBoxes KlotanSwapFrame(uint8_t displaySlot);

// The blob field's background: the well overlay only while the blob field is large, the cover
// border while it is small.
class FieldBgGumo2P final : public Gumo::P2P::FieldBg2P {
public:
    FieldBgGumo2P(Gumo::P2P::GumoField2P* field, ResTex* plate);
    [[nodiscard]] uint32_t GetCoverDraws() const { return coverDraws_; }

protected:
    void DrawOverlay() override;
    void DrawAfter() override;

private:
    uint32_t coverDraws_ = 0;
};

// The four-block field's background: its frame only while it is large, the cover border while
// it is small.
class FieldBgKlo2P final : public Klotan::P2P::FieldBg2P {
public:
    FieldBgKlo2P(Klotan::P2P::Field2P* display, ResTex* plate, ResTex* frame);
    [[nodiscard]] uint32_t GetCoverDraws() const { return coverDraws_; }
    // How many times the frame of the large field has been drawn.
    [[nodiscard]] uint32_t GetFrameDraws() const { return frameDraws_; }

protected:
    void DrawFrame() override;
    void DrawAfter() override;

private:
    uint32_t coverDraws_ = 0;
    uint32_t frameDraws_ = 0;
};

// The blob layer of a swap field: the falling pair is drawn only when the pieces move by whole
// rows (the pair as its blobs stand), and it casts no shadow.
class FieldGumo2P final : public Gumo::P2P::FieldGumo2P {
public:
    explicit FieldGumo2P(Gumo::P2P::GumoField2P* field);

protected:
    void EmitPiece(Gumo::P2P::SpriteSink& sink, Gumo::Operate::GumoOperateBase& operate) override;
};

// Draws the cover border of a side over a display (in the display's own draw frame, at the
// screen's scale); false when nothing was drawn.
bool DrawCoverBorder(const Gumo::P2P::Field2PBase& display, uint32_t side);

namespace NextObj {

// The blob next display of a swap field: drawn only while the blob field is large.
class NextGumo2P final : public Gumo::P2P::NextGumo2P {
public:
    explicit NextGumo2P(Gumo::P2P::GumoField2P* field);
    void Draw(void* context) override;

private:
    const Gumo::P2P::GumoField2P* display_;
};

// The four-block next display of a swap field: three previews in a shorter box, and the held
// piece shown whatever the hold rule; drawn only while the four-block field is large.
class NextKlotan2P final : public Klotan::P2P::NextKlotan2P {
public:
    static constexpr uint32_t kSwapPreviews = 3;
    static constexpr Vec2 kNextBoxSize{104.0f, 246.0f};

    explicit NextKlotan2P(Klotan::P2P::Field2P* display);
    void Draw(void* context) override;
    [[nodiscard]] uint32_t GetShownPreviews() const { return shown_; }

protected:
    void DrawNextMask() override;
    void DrawHoldBox() override;
    void DrawNextQueue() override;
    void DrawHoldPiece() override;
};

}  // namespace NextObj

namespace WarningOjama {

// The blob field's garbage warning: drawn only while the blob field is large, and it shows the
// gauge of the pair's blob player whichever side the match answers for the display's player.
class GumoWarningOjama2P : public Gumo::P2P::WarningOjama2P {
public:
    GumoWarningOjama2P(Gumo::P2P::GumoField2P* field, int32_t gaugeIndex, float displayScale);
    void Draw(void* context) override;
    // The pair's blob player's gauge of the warning's index, its current one for a negative
    // index; null without a pair.
    [[nodiscard]] Gumo::OjamaGauge::GumoOjamaGaugeBase* GetOjamaGauge() const override;
    [[nodiscard]] bool IsGumoFieldLarge() const;

private:
    int32_t gaugeIndex_;
};

// The four-block field's garbage warning: drawn only while the four-block field is large,
// standing a little lower than a plain four-block field's.
class KlotanWarningOjama2P : public Klotan::P2P::WarningOjama2P {
public:
    static constexpr float kSwapDrop = 8.0f;
    KlotanWarningOjama2P(Klotan::P2P::Field2P* display, int32_t gaugeIndex, float displayScale);
    void Draw(void* context) override;

private:
    Klotan::P2P::Field2P* display_;
};

}  // namespace WarningOjama

namespace Field2P {

// The blob display of a swap slot, with the swap parts.
class GumoField2P final : public Gumo::P2P::GumoField2P {
public:
    using Gumo::P2P::GumoField2P::GumoField2P;

protected:
    void CreateParts(int32_t gameKind) override;
};

// The four-block display of a swap slot, with the swap parts.
class KlotanField2P final : public Klotan::P2P::Field2P {
public:
    using Klotan::P2P::Field2P::Field2P;

protected:
    bool CreateKlotanParts(int32_t gameKind) override;
    void CreateWarning(int32_t gameKind) override;
};

}  // namespace Field2P

// The makers the swap match's scene and four-block displays build the slots' displays with.
[[nodiscard]] Gumo::P2P::Field2PBase* MakeSwapBlobField(TaskBase* parent, uint32_t player, uint8_t seat,
                                                        int32_t frameColour);
[[nodiscard]] Klotan::P2P::Field2P* MakeSwapKlotanField(TaskBase* parent, uint32_t player, uint8_t seat,
                                                        int32_t frameColour);

}  // namespace Swap::P2P
