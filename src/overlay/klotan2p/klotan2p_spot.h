#pragma once
#include <array>
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/overlay/gumo2p/field/field_spot_2p.h"

namespace Gumo::Field {
class GumoFieldBase;
}
namespace Klotan {
class KlotanPieceInterface;
}

namespace Klotan::P2P {

class Field2P;

// The spots that stay where a piece locked: each full for 13 frames, then shrinking to nothing
// over the next 12. At most 200 at once; an owner is lit by one spot only.
class SpotList {
public:
    static constexpr uint32_t kSpots = 200;
    static constexpr int32_t kShownFrames = 12;
    static constexpr int32_t kFadeFrames = 12;

    struct SpotRecord {
        static constexpr uint32_t kFree = 0;
        static constexpr uint32_t kShown = 3;
        static constexpr uint32_t kFading = 4;
        uint32_t state = kFree;
        int32_t frames = 0;
        float scale = 1.0f;
        Gumo::Vec2 at;
        Gumo::Vec2 size;
        const void* owner = nullptr;
    };

    void ClearSpots() { spots_ = {}; }
    void ClearSpot(uint32_t i) {
        if (i < kSpots) spots_[i] = {};
    }
    // A new spot in the first free record; nothing when one with the same owner exists or all
    // are in use.
    void AddSpot(Gumo::Vec2 at, Gumo::Vec2 size, const void* owner);
    // One frame of every spot's life.
    void UpdateSpots();
    [[nodiscard]] uint32_t Count() const;
    [[nodiscard]] const SpotRecord& Get(uint32_t i) const { return spots_[i]; }

private:
    std::array<SpotRecord, kSpots> spots_{};
};

// The spot lights of a darkened four-block field (party and boss battle kinds): one that
// follows the falling piece, and spots that stay where a piece locked, full for 13 frames and
// shrinking to nothing over the next 12. The shared base switches the darkness on and off,
// sweeps its searchlight and covers what no spot marked.
class FieldSpot2P : public Gumo::P2P::FieldSpot2PBase {
public:
    static constexpr float kSpotDepth = -5.0f;

    explicit FieldSpot2P(Field2P* display);

    void Draw(void* context) override;
    void Reset();
    // The centre (field pixels, y down from the top) and size (cells) of a piece's spot.
    static void GetPieceSpot(const KlotanPieceInterface& piece, Gumo::Vec2 cellSize, Gumo::Vec2* centre,
                             Gumo::Vec2* size);
    [[nodiscard]] const SpotList& GetSpots() const { return spots_; }
    // Follows the falling piece: a locked piece leaves one fading spot (once).
    void DrawPieceSpot(const KlotanPieceInterface* piece);
    // In the party kind, the item blocks among the field's grid objects: one still falling is
    // lit where it is, and one that came to rest this frame leaves a fading spot (once).
    void DrawItemSpots(const Gumo::Field::GumoFieldBase& rules);
    // Where the spot of a 2 x 2 item block of a grid column and row stands (field pixels, y
    // down from the top).
    [[nodiscard]] static Gumo::Vec2 ItemSpotCentre(int32_t column, int32_t row, Gumo::Vec2 cellSize);
    // How many falling item blocks the last draw lit.
    [[nodiscard]] uint32_t GetFallingItemSpotCount() const { return fallingItemSpots_; }

private:
    void DrawSpot(Gumo::Vec2 at, Gumo::Vec2 size, float scale);

    SpotList spots_;
    Gumo::Vec2 cellSize_{36.0f, 36.0f};
    bool pieceLocked_ = false;
    bool pieceShown_ = false;
    uint32_t fallingItemSpots_ = 0;
    Gumo::Vec2 pieceCentre_;
    Gumo::Vec2 pieceSize_;
};

}  // namespace Klotan::P2P
