#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/base/parameter_value_set.h"
#include "engine/render/vadrel/scene/scene_parameter_layout_set.h"

namespace rk::vadrel {

class ByteStringEntry;
class IBindingFactory;
class IObjectResolver;
class IRenderResource;
class MeshResource;
class ModelData;
class ModelDrawItemBuilder;
class ModelInstanceRenderer;
class ModelKeyTable;

// The flag bits of an instance description the instance factory reads.
struct InstanceFactoryFlags {
    static constexpr uint32_t kShadowReceiveConsidered = 1u << 18;
    static constexpr uint32_t kTextureSrtAnimation = 1u << 23;
    static constexpr uint32_t kNeverReceiveShadows = 1u << 25;
    static constexpr uint32_t kAlwaysReceiveShadows = 1u << 27;
    static constexpr uint32_t kGiSphericalGaussians = 1u << 28;
    static constexpr uint32_t kGiRadianceTransfer = 1u << 29;
    static constexpr uint32_t kGlobalIllumination = 1u << 30;
};

// What the engine's render integration asks of one new model instance: its global
// illumination resources (`gi` points at a record of three, the third being the split
// shadows' texture), its flags (from the options of its model entry) and a value that,
// when not zero, stands in for the built draw data's description pointer.
struct InstanceDescription {
    static constexpr uint32_t kGiResources = 3;
    IRenderResource* const* gi = nullptr;
    uint32_t flags = 0;
    uintptr_t descriptionOverride = 0;
    IRenderResource* giResources[kGiResources] = {};
    uint32_t values[2] = {1, 2};
};

// The shader input layouts of one instance: the scene's layouts of its variant with a fifth,
// the instance's own switches. The switches live in interned blobs, so instances with equal
// switches read the same layout.
class InstanceParameterLayouts {
public:
    static constexpr uint32_t kSwitchCount = 17;
    static constexpr uint32_t kSwitchLayout = 4;

    InstanceParameterLayouts() = default;
    ~InstanceParameterLayouts();
    InstanceParameterLayouts(const InstanceParameterLayouts&) = delete;
    InstanceParameterLayouts& operator=(const InstanceParameterLayouts&) = delete;

    [[nodiscard]] const SceneParameterLayoutSet& GetSet() const { return set_; }
    // Null until built or when memory ran out.
    [[nodiscard]] const ParameterLayout* GetSwitches() const { return layouts_[kSwitchLayout]; }
    // Switch i's value (0 or all ones) and name (null where the instance leaves it unnamed).
    [[nodiscard]] uint32_t GetSwitch(uint32_t i) const;
    [[nodiscard]] const NameSymbolEntry* GetSwitchName(uint32_t i) const;

private:
    friend class InstanceLayoutRegistry;
    friend void BuildInstanceParameterLayouts(InstanceParameterLayouts* out, const InstanceDescription& description,
                                              const SceneParameterLayoutSet& set, const MeshResource* model,
                                              const ModelKeyTable* keys);
    void ReleaseBlobs();

    enum Blob : uint32_t { kValues, kNames, kCounts, kNameBlock, kDefaultBlock, kLayout, kBlobCount };
    SceneParameterLayoutSet set_{};
    const ParameterLayout* layouts_[SceneParameterLayoutSet::kLayoutCount] = {};
    ByteStringEntry* blobs_[kBlobCount] = {};  // counted
};

// The switch layouts a renderer's instances were built with, kept while the registry lives:
// a later instance of equal switches then reads the very same layout and so shares the
// built model data of the earlier one.
class InstanceLayoutRegistry {
public:
    InstanceLayoutRegistry() = default;
    ~InstanceLayoutRegistry();
    InstanceLayoutRegistry(const InstanceLayoutRegistry&) = delete;
    InstanceLayoutRegistry& operator=(const InstanceLayoutRegistry&) = delete;

    // Keeps the layouts' blobs unless a layout of the same switches is kept already.
    void Keep(const InstanceParameterLayouts& layouts);
    [[nodiscard]] size_t GetCount() const { return layouts_.size(); }

private:
    std::vector<const ParameterLayout*> layouts_;
    std::vector<ByteStringEntry*> blobs_;  // counted
};

// Whether the instance receives shadows: always with bit 27, never with bit 25, else when
// its model's "ShadowRe" key is set (`keys` null: no key set).
[[nodiscard]] bool ComputeShadowReceive(uint32_t flags, const ModelKeyTable* keys);

// The instance's layouts: the set copied with its switch layout as the fifth.
void BuildInstanceParameterLayouts(InstanceParameterLayouts* out, const InstanceDescription& description,
                                   const SceneParameterLayoutSet& set, const MeshResource* model,
                                   const ModelKeyTable* keys);

// The model data of a new instance: the model's draw items made by `builder` (a plain
// builder when null) over the instance's layouts, built by the renderer. Privately built
// data is the caller's own; other data is shared through the renderer's cache. *out holds
// one reference, or null; true when it is set.
struct ModelInstanceDataRequest {
    const InstanceDescription* description = nullptr;
    const MeshResource* model = nullptr;
    const ModelKeyTable* keys = nullptr;
    IBindingFactory* device = nullptr;
    ModelDrawItemBuilder* builder = nullptr;
    IObjectResolver* overrides = nullptr;
    InstanceLayoutRegistry* layouts = nullptr;  // null: the layouts go with the call
    bool privateData = false;
};
bool CreateModelInstanceData(ModelInstanceRenderer& renderer, ModelData** out, const ModelInstanceDataRequest& request);

}  // namespace rk::vadrel
