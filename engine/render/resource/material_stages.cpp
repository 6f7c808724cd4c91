#include "engine/render/resource/material_stages.h"

#include <cstring>
#include <vector>

#include "engine/render/base/render_allocator.h"
#include "engine/render/resource/material.h"
#include "engine/render/resource/material_builder.h"

namespace rk::vadrel {
namespace {

constexpr uint32_t kStageValueBytes[kStageValueKinds] = {4, 16, 16, 8, 32, 8, 0};
// The kinds in the order their tables are laid out.
constexpr MaterialStageValueKind kStageLayoutOrder[] = {kStageSamplers,   kStageObjects,      kStageIntVectors,
                                                        kStageBooleans,   kStageFloatVectors, kStageReserved};
constexpr uint64_t kStageAlignment = 8;
constexpr uint32_t kStageNameBytes = 8;
constexpr uint32_t kStageVectorBytes = 16;
constexpr uint32_t kStageAllOnes = 0xFFFFFFFFu;
constexpr uint64_t kStageBoundProgramFields[] = {32, 40, 56, 64, 72};
constexpr uint32_t kStageTripleThird = 16;
constexpr uint32_t kStageSamplingIndexName = 8;
constexpr uint32_t kStageSamplingMatrixName = 16;
constexpr uint32_t kStageRenderStateKey = 8;

// The texture-coordinate selectors and the identity pair the texcoord entries point at.
constexpr float kTexcoordSelectors[5][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}};
constexpr float kTexcoordIdentity[2][4] = {{1, 0, 0, 1}, {0, 0, 0, 0}};
constexpr uint32_t kTexcoordSelectorCount = 5;


const void* StageReadPointer(const uint8_t* at) {
    const void* pointer;
    std::memcpy(&pointer, at, sizeof(pointer));
    return pointer;
}

class StageContext {
public:
    StageContext(const Material& material, MaterialStageRegion* region) : material_(&material), region_(region) {}

    void RunPass(bool measuring) {
        measuring_ = measuring;
        stage_ = 0;
        if (measuring_) stages_.assign(1, Stage{});
        for (Stage& s : stages_) std::memset(s.counters, 0, sizeof(s.counters));
        accumulator_ = RenderStateKey{};
        for (const Material* m = material_; m != nullptr;) {
            const MaterialStreamBlock* block = m->GetStream();
            if (block == nullptr) break;
            AppendMaterialBlock(*block);
            m = block->parent;
        }
        stages_[0].record.renderState = accumulator_;
    }

    void Layout() {
        const bool writing = region_ != nullptr && region_->base != nullptr;
        MaterialStageRegion measure{nullptr, 0, 0};
        MaterialStageRegion& region = writing ? *region_ : measure;
        for (Stage& s : stages_) {
            auto* parameters = static_cast<MaterialStageParameters*>(Take(region, sizeof(MaterialStageParameters)));
            auto* slot = static_cast<const Material**>(Take(region, sizeof(const Material*)));
            for (MaterialStageValueKind kind : kStageLayoutOrder) {
                void* values = Take(region, uint64_t{s.counters[kind]} * kStageValueBytes[kind]);
                void* names = Take(region, uint64_t{s.counters[kind]} * kStageNameBytes);
                if (parameters == nullptr) continue;
                parameters->values[kind] = values;
                parameters->names[kind] = names;
                parameters->counts[kind] = s.counters[kind];
            }
            if (parameters != nullptr) {
                parameters->nameTables = parameters->names;
                parameters->valueTables = parameters->values;
                parameters->valueCounts = parameters->counts;
                parameters->flags = 1;
                if (slot != nullptr) *slot = material_;
                parameters->materialSlot = slot;
            }
            s.record.parameters = parameters;
        }
        if (!writing && region_ != nullptr) region_->used = measure.used;
        measured_ = measure.used;
    }

    [[nodiscard]] uint64_t MeasuredBytes() const { return measured_; }
    [[nodiscard]] uint32_t StageCount() const { return static_cast<uint32_t>(stages_.size()); }
    [[nodiscard]] const MaterialStage& Record(uint32_t i) const { return stages_[i].record; }

private:
    struct Stage {
        uint32_t counters[kStageValueKinds];
        MaterialStage record;
    };

