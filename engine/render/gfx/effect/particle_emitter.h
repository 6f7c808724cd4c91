#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/math/matrix.h"

namespace rk::eff {

// How one emitter record of a relocated effect image makes and moves its particles. The
// motion settings sit in a part of the record the engine's loader does not read; the colours
// are the record's first colour set (colour 1 at birth, colour 2 at death, the alpha-1 track
// over a particle's life when the record has one) and the pull is its kind-0 fields.
struct EmitterSettings {
    // Record offsets of the motion settings (f32 unless said otherwise).
    static constexpr uint64_t kRate = 2520;            // particles per second
    static constexpr uint64_t kBurst = 2524;           // particles at the start
    static constexpr uint64_t kDuration = 2528;        // seconds of emission; 0 emits until stopped
    static constexpr uint64_t kLife = 2532;            // seconds a particle lives
    static constexpr uint64_t kSpeed = 2536;           // units per second along the cone
    static constexpr uint64_t kSpeedSpread = 2540;     // ± of the speed
    static constexpr uint64_t kConeAngle = 2544;       // radians about the emitter's +y
    static constexpr uint64_t kStartSize = 2548;       // half the quad's side at birth
    static constexpr uint64_t kEndSize = 2552;         // ... and at death
    static constexpr uint64_t kSpawnRadius = 2556;     // births inside this sphere
    static constexpr uint64_t kMaxParticles = 2560;    // u32
    static constexpr uint64_t kSeed = 2564;            // u32
    static constexpr uint64_t kDrag = 2568;            // share of the speed lost per second
    static constexpr uint64_t kSpin = 2572;            // radians per second
    // Pull fields: eight records of 36 bytes.
    static constexpr uint64_t kFields = 12640;
    static constexpr uint64_t kFieldSize = 36;
    static constexpr uint32_t kFieldCount = 8;
    static constexpr uint8_t kFieldKindPull = 0;
    static constexpr uint64_t kColorSet = 2744;
    static constexpr uint64_t kAlphaTrack = kColorSet + 96;
    // Caps that keep a bad record from exhausting memory or time.
    static constexpr uint32_t kParticleLimit = 4096;
    static constexpr float kLongestLife = 600.0f;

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
    qel::math::Vector4 pull{0.0f, 0.0f, 0.0f, 0.0f};
    std::array<float, 4> birthColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<float, 4> deathColor{1.0f, 1.0f, 1.0f, 1.0f};
    // Alpha over a particle's life at 128 steps; empty without an alpha track.
    std::vector<float> alphaOverLife;

    // Values that are not finite or out of range are read as 0 (or the caps).
    [[nodiscard]] static EmitterSettings Read(const uint8_t* record);
    // Nothing would ever be seen: no birth at all or particles that do not live.
    [[nodiscard]] bool EmitsNothing() const { return (rate <= 0.0f && burst == 0) || life <= 0.0f || maxParticles == 0; }
};

struct Particle {
    qel::math::Vector4 position{};
    qel::math::Vector4 velocity{};
    float age = 0.0f;
    float life = 1.0f;
    float angle = 0.0f;
};

// What the draw step needs of a particle: world centre, half side, turn and colour
// (0xAABBGGRR, the vertex colour's byte order).
struct ParticleSprite {
    float center[3];
    float halfSize;
    float angle;
    uint32_t color;
};

// The particles of one emitter, in world space: once born they no longer follow the effect.
class ParticleEmitter {
public:
    ParticleEmitter(const EmitterSettings& settings, uint32_t instanceSeed);

    // Emits (unless stopped or past its duration) and moves the particles by `deltaTime`
    // seconds; `world` is the emitter's placement, `scale` the effect's.
    void Advance(float deltaTime, const qel::math::Matrix44& world, const qel::math::Vector4& scale, bool stopped);
    // Removes every particle and ends emission.
    void Clear();
    // One sprite per live particle, tinted by `tint` (0 to 1 each).
    void AppendSprites(const std::array<float, 4>& tint, float sizeScale, std::vector<ParticleSprite>* out) const;

    // Emission is over and every particle has died.
    [[nodiscard]] bool IsFinished(bool stopped) const;
    [[nodiscard]] const std::vector<Particle>& GetParticles() const { return particles_; }
    [[nodiscard]] float GetTime() const { return time_; }

private:
    [[nodiscard]] float NextUnit();
    [[nodiscard]] bool IsEmitting(bool stopped) const;
    void Emit(uint32_t count, const qel::math::Matrix44& world, const qel::math::Vector4& scale);
    void Move(float deltaTime);

    EmitterSettings settings_;
    std::vector<Particle> particles_;
    uint32_t random_;
    float time_ = 0.0f;
    float owed_ = 0.0f;
    bool burstDone_ = false;
    bool cleared_ = false;
};

}  // namespace rk::eff
