#include "engine/render/resource/built_model_cache.h"

#include <cstring>
#include <limits>
#include <vector>

#include "engine/render/base/binding_key_table.h"
#include "engine/render/base/lock_stripe.h"
#include "engine/render/base/name_symbol.h"
#include "engine/render/base/scratch_allocator.h"
#include "engine/render/resource/model_data.h"

namespace rk::vadrel {

namespace {

constexpr uint64_t kKeyNameBytes = 24;
constexpr uint64_t kKeyPadding = 8;
constexpr uint32_t kCacheBuildLock = 0;
constexpr uint16_t kBuiltModelMark = 1;
constexpr uint32_t kBuiltReferences = 2;

uint64_t CacheRoundUp8(uint64_t value) { return (value + kKeyPadding - 1) & ~(kKeyPadding - 1); }

uint64_t CacheMaterialBytes(const MaterialDrawItemList& list) {
    uint64_t bytes = uint64_t{list.count} * sizeof(MaterialDrawItem);
    for (uint32_t i = 0; i < list.count; ++i) bytes += uint64_t{list.items[i].indexCount} * sizeof(uint16_t);
    return CacheRoundUp8(bytes);
}

bool CacheSameMeshKey(const ModelMeshKey& a, const ModelMeshKey& b) {
    // The fourth word rides along but does not split buckets.
    return a.firstWord == b.firstWord && a.category == b.category && a.passVariant == b.passVariant;
}

// Builds the items of a description in a scratch allocator of its own and makes them into
// model data; the items' references go when it returns.
ModelData* CacheBuildFromDescription(ModelInstanceRenderer& renderer, IBindingFactory* factory,
                                     const ModelInstanceDescription& description, uint32_t keyLength) {
    ScratchAllocator scratch(true);
    InstanceDrawItems items;
    items.scratch = &scratch;
    (void)renderer.BuildDrawItems(description, items);
    ModelData* model = BuildModelDataFromItems(items, factory, keyLength);
    items.ReleaseResources();
    return model;
}

}  // namespace

uint64_t DescriptionKeyLength(const ModelInstanceDescription& description) {
    uint64_t length = sizeof(ModelInstanceDescription) + uint64_t{description.materialCount} * sizeof(MaterialDrawItemList);
    for (uint32_t m = 0; m < description.materialCount; ++m) length += CacheMaterialBytes(description.materialLists[m]);
    return length + uint64_t{description.parameterCount} * (kKeyNameBytes + sizeof(uint32_t) + sizeof(uint16_t));
}

void WriteDescriptionKey(const ModelInstanceDescription& description, uint8_t* out) {
    ModelInstanceDescription head = description;
    head.parameterNames = nullptr;
    head.parameterCodes = nullptr;
    head.parameterMaterials = nullptr;
    head.materialLists = nullptr;
    std::memcpy(out, &head, sizeof(head));
    out += sizeof(head);
    for (uint32_t m = 0; m < description.materialCount; ++m) {
        MaterialDrawItemList list = description.materialLists[m];
        list.items = nullptr;
        std::memcpy(out, &list, sizeof(list));
        out += sizeof(list);
    }
    for (uint32_t m = 0; m < description.materialCount; ++m) {
        const MaterialDrawItemList& list = description.materialLists[m];
        uint8_t* start = out;
        for (uint32_t i = 0; i < list.count; ++i) {
            MaterialDrawItem item = list.items[i];
            item.indexList = nullptr;
            std::memcpy(out, &item, sizeof(item));
            out += sizeof(item);
        }
        for (uint32_t i = 0; i < list.count; ++i) {
            const uint64_t bytes = uint64_t{list.items[i].indexCount} * sizeof(uint16_t);
            if (bytes != 0) std::memcpy(out, list.items[i].indexList, bytes);
            out += bytes;
        }
        const uint64_t padded = CacheRoundUp8(static_cast<uint64_t>(out - start));
        std::memset(out, 0, padded - static_cast<uint64_t>(out - start));
        out = start + padded;
    }
    for (uint32_t p = 0; p < description.parameterCount; ++p) {
        const auto* name = reinterpret_cast<const uint8_t*>(description.parameterNames[p]);
        if (name != nullptr) {
            std::memcpy(out, name, kKeyNameBytes);
        } else {
            std::memset(out, 0, kKeyNameBytes);
        }
        out += kKeyNameBytes;
    }
    const uint64_t codeBytes = uint64_t{description.parameterCount} * sizeof(uint32_t);
    if (codeBytes != 0) std::memcpy(out, description.parameterCodes, codeBytes);
    out += codeBytes;
    const uint64_t materialBytes = uint64_t{description.parameterCount} * sizeof(uint16_t);
    if (materialBytes != 0) std::memcpy(out, description.parameterMaterials, materialBytes);
}

ModelData* BuildModelDataFromItems(const InstanceDrawItems& items, IBindingFactory* factory, uint32_t keyLength) {
    struct Bucket {
        ModelMeshKey key;
        uint32_t count;
        uint32_t first;
    };
    std::vector<Bucket> groups[InstanceDrawItems::kMaxGroups];
    std::vector<uint16_t> bucketOf(items.itemCount, 0);
    BindingKeyTable bindings;
    uint32_t highestGroup = 0;
    uint32_t included = 0;
    for (uint32_t i = 0; i < items.itemCount; ++i) {
        const MeshDrawItem& item = items.items[i];
        if ((item.flags & MeshDrawItem::kExcluded) != 0) continue;
        const uint32_t g = item.groupIndex % InstanceDrawItems::kMaxGroups;
        std::vector<Bucket>& buckets = groups[g];
        uint32_t b = 0;
        while (b < buckets.size() && !CacheSameMeshKey(buckets[b].key, item.key)) ++b;
        if (b == buckets.size()) buckets.push_back({item.key, 0, 0});
        ++buckets[b].count;
        bucketOf[i] = static_cast<uint16_t>(b);
        if (g > highestGroup) highestGroup = g;
        ++included;
        if (item.materialItem != nullptr) {
            (void)bindings.Add(reinterpret_cast<uint64_t>(item.resource),
                               reinterpret_cast<uint64_t>(item.materialItem->inputsB));
        }
    }
    const uint32_t groupCount = highestGroup + 1;
    uint32_t meshCount = 0;
    for (uint32_t g = 0; g < groupCount; ++g) meshCount += static_cast<uint32_t>(groups[g].size());
    constexpr uint32_t kMax16 = std::numeric_limits<uint16_t>::max();
    if (meshCount > kMax16 || included > kMax16) return nullptr;
    ModelData* model = ModelData::Create(static_cast<uint16_t>(groupCount), static_cast<uint16_t>(included),
                                         static_cast<uint16_t>(meshCount), kBuiltReferences, keyLength);
    if (model == nullptr) return nullptr;
    if (items.model != nullptr) {
        auto* source = const_cast<MeshResource*>(items.model);
        source->AddRef();
        model->References()[ModelData::kSourceModelReference] = source;
    }
    // The occluder collection reads the CPU occluder mask from the source word and takes
    // only groups set in both masks.
    model->SetResourceWords(items.model, items.cpuOccluderMask);

    uint32_t groupMask = 0;
    uint32_t mesh = 0;
    uint32_t drawItem = 0;
    for (uint32_t g = 0; g < groupCount; ++g) {
        const uint32_t firstMesh = mesh;
        const uint32_t firstItem = drawItem;
        for (Bucket& bucket : groups[g]) {
            model->Meshes()[mesh++] = {bucket.key, bucket.count, drawItem};
            bucket.first = drawItem;
            drawItem += bucket.count;
            bucket.count = 0;
        }
        const uint32_t bit = items.groupMaskBits[g];
        model->Groups()[g] = {static_cast<uint16_t>(firstMesh), static_cast<uint16_t>(mesh - firstMesh),
                              static_cast<uint16_t>(drawItem - firstItem), static_cast<uint16_t>(bit)};
        groupMask |= 1u << (bit % 32u);
    }
    model->SetGroupMask(groupMask);
    model->SetBuiltModelMark(kBuiltModelMark);
    model->SetOccluderGroupMask(items.modelOccluderMask);
    model->SetCullType(items.cullType);

    RefCountObject* binding = nullptr;
    if (factory != nullptr &&
        bindings.CreateBinding(factory, reinterpret_cast<uint64_t>(items.description), &binding) && binding != nullptr) {
        binding->AddRef();
        model->References()[ModelData::kBindingReference] = binding;
    }
    for (uint32_t i = 0; i < items.itemCount; ++i) {
        const MeshDrawItem& item = items.items[i];
        if ((item.flags & MeshDrawItem::kExcluded) != 0) continue;
        Bucket& bucket = groups[item.groupIndex % InstanceDrawItems::kMaxGroups][bucketOf[i]];
        const uint32_t handle = item.materialItem != nullptr
                                    ? bindings.Find(reinterpret_cast<uint64_t>(item.resource),
                                                    reinterpret_cast<uint64_t>(item.materialItem->inputsB))
                                    : ModelDrawItemRecord::kNoBinding;
        model->DrawItems()[bucket.first + bucket.count++] = {item.geometry, handle, item.drawKey};
    }
    return model;
}

TexcoordRouting RouteTexcoords(const TexcoordTextureUse* uses, uint32_t useCount, const TexcoordRemapEntry* entries,
                               uint32_t entryCount) {
    constexpr uint32_t kMaxUses = 32;
    TexcoordRouting routing;
    for (uint32_t u = 0; u < useCount && u < kMaxUses; ++u) {
        if (uses[u].textureName == nullptr) continue;
        for (uint32_t e = 0; e < entryCount; ++e) {
            const TexcoordRemapEntry& entry = entries[e];
            if (entry.parameterName == nullptr || entry.set >= TexcoordRouting::kSets) continue;
            if (std::strcmp(entry.parameterName, uses[u].textureName) != 0) continue;
            // Each set takes its own position: set k is fed by the texture's input.
            routing.map[entry.set] = uses[u].texcoord;
        }
    }
    return routing;
}

uint32_t RerouteTexcoordInputs(const VertexInputDescriptor* inputs, uint32_t count, const TexcoordRouting& routing,
                               VertexInputDescriptor* out, uint32_t capacity) {
    constexpr uint32_t kNone = 0xFFFFFFFFu;
    uint32_t positions[TexcoordRouting::kSets] = {kNone, kNone, kNone, kNone};
    uint32_t found = 0;
    for (uint32_t i = 0; i < count && found < TexcoordRouting::kSets; ++i) {
        if (inputs[i].semantic == VertexInputDescriptor::kTexcoordSemantic) positions[found++] = i;
    }
    auto source = [&](uint32_t set) -> uint32_t {
        const uint8_t routed = routing.map[set];
        return routed < TexcoordRouting::kSets ? positions[routed] : kNone;
    };
    uint32_t written = 0;
    uint32_t c = 0;
    for (uint32_t i = 0; i < count && written < capacity; ++i) {
        VertexInputDescriptor input = inputs[i];
        if (input.semantic == VertexInputDescriptor::kTexcoordSemantic && c < TexcoordRouting::kSets &&
            source(c) != kNone) {
            input = inputs[source(c)];
            input.semanticIndex = static_cast<uint8_t>(c);
            ++c;
        }
        out[written++] = input;
    }
    for (; c < TexcoordRouting::kSets && written < capacity; ++c) {
        if (routing.map[c] < c && source(c) != kNone) {
            VertexInputDescriptor input = inputs[source(c)];
            input.semanticIndex = static_cast<uint8_t>(c);
            out[written++] = input;
        }
    }
    return written;
}

BuiltModelCache::~BuiltModelCache() {
    // Entries outlive the cache with their holders; they must find no list when they go.
    for (uint32_t b = 0; b < kBucketCount; ++b) {
        StripeLock lock(b);
        while (buckets_[b].next != nullptr) IntrusiveListNode::Unlink(*buckets_[b].next);
    }
}

uint32_t BuiltModelCache::CountEntries() const {
    uint32_t count = 0;
    for (const IntrusiveListNode& head : buckets_) {
        for (const IntrusiveListNode* n = head.next; n != nullptr; n = n->next) ++count;
    }
    return count;
}

ModelData* BuiltModelCache::FindOrBuild(ModelInstanceRenderer& renderer, IBindingFactory* factory,
                                        const ModelInstanceDescription& description) {
    const uint64_t length = DescriptionKeyLength(description);
    if (length > std::numeric_limits<uint32_t>::max()) return nullptr;
    std::vector<uint8_t> key(length, 0);
    WriteDescriptionKey(description, key.data());
    const uint32_t hash = HashNameString(key.data(), length);
    const uint32_t bucket = hash % kBucketCount;
    StripeLock serial(kCacheBuildLock);
    StripeLock guard(bucket);
    // Where an entry's link lies in it, measured on a probe that holds nothing.
    ModelData probe;
    const auto linkOffset = reinterpret_cast<uint8_t*>(&probe.TableLink()) - reinterpret_cast<uint8_t*>(&probe);
    for (IntrusiveListNode* n = buckets_[bucket].next; n != nullptr; n = n->next) {
        auto* entry = reinterpret_cast<ModelData*>(reinterpret_cast<uint8_t*>(n) - linkOffset);
        if (entry->GetHash() == hash && entry->GetKeyLength() == length &&
            std::memcmp(entry->GetKey(), key.data(), length) == 0) {
            entry->AddRef();
            return entry;
        }
    }
    ModelData* model = CacheBuildFromDescription(renderer, factory, description, static_cast<uint32_t>(length));
    if (model == nullptr) return nullptr;
    std::memcpy(model->GetKey(), key.data(), length);
    model->SetHash(hash);
    IntrusiveListNode::InsertAfter(buckets_[bucket], model->TableLink());
    model->AddRef();
    return model;
}

ModelData* BuildModelData(ModelInstanceRenderer& renderer, IBindingFactory* factory,
                          const ModelInstanceDescription& description) {
    return CacheBuildFromDescription(renderer, factory, description, 0);
}

bool GetOrBuildModelData(BuiltModelCache& cache, ModelInstanceRenderer& renderer, IBindingFactory* factory,
                         const ModelInstanceDescription& description, ModelData** out) {
    constexpr uint32_t kPrivateFlags = 0xFF;
    ModelData* model = nullptr;
    if ((description.flags & kPrivateFlags) == 0 && description.setupPointer == nullptr) {
        model = cache.FindOrBuild(renderer, factory, description);
    } else {
        model = BuildModelData(renderer, factory, description);
        if (model != nullptr) model->AddRef();
    }
    *out = model;
    return model != nullptr;
}

}  // namespace rk::vadrel
