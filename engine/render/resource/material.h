#pragma once
#include <atomic>
#include <cstdint>

#include "engine/render/base/intrusive_list_node.h"
#include "engine/render/base/name_symbol.h"
#include "engine/render/base/render_resource.h"
#include "engine/render/base/type_tag.h"

namespace rk::vadrel {

class Material;
class MaterialStageSet;
class IObjectResolver;
struct EffectPassRecord;

// Item kinds of a material's parameter stream, in the ascending order they appear.
enum MaterialItemKind : uint8_t {
    kMaterialItemObject0 = 0,
    kMaterialItemObject1 = 1,
    kMaterialItemObject2 = 2,
    kMaterialItemShaderSet = 3,      // name id, vertex, pixel and compute shader
    kMaterialItemEffectPass = 4,     // counted object, then a pass record
    kMaterialItemTextureBinding = 5, // slot name id, texture name id, texture
    kMaterialItemTriple = 6,         // three objects, a byte at offset 26
    kMaterialItemValues = 7,
    kMaterialItemEffectName = 8,     // name id of an effect or of a set of shaders
    kMaterialItemTextureName = 9,    // slot name id, texture name id
    kMaterialItemAttribute = 10,
};
inline constexpr uint8_t kMaterialItemKinds = 11;

// A kind-10 item.
struct MaterialAttribute {
    NameSymbolEntry* group;
    NameSymbolEntry* name;
    uint32_t value[4];
    uint32_t valueType;  // 0: value word 0-1 is a counted object; 2: two integers
    uint32_t reserved;
};
static_assert(sizeof(MaterialAttribute) == 40);

// A record the material builder derives from the stream. The first record begins with the
// description of the material's parameter value set.
struct MaterialBindingRecord {
    NameSymbolEntry* const* const* valueNames;
    void** valueSlots;
    const uint32_t* valueCounts;
    RefCountObject* objects[3];  // counted
};

// The parameter stream that follows a material in its allocation. The sharing hash covers
// it from `parent` on: the parent is part of a material's identity.
struct MaterialStreamBlock {
    MaterialBindingRecord* bindings;
    RefCountObject* object;  // counted
    uint32_t bindingCount;
    uint32_t reserved;
    Material* parent;        // counted; the walks continue with its stream
    uint32_t size;           // padded entries and items, plus 8
    uint32_t entryCount;
    // entryCount u16 entries (kind << 8 | size in 4-byte words), padded to 8 bytes, then
    // the items in entry order.

    [[nodiscard]] const uint16_t* Entries() const { return reinterpret_cast<const uint16_t*>(this + 1); }
    [[nodiscard]] uint8_t* Items() {
        return reinterpret_cast<uint8_t*>(this + 1) + (uint64_t{entryCount} * 2 + 7) / 8 * 8;
    }
    [[nodiscard]] const uint8_t* Items() const { return const_cast<MaterialStreamBlock*>(this)->Items(); }
};
static_assert(sizeof(MaterialStreamBlock) == 40);

// Makes the binding records of a material being shared (the material builder's part).
class IMaterialBindingBuilder {
public:
    [[nodiscard]] virtual uint32_t CountBindingRecords(const Material& material) = 0;
    // Fills `count` + 1 zeroed records; their three objects get a reference afterwards.
    virtual void FillBindingRecords(const Material& material, MaterialBindingRecord* records, uint32_t count) = 0;

protected:
    ~IMaterialBindingBuilder() = default;
};

// Receives what a material's names resolve to (the material builder's side). Objects are
// handed on without a reference; the binder takes what it keeps.
class IMaterialBinder {
public:
    virtual void BindShaders(const NameSymbolEntry* name, IRenderResource* vertex, IRenderResource* pixel,
                             IRenderResource* compute) = 0;
    // `name` is null for a pass that the stream already holds resolved.
    virtual void BindEffectPass(const NameSymbolEntry* name, const EffectPassRecord& pass) = 0;
    virtual void BindTexture(const NameSymbolEntry* slot, IRenderResource* texture) = 0;

protected:
    ~IMaterialBinder() = default;
};

// Builds a new material from a copied one and what its names resolved to.
class IMaterialBuilder : public IMaterialBinder, public IMaterialBindingBuilder {
public:
    // Starts over with the items of `material` (not its parents'); null starts empty.
    virtual void CopyMaterial(const Material* material) = 0;
    // The finished material with one reference for the caller, not yet shared; null when
    // memory runs out.
    [[nodiscard]] virtual Material* Finish() = 0;

protected:
    ~IMaterialBuilder() = default;
};

// How names are resolved: where the objects come from, who receives them, and the flags.
struct MaterialBinderContext {
    static constexpr uint32_t kKeep = 0x2;      // keep bound objects that are not defaults
    static constexpr uint32_t kDefaults = 0x8;  // the resolver's answer to a null name is missing

    IMaterialBinder* binder = nullptr;
    IObjectResolver* resolver = nullptr;
    uint32_t flags = 0;
};

// An immutable renderer material: a parameter stream of typed items. Identical materials
// are shared through a process-wide table keyed by the stream's content and parent.
class Material : public IRenderResource, public IntrusiveListNode {
public:
    static constexpr uint64_t kTag = kTagMaterial;
    static constexpr uint32_t kTableBuckets = 32;

