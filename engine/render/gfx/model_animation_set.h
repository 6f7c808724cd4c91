#pragma once
#include <cstdint>

#include "engine/render/base/ref_count_object.h"
#include "engine/render/resource/animation_binding.h"
#include "engine/render/vadrel/frame/visual_animation_set.h"

namespace rk::gfx {

// What a model instance's material animation slot answers per material: the values of the
// shaders' material animation constants.
struct MaterialAnimationSample {
    uint32_t flags;
    float diffuse[4];
    float ambient[4];
    float specular[4];
    float emissive[4];
    float alphaThreshold[3];
    uint32_t reserved;
    float last;
};
static_assert(sizeof(MaterialAnimationSample) == 88);

// The animations of one kind playing on one model instance: a fixed number of entries, each
// an animation binding or empty, stepped together and asked together when the instance is
// drawn. An entry's weight is its clock's factor; entries of weight 0 contribute nothing.
// The model instance's slot of the kind plays the set.
class ModelAnimationSet : public vadrel::VisualAnimationSet {
public:
    [[nodiscard]] int32_t GetEntryCount() const { return entryCount_; }
    [[nodiscard]] vadrel::AnimationBinding* GetEntry(int32_t index) const {
        return index >= 0 && index < entryCount_ ? entries_[index] : nullptr;
    }
    // Holds the binding (null empties the entry); out-of-range entries are ignored.
    void SetEntry(int32_t index, vadrel::AnimationBinding* binding);
    void ClearEntries();
    // Steps every entry's clock from entry `first` on (the model instance steps the entry it
    // plays itself).
    void Update(float dt, int32_t first = 0);

    void Step(float dt) override { Update(dt); }
    [[nodiscard]] uint32_t GetBindingCount() const override { return static_cast<uint32_t>(entryCount_); }
    [[nodiscard]] vadrel::AnimationBinding* GetBinding(uint32_t index) const override {
        return GetEntry(static_cast<int32_t>(index));
    }

protected:
    ModelAnimationSet(int32_t count, vadrel::AnimationBinding** entries) : entryCount_(count), entries_(entries) {}
    ~ModelAnimationSet() override;
    [[nodiscard]] static float WeightOf(const vadrel::AnimationBinding& binding) {
        return binding.Playback().GetFactor();
    }

    int32_t entryCount_;
    vadrel::AnimationBinding** entries_;  // counted

    template <typename Set>
    static Set* CreateSet(int32_t count);
};

class MaterialAnimationSet final : public ModelAnimationSet {
public:
    [[nodiscard]] static MaterialAnimationSet* Create(int32_t count);
    // Blends the answers of every weighted entry for the material into `out`, starting
    // from zero: flags or-ed, values moved toward each entry's by its weight.
    bool Evaluate(const vadrel::NameSymbolEntry* materialName, MaterialAnimationSample* out);
    // The blend as the instance applies it: the flags as the mask, then the sample's values
    // in the order of one binding's answer.
    bool EvaluateMaterial(const vadrel::NameSymbolEntry* material, vadrel::MaterialAnimationBinding::Output* out) override;

private:
    using ModelAnimationSet::ModelAnimationSet;
    friend class ModelAnimationSet;
};

class TexturePatternAnimationSet final : public ModelAnimationSet {
public:
    [[nodiscard]] static TexturePatternAnimationSet* Create(int32_t count);
    // Appends every weighted entry's texture assignments for the material.
    bool Evaluate(uint32_t materialIndex, vadrel::TexturePatternAnimationBinding::Output* out);
    bool EvaluatePattern(uint32_t material, vadrel::TexturePatternAnimationBinding::Output* out) override {
        return Evaluate(material, out);
    }
    [[nodiscard]] uint32_t GetRecordCount() const override;

private:
    using ModelAnimationSet::ModelAnimationSet;
    friend class ModelAnimationSet;
};

class TextureSrtAnimationSet final : public ModelAnimationSet {
public:
    [[nodiscard]] static TextureSrtAnimationSet* Create(int32_t count);
    // Appends every weighted entry's texture transforms for the material.
    bool Evaluate(uint32_t materialIndex, vadrel::UvAnimationBinding::Output* out);
    bool EvaluateTexCoords(uint32_t material, vadrel::UvAnimationBinding::Output* out) override {
        return Evaluate(material, out);
    }
    [[nodiscard]] uint32_t GetRecordCount() const override;

private:
    using ModelAnimationSet::ModelAnimationSet;
    friend class ModelAnimationSet;
};

class VisibilityAnimationSet final : public ModelAnimationSet {
public:
    [[nodiscard]] static VisibilityAnimationSet* Create(int32_t count);
    // Visible unless an entry says otherwise; the last weighted entry that answers decides.
    bool Evaluate(const vadrel::NameSymbolEntry* meshName, uint8_t* visible);
    bool EvaluateVisibility(const vadrel::NameSymbolEntry* mesh, uint8_t* visible) override {
        return Evaluate(mesh, visible);
    }

private:
    using ModelAnimationSet::ModelAnimationSet;
    friend class ModelAnimationSet;
};

}  // namespace rk::gfx
