#include "src/game/klogumo/operate/rotation_cells.h"

#include "src/game/klogumo/klotan_mino.h"

namespace KloGumo::Operate {
namespace {

constexpr uint32_t kRotationCount = 4;
constexpr uint32_t kPartCount = 4;

constexpr std::array<std::array<uint8_t, 4>, kRotationCount> kCellOrders = {{
    {1, 3, 2, 4},
    {3, 4, 1, 2},
    {4, 2, 3, 1},
    {2, 1, 4, 3},
}};

constexpr std::array<std::array<CellOffset, 4>, kRotationCount> kCellOffsets = {{
    {{{0, 0}, {0, -1}, {1, 0}, {1, -1}}},
    {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
    {{{0, 0}, {0, 1}, {-1, 0}, {-1, 1}}},
    {{{0, 0}, {-1, 0}, {0, -1}, {-1, -1}}},
}};

constexpr std::array<std::array<uint8_t, kPartCount>, 7> kPieceCellCodes = {{
    {3, 2, 3, 2},
    {1, 4, 1, 4},
    {3, 2, 3, 2},
    {4, 1, 4, 1},
    {1, 3, 3, 1},
    {4, 4, 4, 4},
    {2, 3, 3, 2},
}};

}  // namespace

const std::array<uint8_t, 4>& GetRotationCellOrder(uint32_t rotation) {
    return kCellOrders[rotation % kRotationCount];
}

const std::array<CellOffset, 4>& GetRotationCellOffsets(uint32_t rotation) {
    return kCellOffsets[rotation % kRotationCount];
}

uint32_t GetPieceCellCode(uint32_t kind, uint32_t part) {
    if (kind >= kPieceCellCodes.size() || part >= kPartCount) return 0;
    return kPieceCellCodes[kind][part];
}

Gumo::Vec2 GetBlockDrawOffset(const KlotanPiece& model, int32_t block) {
    if (block < 0 || block >= model.GetBlockCount()) return {};
    return {static_cast<float>(model.GetBlockColumn(block) - model.GetColumn()),
            static_cast<float>(model.GetBlockRow(block) - model.GetRow())};
}

}  // namespace KloGumo::Operate
