#include "engine/render/gfx/effect/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/gfx/effect/effect_image.h"
#include "engine/render/gfx/effect/gpu_emitter_tables.h"

namespace rk::eff {
namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kPi = 3.14159265359f;
constexpr float kLongestDuration = 3600.0f;
constexpr float kLargestValue = 1.0e6f;
constexpr uint32_t kColorChannels = 4;
constexpr uint64_t kColorConstantStride = 8;
constexpr uint64_t kDeathColorOffset = 32;
constexpr float kByteScale = 255.0f;

float EmitterFloat(const uint8_t* record, uint64_t offset, float low, float high) {
    const float value = ReadImageValue<float>(record, offset);
    if (!std::isfinite(value)) return 0.0f;
    return std::clamp(value, low, high);
}

// The curve at entry `index` of the block a relocated field points at, or null.
const uint8_t* EmitterTrackCurve(const uint8_t* record, uint64_t field, uint32_t index) {
    const auto* block = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(ReadImageValue<uint64_t>(record, field)));
    if (block == nullptr || index >= ReadImageValue<uint16_t>(block, EffectImageLayout::kBlockEntryCount)) return nullptr;
    return reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(
        ReadImageValue<uint64_t>(block, EffectImageLayout::kBlockEntries + index * sizeof(uint64_t))));
}

std::array<float, 4> ColorConstants(const uint8_t* record, uint64_t at) {
    std::array<float, 4> color{};
    for (uint32_t c = 0; c < kColorChannels; ++c) color[c] = EmitterFloat(record, at + c * kColorConstantStride, 0.0f, 1.0f);
    return color;
}

qel::math::Vector4 ReadPull(const uint8_t* record) {
    qel::math::Vector4 pull{0.0f, 0.0f, 0.0f, 0.0f};
    for (uint32_t j = 0; j < EmitterSettings::kFieldCount; ++j) {
        const uint64_t at = EmitterSettings::kFields + j * EmitterSettings::kFieldSize;
        if (ReadImageValue<uint8_t>(record, at) == 0) continue;
        if (ReadImageValue<uint8_t>(record, at + 1) != EmitterSettings::kFieldKindPull) continue;
        const float strength = EmitterFloat(record, at + 4, -kLargestValue, kLargestValue);
        // A later field replaces an earlier one, as on the GPU side.
        pull = {EmitterFloat(record, at + 8, -kLargestValue, kLargestValue) * strength,
                EmitterFloat(record, at + 12, -kLargestValue, kLargestValue) * strength,
                EmitterFloat(record, at + 16, -kLargestValue, kLargestValue) * strength, 0.0f};
    }
    return pull;
}

uint8_t ColorByte(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * kByteScale + 0.5f); }

qel::math::Vector4 RotateByRows(const qel::math::Matrix44& world, const qel::math::Vector4& v) {
    return {v.x * world.m[0][0] + v.y * world.m[1][0] + v.z * world.m[2][0],
            v.x * world.m[0][1] + v.y * world.m[1][1] + v.z * world.m[2][1],
            v.x * world.m[0][2] + v.y * world.m[1][2] + v.z * world.m[2][2], 0.0f};
}

// The matrix's axes made unit length, so that the effect's scale does not change speeds twice.
qel::math::Matrix44 UnitAxes(const qel::math::Matrix44& world) {
    qel::math::Matrix44 result = world;
    for (int row = 0; row < 3; ++row) {
        const float length = std::sqrt(world.m[row][0] * world.m[row][0] + world.m[row][1] * world.m[row][1] +
                                       world.m[row][2] * world.m[row][2]);
        for (int column = 0; column < 3; ++column) result.m[row][column] = length > 1e-6f ? world.m[row][column] / length : 0.0f;
    }
    return result;
}

}  // namespace

EmitterSettings EmitterSettings::Read(const uint8_t* record) {
    EmitterSettings s;
    s.rate = EmitterFloat(record, kRate, 0.0f, static_cast<float>(kParticleLimit) * 60.0f);
    s.burst = std::min(ReadImageValue<uint32_t>(record, kBurst), kParticleLimit);
    s.duration = EmitterFloat(record, kDuration, 0.0f, kLongestDuration);
    s.life = EmitterFloat(record, kLife, 0.0f, kLongestLife);
    s.speed = EmitterFloat(record, kSpeed, -kLargestValue, kLargestValue);
    s.speedSpread = EmitterFloat(record, kSpeedSpread, 0.0f, kLargestValue);
    s.coneAngle = EmitterFloat(record, kConeAngle, 0.0f, kPi);
    s.startSize = EmitterFloat(record, kStartSize, 0.0f, kLargestValue);
    s.endSize = EmitterFloat(record, kEndSize, 0.0f, kLargestValue);
    s.spawnRadius = EmitterFloat(record, kSpawnRadius, 0.0f, kLargestValue);
    s.maxParticles = std::min(ReadImageValue<uint32_t>(record, kMaxParticles), kParticleLimit);
    s.seed = ReadImageValue<uint32_t>(record, kSeed);
    s.drag = EmitterFloat(record, kDrag, 0.0f, kLargestValue);
    s.spin = EmitterFloat(record, kSpin, -kLargestValue, kLargestValue);
    s.pull = ReadPull(record);
    s.birthColor = ColorConstants(record, kColorSet);
    s.deathColor = ColorConstants(record, kColorSet + kDeathColorOffset);
    if (const uint8_t* alpha = EmitterTrackCurve(record, kAlphaTrack, 0)) {
        CurveSamples samples;
        SampleCurve(record, alpha, &samples);
        s.alphaOverLife.reserve(samples.size());
        for (const auto& sample : samples) s.alphaOverLife.push_back(std::isfinite(sample[0]) ? std::clamp(sample[0], 0.0f, 1.0f) : 0.0f);
    }
    return s;
}

