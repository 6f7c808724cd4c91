#include "engine/render/resource/material.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/render/base/lock_stripe.h"
#include "engine/render/base/render_allocator.h"
#include "engine/render/resource/effect_resource.h"
#include "engine/render/resource/material_stages.h"
#include "engine/render/resource/mesh_resource.h"

namespace rk::vadrel {
namespace {

NameSymbol gRenderPassGroup("RenderPa");
NameSymbol gCpuOccluderGroup("CPUOcclu");
NameSymbol gRenderCategory("RenderCa");
NameSymbol gOtherAttribute("OtherAttribute");
NameSymbol gPassHintGroup("GatherRenderingPassHint");
NameSymbol gPriority("Priority");

constexpr uint64_t kMaterialHeaderBytes = 8 * ((sizeof(Material) + 7) / 8);
constexpr uint32_t kObjectValueType = 0;
constexpr uint32_t kIntegerPairValueType = 2;

// The process-wide sharing table.
IntrusiveListNode gBuckets[Material::kTableBuckets];

uint32_t Bucket(uint32_t hash) { return hash & (Material::kTableBuckets - 1); }

uint64_t PaddedEntryBytes(uint32_t entryCount) { return (uint64_t{entryCount} * 2 + 7) / 8 * 8; }

// Bytes the block's hash and comparison cover: from the parent pointer on.
uint64_t IdentityBytes(const MaterialStreamBlock& s) { return uint64_t{s.size} + 8; }

const void* IdentityStart(const MaterialStreamBlock& s) { return &s.parent; }

RefCountObject* ReadObject(const uint8_t* at) {
    RefCountObject* object;
    std::memcpy(&object, at, sizeof(object));
    return object;
}

void ReleaseAt(uint8_t* at, uint64_t itemBytes, uint64_t offset) {
    if (offset + sizeof(void*) > itemBytes) return;
    if (RefCountObject* object = ReadObject(at + offset)) object->Release();
    std::memset(at + offset, 0, sizeof(void*));
}

// Calls visit(kind, item, bytes) for every item of the material's stream, and of its
// parents' when asked; a kind lower than the one before ends a stream.
template <class Visit>
void WalkItems(const Material* material, bool parents, Visit visit) {
    for (const Material* current = material; current != nullptr;) {
        const MaterialStreamBlock* s = current->GetStream();
        if (s == nullptr) return;
        const uint64_t padded = PaddedEntryBytes(s->entryCount);
        const uint64_t itemBytes = s->size >= padded + 8 ? s->size - padded - 8 : 0;
        const uint8_t* items = s->Items();
        uint64_t offset = 0;
        uint32_t previousKind = 0;
        for (uint32_t i = 0; i < s->entryCount; ++i) {
            const uint32_t kind = s->Entries()[i] >> 8;
            const uint64_t bytes = uint64_t{s->Entries()[i] & 0xFFu} * 4;
            if (kind < previousKind || offset + bytes > itemBytes) break;
            previousKind = kind;
            visit(kind, items + offset, bytes);
            offset += bytes;
        }
        current = parents ? s->parent : nullptr;
    }
}

constexpr uint64_t kStageTags[EffectPassRecord::kStageCount] = {kTagVertexShader, kTagPixelShader,
                                                                 kTagComputeShader};
constexpr uint32_t kShaderSetBytes = 32;
constexpr uint32_t kTextureBindingBytes = 24;
constexpr uint32_t kTextureNameBytes = 16;
constexpr uint32_t kEffectPassOffset = 8;

// Looks names up for one resolution walk. With the defaults flag the resolver's answers to
// a null name are the defaults, and a default counts as missing.
class NameResolution {
public:
    explicit NameResolution(const MaterialBinderContext& context) : context_(context) {
        if ((context.flags & MaterialBinderContext::kDefaults) == 0) return;
        defaultTexture_ = context.resolver->Resolve(kTagTexture, nullptr);
        for (uint32_t stage = 0; stage < EffectPassRecord::kStageCount; ++stage) {
            defaultShaders_[stage] = context.resolver->Resolve(kStageTags[stage], nullptr);
        }
    }

