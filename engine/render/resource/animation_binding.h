#pragma once
#include <cstdint>

#include "engine/render/base/name_symbol.h"
#include "engine/render/base/render_resource.h"
#include "engine/render/resource/animation_playback.h"
#include "engine/render/resource/animation_resources.h"

namespace rk::vadrel {

// A texture parameter of a material, as the model's material lookup identifies it.
using MaterialParameterHandle = const void*;

// What animation bindings ask of the model they drive: its materials with their texture
// parameters, and the meshes of its first mesh group with their sub-meshes' materials. The
// model data fills it; the bindings only read it.
class AnimatedModelData : public RefCountObject {
public:
    static constexpr uint32_t kMostParameterResults = 32;

    [[nodiscard]] virtual uint32_t GetMaterialCount() const = 0;
    [[nodiscard]] virtual NameSymbolEntry* GetMaterialName(uint32_t material) const = 0;
    // The material's usable parameters of `kind` named `name`, at most `capacity` of them.
    [[nodiscard]] virtual uint32_t FindParameters(uint32_t material, const NameSymbolEntry* kind,
                                                  const NameSymbolEntry* name, MaterialParameterHandle* out,
                                                  uint32_t capacity) const = 0;
    [[nodiscard]] virtual uint32_t GetMeshCount() const = 0;
    [[nodiscard]] virtual NameSymbolEntry* GetMeshName(uint32_t mesh) const = 0;
    [[nodiscard]] virtual uint32_t GetSubMeshCount(uint32_t mesh) const = 0;
    [[nodiscard]] virtual NameSymbolEntry* GetSubMeshMaterialName(uint32_t mesh, uint32_t subMesh) const = 0;
};

// The interned parameter kind under which materials list their texture parameters by name.
[[nodiscard]] NameSymbolEntry* GetTextureNameParameterKind();

// Joins one animation resource to one model: finds once what it drives, keeps its own
// clock, and answers per material or mesh the values to use at the clock's time.
class AnimationBinding : public RefCountObject {
public:
    static constexpr uint32_t kFlagBound = 0x1;

    // Advances the clock.
    virtual void Update(float dt) { playback_.Update(dt); }

    [[nodiscard]] AnimationPlayback& Playback() { return playback_; }
    [[nodiscard]] const AnimationPlayback& Playback() const { return playback_; }

protected:
    // The sampling frame of the clock's time.
    [[nodiscard]] float Frame() const { return playback_.GetTime() * playback_.GetFrameRate(); }
    void TakeRange(float start, float end, float rate) {
        playback_.SetStartTime(start);
        playback_.SetEndTime(end);
        playback_.SetFrameRate(rate);
    }

    AnimationPlayback playback_;
};

// Material colour and parameter animation of one material, or of every material when the
// animation's material name contains "allmat_".
class MaterialAnimationBinding final : public AnimationBinding {
public:
    static constexpr uint32_t kFlagEveryMaterial = 0x2;
    struct Output {
        uint32_t mask;
        float values[MaterialAnimation::kOutputCount];
    };

    // Null without an animation or memory. Takes a reference on the animation.
    [[nodiscard]] static MaterialAnimationBinding* Create(MaterialAnimation* animation);
    // Binds to the model when it drives one of its materials (or `materialName`, when given).
    bool Bind(AnimatedModelData* model, const NameSymbolEntry* materialName);
    bool BindModel(AnimatedModelData* model) { return Bind(model, nullptr); }
    void Unbind();
    // The values for the material, false for a material it does not drive.
    bool Evaluate(const NameSymbolEntry* materialName, Output* out);

    [[nodiscard]] uint32_t GetFlags() const { return flags_; }

private:
    explicit MaterialAnimationBinding(MaterialAnimation* animation);
    ~MaterialAnimationBinding() override;
    [[nodiscard]] bool UsesMaterial(const AnimatedModelData& model) const;

    uint32_t flags_ = 0;
    AnimatedModelData* model_ = nullptr;   // counted
    MaterialAnimation* animation_;         // counted
    float outputs_[MaterialAnimation::kOutputCount] = {};
    uint32_t mask_ = 0;
};

// Mesh visibility animation: one record per animation entry.
class VisibilityAnimationBinding final : public AnimationBinding {
public:
    struct Record {
        NameSymbolEntry* meshName;  // counted; null when no mesh of the model has the entry's name
        float startTime;
        uint8_t visible;
    };

