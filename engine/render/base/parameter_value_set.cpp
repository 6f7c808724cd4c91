#include "engine/render/base/parameter_value_set.h"

#include <atomic>
#include <cstring>
#include <new>

#include "engine/render/base/blob_object.h"
#include "engine/render/base/render_allocator.h"
#include "engine/render/base/render_resource.h"
#include "engine/render/base/scratch_allocator.h"

namespace rk::vadrel {
namespace {

constexpr uint64_t kSlotTableBytes = sizeof(void*) * kParameterKindCount;
constexpr uint32_t kSlotSizes[kParameterKindCount] = {4, 16, 16, 8, 32, 8, 0};
constexpr uint64_t kFloat4Bytes = 16;

uint64_t RoundUp(uint64_t value, uint64_t multiple) { return (value + multiple - 1) / multiple * multiple; }

bool AnyCount(const ParameterLayout& layout) {
    if (layout.counts == nullptr) return false;
    for (uint32_t kind = 0; kind < kParameterKindCount; ++kind) {
        if (layout.counts[kind] != 0) return true;
    }
    return false;
}

const void* DefaultEntry(const ParameterLayout& layout, uint32_t kind, uint32_t index) {
    if (layout.defaults == nullptr || layout.defaults[kind] == nullptr) return nullptr;
    return static_cast<const uint8_t*>(layout.defaults[kind]) + uint64_t{kSlotSizes[kind]} * index;
}

uint64_t DefaultVectorCount(const ParameterLayout& layout, uint32_t kind) {
    uint64_t total = 0;
    for (uint32_t i = 0; i < layout.counts[kind]; ++i) {
        if (const auto* entry = static_cast<const Float4ArraySlot*>(DefaultEntry(layout, kind, i))) {
            total += entry->count;
        }
    }
    return total;
}

uint64_t SlotBytes(const uint32_t* counts) {
    uint64_t bytes = RoundUp(uint64_t{kSlotSizes[0]} * counts[0], 8);
    for (uint32_t kind = 1; kind < kParameterKindCount; ++kind) {
        bytes += uint64_t{kSlotSizes[kind]} * counts[kind];
    }
    return bytes;
}

void AddNameReferences(NameSymbolEntry* const* const* names, const uint32_t* counts) {
    for (uint32_t kind = 0; kind < kParameterNameOnly; ++kind) {
        if (names == nullptr || names[kind] == nullptr) continue;
        for (uint32_t i = 0; i < counts[kind]; ++i) {
            if (names[kind][i] != nullptr) names[kind][i]->AddRef();
        }
    }
}

}  // namespace

ParameterLayout::Size ParameterLayout::ComputeSize(const ParameterLayout& layout) {
    if (!AnyCount(layout)) return {0, 0};
    return {kSlotTableBytes + SlotBytes(layout.counts),
            RoundUp(kFloat4Bytes * DefaultVectorCount(layout, kParameterVectors), 16) +
                RoundUp(kFloat4Bytes * DefaultVectorCount(layout, kParameterConstants), 16)};
}

uint64_t ParameterLayout::GetTotalSize(const ParameterLayout& layout) {
    const Size size = ComputeSize(layout);
    return RoundUp(size.header, 16) + RoundUp(size.data, 16);
}

ParameterValueSetObject* ParameterValueSet::Create(const ParameterLayout& layout, uint32_t flags) {
    const uint64_t header = RoundUp(sizeof(ParameterValueSetObject), 16);
    const uint64_t total = header + ParameterLayout::GetTotalSize(layout);
    void* block = AllocateAligned(total, 16);
    if (block == nullptr) return nullptr;
    std::memset(block, 0, total);
    auto* object = new (block) ParameterValueSetObject();
    object->set_.InitInPlace(static_cast<uint8_t*>(block) + header, layout, flags);
    return object;
}

uint64_t ParameterValueSet::InitInPlace(void* memory, const ParameterLayout& layout, uint32_t flags) {
    Destroy();
    names_ = layout.names;
    counts_ = layout.counts;
    flags_ = flags;
    if (!AnyCount(layout)) return 0;
    const uint64_t total = BuildBlock(memory, layout);
    AddNameReferences(names_, counts_);
    return total;
}

uint64_t ParameterValueSet::BuildBlock(void* memory, const ParameterLayout& layout) {
    const ParameterLayout::Size size = ParameterLayout::ComputeSize(layout);
    const uint64_t total = ParameterLayout::GetTotalSize(layout);
    auto* base = static_cast<uint8_t*>(memory);
    std::memset(base, 0, total);
    slots_ = reinterpret_cast<void**>(base);
    uint8_t* cursor = base + kSlotTableBytes;
    for (uint32_t kind = 0; kind < kParameterKindCount; ++kind) {
        slots_[kind] = cursor;
        const uint64_t bytes = uint64_t{kSlotSizes[kind]} * counts_[kind];
        cursor += kind == kParameterBool ? RoundUp(bytes, 8) : bytes;
    }
    data_ = base + RoundUp(size.header, 16);
    dataSize_ = static_cast<uint32_t>(RoundUp(size.data, 16));

    for (uint32_t i = 0; i < counts_[kParameterBool]; ++i) {
        if (const auto* value = static_cast<const uint32_t*>(DefaultEntry(layout, kParameterBool, i))) {
            static_cast<uint32_t*>(slots_[kParameterBool])[i] = *value;
        }
    }
    auto* nextData = reinterpret_cast<float*>(data_);
    for (uint32_t kind : {kParameterVectors, kParameterConstants}) {
        auto* slots = static_cast<Float4ArraySlot*>(slots_[kind]);
        for (uint32_t i = 0; i < counts_[kind]; ++i) {
            const auto* entry = static_cast<const Float4ArraySlot*>(DefaultEntry(layout, kind, i));
            const uint32_t count = entry != nullptr ? entry->count : 0;
            slots[i] = {nextData, count, 0};
            if (count != 0 && entry->data != nullptr) std::memcpy(nextData, entry->data, kFloat4Bytes * count);
            nextData += 4ull * count;
        }
        // Each kind's data starts on a 16-byte boundary; float4 runs keep it there.
    }
    for (uint32_t kind : {kParameterTexture, kParameterBufferObject}) {
        for (uint32_t i = 0; i < counts_[kind]; ++i) {
            if (const auto* entry = static_cast<IRenderResource* const*>(DefaultEntry(layout, kind, i))) {
                StoreObject(kind, i, *entry);
            }
        }
    }
    for (uint32_t i = 0; i < counts_[kParameterSampler]; ++i) {
        if (const auto* entry = static_cast<const SamplerDescription*>(DefaultEntry(layout, kParameterSampler, i))) {
            static_cast<SamplerDescription*>(slots_[kParameterSampler])[i] = *entry;
        }
    }
    return total;
}

namespace {

// The largest single scratch request of transient copies and their setters, over all
// scratch allocators; it tells how large scratch pages need to be.
std::atomic<uint64_t> g_transientScratchPeak{0};

void* AllocateTransientScratch(ScratchAllocator& scratch, uint64_t size) {
    NoteTransientScratchRequest(size);
    return scratch.Allocate(size);
}

}  // namespace

void NoteTransientScratchRequest(uint64_t size) {
    uint64_t peak = g_transientScratchPeak.load(std::memory_order_relaxed);
    while (peak < size && !g_transientScratchPeak.compare_exchange_weak(peak, size, std::memory_order_relaxed)) {
    }
}

uint64_t GetTransientScratchPeak() { return g_transientScratchPeak.load(std::memory_order_relaxed); }

bool ParameterValueSet::MakeTransientCopy(TransientParameterValueSet* result, const ParameterValueSet& source,
                                          ScratchAllocator& scratch) {
    result->scratch = &scratch;
    result->set = nullptr;
    void* header = AllocateTransientScratch(scratch, RoundUp(sizeof(ParameterValueSet), 16));
    if (header == nullptr) return false;
    // Never destroyed: it holds no reference on names, objects or blobs, and its memory goes
    // when the scratch allocator is reset.
    auto* copy = new (header) ParameterValueSet();
    copy->names_ = source.names_;
    copy->counts_ = source.counts_;
    const ParameterLayout layout = source.AsLayout();
    if (source.slots_ != nullptr && AnyCount(layout)) {
        void* block = AllocateTransientScratch(scratch, ParameterLayout::GetTotalSize(layout));
        if (block == nullptr) return false;
        // Built from the source's current values, vector data included: the copy's arrays
        // are its own, so writing them never reaches the source.
        (void)copy->BuildBlock(block, layout);
    }
    result->set = copy;
    return true;
}

bool ParameterValueSet::SetTransientFloat4Array(const TransientParameterValueSet& copy, uint32_t index,
                                                const float* data, uint32_t count) {
    if (copy.set == nullptr || copy.scratch == nullptr || index >= copy.set->GetCount(kParameterConstants)) {
        return false;
    }
    if (count == 0) {
        copy.set->SetFloat4ArrayData(index, nullptr, 0);
        return true;
    }
    auto* values = static_cast<float*>(AllocateTransientScratch(*copy.scratch, kFloat4Bytes * count));
    if (values == nullptr) return false;
    if (data != nullptr) {
        std::memcpy(values, data, kFloat4Bytes * count);
    } else {
        std::memset(values, 0, kFloat4Bytes * count);
    }
    copy.set->SetFloat4ArrayData(index, values, count);
    return true;
}

void ParameterValueSet::Destroy() {
    if (slots_ != nullptr) {
        for (uint32_t kind = 0; kind < kParameterNameOnly; ++kind) {
            if (names_ == nullptr || names_[kind] == nullptr) continue;
            for (uint32_t i = 0; i < counts_[kind]; ++i) {
                if (names_[kind][i] != nullptr) names_[kind][i]->Release();
            }
        }
        ReleaseReferences();
    }
    names_ = nullptr;
    slots_ = nullptr;
    counts_ = nullptr;
    data_ = nullptr;
    dataSize_ = 0;
    flags_ = 0;
}

NameSymbolEntry* ParameterValueSet::GetName(uint32_t kind, uint32_t index) const {
    if (index >= GetCount(kind) || names_ == nullptr || names_[kind] == nullptr) return nullptr;
    return names_[kind][index];
}

void* ParameterValueSet::Slot(uint32_t kind, uint32_t index, uint32_t slotSize) const {
    if (slots_ == nullptr || index >= GetCount(kind)) return nullptr;
    return static_cast<uint8_t*>(slots_[kind]) + uint64_t{slotSize} * index;
}

bool ParameterValueSet::OwnsData(const float* data) const {
    const auto* bytes = reinterpret_cast<const uint8_t*>(data);
    return data_ != nullptr && bytes >= data_ && bytes < data_ + dataSize_;
}

void ParameterValueSet::SetBool(uint32_t index, bool value) {
    if (auto* slot = static_cast<uint32_t*>(Slot(kParameterBool, index, 4))) *slot = value ? 0xFFFFFFFFu : 0u;
}

bool ParameterValueSet::SetFloat4Array(uint32_t index, const float* data, uint32_t count) {
    auto* slot = static_cast<Float4ArraySlot*>(Slot(kParameterConstants, index, 16));
    if (slot == nullptr || slot->data == nullptr || count > slot->count) return false;
    if (data != nullptr) {
        std::memmove(slot->data, data, kFloat4Bytes * count);
    } else {
        std::memset(slot->data, 0, kFloat4Bytes * count);
    }
    return true;
}

void ParameterValueSet::SetFloat4ArrayData(uint32_t index, float* data, uint32_t count) {
    auto* slot = static_cast<Float4ArraySlot*>(Slot(kParameterConstants, index, 16));
    if (slot == nullptr) return;
    if (count == 0) data = nullptr;
    if ((flags_ & kHoldsBlobs) != 0) {
        if (data != nullptr && !OwnsData(data)) BlobObject::FromData(data)->AddRef();
        if (slot->count != 0 && slot->data != nullptr && !OwnsData(slot->data)) {
            BlobObject::FromData(slot->data)->Release();
        }
    }
    slot->data = data;
    slot->count = count;
}

void ParameterValueSet::SetSamplerDesc(uint32_t index, const SamplerDescription& description) {
    if (auto* slot = static_cast<SamplerDescription*>(Slot(kParameterSampler, index, 32))) *slot = description;
}

void ParameterValueSet::StoreObject(uint32_t kind, uint32_t index, IRenderResource* object) {
    auto* slot = static_cast<IRenderResource**>(Slot(kind, index, 8));
    if (slot == nullptr) return;
    if ((flags_ & kHoldsObjects) != 0) {
        if (object != nullptr) object->AddRef();
        if (*slot != nullptr) (*slot)->Release();
    }
    *slot = object;
}

void ParameterValueSet::SetTexture(uint32_t index, IRenderResource* texture) {
    StoreObject(kParameterTexture, index, texture);
}

void ParameterValueSet::SetBufferObject(uint32_t index, IRenderResource* buffer) {
    StoreObject(kParameterBufferObject, index, buffer);
}

namespace {

uint32_t FindById(const ParameterValueSet& set, uint32_t kind, const NameSymbolEntry* name) {
    const uint32_t count = set.GetCount(kind);
    for (uint32_t i = 0; i < count; ++i) {
        if (set.GetName(kind, i) == name) return i;
    }
    return count;
}

uint32_t FindByText(const ParameterValueSet& set, uint32_t kind, const char* text) {
    const uint32_t count = set.GetCount(kind);
    if (text == nullptr) return count;
    for (uint32_t i = 0; i < count; ++i) {
        const NameSymbolEntry* name = set.GetName(kind, i);
        if (name != nullptr && name->GetText() != nullptr && std::strcmp(name->GetText(), text) == 0) return i;
    }
    return count;
}

}  // namespace

bool ParameterValueSet::SetFloat4ArrayById(const NameSymbolEntry* name, const float* data, uint32_t count) {
    const uint32_t index = FindById(*this, kParameterConstants, name);
    if (index == GetCount(kParameterConstants)) return false;
    (void)SetFloat4Array(index, data, count);
    return true;
}

bool ParameterValueSet::SetTextureById(const NameSymbolEntry* name, IRenderResource* texture) {
    const uint32_t index = FindById(*this, kParameterTexture, name);
    if (index == GetCount(kParameterTexture)) return false;
    SetTexture(index, texture);
    return true;
}

bool ParameterValueSet::SetBoolByName(const char* text, uint8_t value) {
    const uint32_t index = FindByText(*this, kParameterBool, text);
    auto* slot = static_cast<uint32_t*>(Slot(kParameterBool, index, 4));
    if (slot == nullptr) return false;
    *slot = value;
    return true;
}

bool ParameterValueSet::SetFloat4ArrayByName(const char* text, const float* data, uint32_t count) {
    const uint32_t index = FindByText(*this, kParameterConstants, text);
    if (index == GetCount(kParameterConstants)) return false;
    (void)SetFloat4Array(index, data, count);
    return true;
}

uint32_t ParameterValueSet::FindIndex(const NameSymbolEntry* name) const {
    return FindById(*this, kParameterConstants, name);
}

uint32_t ParameterValueSet::GetFloat4ArrayCount(uint32_t index) const {
    const auto* slot = GetVectors(kParameterConstants, index);
    return slot != nullptr ? slot->count : 0;
}

float* ParameterValueSet::GetFloat4ArrayData(uint32_t index) const {
    const auto* slot = GetVectors(kParameterConstants, index);
    return slot != nullptr ? slot->data : nullptr;
}

uint32_t ParameterValueSet::GetBool(uint32_t index) const {
    const auto* slot = static_cast<const uint32_t*>(Slot(kParameterBool, index, 4));
    return slot != nullptr ? *slot : 0;
}

const Float4ArraySlot* ParameterValueSet::GetVectors(uint32_t kind, uint32_t index) const {
    if (kind != kParameterVectors && kind != kParameterConstants) return nullptr;
    return static_cast<const Float4ArraySlot*>(Slot(kind, index, 16));
}

IRenderResource* ParameterValueSet::GetTexture(uint32_t index) const {
    const auto* slot = static_cast<IRenderResource* const*>(Slot(kParameterTexture, index, 8));
    return slot != nullptr ? *slot : nullptr;
}

const SamplerDescription* ParameterValueSet::GetSamplerDesc(uint32_t index) const {
    return static_cast<const SamplerDescription*>(Slot(kParameterSampler, index, 32));
}

IRenderResource* ParameterValueSet::GetBufferObject(uint32_t index) const {
    const auto* slot = static_cast<IRenderResource* const*>(Slot(kParameterBufferObject, index, 8));
    return slot != nullptr ? *slot : nullptr;
}

void ParameterValueSet::DetachOutsideConstants(bool release) {
    for (uint32_t i = 0; i < GetCount(kParameterConstants); ++i) {
        auto* slot = static_cast<Float4ArraySlot*>(Slot(kParameterConstants, i, 16));
        if (slot == nullptr || slot->data == nullptr || OwnsData(slot->data)) continue;
        if (release && slot->count != 0) BlobObject::FromData(slot->data)->Release();
        slot->data = nullptr;
        slot->count = 0;
    }
}

bool ParameterValueSet::SetOwnership(uint32_t flags) {
    const uint32_t changed = flags ^ flags_;
    if ((changed & kHoldsObjects) != 0) return false;
    if ((changed & kHoldsBlobs) != 0) DetachOutsideConstants((flags_ & kHoldsBlobs) != 0);
    flags_ = flags;
    return true;
}

void ParameterValueSet::ClearObjects(uint32_t kind) {
    for (uint32_t i = 0; i < GetCount(kind); ++i) StoreObject(kind, i, nullptr);
}

void ParameterValueSet::ReleaseReferences() {
    DetachOutsideConstants((flags_ & kHoldsBlobs) != 0);
    ClearObjects(kParameterTexture);
    ClearObjects(kParameterBufferObject);
}

}  // namespace rk::vadrel
