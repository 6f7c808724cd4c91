#include "src/game/klotan/chain_seed/klotan_chain_seed.h"

#include <algorithm>
#include <array>

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/chain_seed/chain_seed_manager.h"
#include "src/game/gumo/next/next_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"

namespace Klotan::ChainSeed {
namespace {

constexpr int32_t kLevels = Base::kLevelCount;
constexpr int32_t kVariants = Base::kVariantCount;
constexpr int32_t kCells = Base::kPatternRows * Base::kPatternColumns;

struct LevelData {
    uint8_t required[kVariants];
    uint16_t time[kVariants];
    uint16_t score[kVariants];
};

#define KLOTAN_ALL(v) {v, v, v, v, v, v, v, v}
constexpr LevelData kLevelData[kLevels] = {
    {KLOTAN_ALL(6), KLOTAN_ALL(360), KLOTAN_ALL(120)},
    {KLOTAN_ALL(8), KLOTAN_ALL(360), KLOTAN_ALL(160)},
    {KLOTAN_ALL(8), KLOTAN_ALL(360), KLOTAN_ALL(280)},
    {KLOTAN_ALL(10), KLOTAN_ALL(540), KLOTAN_ALL(320)},
    {KLOTAN_ALL(10), KLOTAN_ALL(420), KLOTAN_ALL(490)},
    {KLOTAN_ALL(10), {540, 600, 600, 600, 540, 600, 600, 600}, KLOTAN_ALL(640)},
    {KLOTAN_ALL(9), KLOTAN_ALL(420), KLOTAN_ALL(1080)},
    {KLOTAN_ALL(10), KLOTAN_ALL(540), KLOTAN_ALL(1280)},
    {KLOTAN_ALL(12), KLOTAN_ALL(600), KLOTAN_ALL(1270)},
    {KLOTAN_ALL(12), KLOTAN_ALL(360), KLOTAN_ALL(1660)},
    {{10, 10, 12, 12, 12, 12, 12, 12}, KLOTAN_ALL(600), {2480, 2480, 2060, 2060, 2060, 2060, 2060, 2060}},
    {{12, 12, 10, 10, 12, 12, 10, 10}, KLOTAN_ALL(600), {3250, 3250, 3900, 3900, 3250, 3250, 3900, 3900}},
    {{14, 14, 14, 14, 15, 15, 13, 13}, KLOTAN_ALL(600), {2680, 2680, 2680, 2680, 2500, 2500, 2890, 2890}},
};
#undef KLOTAN_ALL

// The rise pattern of a level and variant: as many rows as the level requires lines stand
// at the bottom; the lowest row has one hole, the others a two-wide well that wanders with
// the height, so every row can be cleared.
constexpr std::array<uint8_t, kCells> MakeRisePattern(int32_t level, int32_t variant) {
    std::array<uint8_t, kCells> rows{};
    const int32_t filled = kLevelData[level].required[variant];
    const uint8_t code = static_cast<uint8_t>(level == 0 ? 1 : 1 + (level + variant) % 7);
    for (int32_t i = Base::kPatternRows - filled; i < Base::kPatternRows; ++i) {
        const int32_t fromBottom = Base::kPatternRows - 1 - i;
        const int32_t well = (3 + level + variant + fromBottom / 6) % 9;
        for (int32_t c = 0; c < Base::kPatternColumns; ++c) {
            const bool hole = fromBottom == 0 ? c == (well + 1) % 10 : (c == well || c == well + 1);
            rows[static_cast<size_t>(i * Base::kPatternColumns + c)] = hole ? 0 : code;
        }
    }
    return rows;
}

constexpr std::array<std::array<std::array<uint8_t, kCells>, kVariants>, kLevels> MakeRisePatterns() {
    std::array<std::array<std::array<uint8_t, kCells>, kVariants>, kLevels> all{};
    for (int32_t level = 0; level < kLevels; ++level) {
        for (int32_t variant = 0; variant < kVariants; ++variant) all[level][variant] = MakeRisePattern(level, variant);
    }
    return all;
}

constexpr auto kRisePatterns = MakeRisePatterns();

// Two bags of the seven kinds in an order that turns with the level and the variant.
constexpr std::array<std::array<std::array<int32_t, Base::kSequenceLength>, kVariants>, kLevels> MakeSequences() {
    constexpr int32_t kOrder[7] = {6, 4, 0, 1, 2, 3, 5};
    std::array<std::array<std::array<int32_t, Base::kSequenceLength>, kVariants>, kLevels> all{};
    for (int32_t level = 0; level < kLevels; ++level) {
        for (int32_t variant = 0; variant < kVariants; ++variant) {
            for (int32_t i = 0; i < 7; ++i) {
                all[level][variant][i] = kOrder[(i + level + 2 * variant) % 7];
                all[level][variant][7 + i] = kOrder[(13 - i + level + variant) % 7];
            }
        }
    }
    return all;
}

constexpr auto kSequences = MakeSequences();

// 20 rows plus the end row, top row first.
constexpr uint8_t kBoards[2][(Base::kPatternRows + 1) * Base::kPatternColumns] = {
    {
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  1, 1, 0, 0, 0, 0, 0, 0, 2, 2,
        1, 1, 1, 0, 0, 0, 0, 2, 2, 2,  3, 3, 3, 3, 0, 0, 4, 4, 4, 4,  3, 3, 3, 3, 0, 4, 4, 4, 4, 4,
        5, 5, 5, 5, 0, 6, 6, 6, 6, 6,  5, 5, 5, 5, 5, 0, 6, 6, 6, 6,  7, 7, 7, 7, 7, 7, 7, 7, 7, 7,
    },
    {
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  9, 9, 9, 9, 9, 9, 0, 9, 9, 9,  9, 9, 9, 9, 9, 0, 0, 9, 9, 9,
        9, 9, 9, 9, 9, 9, 0, 9, 9, 9,  9, 9, 9, 9, 0, 0, 0, 9, 9, 9,  7, 7, 7, 7, 7, 7, 7, 7, 7, 7,
    },
};

int32_t ClampLevel(int32_t level) { return std::clamp(level, 0, kLevels - 1); }

}  // namespace

Base::Base(Gumo::Player::GumoPlayerBase* owner) : GumoChainSeedBase(owner, nullptr) {}

void Base::SelectSeed(uint8_t key, int32_t index) {
    GumoChainSeedBase::SelectSeed(key, index);
    if (GetGameState()->gameKind == Gumo::kKindBigBang && owner_) {
        variant_ = static_cast<uint8_t>(owner_->Random(kVariants));
        armed_ = 1;
    }
}

bool Base::DropSeed() {
    if (!armed_) return false;
    CountDrop();
    armed_ = 0;
    return true;
}

bool Base::PlaceSeed() {
    if (!armed_) return false;
    armed_ = 0;
    return true;
}

uint8_t Base::GetPatternSize(uint8_t n) const {
    const Gumo::ChainSeed::Manager* manager = GetManager();
    if (!manager) return 0;
    return manager->GetPatternGroup(static_cast<uint8_t>(ColourCount() - 3), n).size;
}

const uint8_t* Base::GetRisePattern(int32_t level) const { return kRisePatterns[ClampLevel(level)][variant_].data(); }

const uint8_t* Base::GetBoardPattern(int32_t n) const { return kBoards[n >= 3 && n <= 5 ? 1 : 0]; }

const int32_t* Base::GetPieceSequence(int32_t level) const { return kSequences[ClampLevel(level)][variant_].data(); }

uint32_t Base::GetTimeAllowance(int32_t level) const { return kLevelData[ClampLevel(level)].time[variant_]; }

uint32_t Base::GetScorePerLine(int32_t level) const { return kLevelData[ClampLevel(level)].score[variant_]; }

uint32_t Base::GetRequiredLines(int32_t level) const { return kLevelData[ClampLevel(level)].required[variant_]; }

}  // namespace Klotan::ChainSeed
