#include "engine/render/gfx/effect/res_effect.h"

#include <cstring>
#include <vector>

#include "engine/render/base/ref_count_object.h"
#include "engine/render/gfx/effect/effect_image.h"
#include "engine/render/gfx/effect/gpu_emitter_tables.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/resource/res_texture.h"
#include "engine/resource/resource/resource_resolver.h"
#include "engine/resource/resource/resource_type_info.h"
#include "engine/resource/resource/resource_type_registry.h"

namespace rk::eff {
namespace {

using Layout = EffectImageLayout;

constexpr const char* kModelClassName = "ResModel";

const rk::fnd::ResourceTypeInfo kEffectResourceType{"ResEffect", "ResPelmEffect", sizeof(ResEffect), 0,
                                                    &rk::fnd::CreateResourceObject<ResEffect>};
rk::fnd::ResourceTypeRegistration g_resEffectRegistration{&kEffectResourceType, "pemt"};
rk::fnd::ResourceTypeRegistrationEntry g_resEffectEntry(g_resEffectRegistration);

uint32_t ReadEffectWord(const uint8_t* at) {
    uint32_t value = 0;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

rk::fnd::ManagedResource* ResourceOfEntry(uint64_t value) {
    return reinterpret_cast<rk::fnd::ManagedResource*>(static_cast<uintptr_t>(value));
}

uint64_t EntryOfResource(const rk::fnd::ManagedResource* resource) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(resource));
}

void ReleaseEffectTable(qel::ut::StringHashMap* table) {
    for (auto it = table->begin(); it != table->end(); ++it) {
        if (rk::fnd::ManagedResource* resource = ResourceOfEntry(it.GetValue())) resource->Release();
    }
    table->Clear();
}

// Stores `resource` (a reference taken) under `name`, releasing what was there.
void ReplaceEffectTableEntry(qel::ut::StringHashMap* table, const char* name, rk::fnd::ManagedResource* resource) {
    if (resource != nullptr) resource->AddRef();
    if (rk::fnd::ManagedResource* old = ResourceOfEntry(table->GetValueOr(name, 0))) old->Release();
    (void)table->Insert(name, EntryOfResource(resource));
}

}  // namespace

ResEffect::ResEffect(qel::fnd::IAllocator* allocator)
    : ManagedResource(allocator), allocator_(allocator), childEffects_(allocator), textures_(allocator) {}

ResEffect::~ResEffect() {
    if (gpuCurveBuffer_ != nullptr) gpuCurveBuffer_->Release();
    if (gpuConstantBuffer_ != nullptr) gpuConstantBuffer_->Release();
    if (model_ != nullptr) model_->Release();
    ReleaseEffectTable(&childEffects_);
    ReleaseEffectTable(&textures_);
    FreeImage();
}

const rk::fnd::ResourceTypeInfo* ResEffect::GetTypeInfo() { return &kEffectResourceType; }

ResEffect* ResEffect::FindChildEffect(const char* name) const {
    return static_cast<ResEffect*>(ResourceOfEntry(childEffects_.GetValueOr(name, 0)));
}

rk::gfnd::ResTexture* ResEffect::FindTexture(const char* name) const {
    return static_cast<rk::gfnd::ResTexture*>(ResourceOfEntry(textures_.GetValueOr(name, 0)));
}

void ResEffect::OnLoad(void* data, uint64_t size, void* /*context*/) {
    if (data == nullptr || size == 0 || allocator_ == nullptr) return;
    auto* copy = static_cast<uint8_t*>(allocator_->Alloc(size, kImageAlignment));
    if (copy == nullptr) return;
    std::memcpy(copy, data, size);
    // A file holds offsets; addresses written by another process would point anywhere.
    if (size > Layout::kRelocatedByte && copy[Layout::kRelocatedByte] != 0) {
        allocator_->Free(copy);
        return;
    }
    if (RelocateEffectImage(copy, size) == nullptr) {
        allocator_->Free(copy);
        return;
    }
    // The old names live in the old image: the tables go before it does.
    ReleaseEffectTable(&childEffects_);
    ReleaseEffectTable(&textures_);
    FreeImage();
    image_ = copy;
    CollectChildNames();
}

void ResEffect::CollectChildNames() {
    const uint8_t* record = image_ + Layout::kHeaderSize;
    if (ReadEffectWord(image_ + Layout::kEmitterCount) == 0) return;
    const uint8_t listed = record[Layout::kListedChildCount];
    if (listed != 0) {
        for (uint32_t i = 0; i < listed; ++i) {
            EnterChildName(reinterpret_cast<const char*>(record + Layout::kListedChildNames + i * Layout::kListedChildNameSize));
        }
        return;
    }
    if ((ReadEffectWord(record + Layout::kEffectFlags) & Layout::kChildrenFromRecords) == 0) return;
    for (uint32_t k = 0; k < Layout::kChildRecordCount; ++k) {
        const uint8_t* child = record + Layout::kChildRecords + k * Layout::kChildRecordSize;
        if ((child[Layout::kChildFlags] & Layout::kChildNamesEffect) != 0) {
            EnterChildName(reinterpret_cast<const char*>(child + Layout::kChildName));
        }
    }
}

void ResEffect::EnterChildName(const char* name) {
    if (name[0] == '\0') return;
    ReplaceEffectTableEntry(&childEffects_, name, nullptr);
}

