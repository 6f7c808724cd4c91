#include "src/game/think/linked_group_planes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "src/game/gumo/gumo_row_masks.h"
#include "src/game/gumo/gumo_types.h"

namespace Gumo::Think {
namespace {

constexpr int32_t kHalfBits = 32;
constexpr int32_t kPlaneColumns = LinkedGroupPlanes::kMaxPlayingColumns;

// A cell's links of two opposite directions as a bit in each half of a word, so that one
// shift by the row puts both into their column's row masks.
constexpr std::array<uint64_t, 16> SpreadLinks(uint8_t lowLink, uint8_t highLink) {
    std::array<uint64_t, 16> spread{};
    for (uint32_t links = 0; links < spread.size(); ++links) {
        spread[links] = ((links & lowLink) ? 1ull : 0ull) | ((links & highLink) ? 1ull << kHalfBits : 0ull);
    }
    return spread;
}
constexpr std::array<uint64_t, 16> kVerticalLinks = SpreadLinks(kLinkDown, kLinkUp);
constexpr std::array<uint64_t, 16> kSideLinks = SpreadLinks(kLinkRight, kLinkLeft);

// The playing columns of a row whose cells hold a colour, a bit per field column.
uint32_t ColourColumns(const ChainSimulate::CompactCell* line, int32_t playing) {
    static_assert(offsetof(ChainSimulate::CompactCell, kind) == 0 && sizeof(ChainSimulate::CompactCell) == 4,
                  "a cell a 32-bit lane, its kind the low byte");
#if defined(__SSE2__)
    if (playing == LinkedGroupPlanes::kMaxPlayingColumns) {
        // The eight kinds in 16-bit lanes, told colour or not all at once.
        const __m128i kindByte = _mm_set1_epi32(0xFF);
        const __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + 1));
        const __m128i right = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + 5));
        const __m128i kinds = _mm_packs_epi32(_mm_and_si128(left, kindByte), _mm_and_si128(right, kindByte));
        const __m128i colours = _mm_and_si128(_mm_cmpgt_epi16(kinds, _mm_set1_epi16(kKindColorFirst - 1)),
                                              _mm_cmplt_epi16(kinds, _mm_set1_epi16(kKindColorLast + 1)));
        return static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(colours, _mm_setzero_si128()))) << 1;
    }
#endif
    uint32_t columns = 0;
    for (int32_t c = 1; c <= playing; ++c) columns |= IsColorKind(line[c].kind) ? 1u << c : 0u;
    return columns;
}

#if defined(__SSE2__)
constexpr int32_t kColours = 5;
constexpr int32_t kRegisterColumns = 4;

// The colours of four columns of the board's masks side by side, a register of the four columns
// for each colour (a slot's low half: the planes hold no row past 31).
void ColoursOfFourColumns(const ChainSimulate::RowMasks::Column* column, __m128i (&byColour)[kColours]) {
    static_assert(kKindColorFirst == 1 && kKindColorLast == kColours && ChainSimulate::RowMasks::kSlots == 8,
                  "a column's colours are its slots 1 to 5");
    // A column's colours 1 to 4 in 32-bit lanes, then turned to a register per colour.
    __m128i byColumn[kRegisterColumns];
    for (int32_t i = 0; i < kRegisterColumns; ++i) {
        const __m128 low = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(column[i].slots + 1)));
        const __m128 high = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(column[i].slots + 3)));
        byColumn[i] = _mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)));
    }
    const __m128i firstTwoLow = _mm_unpacklo_epi32(byColumn[0], byColumn[1]);
    const __m128i lastTwoLow = _mm_unpacklo_epi32(byColumn[2], byColumn[3]);
    const __m128i firstTwoHigh = _mm_unpackhi_epi32(byColumn[0], byColumn[1]);
    const __m128i lastTwoHigh = _mm_unpackhi_epi32(byColumn[2], byColumn[3]);
    byColour[0] = _mm_unpacklo_epi64(firstTwoLow, lastTwoLow);
    byColour[1] = _mm_unpackhi_epi64(firstTwoLow, lastTwoLow);
    byColour[2] = _mm_unpacklo_epi64(firstTwoHigh, lastTwoHigh);
    byColour[3] = _mm_unpackhi_epi64(firstTwoHigh, lastTwoHigh);
    const auto fifth = [&](int32_t i) { return static_cast<int32_t>(static_cast<uint32_t>(column[i].slots[kColours])); };
    byColour[4] = _mm_set_epi32(fifth(3), fifth(2), fifth(1), fifth(0));
}
#endif