    // A zeroed material (count 0) whose inline stream holds `entryCount` entries and
    // `itemBytes` of items, with its entry count and size set; null when memory runs out.
    [[nodiscard]] static Material* CreateWithStream(uint32_t entryCount, uint64_t itemBytes);
    // Replaces *material by the shared material of identical content (taking it in when
    // none exists), holding one reference for the caller.
    static void Intern(Material** material, IMaterialBindingBuilder* builder);

    [[nodiscard]] void* QueryInterface(uint64_t tag) override;
    void DestroyThis() override;

    [[nodiscard]] MaterialStreamBlock* GetStream() const { return stream_; }
    // Takes a reference on the parent.
    void SetParent(Material* parent);
    [[nodiscard]] uint32_t GetHash() const { return hash_; }
    [[nodiscard]] uint32_t GetBindingCount() const { return stream_ != nullptr ? stream_->bindingCount : 0; }
    // The first binding record (its value-set description), or null.
    [[nodiscard]] const MaterialBindingRecord* GetBindingTable() const;

    // Attributes of the group and name in this material and its parents, in stream order;
    // up to `capacity` are copied, the count of all matches is returned.
    [[nodiscard]] uint32_t FindAttributes(const NameSymbolEntry* group, const NameSymbolEntry* name,
                                          MaterialAttribute* out, uint32_t capacity) const;
    [[nodiscard]] uint32_t GetRenderPassAttribute() const;
    // Whether the material's "CPUOcclu" switch is on: what it covers hides what lies
    // behind it in the CPU occlusion test.
    [[nodiscard]] bool IsCpuOccluder() const;
    // The material's render category: the value of its "RenderCa" attribute (among the
    // other attributes its file gave), 0 without one. The instances of a model whose first
    // material it is are entered in the world pool of that category.
    [[nodiscard]] uint32_t GetCategory() const;
    struct PassHint {
        uint32_t flags;
        uint32_t priority;
    };
    uint32_t GetPassHint(PassHint* hint) const;
    // Kind-8 items: their count and the name id of the last one.
    [[nodiscard]] uint32_t CountEffects(NameSymbolEntry** lastName) const;
    struct TextureName {
        NameSymbolEntry* slot;
        NameSymbolEntry* texture;
    };
    [[nodiscard]] uint32_t CollectTextures(TextureName* out, uint32_t capacity) const;
    struct Kind6Record {
        RefCountObject* object;
        uint8_t flag;
    };
    [[nodiscard]] uint32_t CollectKind6(Kind6Record* out, uint32_t capacity) const;

    // The material's draw stages, made on the first ask and kept for the material's life,
    // so every model drawn with it reads the same stage objects (a shared material no
    // longer changes). Null when memory runs out.
    [[nodiscard]] MaterialStageSet* GetStages() const;

    // Hands every effect, shader and texture named by the stream's name items to the
    // binder. `skipNamed` ends each stream at its first name item.
    static void ResolveNames(const MaterialBinderContext& context, const Material* material, bool skipNamed,
                             bool includeParents);
    // The same for the resolved shader sets, effect passes and texture bindings, under the
    // context's flags.
    static void ResolveBindings(const MaterialBinderContext& context, const Material* material, bool skipNamed,
                                bool includeParents);
    // A resolved, shared copy of the material for one model: *out holds it with one
    // reference, or null when the builder failed.
    static void Instantiate(const Material* material, IObjectResolver& resolver, IMaterialBuilder& builder,
                            Material** out);
    // Rebuilds an instantiated material from its parent with its bindings resolved again
    // under `flags`, shared as Instantiate does.
    static void Rebind(const Material* material, IObjectResolver& resolver, IMaterialBuilder& builder,
                       Material** out, uint32_t flags);
    // The texture the material (or a parent) gives the slot of this name, borrowed: a
    // binding it holds resolved first (a binding left without its texture looked up by the
    // texture's name), then a texture it names only. Names are looked up through `textures`;
    // null looks nothing up, so only the bindings that hold their texture count. Null when
    // the material gives the slot nothing or its texture is nowhere to be found.
    [[nodiscard]] static IRenderResource* FindSlotTexture(const Material& material, const char* slot,
                                                          IObjectResolver* textures);

protected:
    Material() = default;
    ~Material() override;
    MaterialStreamBlock* stream_ = nullptr;

private:
    friend class MaterialRef;
    void ReleaseStream();

    uint64_t word_ = 0;
    uint32_t hash_ = 0;
    mutable std::atomic<MaterialStageSet*> stages_{nullptr};  // counted
};

// Stands for another material: answers its own tag and forwards every other query.
class MaterialRef final : public Material {
public:
    static constexpr uint64_t kTag = kTagMaterialReference;

    [[nodiscard]] static MaterialRef* Create();
    [[nodiscard]] void* QueryInterface(uint64_t tag) override;
    void SetDebugName(const char* name) override;
    // Takes a reference on the material.
    void SetReferred(Material* material);
    [[nodiscard]] Material* GetReferred() const { return referred_; }

private:
    MaterialRef() = default;
    ~MaterialRef() override;
    Material* referred_ = nullptr;
};

}  // namespace rk::vadrel
