#include "src/game/klogumo/shape_table.h"

namespace KloGumo {
namespace {

constexpr int32_t kBlockColors[kMaxShapeBlocks] = {0, 1, 2, 5};

// Kick rows: state 0..3, five (x, y) tests each.
using KickTable = int32_t[4][kKickTestCount][2];

constexpr ShapeRecord MakeShape(int32_t count, const int32_t (&blocks)[kMaxShapeBlocks][2], const KickTable& kicks) {
    ShapeRecord record{};
    record.blockCount = count;
    for (int32_t b = 0; b < kMaxShapeBlocks; ++b) {
        record.blocks[b][0] = blocks[b][0];
        record.blocks[b][1] = blocks[b][1];
        record.colors[b] = count > 0 ? kBlockColors[b] : 0;
    }
    for (int32_t s = 0; s < 4; ++s) {
        for (int32_t t = 0; t < kKickTestCount; ++t) {
            record.kicks[s][t][0] = kicks[s][t][0];
            record.kicks[s][t][1] = kicks[s][t][1];
        }
    }
    return record;
}

constexpr KickTable kNoKicks = {};
constexpr KickTable kCommonKicks = {
    {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    {{0, 0}, {1, 0}, {1, 1}, {0, -2}, {1, -2}},
    {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    {{0, 0}, {-1, 0}, {-1, 1}, {0, -2}, {-1, -2}},
};
constexpr KickTable kSquareKicks = {
    {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    {{0, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    {{-1, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    {{-1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
};
constexpr KickTable kLongKicks = {
    {{0, 0}, {-1, 0}, {2, 0}, {-1, 0}, {2, 0}},
    {{-1, 0}, {0, 0}, {0, 0}, {0, -1}, {0, 2}},
    {{-1, -1}, {1, -1}, {-2, -1}, {1, 0}, {-2, 0}},
    {{0, -1}, {0, -1}, {0, -1}, {0, 1}, {0, -2}},
};
constexpr KickTable kPairKicks = {
    {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    {{-1, 0}, {-1, 1}, {0, 0}, {0, 1}, {0, 0}},
    {{-1, -1}, {-2, 0}, {0, 0}, {-1, 0}, {0, 0}},
    {{0, -1}, {-1, -1}, {0, 0}, {-1, 1}, {0, 0}},
};

constexpr int32_t kNone[kMaxShapeBlocks][2] = {};

constexpr ShapeRecord kShapes[kShapeKindCount] = {
    MakeShape(4, {{0, 0}, {0, 1}, {-1, 0}, {1, 1}}, kCommonKicks),   // S
    MakeShape(4, {{0, 0}, {0, 1}, {1, 0}, {-1, 1}}, kCommonKicks),   // Z
    MakeShape(4, {{0, 0}, {-1, 0}, {1, 0}, {-1, 1}}, kCommonKicks),  // J
    MakeShape(4, {{0, 0}, {1, 0}, {-1, 0}, {1, 1}}, kCommonKicks),   // L
    MakeShape(4, {{0, 0}, {0, 1}, {-1, 0}, {1, 0}}, kCommonKicks),   // T
    MakeShape(4, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, kSquareKicks),    // O
    MakeShape(4, {{0, 0}, {1, 0}, {2, 0}, {-1, 0}}, kLongKicks),     // I
    MakeShape(0, kNone, kNoKicks),
    MakeShape(0, kNone, kNoKicks),
    MakeShape(0, kNone, kNoKicks),
    MakeShape(2, {{0, 0}, {1, 0}, {0, 0}, {0, 0}}, kPairKicks),
    MakeShape(1, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, kNoKicks),
    MakeShape(0, kNone, kNoKicks),
};

}  // namespace

const ShapeRecord* BuildShapeTable() { return kShapes; }

const ShapeRecord* GetShape(int32_t kind) {
    return kind >= 0 && kind < kShapeKindCount ? &kShapes[kind] : nullptr;
}

}  // namespace KloGumo
