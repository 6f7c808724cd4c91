#include "tools/effect_image_writer/effect_image_writer.h"

#include <algorithm>
#include <cstring>

#include "engine/render/gfx/effect/effect_image.h"
#include "engine/render/gfx/effect/particle_emitter.h"

namespace effimagewriter {
namespace {

using Layout = rk::eff::EffectImageLayout;
constexpr uint64_t kDataAlignment = 8;
constexpr char kTag[3] = {'P', 'M', 'T'};

class ImageBytes {
public:
    explicit ImageBytes(uint64_t size) : bytes_(size, 0) {}

    template <class T>
    void Put(uint64_t at, T value) {
        std::memcpy(bytes_.data() + at, &value, sizeof(T));
    }
    void PutText(uint64_t at, const std::string& text, uint64_t fieldSize) {
        std::memcpy(bytes_.data() + at, text.data(), std::min<uint64_t>(text.size(), fieldSize - 1));
    }
    // Room for `size` bytes at the end, aligned; answers their offset.
    uint64_t Append(uint64_t size) {
        const uint64_t at = (bytes_.size() + kDataAlignment - 1) / kDataAlignment * kDataAlignment;
        bytes_.resize(at + size, 0);
        return at;
    }
    uint64_t AppendCurve(const CurveDesc& curve) {
        const uint64_t at = Append(Layout::kCurveKeys + curve.keys.size() * Layout::kCurveKeySize);
        Put<uint16_t>(at + Layout::kCurveKeyCount, static_cast<uint16_t>(curve.keys.size()));
        for (size_t i = 0; i < curve.keys.size(); ++i) {
            const uint64_t key = at + Layout::kCurveKeys + i * Layout::kCurveKeySize;
            Put<uint16_t>(key, curve.keys[i].frame);
            Put<float>(key + Layout::kKeyX, curve.keys[i].x);
            Put<float>(key + Layout::kKeyY, curve.keys[i].y);
        }
        return at;
    }
    uint64_t AppendBlock(const BlockDesc& block) {
        const uint64_t at = Append(Layout::kBlockEntries + block.curves.size() * sizeof(uint64_t));
        Put<uint16_t>(at + Layout::kBlockEntryCount, static_cast<uint16_t>(block.curves.size()));
        for (size_t i = 0; i < block.curves.size(); ++i) {
            if (!block.curves[i].present) continue;
            const uint64_t curve = AppendCurve(block.curves[i]);
            Put<uint64_t>(at + Layout::kBlockEntries + i * sizeof(uint64_t), curve);
        }
        return at;
    }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

void WriteEmitterNames(ImageBytes* image, uint64_t record, const EmitterDesc& emitter) {
    const size_t listed = std::min<size_t>(emitter.listedChildren.size(), Layout::kMaxChildEffects);
    image->Put<uint8_t>(record + Layout::kListedChildCount, static_cast<uint8_t>(listed));
    for (size_t i = 0; i < listed; ++i) {
        image->PutText(record + Layout::kListedChildNames + i * Layout::kListedChildNameSize, emitter.listedChildren[i],
                       Layout::kListedChildNameSize);
    }
    const size_t children = std::min<size_t>(emitter.childRecords.size(), Layout::kChildRecordCount);
    for (size_t k = 0; k < children; ++k) {
        const ChildRecordDesc& child = emitter.childRecords[k];
        const uint64_t at = record + Layout::kChildRecords + k * Layout::kChildRecordSize;
        image->Put<uint8_t>(at + Layout::kChildFlags, child.flags);
        for (size_t t = 0; t < child.times.size(); ++t) image->Put<float>(at + Layout::kChildTimes + t * 4, child.times[t]);
        image->PutText(at + Layout::kChildName, child.name, Layout::kChildNameSize);
    }
    const size_t textures = std::min<size_t>(emitter.textures.size(), Layout::kMaxTextureReferences);
    image->Put<uint32_t>(record + Layout::kTextureReferenceCount, static_cast<uint32_t>(textures));
    for (size_t m = 0; m < textures; ++m) {
        image->PutText(record + Layout::kTextureReferences + m * Layout::kTextureReferenceSize, emitter.textures[m],
                       Layout::kTextureNameSize);
    }
    if (!emitter.model.empty()) {
        image->Put<uint8_t>(record + Layout::kModelFlag, 1);
        image->PutText(record + Layout::kModelName, emitter.model, Layout::kModelNameSize);
    }
    image->PutText(record + Layout::kGpuTextureName, emitter.gpuTexture, Layout::kGpuTextureNameSize);
}

void WriteEmitterData(ImageBytes* image, uint64_t record, const EmitterDesc& emitter) {
    for (const auto& [field, block] : emitter.blocks) image->Put<uint64_t>(record + field, image->AppendBlock(block));
    if (!emitter.sharedBlockFields.empty()) {
        const uint64_t shared = image->AppendBlock(emitter.sharedBlock);
        for (uint64_t field : emitter.sharedBlockFields) image->Put<uint64_t>(record + field, shared);
    }
    image->Put<uint32_t>(record + Layout::kAddressPairCount, static_cast<uint32_t>(emitter.addressPairs.size()));
    if (!emitter.addressPairs.empty()) {
        const uint64_t table = image->Append(emitter.addressPairs.size() * Layout::kAddressPairSize);
        image->Put<uint64_t>(record + Layout::kAddressPairTable, table);
        for (size_t p = 0; p < emitter.addressPairs.size(); ++p) {
            image->Put<uint64_t>(table + p * Layout::kAddressPairSize, emitter.addressPairs[p].first);
            image->Put<uint64_t>(table + p * Layout::kAddressPairSize + Layout::kAddressPairSecond,
                                 emitter.addressPairs[p].second);
        }
    }
}

void WriteParticleMotion(ImageBytes* image, uint64_t record, const ParticleMotionDesc& m) {
    using Settings = rk::eff::EmitterSettings;
    image->Put<float>(record + Settings::kRate, m.rate);
    image->Put<uint32_t>(record + Settings::kBurst, m.burst);
    image->Put<float>(record + Settings::kDuration, m.duration);
    image->Put<float>(record + Settings::kLife, m.life);
    image->Put<float>(record + Settings::kSpeed, m.speed);
    image->Put<float>(record + Settings::kSpeedSpread, m.speedSpread);
    image->Put<float>(record + Settings::kConeAngle, m.coneAngle);
    image->Put<float>(record + Settings::kStartSize, m.startSize);
    image->Put<float>(record + Settings::kEndSize, m.endSize);
    image->Put<float>(record + Settings::kSpawnRadius, m.spawnRadius);
    image->Put<uint32_t>(record + Settings::kMaxParticles, m.maxParticles);
    image->Put<uint32_t>(record + Settings::kSeed, m.seed);
    image->Put<float>(record + Settings::kDrag, m.drag);
    image->Put<float>(record + Settings::kSpin, m.spin);
    constexpr uint64_t kColorStride = 8;
    constexpr uint64_t kDeathColor = 32;
    for (uint64_t c = 0; c < 4; ++c) {
        image->Put<float>(record + Settings::kColorSet + c * kColorStride, m.birthColor[c]);
        image->Put<float>(record + Settings::kColorSet + kDeathColor + c * kColorStride, m.deathColor[c]);
    }
    if (m.pull[0] != 0.0f || m.pull[1] != 0.0f || m.pull[2] != 0.0f) {
        const uint64_t field = record + Settings::kFields;
        constexpr uint64_t kStrength = 4;
        constexpr uint64_t kFirstParameter = 8;
        image->Put<uint8_t>(field, 1);
        image->Put<uint8_t>(field + 1, Settings::kFieldKindPull);
        image->Put<float>(field + kStrength, 1.0f);
        for (uint64_t a = 0; a < 3; ++a) image->Put<float>(field + kFirstParameter + a * 4, m.pull[a]);
    }
}

}  // namespace

uint64_t EmitterRecordOffset(uint32_t emitter) { return Layout::kHeaderSize + emitter * Layout::kRecordSize; }

std::vector<uint8_t> WriteEffectImage(const EffectDesc& effect) {
    const auto records = static_cast<uint32_t>(effect.emitters.size());
    ImageBytes image(EmitterRecordOffset(records));
    for (uint64_t i = 0; i < sizeof(kTag); ++i) image.Put<char>(i, kTag[i]);
    image.Put<uint8_t>(Layout::kVersionByte, effect.version);
    image.Put<int8_t>(Layout::kRevisionDigit, effect.revisionDigit);
    image.Put<uint32_t>(Layout::kEmitterCount, records);
    for (uint32_t i = 0; i < records; ++i) {
        const EmitterDesc& emitter = effect.emitters[i];
        const uint64_t record = EmitterRecordOffset(i);
        WriteEmitterNames(&image, record, emitter);
        image.Put<uint32_t>(record + Layout::kReferenceFlags, emitter.referenceFlags);
        image.Put<uint32_t>(record + Layout::kEffectFlags, emitter.effectFlags);
        image.Put<uint32_t>(record + Layout::kGpuFlags, emitter.gpuFlags);
        WriteEmitterData(&image, record, emitter);
        image.Put<uint8_t>(record + Layout::kDrawMode, emitter.drawMode);
        if (emitter.hasMotion) WriteParticleMotion(&image, record, emitter.motion);
        for (const auto& [at, word] : emitter.words) image.Put<uint32_t>(record + at, word);
    }
    return image.Take();
}

}  // namespace effimagewriter