void ResEffect::ResolveReferences(rk::fnd::ResourceResolver* resolver) {
    if (image_ != nullptr && resolver != nullptr && ReadEffectWord(image_ + Layout::kEmitterCount) != 0) {
        uint8_t* record = image_ + Layout::kHeaderSize;
        ResolveChildEffects(resolver, record);
        const bool texturesListed = (ReadEffectWord(record + Layout::kReferenceFlags) & Layout::kReferencesTextures) != 0;
        const bool skipped = (ReadEffectWord(record + Layout::kEffectFlags) & Layout::kSkipResourceReferences) != 0;
        if (texturesListed && !skipped) {
            const uint32_t textures = ReadEffectWord(record + Layout::kTextureReferenceCount);
            for (uint32_t m = 0; m < textures; ++m) {
                ResolveTexture(resolver, reinterpret_cast<const char*>(record + Layout::kTextureReferences +
                                                                       m * Layout::kTextureReferenceSize));
            }
            if (record[Layout::kModelFlag] != 0) {
                ResolveModel(resolver, reinterpret_cast<const char*>(record + Layout::kModelName));
            }
            if ((ReadEffectWord(record + Layout::kGpuFlags) & Layout::kHasGpuParticles) != 0) {
                ResolveGpuTables(resolver, record);
            }
        }
    }
    resolved_ = 1;
}

// The i-th resolved child effect's image goes to child record i, where the runtime reads it.
void ResEffect::ResolveChildEffects(rk::fnd::ResourceResolver* resolver, uint8_t* record) {
    // Storing into the table may grow it, so the names are taken before any is stored.
    std::vector<const char*> names;
    for (auto it = childEffects_.begin(); it != childEffects_.end(); ++it) names.push_back(it.GetKey());
    uint32_t resolvedCount = 0;
    for (const char* name : names) {
        rk::fnd::ManagedResource* found = resolver->GetResource(allocator_, name, GetTypeInfo());
        if (found == nullptr || found->GetTypeInfo() != GetTypeInfo()) continue;
        auto* child = static_cast<ResEffect*>(found);
        ReplaceEffectTableEntry(&childEffects_, name, child);
        if (resolvedCount < Layout::kChildRecordCount) {
            const uint64_t address = reinterpret_cast<uintptr_t>(child->image_);
            std::memcpy(record + Layout::kChildRecords + resolvedCount * Layout::kChildRecordSize + Layout::kChildImage,
                        &address, sizeof(address));
        }
        ++resolvedCount;
    }
}

void ResEffect::ResolveTexture(rk::fnd::ResourceResolver* resolver, const char* name) {
    rk::fnd::ManagedResource* found = resolver->GetResource(allocator_, name, rk::gfnd::ResTexture::GetTypeInfo());
    if (found != nullptr && found->GetTypeInfo() != rk::gfnd::ResTexture::GetTypeInfo()) found = nullptr;
    ReplaceEffectTableEntry(&textures_, name, found);
}

void ResEffect::ResolveModel(rk::fnd::ResourceResolver* resolver, const char* name) {
    const rk::fnd::ResourceTypeRegistry* registry = rk::fnd::ResourceTypeRegistry::GetInstance();
    const rk::fnd::ResourceTypeInfo* modelType = registry != nullptr ? registry->FindTypeByName(kModelClassName) : nullptr;
    if (modelType == nullptr) return;
    rk::fnd::ManagedResource* found = resolver->GetResource(allocator_, name, modelType);
    if (found == nullptr) return;
    found->AddRef();
    if (model_ != nullptr) model_->Release();
    model_ = found;
}

// A made buffer replaces the one held and its address goes into the record for the runtime.
void ResEffect::ResolveGpuTables(rk::fnd::ResourceResolver* resolver, uint8_t* record) {
    rk::gfx::Graphics* graphics = rk::gfx::Graphics::GetInstance();
    rk::vadrel::RefCountObject* constants = nullptr;
    rk::vadrel::RefCountObject* curves = nullptr;
    BuildGpuEmitterBuffers(graphics != nullptr ? graphics->GetRenderingDevice() : nullptr, record, &constants, &curves);
    const auto keep = [record](rk::vadrel::RefCountObject* made, rk::vadrel::RefCountObject** held, uint64_t field) {
        if (made == nullptr) return;
        made->AddRef();
        if (*held != nullptr) (*held)->Release();
        *held = made;
        const uint64_t address = reinterpret_cast<uintptr_t>(made);
        std::memcpy(record + field, &address, sizeof(address));
    };
    keep(constants, &gpuConstantBuffer_, Layout::kGpuConstantBuffer);
    keep(curves, &gpuCurveBuffer_, Layout::kGpuCurveBuffer);
    const char* texture = reinterpret_cast<const char*>(record + Layout::kGpuTextureName);
    if (texture[0] != '\0') ResolveTexture(resolver, texture);
}

void ResEffect::OnUnload(void* /*data*/, uint64_t /*size*/) {
    ReleaseEffectTable(&childEffects_);
    ReleaseEffectTable(&textures_);
    if (model_ != nullptr) model_->Release();
    model_ = nullptr;
    FreeImage();
}

void ResEffect::FreeImage() {
    if (image_ != nullptr && allocator_ != nullptr) allocator_->Free(image_);
    image_ = nullptr;
}

}  // namespace rk::eff