    static void* Take(MaterialStageRegion& region, uint64_t bytes) {
        region.used = (region.used + kStageAlignment - 1) / kStageAlignment * kStageAlignment;
        void* taken = nullptr;
        if (region.base != nullptr && region.used <= region.capacity && region.capacity - region.used >= bytes) {
            taken = region.base + region.used;
            std::memset(taken, 0, bytes);
        }
        region.used += bytes;
        return taken;
    }

    // Counts the entry, or stores its name and value at its index.
    void Append(uint32_t stage, MaterialStageValueKind kind, const void* name, const void* value) {
        Stage& s = stages_[stage];
        const uint32_t index = s.counters[kind]++;
        if (measuring_) return;
        MaterialStageParameters* parameters = s.record.parameters;
        if (parameters == nullptr || index >= parameters->counts[kind]) return;
        auto* names = static_cast<const void**>(const_cast<void*>(parameters->names[kind]));
        auto* values = static_cast<uint8_t*>(parameters->values[kind]);
        if (names == nullptr || values == nullptr) return;
        names[index] = name;
        std::memcpy(values + uint64_t{index} * kStageValueBytes[kind], value, kStageValueBytes[kind]);
    }

    void AppendVectors(MaterialStageValueKind kind, const uint8_t* entry, uint64_t bytes) {
        const StageVectorValue value{entry + kStageNameBytes,
                                     static_cast<uint32_t>((bytes - kStageNameBytes) / kStageVectorBytes), 0};
        Append(0, kind, StageReadPointer(entry), &value);
    }

    void AppendSampling(const uint8_t* entry) {
        MaterialTextureSampling sampling;
        std::memcpy(&sampling, entry, sizeof(sampling));
        const MaterialStageSampler sampler{1, 1, 1, sampling.addressU, sampling.addressV, sampling.addressU,
                                           sampling.maxAnisotropy, {0, 0, 0}, sampling.mipBias};
        Append(0, kStageSamplers, sampling.slot, &sampler);
        const uint32_t selector = sampling.texcoordIndex < kTexcoordSelectorCount ? sampling.texcoordIndex
                                                                                  : kTexcoordSelectorCount - 1;
        const StageVectorValue index{kTexcoordSelectors[selector], 1, 0};
        Append(0, kStageFloatVectors, StageReadPointer(entry + kStageSamplingIndexName), &index);
        const StageVectorValue matrix{kTexcoordIdentity, 2, 0};
        Append(0, kStageFloatVectors, StageReadPointer(entry + kStageSamplingMatrixName), &matrix);
    }

    void AppendBoundProgram(const uint8_t* entry) {
        const uint32_t next = stage_ + 1;
        if (measuring_ && next >= stages_.size()) stages_.push_back(Stage{});
        if (!measuring_ && next < stages_.size()) {
            MaterialStage& record = stages_[next].record;
            for (uint32_t f = 0; f < 5; ++f) {
                std::memcpy(&record.programFields[f], entry + kStageBoundProgramFields[f], sizeof(uint64_t));
            }
        }
        stage_ = next;
    }

    void AppendMaterialBlock(const MaterialStreamBlock& block) {
        const uint64_t padded = (uint64_t{block.entryCount} * 2 + 7) / 8 * 8;
        const uint64_t valueBytes = block.size >= padded + 8 ? block.size - padded - 8 : 0;
        const uint8_t* values = block.Items();
        uint64_t offset = 0;
        uint32_t previous = 0;
        for (uint32_t i = 0; i < block.entryCount; ++i) {
            const uint32_t kind = block.Entries()[i] >> 8;
            const uint64_t bytes = uint64_t{block.Entries()[i] & 0xFFu} * 4;
            if (kind < previous || offset + bytes > valueBytes || bytes < kStageNameBytes) return;
            previous = kind;
            AppendEntry(kind, values + offset, bytes);
            offset += bytes;
        }
    }

