#include "tools/chain_seed_writer/chain_pattern_builder.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

namespace ChainSeedWriter {
namespace {

constexpr uint32_t kGroupSize = 4;
constexpr uint32_t kAttemptsPerStep = 1500;
constexpr uint32_t kRestarts = 60;
constexpr size_t kHeaderSize = 4;
constexpr size_t kGroupHeaderSize = 4;
constexpr size_t kAnchorSize = 2;

using Columns = std::vector<std::vector<uint8_t>>;
using Cell = std::pair<uint32_t, uint32_t>;  // column, height from the bottom
using Shape = std::array<std::pair<int32_t, int32_t>, kGroupSize>;

class Generator {
public:
    explicit Generator(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint32_t Below(uint32_t n) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return n == 0 ? 0 : static_cast<uint32_t>(state_ % n);
    }

private:
    uint64_t state_;
};

// The nineteen fixed four-cell shapes, each cell as (column offset, height offset).
std::vector<Shape> MakeShapes() {
    std::set<std::vector<std::pair<int32_t, int32_t>>> seen;
    std::vector<Shape> shapes;
    for (uint32_t mask = 0; mask < (1u << 16); ++mask) {
        if (__builtin_popcount(mask) != kGroupSize) continue;
        std::vector<std::pair<int32_t, int32_t>> cells;
        for (int32_t i = 0; i < 16; ++i) {
            if ((mask >> i) & 1u) cells.push_back({i % 4, i / 4});
        }
        // Connected: grow from the first cell.
        std::vector<bool> reached(cells.size(), false);
        reached[0] = true;
        for (bool grew = true; grew;) {
            grew = false;
            for (size_t a = 0; a < cells.size(); ++a) {
                for (size_t b = 0; b < cells.size(); ++b) {
                    const int32_t d = std::abs(cells[a].first - cells[b].first) +
                                      std::abs(cells[a].second - cells[b].second);
                    if (reached[a] && !reached[b] && d == 1) reached[b] = grew = true;
                }
            }
        }
        if (std::find(reached.begin(), reached.end(), false) != reached.end()) continue;
        int32_t minX = 4, minY = 4;
        for (const auto& c : cells) minX = std::min(minX, c.first), minY = std::min(minY, c.second);
        for (auto& c : cells) c.first -= minX, c.second -= minY;
        std::sort(cells.begin(), cells.end());
        if (!seen.insert(cells).second) continue;
        Shape shape;
        std::copy(cells.begin(), cells.end(), shape.begin());
        shapes.push_back(shape);
    }
    return shapes;
}

const std::vector<Shape>& Shapes() {
    static const std::vector<Shape> shapes = MakeShapes();
    return shapes;
}

// Every group of one colour with at least four cells, found over a flat copy of the columns.
std::vector<std::vector<Cell>> FindGroups(const Columns& columns) {
    constexpr uint32_t kMaxSide = 32;
    uint8_t grid[kMaxSide][kMaxSide] = {};
    bool visited[kMaxSide][kMaxSide] = {};
    const auto width = static_cast<uint32_t>(std::min<size_t>(columns.size(), kMaxSide));
    for (uint32_t x = 0; x < width; ++x) {
        for (uint32_t y = 0; y < columns[x].size() && y < kMaxSide; ++y) grid[x][y] = columns[x][y];
    }
    std::vector<std::vector<Cell>> groups;
    std::vector<Cell> group;
    for (uint32_t x = 0; x < width; ++x) {
        for (uint32_t y = 0; y < kMaxSide && grid[x][y] != 0; ++y) {
            if (visited[x][y]) continue;
            const uint8_t colour = grid[x][y];
            group.assign(1, {x, y});
            visited[x][y] = true;
            for (size_t i = 0; i < group.size(); ++i) {
                const auto [cx, cy] = group[i];
                const Cell next[4] = {{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}};
                for (const auto& [nx, ny] : next) {
                    if (nx >= width || ny >= kMaxSide || grid[nx][ny] != colour || visited[nx][ny]) continue;
                    visited[nx][ny] = true;
                    group.push_back({nx, ny});
                }
            }
            if (group.size() >= kGroupSize) groups.push_back(group);
        }
    }
    return groups;
}

void EraseAndFall(Columns* columns, const std::vector<std::vector<Cell>>& groups) {
    for (const auto& group : groups) {
        for (const auto& [x, y] : group) (*columns)[x][y] = 0;
    }
    for (auto& stack : *columns) stack.erase(std::remove(stack.begin(), stack.end(), 0), stack.end());
}

// Inserts a shape of one colour with its lowest cell of column `x` at `height`. False when a
// part would float or a column would grow past the limit.
bool Insert(const Shape& shape, uint32_t x, uint32_t height, uint8_t colour, uint32_t stackLimit,
            Columns* columns, std::vector<Cell>* cells) {
    std::vector<std::vector<uint8_t>> result = *columns;
    cells->clear();
    for (int32_t dx = 0; dx < 4; ++dx) {
        int32_t low = 4, count = 0;
        for (const auto& c : shape) {
            if (c.first == dx) low = std::min(low, c.second), ++count;
        }
        if (count == 0) continue;
        const uint32_t column = x + static_cast<uint32_t>(dx);
        if (column >= columns->size()) return false;
        const uint32_t at = height + static_cast<uint32_t>(low);
        auto& stack = result[column];
        if (at > stack.size() || stack.size() + static_cast<uint32_t>(count) > stackLimit) return false;
        stack.insert(stack.begin() + at, static_cast<size_t>(count), colour);
        for (int32_t k = 0; k < count; ++k) cells->push_back({column, at + static_cast<uint32_t>(k)});
    }
    *columns = std::move(result);
    return true;
}

// A cell of the group that lies on top of its column with another cell of the group below:
// taking it away leaves three that a blob landing there completes.
bool FindTrigger(const Columns& columns, const std::vector<Cell>& group, Cell* trigger) {
    for (const Cell& c : group) {
        const bool onTop = c.second + 1 == columns[c.first].size();
        const bool supported =
            c.second > 0 && std::find(group.begin(), group.end(), Cell{c.first, c.second - 1}) != group.end();
        if (onTop && supported) {
            *trigger = c;
            return true;
        }
    }
    return false;
}

bool SameCells(std::vector<Cell> a, std::vector<Cell> b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

// One new first step in front of the chain the columns hold. The new group must be the only
// group: it splits the group that erased first so far and touches no blob of its colour.
bool AddStep(const FileSpec& spec, bool last, Generator* random, Columns* columns) {
    const auto& shapes = Shapes();
    for (uint32_t attempt = 0; attempt < kAttemptsPerStep; ++attempt) {
        const Shape& shape = shapes[random->Below(static_cast<uint32_t>(shapes.size()))];
        const uint32_t x = random->Below(spec.width);
        const uint32_t height = random->Below(static_cast<uint32_t>((*columns)[x].size()) + 1);
        const auto colour = static_cast<uint8_t>(1 + random->Below(spec.colours));
        Columns trial = *columns;
        std::vector<Cell> cells;
        if (!Insert(shape, x, height, colour, spec.stackLimit, &trial, &cells)) continue;
        const auto groups = FindGroups(trial);
        if (groups.size() != 1 || !SameCells(groups[0], cells)) continue;
        Cell trigger;
        if (last && !FindTrigger(trial, cells, &trigger)) continue;
        *columns = std::move(trial);
        return true;
    }
    return false;
}

}  // namespace

uint32_t CountChain(Columns columns) {
    uint32_t steps = 0;
    for (auto groups = FindGroups(columns); !groups.empty(); groups = FindGroups(columns)) {
        EraseAndFall(&columns, groups);
        ++steps;
    }
    return steps;
}

bool BuildPattern(const FileSpec& spec, uint32_t length, uint32_t variant, Pattern* out) {
    if (length == 0 || spec.width == 0 || spec.stackLimit > spec.height) return false;
    const uint64_t seed = (uint64_t{spec.width} << 48) ^ (uint64_t{spec.colours} << 40) ^
                          (uint64_t{spec.stackLimit} << 32) ^ (uint64_t{length} << 16) ^ variant;
    Generator random(seed);
    for (uint32_t restart = 0; restart < kRestarts; ++restart) {
        Columns columns(spec.width);
        bool built = true;
        for (uint32_t step = 1; step <= length && built; ++step) {
            built = AddStep(spec, step == length, &random, &columns);
        }
        if (!built) continue;
        const auto groups = FindGroups(columns);
        Cell trigger;
        if (groups.size() != 1 || !FindTrigger(columns, groups[0], &trigger)) continue;
        columns[trigger.first].pop_back();
        out->width = spec.width;
        out->height = spec.height;
        out->anchorColumn = static_cast<uint8_t>(trigger.first);
        out->anchorRow = static_cast<uint8_t>(spec.height - trigger.second);  // the cell below the trigger
        out->columns = std::move(columns);
        return true;
    }
    return false;
}

uint32_t CountChainAfterTrigger(const Pattern& pattern) {
    Columns columns = pattern.columns;
    const uint32_t anchorHeight = pattern.height - 1 - pattern.anchorRow;
    if (pattern.anchorColumn >= columns.size() || anchorHeight >= columns[pattern.anchorColumn].size()) return 0;
    auto& stack = columns[pattern.anchorColumn];
    stack.push_back(stack[anchorHeight]);
    return CountChain(std::move(columns));
}

std::vector<uint8_t> BuildFile(const FileSpec& spec) {
    const size_t cellBytes = (spec.width * spec.height + 1) / 2;
    const size_t patternSize = kAnchorSize + cellBytes;
    std::vector<std::vector<Pattern>> groups;
    for (uint32_t key = spec.firstKey; key <= spec.lastKey; ++key) {
        std::vector<Pattern> patterns;
        for (uint32_t v = 0; v < spec.patternsPerKey; ++v) {
            Pattern pattern;
            if (BuildPattern(spec, key, v, &pattern)) patterns.push_back(std::move(pattern));
        }
        if (patterns.empty()) break;  // longer chains do not fit either
        groups.push_back(std::move(patterns));
    }
    std::vector<uint8_t> bytes;
    if (groups.empty()) return bytes;
    const auto lastKey = static_cast<uint8_t>(spec.firstKey + groups.size() - 1);
    bytes = {spec.firstKey, lastKey, static_cast<uint8_t>(spec.width), static_cast<uint8_t>(spec.height)};
    size_t offset = kHeaderSize + 4 * groups.size();
    for (const auto& group : groups) {
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(offset >> shift));
        offset += kGroupHeaderSize + group.size() * patternSize;
    }
    for (const auto& group : groups) {
        bytes.insert(bytes.end(), {static_cast<uint8_t>(group.size()), static_cast<uint8_t>(patternSize), 0, 0});
        for (const Pattern& pattern : group) {
            std::vector<uint8_t> cells(spec.width * spec.height, 0);
            for (uint32_t x = 0; x < spec.width; ++x) {
                for (uint32_t y = 0; y < pattern.columns[x].size(); ++y) {
                    cells[(spec.height - 1 - y) * spec.width + x] = pattern.columns[x][y];
                }
            }
            bytes.push_back(pattern.anchorColumn);
            bytes.push_back(pattern.anchorRow);
            for (size_t i = 0; i < cells.size(); i += 2) {
                const uint8_t low = i + 1 < cells.size() ? cells[i + 1] : 0;
                bytes.push_back(static_cast<uint8_t>((cells[i] << 4) | low));
            }
        }
    }
    return bytes;
}

std::vector<FileSpec> GetShippedFiles() {
    std::vector<FileSpec> files;
    for (uint32_t colours = 3; colours <= 5; ++colours) {
        const std::string count = std::to_string(colours);
        // The normal and blob-versus-four-block fields (six columns) drop one after an
        // all-clear; the small field is ten columns wide; fever drops chains of 3 to 15.
        files.push_back({"chain_seed/drop" + count + ".dat", 6, 12, 10, colours, 2, 8, 2});
        files.push_back({"chain_seed/sdrop" + count + ".dat", 10, 12, 12, colours, 2, 10, 2});
        files.push_back({"chain_seed/drop" + count + "f.dat", 6, 12, 10, colours, 2, 12, 2});
    }
    return files;
}

}  // namespace ChainSeedWriter