    [[nodiscard]] bool Keeps() const { return (context_.flags & MaterialBinderContext::kKeep) != 0; }
    [[nodiscard]] IMaterialBinder& Binder() const { return *context_.binder; }

    [[nodiscard]] IRenderResource* Find(uint64_t tag, const NameSymbolEntry* name) const {
        return name != nullptr ? context_.resolver->Resolve(tag, name) : nullptr;
    }
    [[nodiscard]] bool TextureMissing(const IRenderResource* texture) const {
        return texture == nullptr || texture == defaultTexture_;
    }
    [[nodiscard]] bool ShadersMissing(IRenderResource* const* shaders) const {
        for (uint32_t stage = 0; stage < EffectPassRecord::kStageCount; ++stage) {
            if (shaders[stage] != nullptr && shaders[stage] != defaultShaders_[stage]) return false;
        }
        return true;
    }

    // Fills the unset textures and shaders of a copy of the pass and hands it on.
    void BindPass(const NameSymbolEntry* name, const EffectPassRecord& source) const {
        EffectPassRecord pass = source;
        pass.textureCount = std::min(pass.textureCount, EffectPassRecord::kMaxTextures);
        for (uint32_t i = 0; i < pass.textureCount; ++i) {
            EffectPassRecord::Texture& texture = pass.textures[i];
            if (texture.object == nullptr) texture.object = Find(kTagTexture, texture.name);
        }
        for (uint32_t stage = 0; stage < EffectPassRecord::kStageCount; ++stage) {
            if (pass.shaders[stage] == nullptr) pass.shaders[stage] = Find(kStageTags[stage], pass.shaderNames[stage]);
        }
        Binder().BindEffectPass(name, pass);
    }

    // Hands on every pass of the named effect; false when no effect has the name.
    bool BindEffect(const NameSymbolEntry* name) const {
        IRenderResource* found = Find(kTagEffectResource, name);
        auto* effect = found != nullptr ? static_cast<IEffectResource*>(found->QueryInterface(kTagEffectResource))
                                        : nullptr;
        if (effect == nullptr) return false;
        for (uint32_t i = 0; i < effect->GetPassCount(); ++i) {
            if (const EffectPassRecord* pass = effect->GetPass(i)) BindPass(name, *pass);
        }
        return true;
    }

