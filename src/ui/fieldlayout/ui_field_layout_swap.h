#pragma once
#include <array>
#include <cstdint>

#include "src/ui/fieldlayout/field_frame_follow.h"
#include "src/ui/fieldlayout/field_layout_view.h"

namespace Gumo {
struct MatchMessage;
}
namespace Gumo::P2P {
class Field2PBase;
}

namespace app::ui::fieldlayout {

// What the swap layouts read of one side's field display: where it is drawn against its own
// place, how large, and how it turns.
struct SwapSideDisplay {
    float scale[2] = {1.0f, 1.0f};
    float offset[2] = {};
    float anchor[2] = {};
    float size[2] = {400.0f, 725.0f};
    float innerRect[2] = {};
    uint16_t rotation = 0;
};
[[nodiscard]] SwapSideDisplay SwapSideDisplayOf(const Gumo::P2P::Field2PBase& display);

// The turn (radians about the screen axis) of a side's frame for the display's 16-bit rotation.
[[nodiscard]] float SwapFrameRotation(uint16_t rotation);
// Where a two-player side's frame stands this frame: its rest position (the centre of the field
// drawn at its own size, layout y upward) moved by the display's place and size, and by the
// swing its turn gives the anchor.
[[nodiscard]] FollowPosition SwapFrameFollow(const FollowPosition& base, const SwapSideDisplay& display);
// Where a four-player grid cell of a side stands while an exchange runs: the cell's place at
// the large size (0.83 of a display) moved by the display's inner origin and size.
[[nodiscard]] FollowPosition SwapGridCellPosition(const FollowPosition& base, const SwapSideDisplay& display);
// The scale a grid cell takes against its large size.
[[nodiscard]] float SwapGridCellScale(float displayScale);

// The exchange messages' actions.
enum class SwapLayoutAction : int32_t {
    kTurnToKlotan = 0,
    kKlotanLook = 1,
    kKlotanActive = 2,
    kTurnToBlob = 3,
    kBlobLook = 4,
    kBlobActive = 5,
};

// The swap kind's layout of one or two players: both fields of every player framed, the side in
// play large with its next area and score, the other one small under a thin frame of its own.
// The frames follow the side displays the swap mode moves and scales; an exchange draws the
// side it turns to in front.
class UIFieldLayoutSwap {
public:
    static constexpr uint32_t kSpriteUser = 0;
    static constexpr uint32_t kSpriteBlob = 1;
    static constexpr uint32_t kSpriteKlotan = 2;
    static constexpr uint32_t kSpriteBlobNext = 3;
    static constexpr uint32_t kSpriteKlotanNext = 4;
    static constexpr uint32_t kSprites = 5;
    static constexpr uint32_t kSides = 2;
    static constexpr uint32_t kSlots = 2;
    // In the blob and four-block sprites the minis take the ids after the frames'.
    static constexpr uint32_t kMiniIdOffset = 2;
    // In the user sprite the blob scores take ids 2 and 3, the four-block ones 4 and 5.
    static constexpr uint32_t kBlobScoreIdOffset = 2;
    static constexpr uint32_t kKlotanScoreIdOffset = 4;
    static constexpr uint8_t kFrontPriority = 45;
    static constexpr uint8_t kBackPriority = 30;

    UIFieldLayoutSwap(FieldLayoutView* view, uint32_t playerCount) : view_(view), playerCount_(playerCount) {}

    void OnAddedToWorld();
    // Once a frame: both sides of every player follow their displays.
    void Update();
    void OnUpdateHold(bool enabled, int32_t player);
    void OnUpdateScore(uint32_t player, uint32_t score);
    void OnUpdateFormula(uint32_t player, uint32_t base, uint32_t magnification);
    // The exchange messages and the new-player message; the others are the frame's.
    void OnMessage(const Gumo::MatchMessage& message);
    void OnSwapAction(uint32_t player, int32_t action);

