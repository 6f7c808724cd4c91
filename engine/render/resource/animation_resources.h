#pragma once
#include <cstdint>

#include "engine/render/base/name_symbol.h"
#include "engine/render/base/render_resource.h"
#include "engine/render/base/type_tag.h"

namespace rk::vadrel {

class BlobObject;
namespace ImplGpu {
class RenderingDeviceGpu;
}  // namespace ImplGpu

inline constexpr uint64_t kTagMaterialAnimation = MakeTypeTag("MATANIM0");
inline constexpr uint64_t kTagUvAnimation = MakeTypeTag("UVANIM00");
inline constexpr uint64_t kTagTexturePatternAnimation = MakeTypeTag("PTANIM00");
inline constexpr uint64_t kTagVisibilityAnimation = MakeTypeTag("VISANIM0");
inline constexpr uint64_t kTagCameraAnimation = MakeTypeTag("CAMANIM0");
inline constexpr uint64_t kTagLightAnimation = MakeTypeTag("LIGHTMOT");
inline constexpr uint64_t kTagMorphAnimation = MakeTypeTag("MORPHANM");

// One key of a track, native: the time in frames and the value.
struct AnimationKey {
    float time;
    float value;
};
static_assert(sizeof(AnimationKey) == 8);

// A track of consecutive keys driving one channel. `mode` is the interpolation byte (1 for
// step, else linear; only texture coordinate animation reads it), and for camera tracks the
// record's second byte, carried for the camera code.
struct AnimationTrack {
    uint32_t channel;
    uint32_t mode;
    uint32_t keyCount;
    uint32_t reserved;
    const AnimationKey* keys;
};

// The segment of `keys` that `time` falls in: the index of its first key, -1 with no keys.
// A negative hint searches by halving; a hint steps forward from that key, so sampling at
// steadily advancing times passes each key once.
[[nodiscard]] int32_t FindKeySegment(const AnimationKey* keys, uint32_t count, float time, int32_t hint);

// The track's value at `time` (in frames) into `value`; false, writing nothing, when the
// track has no segment there. Step interpolation takes the segment's first key.
bool SampleAnimationTrack(const AnimationTrack& track, float time, bool step, int32_t hint, float* value,
                          int32_t* segment = nullptr);
// Multiplies every key value of the track by `factor` (unit scaling after reading).
void ScaleAnimationTrack(const AnimationTrack& track, float factor);

// The common protocol of the renderer animation objects: each lives in one zeroed block
// from the renderer heap together with all its tables, and answers only its own tag.
template <uint64_t Tag>
class RendererAnimation : public IRenderResource {
public:
    static constexpr uint64_t kTag = Tag;
    [[nodiscard]] void* QueryInterface(uint64_t tag) override { return tag == Tag ? this : nullptr; }
};

// Colour and parameter animation of one material (by name).
class MaterialAnimation final : public RendererAnimation<kTagMaterialAnimation> {
public:
    static constexpr uint32_t kOutputCount = 24;

    // Samples every track at `frame` (playback time × frame rate) into its output slot and
    // answers the mask of the slots written; slots no track writes keep their value.
    uint32_t Sample(float frame, float* out) const;

    uint32_t trackCount = 0;
    AnimationTrack* tracks = nullptr;
    float startTime = 0;  // seconds
    float endTime = 0;
    float frameRate = 0;
    NameSymbolEntry* materialName = nullptr;  // counted

    ~MaterialAnimation() override;
};

// Texture coordinate animation: entries, each driving the texture parameters it names.
class UvAnimation final : public RendererAnimation<kTagUvAnimation> {
public:
    static constexpr uint32_t kChannelCount = 5;  // translation u, v, rotation, scale u, v
    struct Entry {
        uint32_t trackCount;
        AnimationTrack* tracks;
        uint32_t nameCount;
        NameSymbolEntry** names;  // counted
    };

    // The entry's 2 × 4 transform at `frame`: (cos r × su, −sin r, sin r, cos r × sv, tu,
    // tv, 0, 0). `hints` holds one key hint per channel (negative for none) and is updated;
    // `scaleOffset`, when given, holds five {multiplier, addend} pairs applied per channel.
    void SampleTransform(uint32_t entry, float frame, float* out, int32_t* hints, const float* scaleOffset) const;

    NameSymbolEntry* animationName = nullptr;  // counted
    float startTime = 0;
    float endTime = 0;
    float frameRate = 1.0f;
    uint32_t entryCount = 0;
    Entry* entries = nullptr;

    ~UvAnimation() override;
};

// Flip-book animation: entries whose keys pick a texture of the animation's list.
class TexturePatternAnimation final : public RendererAnimation<kTagTexturePatternAnimation> {
public:
    struct Entry {
        uint32_t trackCount;
        AnimationTrack* tracks;
        NameSymbolEntry* parameterName;  // counted
    };

    // The texture index the entry shows at `frame`, -1 for none.
    [[nodiscard]] int32_t SampleIndex(uint32_t entry, float frame) const;

    float startTime = 0;
    float endTime = 0;
    float frameRate = 0;
    NameSymbolEntry* materialName = nullptr;  // counted
    uint32_t textureCount = 0;
    NameSymbolEntry** textureNames = nullptr;  // counted
    uint32_t entryCount = 0;
    Entry* entries = nullptr;

    ~TexturePatternAnimation() override;
};

// Mesh visibility animation: one entry per mesh.
class VisibilityAnimation final : public RendererAnimation<kTagVisibilityAnimation> {
public:
    struct Entry {
        float startTime;
        float endTime;
        float frameRate;
        uint32_t trackCount;
        AnimationTrack* tracks;
        NameSymbolEntry* meshName;  // counted
    };

