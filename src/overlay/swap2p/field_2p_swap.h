#pragma once
#include <array>
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/system/task_ref.h"

namespace Gumo::P2P {
class Field2PBase;
}

namespace Swap::P2P {

using Gumo::Vec2;

// Where a screen shape's slots put their two fields (pixels of the 1,920 x 1,080 screen, by
// display slot): the side in play large in the slot's place, the other one small at its
// corner, and the points an exchange swings the fields through.
struct SwapLayout {
    static constexpr uint32_t kSlots = 4;
    std::array<Vec2, kSlots> blobBase{};
    std::array<Vec2, kSlots> klotanBase{};
    std::array<Vec2, kSlots> blobSmallCorner{};
    std::array<Vec2, kSlots> klotanSmallCorner{};
    std::array<Vec2, kSlots> shrinkingMiddle{};
    std::array<Vec2, kSlots> growingMiddle{};
    // The scale of the field in play and of each side when small, against the display's own.
    float largeScale = 1.0f;
    float blobSmallScale = 1.0f;
    float klotanSmallScale = 1.0f;

    // The two-field screen: the other field small towards the middle, by slot parity.
    [[nodiscard]] static const SwapLayout& TwoPlayer();
    [[nodiscard]] Vec2 BlobSmallOrigin(uint8_t displaySlot) const;
    [[nodiscard]] Vec2 KlotanSmallOrigin(uint8_t displaySlot) const;
    [[nodiscard]] static uint32_t SlotOf(uint8_t displaySlot) { return displaySlot % kSlots; }
};

// Where a slot's two fields sit: the side in play in the player's usual place, the other one
// small towards the middle of the screen (pixels of the 1,920 x 1,080 screen, by slot parity).
struct SwapPlacement {
    static constexpr float kBlobSmallScale = 0.56f;
    static constexpr float kKlotanSmallScale = 0.62f;

    // The position of the four-block display of a slot.
    [[nodiscard]] static Vec2 KlotanBase(uint8_t displaySlot);
    // Draw-frame origin of the small field, against its display's own position.
    [[nodiscard]] static Vec2 BlobSmallOrigin(uint8_t displaySlot);
    [[nodiscard]] static Vec2 KlotanSmallOrigin(uint8_t displaySlot);
};

// Ranks a side's display as the large field of its slot (its parts of play shown, its cells and
// background over the small field's) or as the small one.
void RankSideField(Gumo::P2P::Field2PBase* display, bool large);
// Puts a side's display at a draw-frame origin and scale, ranked as large or small.
void PlaceSideField(Gumo::P2P::Field2PBase* display, Vec2 origin, Vec2 scale, bool large);

// The motion of one exchange: the growing field swings out to a middle point past its end size
// and settles, the shrinking one the same way into the small place, in two stages of 15 frames.
class ExchangeMotion {
public:
    static constexpr float kStageFrames = 15.0f;
    enum Phase : int32_t { kFirstHalf = 0, kSecondHalf = 1, kFinishing = 2, kDone = 3 };
    enum Field : uint32_t { kShrinking = 0, kGrowing = 1 };

    struct Track {
        Vec2 current, middle, end, start;
    };
    struct FieldMotion {
        Track origin;
        Track scale;
    };

    // toKlotan: the four-block field grows. displaySlot picks the middle points (slots 0 and 1;
    // other slots take slot 0's or 1's by parity).
    void Begin(bool toKlotan, uint8_t displaySlot, Vec2 shrinkingOrigin, Vec2 shrinkingScale, Vec2 growingOrigin,
               Vec2 growingScale, Vec2 smallOrigin, const SwapLayout& layout = SwapLayout::TwoPlayer());
    // One frame; answers true on the last one (the 30th), when the sides are exchanged.
    bool Step();
    void Reset();

    [[nodiscard]] bool IsRunning() const { return running_; }
    [[nodiscard]] bool IsToKlotan() const { return toKlotan_; }
    [[nodiscard]] int32_t GetPhase() const { return phase_; }
    [[nodiscard]] const FieldMotion& Get(Field field) const { return fields_[field]; }
    // True once per exchange, on the first frame the growing field is drawn larger than the
    // shrinking one.
    bool TakeCrossing();

private:
    FieldMotion fields_[2]{};
    int32_t phase_ = kFirstHalf;
    float frame_ = 0.0f;
    bool toKlotan_ = false;
    bool running_ = false;
    bool crossed_ = false;
};

// The swap animator of a player: plays the exchange of the slot's two field displays and, when
// it finishes, hands the turn back to the rules.
class Field2pSwap {
public:
    explicit Field2pSwap(uint8_t player, const SwapLayout& layout = SwapLayout::TwoPlayer())
        : player_(player), layout_(&layout) {}
    virtual ~Field2pSwap() = default;

    // Starts an exchange between the two displays (either may be null: the motion still runs,
    // so the rules' turn ends on time).
    virtual void Begin(Gumo::P2P::Field2PBase* blob, Gumo::P2P::Field2PBase* klotan);
    virtual void Reset();
    virtual void Update();

    [[nodiscard]] const ExchangeMotion& GetMotion() const { return motion_; }
    // The side the rules play: it changes when an exchange finishes (as the rules' own turn
    // without displays does), or at once for a start on the four-block side.
    [[nodiscard]] bool IsBlobFront() const { return blobFront_; }
    void SetBlobFront(bool blobFront) { blobFront_ = blobFront; }
    [[nodiscard]] uint8_t GetPlayer() const { return player_; }

    [[nodiscard]] const SwapLayout& GetLayout() const { return *layout_; }

private:
    void Apply();
    void Finish();

    uint8_t player_;
    const SwapLayout* layout_;
    TaskRef blob_;
    TaskRef klotan_;
    ExchangeMotion motion_;
    bool blobFront_ = true;
};

}  // namespace Swap::P2P