// Each byte's count of bits.
uint32_t ByteCounts(uint32_t x) {
    x = x - ((x >> 1) & 0x55555555u);
    x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
    return (x + (x >> 4)) & 0x0F0F0F0Fu;
}

uint32_t SumOfBytes(uint32_t x) {
    x += x >> 8;
    x += x >> 16;
    return x & 0xFFu;
}

}  // namespace

bool LinkedGroupPlanes::Score(const Cell* cells, int32_t columns, int32_t rows, const ConnectionTerms& terms, int64_t* sum) {
    if (!Holds(columns, rows)) return false;
    Read(cells, columns, rows);
    if (!LinksPairUp()) return false;
    *sum += TermsOfRead(terms);
    return true;
}

int64_t LinkedGroupPlanes::TermsOfRead(const ConnectionTerms& terms) const {
    return (terms.diagonal ? Diagonals(terms.unit) : 0) + GroupTerms(terms.weights);
}

void LinkedGroupPlanes::Read(const Cell* cells, int32_t columns, int32_t rows) {
    columns_ = columns;
    std::memset(colour_, 0, sizeof colour_);
    std::memset(vertical_, 0, sizeof vertical_);
    std::memset(sideways_, 0, sizeof sideways_);
    std::memset(blobs_, 0, sizeof blobs_);
    kinds_ = 0;
    const int32_t playing = columns - 2;
    for (int32_t row = 1; row <= rows - 2; ++row) {
        const Cell* line = cells + row * columns;
        const uint32_t bit = 1u << row;
        for (uint32_t blobs = ColourColumns(line, playing); blobs != 0; blobs &= blobs - 1) {
            const int32_t column = std::countr_zero(blobs);
            const Cell& cell = line[column];
            colour_[cell.kind][column] |= bit;
            blobs_[column] |= bit;
            kinds_ |= 1u << cell.kind;
            const uint8_t links = cell.flags & ChainSimulate::GumoChainSimulateBase::kLinkMask;
            vertical_[column] |= kVerticalLinks[links] << row;
            sideways_[column] |= kSideLinks[links] << row;
        }
    }
    for (int32_t c = 0; c < kSpan; ++c) {
        down_[c] = static_cast<uint32_t>(vertical_[c]);
        up_[c] = static_cast<uint32_t>(vertical_[c] >> kHalfBits);
        right_[c] = static_cast<uint32_t>(sideways_[c]);
        left_[c] = static_cast<uint32_t>(sideways_[c] >> kHalfBits);
    }
    JoinLinks();
}

bool LinkedGroupPlanes::ScoreLikeLinked(const ChainSimulate::RowMasks::Column* masks, int32_t playing, int32_t rows,
                                        const ConnectionTerms& terms, int64_t* sum) {
    if (!Holds(playing + 2, rows)) return false;
    ReadLikeLinked(masks, playing, rows);
    *sum += TermsOfRead(terms);
    return true;
}

void LinkedGroupPlanes::ReadLikeLinked(const ChainSimulate::RowMasks::Column* masks, int32_t playing, int32_t rows) {
    columns_ = playing + 2;
    const auto scored = static_cast<uint32_t>(ChainSimulate::RowMasks::RowsFrom(1, rows - 2));
    const auto linkedRows = static_cast<uint32_t>(ChainSimulate::RowMasks::RowsFrom(ChainSimulate::RowMasks::kFirstPlayRow, rows - 2));
    kinds_ = 0;
    std::memset(right_, 0, sizeof right_);
    std::memset(left_, 0, sizeof left_);
    // Like links pair up: a link up is the link down of the blob above, a link left the link
    // right of the blob beside. A column holds few of the colours.
#if defined(__SSE2__)
    const bool byLanes = playing == kPlaneColumns;
    if (byLanes) ReadEightColumns(masks, scored, linkedRows);
#else
    constexpr bool byLanes = false;
#endif
    if (!byLanes) {
        std::memset(colour_, 0, sizeof colour_);
        std::memset(blobs_, 0, sizeof blobs_);
        std::memset(down_, 0, sizeof down_);
        std::memset(up_, 0, sizeof up_);
    }
    for (int32_t c = 1; c <= playing && !byLanes; ++c) {
        uint32_t down = 0;
        for (int32_t kind = kKindColorFirst; kind <= static_cast<int32_t>(kKindColorLast); ++kind) {
            const uint32_t p = static_cast<uint32_t>(masks[c - 1].slots[kind]) & scored;
            if (p == 0) continue;
            colour_[kind][c] = p;
            blobs_[c] |= p;
            kinds_ |= 1u << kind;
            down |= p & (p >> 1);
        }
        down_[c] = down & linkedRows;
        up_[c] = down_[c] << 1;
    }
#if defined(__SSE2__)
    // Four columns a register, each beside the next; the planes hold nothing right of the last
    // playing column, so the last one links right to nothing.
    static_assert(kPlaneColumns == 8 && kSpan == 10, "two registers of four columns");
    constexpr int32_t kLanes = 4;
    const __m128i linked = _mm_set1_epi32(static_cast<int32_t>(linkedRows));
    for (int32_t first = 1; first <= kPlaneColumns; first += kLanes) {
        __m128i across = _mm_setzero_si128();
        for (int32_t kind = kKindColorFirst; kind <= static_cast<int32_t>(kKindColorLast); ++kind) {
            const __m128i own = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colour_[kind] + first));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colour_[kind] + first + 1));
            across = _mm_or_si128(across, _mm_and_si128(own, next));
        }
        across = _mm_and_si128(across, linked);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(right_ + first), across);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(left_ + first + 1), across);
    }
