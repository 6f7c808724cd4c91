#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace effimagewriter {

struct CurveKey {
    uint16_t frame = 0;
    float x = 0.0f;
    float y = 0.0f;
};

// One entry of a block: a curve, or none (the entry's offset stays 0).
struct CurveDesc {
    bool present = true;
    std::vector<CurveKey> keys;
};

struct BlockDesc {
    std::vector<CurveDesc> curves;
};

struct ChildRecordDesc {
    uint8_t flags = 0;
    std::array<float, 5> times{};
    std::string name;
};

// How the emitter's particles are born, move and look (see rk::eff::EmitterSettings).
struct ParticleMotionDesc {
    float rate = 0.0f;
    uint32_t burst = 0;
    float duration = 0.0f;
    float life = 0.0f;
    float speed = 0.0f;
    float speedSpread = 0.0f;
    float coneAngle = 0.0f;
    float startSize = 0.0f;
    float endSize = 0.0f;
    float spawnRadius = 0.0f;
    uint32_t maxParticles = 0;
    uint32_t seed = 0;
    float drag = 0.0f;
    float spin = 0.0f;
    // A pull field (strength 1) when not all zero.
    std::array<float, 3> pull{};
    // Colour set 0: colour 1 at birth, colour 2 at death (red, green, blue, alpha).
    std::array<float, 4> birthColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<float, 4> deathColor{1.0f, 1.0f, 1.0f, 1.0f};
};

struct EmitterDesc {
    std::vector<std::string> listedChildren;
    // Up to sixteen; the rest are empty.
    std::vector<ChildRecordDesc> childRecords;
    uint32_t referenceFlags = 0;
    uint32_t effectFlags = 0;
    uint32_t gpuFlags = 0;
    std::string gpuTexture;
    // Up to four texture references; their names only.
    std::vector<std::string> textures;
    // Non-empty sets the model flag.
    std::string model;
    // Blocks by the record offset of the field that points at them.
    std::map<uint64_t, BlockDesc> blocks;
    // Two fields that point at one shared block (written once, after the others).
    std::vector<uint64_t> sharedBlockFields;
    BlockDesc sharedBlock;
    // Address pairs as image offsets.
    std::vector<std::pair<uint64_t, uint64_t>> addressPairs;
    // Written when given; otherwise the record emits nothing.
    bool hasMotion = false;
    ParticleMotionDesc motion;
    uint8_t drawMode = 0;
    // Raw words put at record offsets last (for fields the writer has no name for).
    std::vector<std::pair<uint64_t, uint32_t>> words;
};

struct EffectDesc {
    uint8_t version = 10;
    int8_t revisionDigit = 0;
    std::vector<EmitterDesc> emitters;
};

// The image as an effect file holds it: offsets from the image's start, not relocated.
[[nodiscard]] std::vector<uint8_t> WriteEffectImage(const EffectDesc& effect);

// The image offset of emitter `emitter`'s record.
[[nodiscard]] uint64_t EmitterRecordOffset(uint32_t emitter);

}  // namespace effimagewriter