ParticleEmitter::ParticleEmitter(const EmitterSettings& settings, uint32_t instanceSeed)
    : settings_(settings), random_((settings.seed ^ (instanceSeed * 0x9E3779B9u)) | 1u) {
    particles_.reserve(std::min<uint32_t>(settings_.maxParticles, 256));
}

float ParticleEmitter::NextUnit() {
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return static_cast<float>(random_ >> 8) * (1.0f / 16777216.0f);
}

bool ParticleEmitter::IsEmitting(bool stopped) const {
    if (stopped || cleared_ || settings_.EmitsNothing()) return false;
    return settings_.duration <= 0.0f || time_ < settings_.duration;
}

bool ParticleEmitter::IsFinished(bool stopped) const { return particles_.empty() && (!IsEmitting(stopped) || settings_.EmitsNothing()); }

void ParticleEmitter::Clear() {
    particles_.clear();
    cleared_ = true;
}

void ParticleEmitter::Emit(uint32_t count, const qel::math::Matrix44& world, const qel::math::Vector4& scale) {
    const qel::math::Matrix44 axes = UnitAxes(world);
    const qel::math::Vector4 origin = qel::math::GetTranslation(world);
    for (uint32_t i = 0; i < count && particles_.size() < settings_.maxParticles; ++i) {
        Particle p;
        const float theta = settings_.coneAngle * NextUnit();
        const float phi = kTwoPi * NextUnit();
        const qel::math::Vector4 local{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi), 0.0f};
        const float speed = settings_.speed + settings_.speedSpread * (2.0f * NextUnit() - 1.0f);
        const qel::math::Vector4 direction = RotateByRows(axes, local);
        p.velocity = {direction.x * speed * scale.x, direction.y * speed * scale.y, direction.z * speed * scale.z, 0.0f};
        const float spawnTheta = kPi * NextUnit();
        const float spawnPhi = kTwoPi * NextUnit();
        const float distance = settings_.spawnRadius * std::cbrt(NextUnit());
        const qel::math::Vector4 offset = RotateByRows(
            axes, {distance * std::sin(spawnTheta) * std::cos(spawnPhi), distance * std::cos(spawnTheta),
                   distance * std::sin(spawnTheta) * std::sin(spawnPhi), 0.0f});
        p.position = {origin.x + offset.x * scale.x, origin.y + offset.y * scale.y, origin.z + offset.z * scale.z, 1.0f};
        p.life = settings_.life;
        p.angle = kTwoPi * NextUnit();
        particles_.push_back(p);
    }
}

void ParticleEmitter::Move(float deltaTime) {
    const float keep = std::max(0.0f, 1.0f - settings_.drag * deltaTime);
    for (Particle& p : particles_) {
        p.velocity.x = (p.velocity.x + settings_.pull.x * deltaTime) * keep;
        p.velocity.y = (p.velocity.y + settings_.pull.y * deltaTime) * keep;
        p.velocity.z = (p.velocity.z + settings_.pull.z * deltaTime) * keep;
        p.position.x += p.velocity.x * deltaTime;
        p.position.y += p.velocity.y * deltaTime;
        p.position.z += p.velocity.z * deltaTime;
        p.angle += settings_.spin * deltaTime;
        p.age += deltaTime;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleEmitter::Advance(float deltaTime, const qel::math::Matrix44& world, const qel::math::Vector4& scale, bool stopped) {
    if (!(deltaTime > 0.0f)) return;
    Move(deltaTime);
    const bool emitting = IsEmitting(stopped);
    if (emitting && !burstDone_) Emit(settings_.burst, world, scale);
    burstDone_ = true;
    if (emitting) {
        owed_ += settings_.rate * deltaTime;
        const auto whole = static_cast<uint32_t>(std::min(owed_, static_cast<float>(EmitterSettings::kParticleLimit)));
        owed_ -= static_cast<float>(whole);
        Emit(whole, world, scale);
    }
    time_ += deltaTime;
}

void ParticleEmitter::AppendSprites(const std::array<float, 4>& tint, float sizeScale, std::vector<ParticleSprite>* out) const {
    for (const Particle& p : particles_) {
        const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
        std::array<float, 4> color{};
        for (uint32_t c = 0; c < kColorChannels; ++c) {
            color[c] = (settings_.birthColor[c] + (settings_.deathColor[c] - settings_.birthColor[c]) * t) * tint[c];
        }
        if (!settings_.alphaOverLife.empty()) {
            const auto step = std::min(static_cast<size_t>(t * static_cast<float>(settings_.alphaOverLife.size())),
                                       settings_.alphaOverLife.size() - 1);
            color[3] = settings_.alphaOverLife[step] * tint[3];
        }
        ParticleSprite sprite;
        sprite.center[0] = p.position.x;
        sprite.center[1] = p.position.y;
        sprite.center[2] = p.position.z;
        sprite.halfSize = (settings_.startSize + (settings_.endSize - settings_.startSize) * t) * sizeScale;
        sprite.angle = p.angle;
        sprite.color = static_cast<uint32_t>(ColorByte(color[0])) | (static_cast<uint32_t>(ColorByte(color[1])) << 8) |
                       (static_cast<uint32_t>(ColorByte(color[2])) << 16) | (static_cast<uint32_t>(ColorByte(color[3])) << 24);
        out->push_back(sprite);
    }
}

}  // namespace rk::eff