#else
    for (int32_t c = 1; c < playing; ++c) {
        uint32_t across = 0;
        for (int32_t kind = kKindColorFirst; kind <= static_cast<int32_t>(kKindColorLast); ++kind) {
            across |= colour_[kind][c] & colour_[kind][c + 1];
        }
        right_[c] = across & linkedRows;
        left_[c + 1] = right_[c];
    }
#endif
    JoinLinks();
}

#if defined(__SSE2__)
void LinkedGroupPlanes::ReadEightColumns(const ChainSimulate::RowMasks::Column* masks, uint32_t scored, uint32_t linkedRows) {
    static_assert(kPlaneColumns == 8 && kSpan == 10, "two registers of four columns");
    constexpr int32_t kLanes = 4;
    // Every plane's playing columns are written below; the walls' columns read nothing.
    constexpr int32_t kRightWall = kSpan - 1;
    for (int32_t kind = kKindColorFirst; kind <= static_cast<int32_t>(kKindColorLast); ++kind) {
        colour_[kind][0] = colour_[kind][kRightWall] = 0;
    }
    blobs_[0] = blobs_[kRightWall] = down_[0] = down_[kRightWall] = up_[0] = up_[kRightWall] = 0;
    const __m128i scoredRows = _mm_set1_epi32(static_cast<int32_t>(scored));
    const __m128i linked = _mm_set1_epi32(static_cast<int32_t>(linkedRows));
    __m128i present[kColours];
    for (__m128i& colour : present) colour = _mm_setzero_si128();
    for (int32_t first = 1; first <= kPlaneColumns; first += kLanes) {
        __m128i byColour[kColours];
        ColoursOfFourColumns(masks + (first - 1), byColour);
        __m128i blobs = _mm_setzero_si128();
        __m128i down = _mm_setzero_si128();
        for (int32_t k = 0; k < kColours; ++k) {
            const __m128i p = _mm_and_si128(byColour[k], scoredRows);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(colour_[kKindColorFirst + k] + first), p);
            blobs = _mm_or_si128(blobs, p);
            down = _mm_or_si128(down, _mm_and_si128(p, _mm_srli_epi32(p, 1)));
            present[k] = _mm_or_si128(present[k], p);
        }
        down = _mm_and_si128(down, linked);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(blobs_ + first), blobs);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(down_ + first), down);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(up_ + first), _mm_slli_epi32(down, 1));
    }
    constexpr int32_t kEveryLaneEmpty = 0xFFFF;
    for (int32_t k = 0; k < kColours; ++k) {
        const bool held = _mm_movemask_epi8(_mm_cmpeq_epi32(present[k], _mm_setzero_si128())) != kEveryLaneEmpty;
        kinds_ |= static_cast<uint32_t>(held) << (kKindColorFirst + k);
    }
}
#endif

void LinkedGroupPlanes::JoinLinks() {
    for (int32_t c = 0; c < kSpan; ++c) linked_[c] = down_[c] | up_[c] | right_[c] | left_[c];
}