    [[nodiscard]] bool IsExchanging(uint32_t player) const { return player < kSlots && exchanging_[player]; }
    [[nodiscard]] const FieldFrameFollow* GetFollow(uint32_t player, uint32_t side) const {
        return player < kSlots && side < kSides && player < playerCount_ ? &follows_[side][player] : nullptr;
    }
    // The layer names of the project by sprite and id; null past them.
    [[nodiscard]] static const char* LayerName(uint32_t sprite, uint32_t id);

private:
    void SetupPlayer(uint32_t player);
    void BeginExchange(uint32_t player, bool blobInFront);
    void SettleSide(uint32_t player, bool blobActive);
    void ShowNextLook(uint32_t player, bool blobLook);
    void ApplyIcons();
    void WriteScores(uint32_t player, const char* text);
    void UpdatePlayer(uint32_t player);
    void UpdateSideFollow(uint32_t player, uint32_t side, const Gumo::P2P::Field2PBase& display);
    void UpdateSideMini(uint32_t player, uint32_t side, const Gumo::P2P::Field2PBase& display);
    void HideSides(uint32_t player);
    [[nodiscard]] LayerKey GetMiniLayer(uint32_t player, uint32_t side) const;

    FieldLayoutView* view_;
    uint32_t playerCount_;
    std::array<std::array<FieldFrameFollow, kSlots>, kSides> follows_{};
    std::array<std::array<FollowPosition, kSlots>, kSides> rest_{};
    std::array<bool, kSlots> exchanging_{};
};

// The swap kind's layout of three or four players: a frame and a plate per seat, and two copies
// of the four-player grid, one for the blob fields and one for the four-block fields, whose cells
// cross over while a seat's fields exchange.
class UIFieldLayoutSwap4p {
public:
    static constexpr uint32_t kSpriteFrames = 0;
    static constexpr uint32_t kSpriteBlobGrid = 1;
    static constexpr uint32_t kSpriteKlotanGrid = 2;
    static constexpr uint32_t kSpriteUser = 3;
    static constexpr uint32_t kSprites = 4;
    static constexpr uint32_t kSeats = 4;
    static constexpr uint32_t kSides = 2;
    static constexpr uint8_t kFrontPriority = 42;
    static constexpr uint8_t kBackPriority = 39;
    static constexpr uint8_t kSettledPriority = 40;

    UIFieldLayoutSwap4p(FieldLayoutView* view, uint32_t playerCount) : view_(view), playerCount_(playerCount) {}

    void OnAddedToWorld();
    // Once a frame: both grid cells of every player follow their displays.
    void Update();
    void OnUpdateHold(bool enabled, int32_t player);
    void OnUpdateScore(uint32_t player, uint32_t score);
    void OnUpdateFormula(uint32_t player, uint32_t base, uint32_t magnification);
    // The exchange messages and the end of a player's lose sequence.
    void OnMessage(const Gumo::MatchMessage& message);
    void OnSwapAction(uint32_t player, int32_t action);

    [[nodiscard]] const FieldFrameFollow* GetFollow(uint32_t player, uint32_t side) const {
        return player < kSeats && side < kSides && player < playerCount_ ? &follows_[side][player] : nullptr;
    }
    // The cast a side's cell is drawn by in its grid copy.
    [[nodiscard]] static const char* CellCast(uint32_t side);

private:
    void SetupPlayer(uint32_t player);
    void BeginExchange(uint32_t player, bool blobInFront);
    void EndExchange(uint32_t player, bool blobActive);
    void SetFramePattern(uint32_t player, bool blobLook);
    void UpdateSide(uint32_t player, uint32_t side);
    void PlayCells(uint32_t player, const char* blobCopy, const char* klotanCopy);

    FieldLayoutView* view_;
    uint32_t playerCount_;
    std::array<std::array<FieldFrameFollow, kSeats>, kSides> follows_{};
};

}  // namespace app::ui::fieldlayout
