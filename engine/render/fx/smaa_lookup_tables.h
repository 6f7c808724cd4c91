#pragma once
#include <cstdint>
#include <vector>

namespace rk::vadrel {

// The two look-up textures of the morphological anti-aliasing, computed from the geometry they
// stand for rather than stored.
//
// The area table answers "how much of this pixel lies on the far side of the line that an
// aliased edge stands for". Its left half holds the orthogonal edges: a 5 x 5 grid of 16 x 16
// cells, the cell chosen by the crossing edges found at each end of the edge (0: none, 1: one
// above or to the left, 3: one below or to the right, 4: both), the texel inside the cell by the
// square roots of the distances to the two ends. Its right half holds the diagonal lines: a 4 x 4
// grid of 20 x 20 cells chosen by the ends' crossing codes, the texel by the plain distances.
// Seven such bands lie one under the other, one per sub-pixel offset; the single-sample frame
// reads the first. Each texel holds two weights: red, how much the pixel on the near side of the
// edge takes from the far side; green, how much the far-side pixel takes from the near side.
//
// The search table turns one filtered fetch of four edge flags into the number of pixels (0 to
// 2, stored as 0, 127, 254) that an edge search takes in its last step: the left half for the
// searches towards the left or top, the right half for those towards the right or bottom; rows
// run from the top flags' value 1 down to 0.
class SMAALookupTables {
public:
    static constexpr uint32_t kAreaWidth = 160;
    static constexpr uint32_t kAreaHeight = 560;
    static constexpr uint32_t kAreaRowPitch = kAreaWidth * 2;
    static constexpr uint32_t kAreaBands = 7;
    static constexpr uint32_t kAreaBandHeight = kAreaHeight / kAreaBands;
    static constexpr uint32_t kOrthoCell = 16;
    static constexpr uint32_t kOrthoCodes = 5;
    static constexpr uint32_t kDiagCell = 20;
    static constexpr uint32_t kDiagCodes = 4;
    static constexpr uint32_t kDiagFirstColumn = kOrthoCell * kOrthoCodes;
    static constexpr uint32_t kSearchWidth = 66;
    static constexpr uint32_t kSearchHeight = 33;
    static constexpr uint32_t kSearchHalf = kSearchWidth / 2;
    static constexpr uint8_t kSearchStep = 127;

    struct Weights {
        float nearSide = 0.0f;
        float farSide = 0.0f;
    };

    // R8G8 texels, kAreaRowPitch bytes a row.
    [[nodiscard]] static std::vector<uint8_t> MakeAreaTable();
    // R8 texels, kSearchWidth bytes a row.
    [[nodiscard]] static std::vector<uint8_t> MakeSearchTable();

    // The unquantised weights behind one texel: an orthogonal edge with crossing codes
    // `leftCode`/`rightCode` (0, 1, 3 or 4), `left`/`right` pixels to its ends and a sub-pixel
    // offset across the edge.
    [[nodiscard]] static Weights OrthogonalArea(uint32_t leftCode, uint32_t rightCode, float left, float right,
                                                float offset);
    // A diagonal line with end codes 0 to 3 (1: an upright edge goes on past that end, 2: a
    // flat one does; 0 and 3 leave the end between the two), `left`/`right` pixels to its
    // ends and a sub-pixel offset along both axes.
    [[nodiscard]] static Weights DiagonalArea(uint32_t leftCode, uint32_t rightCode, float left, float right,
                                              float offsetX, float offsetY);
    // The search table's step count for a fetch whose left (crossing) flags filter to
    // `crossing` / 32 and whose top flags filter to `along` / 32; -1 for a value no flags give.
    [[nodiscard]] static int32_t SearchSteps(bool towardsStart, uint32_t crossing, uint32_t along);
};

}  // namespace rk::vadrel
