#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/pactool/byte_sink.h"

namespace modelwriter {

// The renderer's animation blocks besides skeletal animation, each one relocatable block
// (plain header, the version at byte 4) whose data begins with the offsets of its header
// record, its key pool, its string table and (texture pattern only) its texture-name list.
enum class AnimationKind : uint8_t { Material, Uv, TexturePattern, Visibility, Camera, Light, Morph };

struct AnimationTrackDesc {
    uint8_t channel = 0;
    uint8_t second = 0;         // the record's byte 1 (the camera code's)
    uint8_t interpolation = 0;  // 1 steps (texture coordinate tracks)
    std::string target;         // morph target
    std::vector<std::pair<float, float>> keys;  // {frame, value}; morph values in percent
};

struct AnimationEntryDesc {
    // Material and visibility: the mesh name (visibility); texture coordinates version 3:
    // its "/"-separated name list; texture pattern version 2: its texture parameter name;
    // camera and light: the entry's name.
    std::string name;
    float frameRate = 30.0f;
    float startFrame = 0.0f;
    float endFrame = 60.0f;
    // Camera and light only: kind and flag bytes, three floats at +8 and the settings at +24
    // (14 floats for a camera, 28 for a light; missing ones are 0).
    uint8_t kind = 0;
    uint8_t flag = 0;
    std::array<float, 3> first = {0, 0, 0};
    std::vector<float> settings;
    std::vector<AnimationTrackDesc> tracks;
};

struct AnimationDesc {
    AnimationKind kind = AnimationKind::Material;
    // Texture coordinates: 2 (one name list for every entry) or 3 (one per entry); texture
    // pattern: 1 (one parameter name) or 2 (one per entry).
    uint32_t version = 0;
    std::string name;    // material (material, texture pattern) or animation (texture coordinates)
    std::string shared;  // the shared name list or texture parameter name of the older versions
    std::vector<std::string> textures;  // texture pattern
    std::vector<AnimationEntryDesc> entries;  // morph: the first entry is the morph record
};

// The block; empty when it passes 2 GiB.
[[nodiscard]] pactool::Bytes WriteAnimation(const AnimationDesc& animation);

}  // namespace modelwriter