bool LinkedGroupPlanes::LinksPairUp() {
    // Only blobs of the scored rows are in the planes: a link to anything else finds no link back.
    uint32_t unpaired = 0;
    for (int32_t c = 1; c <= kPlaneColumns; ++c) {
        unpaired |= (down_[c] & ~(up_[c] >> 1)) | (up_[c] & ~(down_[c] << 1)) | (right_[c] & ~left_[c + 1]) |
                    (left_[c] & ~right_[c - 1]);
    }
    return unpaired == 0;
}

int64_t LinkedGroupPlanes::Diagonals(int32_t unit) const {
#if defined(__SSE2__)
    const int64_t lanes = DiagonalsByLanes(unit);
    // A build without the lanes counts by columns, and the brains must choose alike on every
    // machine: debug builds check both counts.
    assert(lanes == DiagonalsByColumns(unit));
    return lanes;
#else
    return DiagonalsByColumns(unit);
#endif
}

int64_t LinkedGroupPlanes::DiagonalsByColumns(int32_t unit) const {
    // By depth and side, the blobs with a like blob `depth` rows down one column left, and one
    // column right; the planes hold no row below the scored ones, so deeper diagonals end there.
    Plane near[2 * kDiagonalDepth]{};
    for (int32_t kind = kKindColorFirst; kind <= static_cast<int32_t>(kKindColorLast); ++kind) {
        if (!(kinds_ & (1u << kind))) continue;
        const Plane& p = colour_[kind];
        for (int32_t depth = 1; depth <= kDiagonalDepth; ++depth) {
            for (int32_t c = 1; c <= kPlaneColumns; ++c) {
                near[2 * depth - 2][c] |= p[c] & (p[c - 1] >> depth);
                near[2 * depth - 1][c] |= p[c] & (p[c + 1] >> depth);
            }
        }
    }
    // Each blob's count of diagonals (up to six) in three bit slices.
    auto add = [](uint32_t a, uint32_t b, uint32_t c, uint32_t* carry) {
        *carry = (a & b) | (c & (a ^ b));
        return a ^ b ^ c;
    };
    // Each column's count of diagonals, of blobs without a link and of linked ones: a byte
    // counts at most 8 + 16 + 32, the four bytes of a column at most 224.
    int64_t whole = 0;
    int64_t half = 0;
    for (int32_t c = 1; c <= kPlaneColumns; ++c) {
        uint32_t firstCarry = 0;
        uint32_t secondCarry = 0;
        uint32_t fours = 0;
        const uint32_t firstSum = add(near[0][c], near[1][c], near[2][c], &firstCarry);
        const uint32_t secondSum = add(near[3][c], near[4][c], near[5][c], &secondCarry);
        const uint32_t ones = firstSum ^ secondSum;
        const uint32_t twos = add(firstCarry, secondCarry, firstSum & secondSum, &fours);
        auto count = [&](uint32_t blobs) {
            return SumOfBytes(ByteCounts(ones & blobs) + 2 * ByteCounts(twos & blobs) + 4 * ByteCounts(fours & blobs));
        };
        whole += count(~linked_[c]);
        half += count(linked_[c]);
    }
    return whole * unit + half * (unit / 2);
}

