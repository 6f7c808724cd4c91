#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/overlay/gumo2p/field/next_gumo_2p.h"
#include "src/overlay/gumo8p/gumo8p_field.h"
#include "src/overlay/klotan8p/klotan8p_field.h"
#include "src/overlay/swap2p/swap_field_parts.h"

class TaskBase;

namespace Swap::P8P {

using Gumo::Vec2;

// The four-field screen's swap parts: as on the two-field screen, a slot's next pieces and
// garbage warnings show only while their field is the large one.

namespace NextObj {

// The blob next display beside a four-field swap slot: its box stays, faint, while the blob
// field is small; its pieces show only while the blob field is large.
class NextGumo8P final : public Gumo::P2P::NextGumo2P {
public:
    static constexpr uint8_t kPriority = 46;
    // The faint box of a small field's next display, of 31.
    static constexpr float kFaintAlpha = 6.0f / 31.0f;

    explicit NextGumo8P(Gumo::P2P::GumoField2P* field);
    void Draw(void* context) override;
    void DrawNextMask() override;
    // Whether the last draw showed the box faint, and the pieces it drew.
    [[nodiscard]] bool WasFaint() const { return faint_; }
    [[nodiscard]] bool DrewPieces() const { return drewPieces_; }
    [[nodiscard]] static const Gumo::P2P::NextLayout& Layout();

private:
    Gumo::P2P::GumoField2P* display_;
    bool faint_ = false;
    bool drewPieces_ = false;
};

// The four-block next display of a four-field swap slot: three previews and the hold at fixed
// points beside the slot's place, shown only while the four-block field is large, from the
// queue and hold of the pair's four-block player.
class NextKlotan8P final : public Klotan::P8P::NextKlotan8P {
public:
    static constexpr uint32_t kSwapPreviews = 3;
    static constexpr Percentages kSwapPercentages = {90, 70, 65, 70, 70, 70, 70, 70};
    static constexpr Vec2 kSwapCellSize{20.0f, 20.0f};

    explicit NextKlotan8P(Klotan::P8P::Field8P* display);
    void Draw(void* context) override;
    // The pair's four-block side draws its queue and hold only while it is the large one.
    [[nodiscard]] bool IsDrawnThisFrame() const;
    [[nodiscard]] uint32_t GetPreviewsDrawn() const { return previewsDrawn_; }

protected:
    void DrawNextQueue() override;
    void DrawHoldPiece() override;

private:
    uint32_t previewsDrawn_ = 0;
};

}  // namespace NextObj

namespace WarningOjama {

// The four-field swap warnings: the two-field swap rows at 0.7 of their size, moved to the
// four-field places.
class GumoWarningOjama8P final : public P2P::WarningOjama::GumoWarningOjama2P {
public:
    static constexpr float kScale = 0.7f;
    explicit GumoWarningOjama8P(Gumo::P2P::GumoField2P* field);
};

class KlotanWarningOjama8P final : public P2P::WarningOjama::KlotanWarningOjama2P {
public:
    static constexpr float kScale = 0.7f;
    static constexpr uint8_t kPriority = 64;
    explicit KlotanWarningOjama8P(Klotan::P8P::Field8P* display);
};

}  // namespace WarningOjama

}  // namespace Swap::P8P