    [[nodiscard]] static VisibilityAnimationBinding* Create(VisibilityAnimation* animation);
    bool Bind(AnimatedModelData* model);
    void Unbind();
    // Whether the mesh shows now, false for a mesh it does not drive.
    bool Evaluate(const NameSymbolEntry* meshName, uint8_t* visible);
    [[nodiscard]] const Record* GetRecord(uint32_t index) const {
        return index < recordCount_ ? &records_[index] : nullptr;
    }
    [[nodiscard]] uint32_t GetFlags() const { return flags_; }

private:
    VisibilityAnimationBinding(VisibilityAnimation* animation, Record* records);
    ~VisibilityAnimationBinding() override;

    uint32_t flags_ = 0;
    uint32_t recordCount_;
    Record* records_;
    AnimatedModelData* model_ = nullptr;  // counted
    VisibilityAnimation* animation_;      // counted
};

// Flip-book animation: swaps the textures of the texture parameters the entries name.
class TexturePatternAnimationBinding final : public AnimationBinding {
public:
    static constexpr uint32_t kFlagBoundPattern = 0x2;
    struct Assignment {
        MaterialParameterHandle parameter;
        IRenderResource* texture;  // not counted
    };
    struct Output {
        uint32_t count;
        Assignment* assignments;  // room for every record of one material
    };
    struct Request {
        TexturePatternAnimation* animation;
        IRenderResource* const* textures;
        uint32_t textureCount;
    };

    // Null without an animation, without memory or unless the texture count equals the
    // animation's. Takes a reference on the animation and every texture.
    [[nodiscard]] static TexturePatternAnimationBinding* Create(const Request& request);
    // False when already bound or when nothing of the model matches.
    bool Bind(AnimatedModelData* model);
    void Unbind();
    bool Evaluate(uint32_t materialIndex, Output* out);

    [[nodiscard]] uint32_t GetRecordCount() const { return recordCount_; }

private:
    struct Record {
        NameSymbolEntry* materialName;  // counted
        uint32_t materialIndex;
        MaterialParameterHandle parameter;
        uint32_t entryIndex;
        Assignment output;
    };
    TexturePatternAnimationBinding(TexturePatternAnimation* animation, IRenderResource** textures, Record* records);
    ~TexturePatternAnimationBinding() override;

    uint32_t flags_ = 0;
    AnimatedModelData* model_ = nullptr;  // counted
    TexturePatternAnimation* animation_;  // counted
    IRenderResource** textures_;          // counted, one per texture name of the animation
    uint32_t capacity_;
    uint32_t recordCount_ = 0;
    Record* records_;
};

// Texture coordinate animation: per matching material and animation entry, a transform of
// the texture parameters the entry names.
class UvAnimationBinding final : public AnimationBinding {
public:
    static constexpr uint32_t kMostParameters = 5;
    static constexpr uint32_t kLongestLookupName = 127;
    struct Transform {
        uint32_t parameterCount;
        const MaterialParameterHandle* parameters;
        float transform[8];
    };
    struct Output {
        uint32_t count;
        Transform* transforms;  // room for every record of one material
    };

    [[nodiscard]] static UvAnimationBinding* Create(UvAnimation* animation);
    // Binds the model's materials named `materialName` (when given) or named like the
    // animation; false when already bound or when no entry finds a parameter. With a name
    // given, entry names that contain the animation's name look that part up as the given
    // name instead.
    bool Bind(AnimatedModelData* model, const NameSymbolEntry* materialName);
    void Unbind();
    bool Evaluate(uint32_t materialIndex, Output* out);

    [[nodiscard]] uint32_t GetRecordCount() const { return recordCount_; }
    // Five {multiplier, addend} pairs applied to the sampled channels.
    [[nodiscard]] float* ScaleOffset() { return scaleOffset_; }

private:
    struct Record {
        uint32_t entryIndex;
        int32_t hints[UvAnimation::kChannelCount];
        uint32_t materialIndex;
        uint32_t parameterCount;
        MaterialParameterHandle parameters[kMostParameters];
        Transform output;
    };
    UvAnimationBinding(UvAnimation* animation, Record* records);
    ~UvAnimationBinding() override;
    void CollectParameters(const AnimatedModelData& model, const NameSymbolEntry* materialName,
                           const NameSymbolEntry* entryName, Record* record) const;

    uint32_t capacity_;
    uint32_t recordCount_ = 0;
    Record* records_;
    uint32_t flags_ = 0;
    AnimatedModelData* model_ = nullptr;  // counted
    UvAnimation* animation_;              // counted
    float scaleOffset_[2 * UvAnimation::kChannelCount] = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0};
};

}  // namespace rk::vadrel