#if defined(__SSE2__)
int64_t LinkedGroupPlanes::DiagonalsByLanes(int32_t unit) const {
    // As DiagonalsByColumns counts them, four columns a register: lanes of columns 1 to 4 and
    // 5 to 8, their neighbours read one column to either side (the walls read nothing).
    static_assert(kPlaneColumns == 8 && kSpan == 10, "two registers of four columns");
    constexpr int32_t kLanes = 4;
    const auto columnsFrom = [](const uint32_t* plane, int32_t first) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(plane + first));
    };
    __m128i near[2][2 * kDiagonalDepth];
    for (auto& half : near) {
        for (__m128i& depthSide : half) depthSide = _mm_setzero_si128();
    }
    for (int32_t kind = kKindColorFirst; kind <= static_cast<int32_t>(kKindColorLast); ++kind) {
        if (!(kinds_ & (1u << kind))) continue;
        const Plane& p = colour_[kind];
        for (int32_t half = 0; half < 2; ++half) {
            const int32_t first = 1 + half * kLanes;
            const __m128i own = columnsFrom(p, first);
            const __m128i left = columnsFrom(p, first - 1);
            const __m128i right = columnsFrom(p, first + 1);
            for (int32_t depth = 1; depth <= kDiagonalDepth; ++depth) {
                const __m128i shift = _mm_cvtsi32_si128(depth);
                __m128i* at = near[half] + 2 * depth - 2;
                at[0] = _mm_or_si128(at[0], _mm_and_si128(own, _mm_srl_epi32(left, shift)));
                at[1] = _mm_or_si128(at[1], _mm_and_si128(own, _mm_srl_epi32(right, shift)));
            }
        }
    }
    const auto add = [](__m128i a, __m128i b, __m128i c, __m128i* carry) {
        *carry = _mm_or_si128(_mm_and_si128(a, b), _mm_and_si128(c, _mm_xor_si128(a, b)));
        return _mm_xor_si128(_mm_xor_si128(a, b), c);
    };
    const auto byteCounts = [](__m128i x) {
        x = _mm_sub_epi32(x, _mm_and_si128(_mm_srli_epi32(x, 1), _mm_set1_epi32(0x55555555)));
        x = _mm_add_epi32(_mm_and_si128(x, _mm_set1_epi32(0x33333333)), _mm_and_si128(_mm_srli_epi32(x, 2), _mm_set1_epi32(0x33333333)));
        return _mm_and_si128(_mm_add_epi32(x, _mm_srli_epi32(x, 4)), _mm_set1_epi32(0x0F0F0F0F));
    };
    // Each byte counts at most 8 + 16 + 32: the sums of all bytes are the columns' counts.
    __m128i whole = _mm_setzero_si128();
    __m128i half = _mm_setzero_si128();
    for (int32_t part = 0; part < 2; ++part) {
        const __m128i* at = near[part];
        __m128i firstCarry;
        __m128i secondCarry;
        __m128i fours;
        const __m128i firstSum = add(at[0], at[1], at[2], &firstCarry);
        const __m128i secondSum = add(at[3], at[4], at[5], &secondCarry);
        const __m128i ones = _mm_xor_si128(firstSum, secondSum);
        const __m128i twos = add(firstCarry, secondCarry, _mm_and_si128(firstSum, secondSum), &fours);
        const auto count = [&](__m128i blobs) {
            const __m128i twice = byteCounts(_mm_and_si128(twos, blobs));
            const __m128i four = byteCounts(_mm_and_si128(fours, blobs));
            const __m128i sum = _mm_add_epi8(byteCounts(_mm_and_si128(ones, blobs)), _mm_add_epi8(twice, twice));
            return _mm_sad_epu8(_mm_add_epi8(sum, _mm_slli_epi32(four, 2)), _mm_setzero_si128());
        };
        const __m128i linked = columnsFrom(linked_, 1 + part * kLanes);
        whole = _mm_add_epi64(whole, count(_mm_andnot_si128(linked, _mm_set1_epi32(-1))));
        half = _mm_add_epi64(half, count(linked));
    }
    const auto total = [](__m128i sums) {
        return static_cast<int64_t>(_mm_cvtsi128_si32(sums)) + static_cast<int64_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    };
    return total(whole) * unit + total(half) * (unit / 2);
}
#endif

