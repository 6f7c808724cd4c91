#include "platform/audio/position_steps.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {
namespace {

// Below it the additions are made one by one: the grid below wants normal numbers.
constexpr double kFirstGridPosition = 1.0;
// A step of this many grid units or more is not turned into a whole number of them.
constexpr double kMostUnits = 4503599627370496.0;  // 2^52
constexpr int kMantissaBits = 53;

// The doubles from half of `top` up to `top`, `unit` apart.
struct Grid {
    double top = 0.0;
    double unit = 0.0;
};

// While a position and its sum with the step stay below the position's power of two, the
// rounded sum lands on that range's grid, and as the position lies on it too, every addition
// adds the same amount: the step rounded to the grid. A step half way between two grid points
// would be rounded by the position's last bit; there is no such amount then.
bool GridIncrement(double position, double step, Grid* grid, double* increment) {
    int exponent = 0;
    (void)std::frexp(position, &exponent);  // position = f * 2^exponent with 0.5 <= f < 1
    grid->top = std::ldexp(1.0, exponent);
    grid->unit = std::ldexp(1.0, exponent - kMantissaBits);
    const double units = step / grid->unit;  // exact: a division by a power of two
    if (!(units < kMostUnits) || units - std::floor(units) == 0.5) return false;
    *increment = std::nearbyint(units) * grid->unit;
    return true;
}

// Whether addition k (from 1) is made and lands on the grid: the position before it is below
// the end, and its exact sum with the step below the grid's top (a rounded sum below the top
// means an exact one below it, the top being a double). A product too large to be exact puts
// the position past the top either way.
bool Lands(double position, double step, double end, double increment, const Grid& grid, uint64_t k) {
    const double before = position + static_cast<double>(k - 1) * increment;
    return before < end && before + step < grid.top;
}

// How many of the next `most` additions land on the grid; a close guess, then corrected.
uint64_t LandingRun(double position, double step, double end, double increment, const Grid& grid, uint64_t most) {
    if (increment == 0.0) return Lands(position, step, end, increment, grid, 1) ? most : 0;
    const double limit = std::min(end, grid.top - step);
    const double guess = std::floor((limit - position) / increment) + 1.0;
    uint64_t k = 0;
    if (guess >= static_cast<double>(most)) {
        k = most;
    } else if (guess > 0.0) {
        k = static_cast<uint64_t>(guess);
    }
    while (k > 0 && !Lands(position, step, end, increment, grid, k)) --k;
    while (k < most && Lands(position, step, end, increment, grid, k + 1)) ++k;
    return k;
}

}  // namespace

uint64_t AddSteps(double* position, double step, double end, uint64_t count) {
    double x = *position;
    uint64_t made = 0;
    while (made < count && x < end) {
        Grid grid;
        double increment = 0.0;
        uint64_t run = 0;
        if (x >= kFirstGridPosition && GridIncrement(x, step, &grid, &increment)) {
            run = LandingRun(x, step, end, increment, grid, count - made);
        }
        if (run > 0) {
            x += static_cast<double>(run) * increment;  // exact: the sum lies on the grid
            made += run;
        } else {
            x += step;
            ++made;
        }
    }
    *position = x;
    return made;
}

}  // namespace platform::audio