    void FindShaders(const NameSymbolEntry* name, IRenderResource** shaders) const {
        for (uint32_t stage = 0; stage < EffectPassRecord::kStageCount; ++stage) {
            shaders[stage] = Find(kStageTags[stage], name);
        }
    }

private:
    const MaterialBinderContext& context_;
    IRenderResource* defaultTexture_ = nullptr;
    IRenderResource* defaultShaders_[EffectPassRecord::kStageCount] = {};
};

NameSymbolEntry* ReadName(const uint8_t* at) { return static_cast<NameSymbolEntry*>(ReadObject(at)); }

IRenderResource* ReadResource(const uint8_t* at, uint64_t offset) {
    return static_cast<IRenderResource*>(ReadObject(at + offset));
}

void ResolveShaderSet(const NameResolution& resolution, const uint8_t* item) {
    const NameSymbolEntry* name = ReadName(item);
    IRenderResource* current[EffectPassRecord::kStageCount] = {ReadResource(item, 8), ReadResource(item, 16),
                                                                ReadResource(item, 24)};
    IRenderResource* const* chosen = current;
    IRenderResource* found[EffectPassRecord::kStageCount] = {};
    if (!resolution.Keeps() || resolution.ShadersMissing(current)) {
        if (resolution.BindEffect(name)) return;
        resolution.FindShaders(name, found);
        if (!resolution.ShadersMissing(found)) chosen = found;
    }
    resolution.Binder().BindShaders(name, chosen[0], chosen[1], chosen[2]);
}

void ResolveTextureBinding(const NameResolution& resolution, const uint8_t* item) {
    IRenderResource* texture = ReadResource(item, 16);
    if (!resolution.Keeps() || resolution.TextureMissing(texture)) {
        IRenderResource* found = resolution.Find(kTagTexture, ReadName(item + 8));
        if (!resolution.TextureMissing(found)) texture = found;
    }
    resolution.Binder().BindTexture(ReadName(item), texture);
}

}  // namespace

Material* Material::CreateWithStream(uint32_t entryCount, uint64_t itemBytes) {
    const uint64_t streamBytes = PaddedEntryBytes(entryCount) + itemBytes;
    if (streamBytes + 8 > 0xFFFFFFFFull) return nullptr;
    const uint64_t total = kMaterialHeaderBytes + sizeof(MaterialStreamBlock) + streamBytes;
    void* block = AllocateAligned(total, 16);
    if (block == nullptr) return nullptr;
    std::memset(block, 0, total);
    auto* material = new (block) Material();
    material->stream_ = reinterpret_cast<MaterialStreamBlock*>(static_cast<uint8_t*>(block) + kMaterialHeaderBytes);
    material->stream_->entryCount = entryCount;
    material->stream_->size = static_cast<uint32_t>(streamBytes + 8);
    return material;
}

Material::~Material() {
    if (IsLinked()) {
        StripeLock lock(Bucket(hash_));
        IntrusiveListNode::Unlink(*this);
    }
    ReleaseStream();
    if (MaterialStageSet* stages = stages_.exchange(nullptr)) stages->Release();
}

void Material::ReleaseStream() {
    MaterialStreamBlock* s = stream_;
    if (s == nullptr) return;
    const uint64_t padded = PaddedEntryBytes(s->entryCount);
    const uint64_t itemBytes = s->size >= padded + 8 ? s->size - padded - 8 : 0;
    uint8_t* items = s->Items();
    uint64_t offset = 0;
    uint32_t previousKind = 0;
    for (uint32_t i = 0; i < s->entryCount; ++i) {
        const uint32_t kind = s->Entries()[i] >> 8;
        const uint64_t bytes = uint64_t{s->Entries()[i] & 0xFFu} * 4;
        if (kind < previousKind || offset + bytes > itemBytes) break;
        previousKind = kind;
        uint8_t* item = items + offset;
        auto release = [&](uint64_t at) { ReleaseAt(item, bytes, at); };
        switch (kind) {
        case kMaterialItemObject0:
        case kMaterialItemObject1:
        case kMaterialItemObject2:
        case kMaterialItemEffectName:
            release(0);
            break;
        case kMaterialItemShaderSet:
            for (uint64_t at = 0; at < 32; at += 8) release(at);
            break;
        case kMaterialItemEffectPass:
            // The pass record's objects belong to the effect resource's layout; the record
            // is cleared with the item.
            release(0);
            if (bytes > 8) std::memset(item + 8, 0, bytes - 8);
            break;
        case kMaterialItemTextureBinding:
        case kMaterialItemTriple:
            for (uint64_t at = 0; at < 24; at += 8) release(at);
            break;
        case kMaterialItemTextureName:
            release(0);
            release(8);
            break;
        case kMaterialItemAttribute: {
            if (bytes < sizeof(MaterialAttribute)) break;
            MaterialAttribute attribute;
            std::memcpy(&attribute, item, sizeof(attribute));
            release(0);
            release(8);
            if (attribute.valueType == kObjectValueType) release(16);
            break;
        }
        default:
            break;
        }
        offset += bytes;
    }
    if (s->parent != nullptr) s->parent->Release();
    if (s->object != nullptr) s->object->Release();
    if (s->bindings != nullptr) {
        for (uint32_t r = 0; r <= s->bindingCount; ++r) {
            for (RefCountObject* object : s->bindings[r].objects) {
                if (object != nullptr) object->Release();
            }
        }
        Free(s->bindings);
    }
    s->parent = nullptr;
    s->object = nullptr;
    s->bindings = nullptr;
    s->bindingCount = 0;
}

void* Material::QueryInterface(uint64_t tag) { return tag == kTag ? this : nullptr; }

// A lookup takes its reference under the stripe, so once it is held nobody can find the
// material any more: either someone did meanwhile and it stays, or it leaves the table.
void Material::DestroyThis() {
    if (IsLinked()) {
        StripeLock lock(Bucket(hash_));
        if (DropReferenceIfShared()) return;
        IntrusiveListNode::Unlink(*this);
    }
    IRenderResource::DestroyThis();
}

void Material::SetParent(Material* parent) {
    if (stream_ == nullptr) return;
    if (parent != nullptr) parent->AddRef();
    if (stream_->parent != nullptr) stream_->parent->Release();
    stream_->parent = parent;
}

const MaterialBindingRecord* Material::GetBindingTable() const {
    return stream_ != nullptr ? stream_->bindings : nullptr;
}

void Material::Intern(Material** material, IMaterialBindingBuilder* builder) {
    Material* mine = *material;
    if (mine == nullptr || mine->stream_ == nullptr || mine->IsLinked()) return;
    MaterialStreamBlock& s = *mine->stream_;
    const uint32_t hash = HashNameWords(IdentityStart(s), IdentityBytes(s));
    mine->hash_ = hash;
    Material* result = nullptr;
    {
        StripeLock lock(Bucket(hash));
        for (IntrusiveListNode* node = gBuckets[Bucket(hash)].next; node != nullptr; node = node->next) {
            auto* other = static_cast<Material*>(node);
            const MaterialStreamBlock& o = *other->stream_;
            if (other->hash_ == hash && o.size == s.size &&
                std::memcmp(IdentityStart(o), IdentityStart(s), IdentityBytes(s)) == 0) {
                result = other;
                break;
            }
        }
        if (result == nullptr) {
            if (builder != nullptr) {
                const uint32_t count = builder->CountBindingRecords(*mine);
                const uint64_t bytes = (uint64_t{count} + 1) * sizeof(MaterialBindingRecord);
                auto* records = static_cast<MaterialBindingRecord*>(Allocate(bytes));
                if (records != nullptr) {
                    std::memset(records, 0, bytes);
                    builder->FillBindingRecords(*mine, records, count);
                    for (uint32_t r = 0; r <= count; ++r) {
                        for (RefCountObject* object : records[r].objects) {
                            if (object != nullptr) object->AddRef();
                        }
                    }
                    s.bindings = records;
                    s.bindingCount = count;
                }
            }
            IntrusiveListNode::InsertAfter(gBuckets[Bucket(hash)], *mine);
            result = mine;
        }
        result->AddRef();
    }
    if (result != mine) {
        mine->Release();
        result->AddRef();
        *material = result;
    }
    result->Release();
}

uint32_t Material::FindAttributes(const NameSymbolEntry* group, const NameSymbolEntry* name, MaterialAttribute* out,
                                  uint32_t capacity) const {
    uint32_t found = 0;
    WalkItems(this, true, [&](uint32_t kind, const uint8_t* item, uint64_t bytes) {
        if (kind != kMaterialItemAttribute || bytes < sizeof(MaterialAttribute)) return;
        MaterialAttribute attribute;
        std::memcpy(&attribute, item, sizeof(attribute));
        if (attribute.group != group || attribute.name != name) return;
        if (found < capacity && out != nullptr) out[found] = attribute;
        ++found;
    });
    return found;
}

uint32_t Material::GetRenderPassAttribute() const {
    MaterialAttribute matches[32];
    const uint32_t count = FindAttributes(gRenderPassGroup.GetEntry(), gOtherAttribute.GetEntry(), matches, 32);
    return count != 0 ? matches[0].value[0] : 0;
}

bool Material::IsCpuOccluder() const {
    MaterialAttribute attribute;
    return FindAttributes(gCpuOccluderGroup.GetEntry(), gOtherAttribute.GetEntry(), &attribute, 1) != 0 &&
           attribute.value[0] != 0;
}

uint32_t Material::GetCategory() const {
    MaterialAttribute attribute;
    // The reader keeps every attribute it has no use of its own for under the group
    // "OtherAttribute", named by its key.
    return FindAttributes(gOtherAttribute.GetEntry(), gRenderCategory.GetEntry(), &attribute, 1) != 0
               ? attribute.value[0]
               : 0;
}

uint32_t Material::GetPassHint(PassHint* hint) const {
    *hint = {0, 0};
    MaterialAttribute attribute;
    if (FindAttributes(gPassHintGroup.GetEntry(), gPriority.GetEntry(), &attribute, 1) == 0) return 0;
    if (attribute.valueType == kIntegerPairValueType) {
        if (attribute.value[0] != 0) hint->priority = attribute.value[0];
        if (attribute.value[1] != 0) hint->flags |= 1;
    }
    return attribute.value[0];
}

uint32_t Material::CountEffects(NameSymbolEntry** lastName) const {
    uint32_t count = 0;
    WalkItems(this, true, [&](uint32_t kind, const uint8_t* item, uint64_t bytes) {
        if (kind != kMaterialItemEffectName || bytes < 8) return;
        ++count;
        if (lastName != nullptr) *lastName = static_cast<NameSymbolEntry*>(ReadObject(item));
    });
    return count;
}

uint32_t Material::CollectTextures(TextureName* out, uint32_t capacity) const {
    uint32_t count = 0;
    WalkItems(this, true, [&](uint32_t kind, const uint8_t* item, uint64_t bytes) {
        if (kind != kMaterialItemTextureName || bytes < 16) return;
        if (count < capacity && out != nullptr) {
            out[count] = {static_cast<NameSymbolEntry*>(ReadObject(item)),
                          static_cast<NameSymbolEntry*>(ReadObject(item + 8))};
        }
        ++count;
    });
    return count;
}

uint32_t Material::CollectKind6(Kind6Record* out, uint32_t capacity) const {
    uint32_t count = 0;
    WalkItems(this, true, [&](uint32_t kind, const uint8_t* item, uint64_t bytes) {
        if (kind != kMaterialItemTriple || bytes < 27) return;
        if (count < capacity && out != nullptr) out[count] = {ReadObject(item), item[26]};
        ++count;
    });
    return count;
}

void Material::ResolveNames(const MaterialBinderContext& context, const Material* material, bool skipNamed,
                            bool includeParents) {
    const NameResolution resolution(context);
    WalkItems(material, includeParents, [&](uint32_t kind, const uint8_t* item, uint64_t bytes) {
        if (skipNamed) return;
        if (kind == kMaterialItemEffectName && bytes >= sizeof(void*)) {
            const NameSymbolEntry* name = ReadName(item);
            if (resolution.BindEffect(name)) return;
            IRenderResource* shaders[EffectPassRecord::kStageCount];
            resolution.FindShaders(name, shaders);
            resolution.Binder().BindShaders(name, shaders[0], shaders[1], shaders[2]);
        } else if (kind == kMaterialItemTextureName && bytes >= kTextureNameBytes) {
            if (IRenderResource* texture = resolution.Find(kTagTexture, ReadName(item + 8))) {
                resolution.Binder().BindTexture(ReadName(item), texture);
            }
        }
    });
}

void Material::ResolveBindings(const MaterialBinderContext& context, const Material* material, bool skipNamed,
                               bool includeParents) {
    (void)skipNamed;  // the bindings come before every name item
    const NameResolution resolution(context);
    WalkItems(material, includeParents, [&](uint32_t kind, const uint8_t* item, uint64_t bytes) {
        if (kind == kMaterialItemShaderSet && bytes >= kShaderSetBytes) {
            ResolveShaderSet(resolution, item);
        } else if (kind == kMaterialItemEffectPass && bytes >= kEffectPassOffset + sizeof(EffectPassRecord)) {
            EffectPassRecord pass;
            std::memcpy(&pass, item + kEffectPassOffset, sizeof(pass));
            resolution.BindPass(nullptr, pass);
        } else if (kind == kMaterialItemTextureBinding && bytes >= kTextureBindingBytes) {
            ResolveTextureBinding(resolution, item);
        }
    });
}

namespace {

// A resolver that finds nothing: without one, a material's names stay unresolved.
class NoObjects final : public IObjectResolver {
public:
    IRenderResource* Resolve(uint64_t, const NameSymbolEntry*) override { return nullptr; }
};

// Catches the first texture a material binds to one slot and lets the others be.
class SlotTextureCatcher final : public IMaterialBinder {
public:
    explicit SlotTextureCatcher(const char* slot) : slot_(slot) {}
    void BindShaders(const NameSymbolEntry*, IRenderResource*, IRenderResource*, IRenderResource*) override {}
    void BindEffectPass(const NameSymbolEntry*, const EffectPassRecord&) override {}
    void BindTexture(const NameSymbolEntry* slot, IRenderResource* texture) override {
        if (found_ != nullptr || slot == nullptr || slot->GetText() == nullptr) return;
        if (std::strcmp(slot->GetText(), slot_) == 0) found_ = texture;
    }
    [[nodiscard]] IRenderResource* Found() const { return found_; }

private:
    const char* slot_;
    IRenderResource* found_ = nullptr;
};

void FinishShared(IMaterialBuilder& builder, Material** out) {
    Material* result = builder.Finish();
    if (result != nullptr) Material::Intern(&result, &builder);
    *out = result;
}

}  // namespace

void Material::Instantiate(const Material* material, IObjectResolver& resolver, IMaterialBuilder& builder,
                           Material** out) {
    const MaterialBinderContext context{&builder, &resolver, 0};
    ResolveNames(context, material, false, true);
    builder.CopyMaterial(material);
    ResolveNames(context, material, false, true);
    FinishShared(builder, out);
}

void Material::Rebind(const Material* material, IObjectResolver& resolver, IMaterialBuilder& builder,
                      Material** out, uint32_t flags) {
    const MaterialBinderContext context{&builder, &resolver, flags};
    ResolveBindings(context, material, false, false);
    const MaterialStreamBlock* s = material != nullptr ? material->stream_ : nullptr;
    builder.CopyMaterial(s != nullptr ? s->parent : nullptr);
    ResolveBindings(context, material, false, false);
    FinishShared(builder, out);
}

IRenderResource* Material::FindSlotTexture(const Material& material, const char* slot, IObjectResolver* textures) {
    if (slot == nullptr) return nullptr;
    NoObjects nothing;
    SlotTextureCatcher catcher(slot);
    MaterialBinderContext context;
    context.binder = &catcher;
    context.resolver = textures != nullptr ? textures : &nothing;
    context.flags = MaterialBinderContext::kKeep;
    ResolveBindings(context, &material, false, true);
    if (catcher.Found() == nullptr) ResolveNames(context, &material, false, true);
    return catcher.Found();
}

MaterialRef* MaterialRef::Create() { return new MaterialRef(); }

MaterialRef::~MaterialRef() {
    if (referred_ != nullptr) referred_->Release();
}

void* MaterialRef::QueryInterface(uint64_t tag) {
    if (tag == kTag) return this;
    return referred_ != nullptr ? referred_->QueryInterface(tag) : nullptr;
}

void MaterialRef::SetDebugName(const char* name) {
    if (referred_ != nullptr) referred_->SetDebugName(name);
}

void MaterialRef::SetReferred(Material* material) {
    if (material != nullptr) material->AddRef();
    if (referred_ != nullptr) referred_->Release();
    referred_ = material;
}

}  // namespace rk::vadrel