    void AppendEntry(uint32_t kind, const uint8_t* entry, uint64_t bytes) {
        switch (kind) {
        case kMaterialValueFloatVectors:
            AppendVectors(kStageFloatVectors, entry, bytes);
            break;
        case kMaterialValueBool: {
            uint32_t stored;
            std::memcpy(&stored, entry + kStageNameBytes, sizeof(stored));
            const uint32_t value = stored != 0 ? kStageAllOnes : 0;
            Append(0, kStageBooleans, StageReadPointer(entry), &value);
            break;
        }
        case kMaterialValueIntVectors:
            AppendVectors(kStageIntVectors, entry, bytes);
            break;
        case kMaterialValueShaderProgram:
            if (bytes < 32) break;
            for (uint32_t s = 0; s < 3; ++s) {
                stages_[0].record.shaders[s] =
                    static_cast<RefCountObject*>(const_cast<void*>(StageReadPointer(entry + 8 * (s + 1))));
            }
            break;
        case kMaterialValueBoundProgram:
            if (bytes >= 80) AppendBoundProgram(entry);
            break;
        case kMaterialValueObjectTriple: {
            if (bytes < 24) break;
            const void* third = StageReadPointer(entry + kStageTripleThird);
            Append(0, kStageObjects, StageReadPointer(entry), &third);
            break;
        }
        case kMaterialValueTextureSampling:
            if (bytes >= sizeof(MaterialTextureSampling)) AppendSampling(entry);
            break;
        case kMaterialValueRenderState:
            if (!measuring_ && bytes >= kStageRenderStateKey + 16) {
                uint32_t first;
                std::memcpy(&first, entry, sizeof(first));
                if (first != 0) break;
                RenderStateKey key;
                std::memcpy(key.word, entry + kStageRenderStateKey, sizeof(key.word));
                accumulator_ = RenderStateKey::Overlay(accumulator_, key);
            }
            break;
        default:
            break;
        }
    }

    const Material* material_;
    MaterialStageRegion* region_;
    bool measuring_ = true;
    uint32_t stage_ = 0;
    std::vector<Stage> stages_;
    RenderStateKey accumulator_;
    uint64_t measured_ = 0;
};

}  // namespace

uint64_t MeasureMaterialStages(const Material& material, MaterialStageMeasure* out) {
    StageContext context(material, nullptr);
    context.RunPass(true);
    context.Layout();
    if (out != nullptr) *out = {context.MeasuredBytes(), context.StageCount() - 1};
    return context.MeasuredBytes();
}

uint32_t BuildMaterialStages(const Material& material, MaterialStageRegion& region, MaterialStage* out,
                             uint32_t capacity) {
    StageContext context(material, &region);
    context.RunPass(true);
    context.Layout();  // with the caller's region: places every table
    context.RunPass(false);
    const uint32_t count = context.StageCount();
    for (uint32_t i = 0; i < count && i < capacity && out != nullptr; ++i) out[i] = context.Record(i);
    return count;
}

MaterialStageSet* MaterialStageSet::Create(const Material& material) {
    MaterialStageMeasure measure{};
    const uint64_t tableBytes = MeasureMaterialStages(material, &measure);
    const uint32_t count = measure.extraStages + 1;
    const uint64_t recordBytes = uint64_t{count} * sizeof(MaterialStage);
    auto* set = new MaterialStageSet();
    if (set == nullptr) return nullptr;
    auto* block = static_cast<uint8_t*>(Allocate(recordBytes + tableBytes));
    if (block == nullptr) {
        delete set;
        return nullptr;
    }
    std::memset(block, 0, recordBytes + tableBytes);
    MaterialStageRegion region{block + recordBytes, 0, tableBytes};
    set->stages_ = reinterpret_cast<MaterialStage*>(block);
    set->count_ = BuildMaterialStages(material, region, set->stages_, count);
    for (uint32_t i = 0; i < set->count_; ++i) {
        for (RefCountObject* shader : set->stages_[i].shaders) {
            if (shader != nullptr) shader->AddRef();
        }
    }
    return set;
}

MaterialStageSet* Material::GetStages() const {
    if (MaterialStageSet* kept = stages_.load(std::memory_order_acquire)) return kept;
    MaterialStageSet* made = MaterialStageSet::Create(*this);
    if (made == nullptr) return nullptr;
    made->AddRef();
    MaterialStageSet* expected = nullptr;
    // Two threads may make the stages at once: the first kept wins, the other lets its go.
    if (!stages_.compare_exchange_strong(expected, made, std::memory_order_acq_rel)) {
        made->Release();
        return expected;
    }
    return made;
}

MaterialStageSet::~MaterialStageSet() {
    for (uint32_t i = 0; i < count_; ++i) {
        for (RefCountObject* shader : stages_[i].shaders) {
            if (shader != nullptr) shader->Release();
        }
    }
    Free(stages_);
}

}  // namespace rk::vadrel
