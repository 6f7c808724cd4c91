#pragma once
#include <array>
#include <cstddef>
#include <string>

#include "src/game/gumo/gumo_types.h"

namespace Orvanite {
class Project;
}

namespace Gumo::P2P {

// Where a cast of a placing layer of a project stands, in the scene's units from the screen's
// corner with y down; (0, 0) when the project, scene, layer or cast is missing.
[[nodiscard]] Vec2 FindPlacingPoint(const Orvanite::Project* project, const std::string& scene,
                                    const std::string& layer, const std::string& cast);

// The placing points a match's notices have read, kept for the rest of the match: a look-up
// builds a project from the layout's data for itself alone, thousands of allocations.
class PlacingPoints {
public:
    static constexpr size_t kCapacity = 32;

    // What FindPlacingPoint gives, read once per layout, scene, layer and cast; once the
    // capacity is taken, further points are read at every look-up.
    [[nodiscard]] Vec2 Find(const Orvanite::Project* project, const std::string& scene, const std::string& layer,
                            const std::string& cast);
    [[nodiscard]] size_t Count() const { return count_; }

private:
    struct Entry {
        const void* data = nullptr;
        std::string scene;
        std::string layer;
        std::string cast;
        Vec2 at;
    };

    std::array<Entry, kCapacity> entries_{};
    size_t count_ = 0;
};

}  // namespace Gumo::P2P
