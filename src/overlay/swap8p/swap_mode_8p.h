#pragma once
#include <array>
#include <cstdint>

#include "src/overlay/swap2p/swap_mode_2p.h"
#include "src/overlay/swap8p/bg_8p.h"
#include "src/overlay/swap8p/field_8p.h"

namespace Gumo::P2P {
struct MatchPartMakers;
}

namespace Swap::P8P {

using Gumo::Vec2;

// The four-field screen's places: every slot's field in play at 0.83 of a four-player field
// and the other one at 0.37 beside it, the small fields of slots 0 and 1 (and of 2 and 3)
// sharing the column between them, one low and one high.
[[nodiscard]] const P2P::SwapLayout& FourPlayerLayout();
// The four-field countdown: smaller digits higher over the middle.
[[nodiscard]] P2P::TimerDigits FourPlayerDigits();

// Where a slot's pinch fade covers the small field's place: {x, y, width, height} by the side
// in danger (0 blob, 1 four-block) and display slot.
struct PinchCover {
    Vec2 position;
    Vec2 size;
};
[[nodiscard]] PinchCover PinchCoverAt(uint32_t side, uint32_t displaySlot);

// The swap mode of a drawn match of three or four players: the two-field screen's displays
// with the four-field places, countdown and pinch covers; each player's swap field lays out its
// pair's two displays, and the stage behind the fields follows the first slot still in play.
class SwapMode8P final : public P2P::SwapMode2P {
public:
    explicit SwapMode8P(Gumo::P2P::cGumo2P* scene);

    void PlacePinchFade(uint32_t side, uint32_t slot) override;
    void StepDisplays() override;
    // The stage behind the fields: kBlobStage while the followed slot's blob field is the large
    // one, kKlotanStage while its four-block field is.
    static constexpr int32_t kBlobStage = Bg8P::kBlobStageId;
    static constexpr int32_t kKlotanStage = Bg8P::kKlotanStageId;
    [[nodiscard]] bool IsKlotanStageShown() const;
    // The four-field swap field of a player's pair (null before its displays are built).
    [[nodiscard]] const Field8P::Field8P* GetSwapField(uint32_t index) const {
        return static_cast<const Field8P::Field8P*>(SwapMode2P::GetSwapField(index));
    }

protected:
    [[nodiscard]] const P2P::SwapLayout& GetLayout() const override { return FourPlayerLayout(); }
    [[nodiscard]] bool HasFourFields() const override { return true; }
    [[nodiscard]] std::unique_ptr<P2P::Field2P::Field2P> MakeSwapField() const override;
    void CreateSwapAnimator(uint32_t index) override;
    void CreatePinchFade(uint32_t slot) override;

private:
    void UpdateBackground();
    // The first player whose pair still plays, or the player count when none does.
    [[nodiscard]] uint32_t FirstPlayingPlayer() const;
};

// Gives a drawn swap match its mode by its players: the four-field one from three players.
// It follows the two-field registration and keeps its blob displays.
void AddSwapDisplays(Gumo::P2P::MatchPartMakers& makers);

}  // namespace Swap::P8P
