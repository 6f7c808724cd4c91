#pragma once
#include <cstdint>

#include "engine/render/base/intrusive_list_node.h"
#include "engine/render/base/ref_count_object.h"
#include "engine/render/resource/model_instance_renderer.h"

namespace rk::vadrel {

class IBindingFactory;
class ModelData;

// The byte image that identifies a description: equal images build equal model data. The
// description with its array pointers cleared, the per-material records and their items
// with their pointers cleared, each material's index lists padded to 8 bytes, then the
// parameters' first 24 name bytes, codes and material indices.
[[nodiscard]] uint64_t DescriptionKeyLength(const ModelInstanceDescription& description);
void WriteDescriptionKey(const ModelInstanceDescription& description, uint8_t* out);

// Model data made from an instance's items: one mesh record per (group, mesh key) bucket,
// the included items as draw-item records, the binding object of their material items and
// room for a key of `keyLength` bytes. No reference is taken for the caller; null when
// memory runs out or a count does not fit.
[[nodiscard]] ModelData* BuildModelDataFromItems(const InstanceDrawItems& items, IBindingFactory* factory,
                                                 uint32_t keyLength);

// One 8-byte vertex input as a vertex format lists it: byte 2 is the semantic, byte 3 its
// index.
struct VertexInputDescriptor {
    static constexpr uint8_t kTexcoordSemantic = 7;
    uint8_t stream;
    uint8_t format;
    uint8_t semantic;
    uint8_t semanticIndex;
    uint32_t offset;
};
static_assert(sizeof(VertexInputDescriptor) == 8);

// Which texture-coordinate input feeds each of the four sets: map[c] names the input whose
// data set c reads.
struct TexcoordRouting {
    static constexpr uint32_t kSets = 4;
    uint8_t map[kSets] = {0, 1, 2, 3};
};

// A material texture's texture-coordinate byte, and the remap entries of a provider.
struct TexcoordTextureUse {
    const char* textureName;
    uint8_t texcoord;
};
struct TexcoordRemapEntry {
    const char* parameterName;
    uint32_t set;
};

// The routing a material's textures ask for: each texture whose name a remap entry names
// with a set below four routes that set to the texture's own coordinate input.
[[nodiscard]] TexcoordRouting RouteTexcoords(const TexcoordTextureUse* uses, uint32_t useCount,
                                             const TexcoordRemapEntry* entries, uint32_t entryCount);

// The inputs of a format rerouted: each texture-coordinate input in turn becomes a copy of
// the input its set is routed to, renumbered; sets routed to an earlier input that the
// format lacks are appended. Writes at most `capacity` descriptors and returns the count.
uint32_t RerouteTexcoordInputs(const VertexInputDescriptor* inputs, uint32_t count, const TexcoordRouting& routing,
                               VertexInputDescriptor* out, uint32_t capacity);

// Built model data shared by instances of equal descriptions, found by their key image.
// The cache holds no reference on its entries: an entry leaves it when its last holder
// lets it go.
class BuiltModelCache final : public RefCountObject {
public:
    static constexpr uint32_t kBucketCount = 32;

    ~BuiltModelCache() override;

    // The shared model data of the description (one reference for the caller), building
    // it on a miss; null when it cannot be built.
    [[nodiscard]] ModelData* FindOrBuild(ModelInstanceRenderer& renderer, IBindingFactory* factory,
                                         const ModelInstanceDescription& description);
    [[nodiscard]] uint32_t CountEntries() const;

private:
    IntrusiveListNode buckets_[kBucketCount];
};

// A private build: the renderer's items made into model data, no reference taken.
[[nodiscard]] ModelData* BuildModelData(ModelInstanceRenderer& renderer, IBindingFactory* factory,
                                        const ModelInstanceDescription& description);

// The model data of a description: shared through the cache unless the description's flag
// word's low byte or its set-up pointer asks for its own. *out holds one reference or
// null; returns whether it is set.
bool GetOrBuildModelData(BuiltModelCache& cache, ModelInstanceRenderer& renderer, IBindingFactory* factory,
                         const ModelInstanceDescription& description, ModelData** out);

}  // namespace rk::vadrel