int64_t LinkedGroupPlanes::GroupTerms(const uint8_t* weights) const {
    // A group of n blobs whose first blob in scan order weighs w is charged (k / 4) n^2 + k,
    // k = (50 - w) * 256: for one, two and three blobs 320, 512 and 832 times (50 - w). The
    // three kinds of first blobs are charged in one pass over the columns.
    auto charges = [&](const Plane& singles, const Plane& pairs, const Plane& triples) {
        // Each size's (50 - w) summed over its first blobs, times its factor once.
        int32_t singleSum = 0;
        int32_t pairSum = 0;
        int32_t tripleSum = 0;
        const int32_t stride = columns_;
        for (int32_t c = 1; c <= kPlaneColumns; ++c) {
            const uint8_t* column = weights + c;
            const auto add = [&](uint32_t firsts, int32_t* sum) {
                for (uint32_t left = firsts; left != 0; left &= left - 1) *sum += 50 - column[std::countr_zero(left) * stride];
            };
            add(singles[c], &singleSum);
            add(pairs[c], &pairSum);
            add(triples[c], &tripleSum);
        }
        return int64_t{320} * singleSum + int64_t{512} * pairSum + int64_t{832} * tripleSum;
    };
    int64_t result = 0;
    auto charge = [&](int32_t column, int32_t row, uint32_t n) {
        const int32_t k = (50 - weights[row * columns_ + column]) * 256;
        result -= static_cast<int64_t>(k >> 2) * n * n + k;
    };
    Plane single{};
    // Each linked blob's count of links, in bit slices: exactly one, exactly two.
    Plane one{};
    Plane two{};
    for (int32_t c = 1; c <= kPlaneColumns; ++c) {
        single[c] = blobs_[c] & ~linked_[c];
        const uint32_t verticalSum = up_[c] ^ down_[c];
        const uint32_t verticalCarry = up_[c] & down_[c];
        const uint32_t sideSum = left_[c] ^ right_[c];
        const uint32_t sideCarry = left_[c] & right_[c];
        const uint32_t odd = verticalSum ^ sideSum;
        one[c] = odd & ~(verticalCarry | sideCarry | (verticalSum & sideSum));
        two[c] = ~odd & ((verticalCarry ^ sideCarry) | (verticalSum & sideSum));
    }
    // Two blobs linked to each other alone, met by the scan at the upper or the left one; three
    // linked to a middle one, met at the upper one, else the left one, else the middle.
    Plane pairFirsts{};
    Plane tripleFirsts{};
    Plane small{};
    Plane middles{};
    for (int32_t c = 1; c <= kPlaneColumns; ++c) {
        middles[c] = two[c] & (~down_[c] | (one[c] >> 1)) & (~up_[c] | (one[c] << 1)) & (~right_[c] | one[c + 1]) &
                     (~left_[c] | one[c - 1]);
    }
    for (int32_t c = 1; c <= kPlaneColumns; ++c) {
        const uint32_t verticalTop = one[c] & down_[c] & (one[c] >> 1);
        const uint32_t horizontalLeft = one[c] & right_[c] & one[c + 1];
        const uint32_t leftOfNext = one[c - 1] & right_[c - 1] & one[c];
        pairFirsts[c] = verticalTop | horizontalLeft;
        const uint32_t belowFirst = middles[c] & up_[c];
        const uint32_t rightOfFirst = middles[c + 1] & ~up_[c + 1] & left_[c + 1];
        tripleFirsts[c] = (belowFirst >> 1) | rightOfFirst | (middles[c] & ~up_[c] & ~left_[c]);
        small[c] = verticalTop | (verticalTop << 1) | horizontalLeft | leftOfNext | middles[c] | (belowFirst >> 1) |
                   ((middles[c] & down_[c]) << 1) | (middles[c + 1] & left_[c + 1]) | (middles[c - 1] & right_[c - 1]);
    }
    result -= charges(single, pairFirsts, tripleFirsts);
    // Larger groups are flooded one by one.
    Plane left{};
    uint32_t any = 0;
    for (int32_t c = 1; c <= kPlaneColumns; ++c) {
        left[c] = linked_[c] & ~small[c];
        any |= left[c];
    }
    while (any != 0) {
        int32_t column = 1;
        while (left[column] == 0) ++column;
        Plane group{};
        group[column] = left[column] & (~left[column] + 1);
        FloodLinks(group, column);
        uint32_t rows = 0;
        uint32_t n = 0;
        any = 0;
        for (int32_t c = 1; c <= kPlaneColumns; ++c) {
            rows |= group[c];
            n += ChainSimulate::RowMasks::CountBits(group[c]);
            left[c] &= ~group[c];
            any |= left[c];
        }
        const int32_t firstRow = std::countr_zero(rows);
        int32_t firstColumn = 1;
        while (!(group[firstColumn] & (1u << firstRow))) ++firstColumn;
        charge(firstColumn, firstRow, n);
    }
    return result;
}

uint32_t LinkedGroupPlanes::CloseInColumn(uint32_t cells, int32_t column) const {
    for (uint32_t more; (more = cells | ((cells & down_[column]) << 1) | ((cells & up_[column]) >> 1)) != cells;) cells = more;
    return cells;
}

void LinkedGroupPlanes::FloodLinks(Plane group, int32_t column) const {
    int32_t low = column;
    int32_t high = column;
    group[column] = CloseInColumn(group[column], column);
    for (bool grew = true; grew;) {
        grew = false;
        const int32_t from = std::max(low - 1, 1);
        const int32_t to = std::min(high + 1, kPlaneColumns);
        for (int32_t c = from; c <= to; ++c) {
            const uint32_t cells = group[c] | (group[c - 1] & right_[c - 1]) | (group[c + 1] & left_[c + 1]);
            if (cells == group[c]) continue;
            group[c] = CloseInColumn(cells, c);
            grew = true;
            low = std::min(low, c);
            high = std::max(high, c);
        }
    }
}

}  // namespace Gumo::Think
