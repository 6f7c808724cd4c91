#include "engine/render/gfx/model_animation_set.h"

#include <cstring>
#include <new>

#include "engine/render/base/render_allocator.h"

namespace rk::gfx {
namespace {

constexpr uint64_t kSetEntriesAlignment = 16;

// Where one binding's answer keeps the sample's values.
constexpr uint32_t kColourValues = 16;
constexpr uint32_t kThresholdSlot = 16;
constexpr uint32_t kThresholdValues = 3;
constexpr uint32_t kLastSlot = 20;

void BlendSetValue(float* result, float value, float weight) { *result += (value - *result) * weight; }

// The room one material's answer can take: every record of every entry.
template <typename Binding>
uint32_t SumOfRecordCounts(const ModelAnimationSet& set) {
    uint32_t total = 0;
    for (int32_t i = 0; i < set.GetEntryCount(); ++i) {
        if (const auto* binding = static_cast<const Binding*>(set.GetEntry(i))) total += binding->GetRecordCount();
    }
    return total;
}

}  // namespace

// One allocation: the set, then its entries.
template <typename Set>
Set* ModelAnimationSet::CreateSet(int32_t count) {
    if (count < 0) return nullptr;
    const uint64_t head = (sizeof(Set) + kSetEntriesAlignment - 1) / kSetEntriesAlignment * kSetEntriesAlignment;
    const uint64_t bytes = head + uint64_t(count) * sizeof(vadrel::AnimationBinding*);
    void* block = vadrel::Allocate(bytes);
    if (block == nullptr) return nullptr;
    std::memset(block, 0, bytes);
    auto** entries = reinterpret_cast<vadrel::AnimationBinding**>(static_cast<char*>(block) + head);
    return new (block) Set(count, entries);
}

ModelAnimationSet::~ModelAnimationSet() { ClearEntries(); }

void ModelAnimationSet::SetEntry(int32_t index, vadrel::AnimationBinding* binding) {
    if (index < 0 || index >= entryCount_) return;
    if (binding != nullptr) binding->AddRef();
    if (entries_[index] != nullptr) entries_[index]->Release();
    entries_[index] = binding;
}

void ModelAnimationSet::ClearEntries() {
    for (int32_t i = 0; i < entryCount_; ++i) SetEntry(i, nullptr);
}

void ModelAnimationSet::Update(float dt, int32_t first) {
    for (int32_t i = first < 0 ? 0 : first; i < entryCount_; ++i) {
        if (entries_[i] != nullptr) entries_[i]->Update(dt);
    }
}

MaterialAnimationSet* MaterialAnimationSet::Create(int32_t count) { return CreateSet<MaterialAnimationSet>(count); }

bool MaterialAnimationSet::Evaluate(const vadrel::NameSymbolEntry* materialName, MaterialAnimationSample* out) {
    std::memset(out, 0, sizeof(*out));
    bool answered = false;
    for (int32_t i = 0; i < entryCount_; ++i) {
        auto* binding = static_cast<vadrel::MaterialAnimationBinding*>(entries_[i]);
        if (binding == nullptr) continue;
        const float weight = WeightOf(*binding);
        vadrel::MaterialAnimationBinding::Output sample{};
        if (!(weight > 0.0f) || !binding->Evaluate(materialName, &sample)) continue;
        answered = true;
        out->flags |= sample.mask;
        float* colours[4] = {out->diffuse, out->ambient, out->specular, out->emissive};
        for (uint32_t v = 0; v < kColourValues; ++v) BlendSetValue(&colours[v / 4][v % 4], sample.values[v], weight);
        for (uint32_t t = 0; t < kThresholdValues; ++t) {
            BlendSetValue(&out->alphaThreshold[t], sample.values[kThresholdSlot + t], weight);
        }
        BlendSetValue(&out->last, sample.values[kLastSlot], weight);
    }
    return answered;
}

bool MaterialAnimationSet::EvaluateMaterial(const vadrel::NameSymbolEntry* material,
                                            vadrel::MaterialAnimationBinding::Output* out) {
    MaterialAnimationSample sample;
    if (!Evaluate(material, &sample)) return false;
    *out = {};
    out->mask = sample.flags;
    const float* colours[4] = {sample.diffuse, sample.ambient, sample.specular, sample.emissive};
    for (uint32_t v = 0; v < kColourValues; ++v) out->values[v] = colours[v / 4][v % 4];
    for (uint32_t t = 0; t < kThresholdValues; ++t) out->values[kThresholdSlot + t] = sample.alphaThreshold[t];
    out->values[kLastSlot] = sample.last;
    return true;
}

uint32_t TexturePatternAnimationSet::GetRecordCount() const {
    return SumOfRecordCounts<vadrel::TexturePatternAnimationBinding>(*this);
}

uint32_t TextureSrtAnimationSet::GetRecordCount() const { return SumOfRecordCounts<vadrel::UvAnimationBinding>(*this); }

TexturePatternAnimationSet* TexturePatternAnimationSet::Create(int32_t count) {
    return CreateSet<TexturePatternAnimationSet>(count);
}

bool TexturePatternAnimationSet::Evaluate(uint32_t materialIndex, vadrel::TexturePatternAnimationBinding::Output* out) {
    bool answered = false;
    for (int32_t i = 0; i < entryCount_; ++i) {
        auto* binding = static_cast<vadrel::TexturePatternAnimationBinding*>(entries_[i]);
        if (binding == nullptr || !(WeightOf(*binding) > 0.0f)) continue;
        answered |= binding->Evaluate(materialIndex, out);
    }
    return answered;
}

TextureSrtAnimationSet* TextureSrtAnimationSet::Create(int32_t count) {
    return CreateSet<TextureSrtAnimationSet>(count);
}

bool TextureSrtAnimationSet::Evaluate(uint32_t materialIndex, vadrel::UvAnimationBinding::Output* out) {
    bool answered = false;
    for (int32_t i = 0; i < entryCount_; ++i) {
        auto* binding = static_cast<vadrel::UvAnimationBinding*>(entries_[i]);
        if (binding == nullptr || !(WeightOf(*binding) > 0.0f)) continue;
        answered |= binding->Evaluate(materialIndex, out);
    }
    return answered;
}

VisibilityAnimationSet* VisibilityAnimationSet::Create(int32_t count) {
    return CreateSet<VisibilityAnimationSet>(count);
}

bool VisibilityAnimationSet::Evaluate(const vadrel::NameSymbolEntry* meshName, uint8_t* visible) {
    bool answered = false;
    for (int32_t i = 0; i < entryCount_; ++i) {
        auto* binding = static_cast<vadrel::VisibilityAnimationBinding*>(entries_[i]);
        if (binding == nullptr || !(WeightOf(*binding) > 0.0f)) continue;
        uint8_t value = 1;
        if (binding->Evaluate(meshName, &value)) {
            *visible = value;
            answered = true;
        }
    }
    return answered;
}

}  // namespace rk::gfx
