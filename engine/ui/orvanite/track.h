#pragma once
#include <cstdint>

#include "engine/ui/orvanite/layout_format.h"

namespace Orvanite {

class LayoutData;

// A sampled track value. `has` is false when the track's interpolation mode gives no value
// for its type; the target then keeps its value.
struct TrackSample {
    bool has = false;
    float f = 0.0f;
    int32_t i = 0;
    uint32_t u = 0;
    double d = 0.0;
    uint8_t bytes[4] = {};
};

// Sampling of one keyframe track.
class Track {
public:
    // False when the track has no keys (or its keys do not lie inside the image).
    static bool Evaluate(const LayoutData& data, const TrackRecord& track, float frame, TrackSample* out);
    // Whether the track can still change its value between the previous frame and this one.
    static bool IsActive(const TrackRecord& track, float frame, float previous, bool reverse);
    // A repeating track maps the frame into its own range. A range of zero length cannot
    // repeat: the frame is kept.
    static float MapFrame(const TrackRecord& track, float frame);
};

// Cubic Hermite between two keys D frames apart, V apart in value, at t.
[[nodiscard]] float Hermite(float t, float d, float v, float m0, float m1, float va);

}  // namespace Orvanite
