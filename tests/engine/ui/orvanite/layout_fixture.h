#pragma once
#include <cstring>
#include <vector>

#include "tools/layout_writer/layout_model.h"

namespace Orvanite::test {

// Keys of a 4-byte track: frame and value (and slopes, interpolation where the mode has them).
inline void AddKey(layout_writer::TrackModel& track, int32_t frame, const void* value, float slopeIn = 0.0f,
                   float slopeOut = 0.0f, uint32_t interpolation = 1) {
    auto put = [&](const void* bytes, size_t size) {
        const auto* b = static_cast<const uint8_t*>(bytes);
        track.keys.insert(track.keys.end(), b, b + size);
    };
    put(&frame, 4);
    put(value, 4);
    const uint32_t mode = track.flags & kInterpolationMask;
    if (mode == kInterpolationHermite || mode == kInterpolationPerKey) {
        put(&slopeIn, 4);
        put(&slopeOut, 4);
    }
    if (mode == kInterpolationPerKey) {
        put(&interpolation, 4);
    }
    ++track.keyCount;
}

inline layout_writer::TrackModel FloatTrack(uint16_t kind, uint32_t mode, std::vector<std::pair<int32_t, float>> keys) {
    layout_writer::TrackModel track;
    track.kind = kind;
    track.flags = mode | static_cast<uint32_t>(ValueType::kFloat);
    for (const auto& [frame, value] : keys) {
        AddKey(track, frame, &value);
    }
    track.firstFrame = keys.empty() ? 0 : keys.front().first;
    track.lastFrame = keys.empty() ? 0 : keys.back().first;
    return track;
}

inline layout_writer::CastModel ImageCast(const char* name, uint32_t id, float w, float h, uint32_t pivot) {
    layout_writer::CastModel cast;
    cast.name = name;
    cast.id = id;
    cast.flags = kCastKindImage;
    layout_writer::ImageModel image;
    image.width = w;
    image.height = h;
    image.flags = pivot << 19;
    cast.image = image;
    return cast;
}

// One scene "main" with one layer "ui" holding the given casts.
inline layout_writer::LayoutModel OneLayer(std::vector<layout_writer::CastModel> casts,
                                           std::vector<layout_writer::AnimationModel> animations = {}) {
    layout_writer::LayoutModel model;
    model.projectName = "fixture";
    layout_writer::SceneModel scene;
    scene.name = "main";
    layout_writer::LayerModel layer;
    layer.name = "ui";
    layer.casts = std::move(casts);
    layer.animations = std::move(animations);
    scene.layers.push_back(std::move(layer));
    model.scenes.push_back(std::move(scene));
    return model;
}

}  // namespace Orvanite::test