    // Whether the entry's mesh shows at `frame` (a key value above 0.5) into `visible`;
    // nothing is written when the track has no segment there.
    void SampleVisible(uint32_t entry, float frame, uint8_t* visible) const;

    uint32_t entryCount = 0;
    NameSymbolEntry* name = nullptr;  // left empty by the reader
    Entry* entries = nullptr;

    ~VisibilityAnimation() override;
};

// Camera animation: the camera code's settings and tracks, carried unchanged.
class CameraAnimation final : public RendererAnimation<kTagCameraAnimation> {
public:
    struct Entry {
        NameSymbolEntry* name;  // counted
        uint32_t kind;
        uint32_t flag;
        float first[3];
        float second[3];
        float quadruple[4];  // kind 1 only
        float triple[3];     // kind 0 only
        uint32_t form;       // 3 for kind 1, 2 for kind 0
        float last[4];
        uint32_t one;
        uint32_t trackCount;
        AnimationTrack* tracks;
    };

    // Scales every distance of the animation by a unit factor: per entry `second`, the
    // first three of `quadruple` and the first two of `last`, and the key values of the
    // position and target channels (0, 1, 2, 6, 7, 8, 10 and 11).
    void Scale(float factor);

    uint32_t entryCount = 0;
    Entry* entries = nullptr;

    ~CameraAnimation() override;
};

// Light animation: the light code's settings and tracks, carried unchanged.
class LightAnimation final : public RendererAnimation<kTagLightAnimation> {
public:
    static constexpr uint32_t kSettingCount = 28;
    struct Entry {
        NameSymbolEntry* name;  // counted
        uint32_t kind;
        uint32_t flag;
        float first[3];
        float settings[kSettingCount];
        uint32_t trackCount;
        AnimationTrack* tracks;
    };

    // Scales the distances of every entry (settings 16 to 18 and 22 to 25) and the key
    // values of channels 19 to 25 by a unit factor.
    void Scale(float factor);

    uint32_t entryCount = 0;
    Entry* entries = nullptr;

    ~LightAnimation() override;
};

// Morph-weight animation: one track per morph target, weights as fractions.
class MorphAnimation final : public RendererAnimation<kTagMorphAnimation> {
public:
    struct Track {
        NameSymbolEntry* targetName;  // counted
        uint32_t keyCount;
        const AnimationKey* keys;
    };

    uint32_t trackCount = 0;
    Track* tracks = nullptr;
    float startTime = 0;
    float endTime = 0;
    float frameRate = 0;

    ~MorphAnimation() override;
};

// The readers of the animation blocks: each reads the block into one object with every
// number native and every name interned, leaving the block unchanged. Null, with a reason,
// when the block is refused (a header, table, key or name outside the block, an unknown
// version, a frame rate that is not above zero) or the renderer heap is exhausted. The
// device is not used. Objects come with count 0; the caller takes the first reference.
[[nodiscard]] MaterialAnimation* ReadMaterialAnimation(ImplGpu::RenderingDeviceGpu* device, const void* block,
                                                       uint64_t size, const char** reason = nullptr);
[[nodiscard]] UvAnimation* ReadUvAnimation(ImplGpu::RenderingDeviceGpu* device, const void* block, uint64_t size,
                                           const char** reason = nullptr);
[[nodiscard]] TexturePatternAnimation* ReadTexturePatternAnimation(ImplGpu::RenderingDeviceGpu* device,
                                                                   const void* block, uint64_t size,
                                                                   const char** reason = nullptr);
[[nodiscard]] VisibilityAnimation* ReadVisibilityAnimation(ImplGpu::RenderingDeviceGpu* device, const void* block,
                                                           uint64_t size, const char** reason = nullptr);
[[nodiscard]] CameraAnimation* ReadCameraAnimation(ImplGpu::RenderingDeviceGpu* device, const void* block,
                                                   uint64_t size, const char** reason = nullptr);
[[nodiscard]] LightAnimation* ReadLightAnimation(ImplGpu::RenderingDeviceGpu* device, const void* block,
                                                 uint64_t size, const char** reason = nullptr);
[[nodiscard]] MorphAnimation* ReadMorphAnimation(ImplGpu::RenderingDeviceGpu* device, const void* block,
                                                 uint64_t size, const char** reason = nullptr);

// The same over a memory blob's data.
[[nodiscard]] MaterialAnimation* ReadMaterialAnimation(ImplGpu::RenderingDeviceGpu* device, BlobObject* blob,
                                                       const char** reason = nullptr);
[[nodiscard]] UvAnimation* ReadUvAnimation(ImplGpu::RenderingDeviceGpu* device, BlobObject* blob,
                                           const char** reason = nullptr);
[[nodiscard]] TexturePatternAnimation* ReadTexturePatternAnimation(ImplGpu::RenderingDeviceGpu* device,
                                                                   BlobObject* blob, const char** reason = nullptr);
[[nodiscard]] VisibilityAnimation* ReadVisibilityAnimation(ImplGpu::RenderingDeviceGpu* device, BlobObject* blob,
                                                           const char** reason = nullptr);
[[nodiscard]] CameraAnimation* ReadCameraAnimation(ImplGpu::RenderingDeviceGpu* device, BlobObject* blob,
                                                   const char** reason = nullptr);
[[nodiscard]] LightAnimation* ReadLightAnimation(ImplGpu::RenderingDeviceGpu* device, BlobObject* blob,
                                                 const char** reason = nullptr);
[[nodiscard]] MorphAnimation* ReadMorphAnimation(ImplGpu::RenderingDeviceGpu* device, BlobObject* blob,
                                                 const char** reason = nullptr);

}  // namespace rk::vadrel
