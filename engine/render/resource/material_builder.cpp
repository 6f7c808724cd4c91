#include "engine/render/resource/material_builder.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/render/base/name_symbol_table.h"
#include "engine/render/resource/material.h"

namespace rk::vadrel {
namespace {

constexpr float kBuilderAlphaThresholdScale = 0.003921569f;  // 1 / 255
constexpr uint32_t kBuilderNameBytes = 8;
constexpr uint32_t kBuilderVectorBytes = 16;
constexpr uint32_t kBuilderBoolBytes = 16;
constexpr uint32_t kBuilderShaderProgramBytes = 32;
constexpr uint32_t kBuilderBoundProgramBytes = 848;
constexpr uint32_t kBuilderBoundProgramRecordStart = 32;
constexpr uint32_t kBuilderObjectTripleBytes = 24;
constexpr uint32_t kBuilderRenderStateBytes = 24;
constexpr uint32_t kBuilderRenderStateKeyStart = 8;
constexpr uint32_t kBuilderProgramNameBytes = 8;
constexpr uint32_t kBuilderTextureBindingBytes = 16;
constexpr uint32_t kBuilderAttributeBytes = 40;
constexpr uint32_t kBuilderAttributeValueTypeIntegers = 2;
constexpr uint32_t kBuilderAttributeValueTypeObject = 0;
constexpr uint32_t kBuilderAttributeObjectField = 16;
constexpr uint32_t kBuilderTripleThirdField = 16;

std::atomic<uint64_t> gMaterialsBuilt{0};
std::atomic<uint64_t> gMaterialsShared{0};

uint32_t BuilderLoadBigEndian(const uint8_t* at) {
    return (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | uint32_t{at[3]};
}

void BuilderStorePointer(uint8_t* at, const void* pointer) { std::memcpy(at, &pointer, sizeof(pointer)); }

RefCountObject* BuilderAddRefIfAny(RefCountObject* object) {
    if (object != nullptr) object->AddRef();
    return object;
}

// Joins a prefix and a slot name into `out`; false when they do not fit.
bool BuilderJoinName(char (&out)[MaterialBuilder::kJoinedNameCapacity], const char* prefix, const char* slot) {
    const size_t prefixLength = std::strlen(prefix);
    const size_t slotLength = std::strlen(slot);
    if (prefixLength + slotLength + 1 > sizeof(out)) return false;
    std::memcpy(out, prefix, prefixLength);
    std::memcpy(out + prefixLength, slot, slotLength + 1);
    return true;
}

}  // namespace

MaterialBuilder::MaterialBuilder(ScratchAllocator* scratch) : scratch_(scratch) {}

MaterialBuilder::~MaterialBuilder() {
    if (material_ != nullptr) material_->Release();
}

uint64_t MaterialBuilder::GetBuiltCount() { return gMaterialsBuilt.load(std::memory_order_relaxed); }

uint64_t MaterialBuilder::GetSharedCount() { return gMaterialsShared.load(std::memory_order_relaxed); }

NameSymbolEntry* MaterialBuilder::Held(NameSymbolEntry* name) {
    if (name != nullptr) name->AddRef();
    return name;
}

uint8_t* MaterialBuilder::Entry(uint8_t kind, uint32_t bytes) {
    if (measuring_) {
        if (bytes > kMaxEntryBytes) {
            Fail("a material entry is larger than 1020 bytes");
            return nullptr;
        }
        if (counter_ >= kMaxEntries) {
            Fail("a material has more than 256 entries");
            return nullptr;
        }
        entries_[counter_] = {kind, static_cast<uint8_t>(counter_)};
        sizes_[counter_] = static_cast<uint16_t>(bytes);
        measuredSize_ += bytes;
        ++counter_;
        return nullptr;
    }
    if (material_ == nullptr) return nullptr;
    const uint8_t id = static_cast<uint8_t>(counter_);
    for (uint32_t position = 0; position < count_; ++position) {
        if (entries_[position].id != id) continue;
        // A call that does not match its measured entry is a reader fault: nothing is written.
        if (counter_ >= count_ || entries_[position].kind != kind || sizes_[id] != bytes) return nullptr;
        codes_[position] = MaterialValueCode(kind, bytes);
        ++counter_;
        return values_ + offsets_[position];
    }
    return nullptr;
}

void MaterialBuilder::RecordValue(uint8_t kind, uint32_t bytes) {
    if (measuring_) (void)Entry(kind, bytes);
}

void MaterialBuilder::FlushRenderState() {
    if (pendingRenderState_.word[0] == 0) return;
    AddRenderState(pendingRenderState_);
    pendingRenderState_ = RenderStateKey{};
}

bool MaterialBuilder::EndMeasure(RefCountObject* owner) {
    if (!measuring_) return false;
    FlushRenderState();
    count_ = counter_;
    totalSize_ = measuredSize_;
    measuring_ = false;
    counter_ = 0;
    measuredSize_ = 0;
    if (failure_ != nullptr) return false;
    material_ = Material::CreateWithStream(count_, totalSize_);
    if (material_ == nullptr) {
        Fail("no memory for the material");
        return false;
    }
    material_->AddRef();
    MaterialStreamBlock* block = material_->GetStream();
    block->object = BuilderAddRefIfAny(owner);
    codes_ = const_cast<uint16_t*>(block->Entries());
    values_ = block->Items();
    std::stable_sort(entries_, entries_ + count_, [](const EntryPair& a, const EntryPair& b) {
        return a.kind != b.kind ? a.kind < b.kind : a.id < b.id;
    });
    uint32_t running = 0;
    for (uint32_t position = 0; position < count_; ++position) {
        offsets_[position] = static_cast<uint16_t>(running);
        running += sizes_[entries_[position].id];
    }
    return true;
}

Material* MaterialBuilder::Finish(bool share, IMaterialBindingBuilder* stages) {
    if (measuring_ || material_ == nullptr) return nullptr;
    FlushRenderState();
    if (counter_ != count_) {
        Fail("the writing run did not repeat the measured entries");
        return nullptr;
    }
    gMaterialsBuilt.fetch_add(1, std::memory_order_relaxed);
    Material* result = material_;
    material_ = nullptr;
    if (share) {
        Material* built = result;
        Material::Intern(&result, stages);
        if (result != built) gMaterialsShared.fetch_add(1, std::memory_order_relaxed);
    }
    return result;
}

void MaterialBuilder::AddAlphaThreshold(uint32_t threshold) {
    static NameSymbol alphaThreshold("alpha_threshold");
    const float value = static_cast<float>(threshold) * kBuilderAlphaThresholdScale;
    uint32_t vector[4] = {0, 0, 0, 0};
    std::memcpy(&vector[0], &value, sizeof(value));
    AddVectors(kMaterialValueFloatVectors, alphaThreshold.GetEntry(), vector);
}

void MaterialBuilder::AddBool(const char* name, uint8_t value) {
    uint8_t* slot = Entry(kMaterialValueBool, kBuilderBoolBytes);
    if (slot == nullptr) return;
    BuilderStorePointer(slot, NameSymbolTable::Intern(name));
    const uint32_t stored = value;
    std::memcpy(slot + kBuilderNameBytes, &stored, sizeof(stored));
}

void MaterialBuilder::AddBool(NameSymbolEntry* name, uint8_t value) {
    uint8_t* slot = Entry(kMaterialValueBool, kBuilderBoolBytes);
    if (slot == nullptr) return;
    BuilderStorePointer(slot, Held(name));
    const uint32_t stored = value;
    std::memcpy(slot + kBuilderNameBytes, &stored, sizeof(stored));
}

void MaterialBuilder::AddAttribute(const MaterialAttribute& attribute) {
    uint8_t* slot = Entry(kMaterialValueAttribute, kBuilderAttributeBytes);
    if (slot == nullptr) return;
    std::memcpy(slot, &attribute, kBuilderAttributeBytes);
    (void)Held(attribute.group);
    (void)Held(attribute.name);
    if (attribute.valueType == kBuilderAttributeValueTypeObject) {
        RefCountObject* object;
        std::memcpy(&object, slot + kBuilderAttributeObjectField, sizeof(object));
        (void)BuilderAddRefIfAny(object);
    }
}

void MaterialBuilder::AddAttributeValue(NameSymbolEntry* group, NameSymbolEntry* name, const uint32_t (&values)[4]) {
    uint8_t* slot = Entry(kMaterialValueAttribute, kBuilderAttributeBytes);
    if (slot == nullptr) return;
    MaterialAttribute attribute{Held(group), Held(name), {values[0], values[1], values[2], values[3]},
                                kBuilderAttributeValueTypeIntegers, 0};
    std::memcpy(slot, &attribute, kBuilderAttributeBytes);
}

void MaterialBuilder::AddRenderState(const RenderStateKey& key) {
    uint8_t* slot = Entry(kMaterialValueRenderState, kBuilderRenderStateBytes);
    if (slot == nullptr) return;
    std::memset(slot, 0, kBuilderRenderStateKeyStart);
    std::memcpy(slot + kBuilderRenderStateKeyStart, key.word, sizeof(key.word));
}

void MaterialBuilder::AddTextureSampling(const char* slotName, const uint32_t (&sampler)[3]) {
    char index[kJoinedNameCapacity];
    char matrix[kJoinedNameCapacity];
    if (!BuilderJoinName(index, "TexcoordIndex_", slotName) || !BuilderJoinName(matrix, "TexcoordMtx_", slotName)) {
        Fail("a texture slot name is too long");
        return;
    }
    uint8_t* slot = Entry(kMaterialValueTextureSampling, sizeof(MaterialTextureSampling));
    if (slot == nullptr) return;
    const MaterialTextureSampling sampling{NameSymbolTable::Intern(slotName),
                                           NameSymbolTable::Intern(index),
                                           NameSymbolTable::Intern(matrix),
                                           static_cast<uint8_t>(sampler[0]),
                                           static_cast<uint8_t>(sampler[1]),
                                           static_cast<uint8_t>(sampler[2]),
                                           maxAnisotropy_,
                                           mipBias_};
    std::memcpy(slot, &sampling, sizeof(sampling));
}

void MaterialBuilder::AddShaderProgram(RefCountObject* program, RefCountObject* vertex, RefCountObject* pixel,
                                       RefCountObject* compute) {
    uint8_t* slot = Entry(kMaterialValueShaderProgram, kBuilderShaderProgramBytes);
    if (slot == nullptr) return;
    RefCountObject* const objects[4] = {program, vertex, pixel, compute};
    for (uint32_t i = 0; i < 4; ++i) BuilderStorePointer(slot + i * kBuilderNameBytes, BuilderAddRefIfAny(objects[i]));
}

void MaterialBuilder::AddBoundShaderProgram(RefCountObject* owner, const void* record) {
    uint8_t* slot = Entry(kMaterialValueBoundProgram, kBuilderBoundProgramBytes);
    if (slot == nullptr) return;
    BuilderStorePointer(slot, BuilderAddRefIfAny(owner));
    std::memset(slot + kBuilderNameBytes, 0, kBuilderBoundProgramRecordStart - kBuilderNameBytes);
    if (record != nullptr) std::memcpy(slot + kBuilderBoundProgramRecordStart, record, kBoundProgramRecordBytes);
}

void MaterialBuilder::AddObjectTriple(RefCountObject* a, RefCountObject* b, RefCountObject* c) {
    uint8_t* slot = Entry(kMaterialValueObjectTriple, kBuilderObjectTripleBytes);
    if (slot == nullptr) return;
    BuilderStorePointer(slot, BuilderAddRefIfAny(a));
    BuilderStorePointer(slot + kBuilderNameBytes, BuilderAddRefIfAny(b));
    BuilderStorePointer(slot + 2 * kBuilderNameBytes, BuilderAddRefIfAny(c));
}

void MaterialBuilder::AddProgramName(const char* name) {
    uint8_t* slot = Entry(kMaterialValueProgramName, kBuilderProgramNameBytes);
    if (slot == nullptr) return;
    BuilderStorePointer(slot, NameSymbolTable::Intern(name));
}

void MaterialBuilder::AddTextureBinding(const char* slotName, const char* texture) {
    uint8_t* slot = Entry(kMaterialValueTextureBinding, kBuilderTextureBindingBytes);
    if (slot == nullptr) return;
    BuilderStorePointer(slot, NameSymbolTable::Intern(slotName));
    BuilderStorePointer(slot + kBuilderNameBytes, NameSymbolTable::Intern(texture));
}

void MaterialBuilder::AddVectors(uint8_t kind, const char* name, const uint8_t* bigEndianWords, uint32_t count) {
    const uint64_t bytes = kBuilderNameBytes + uint64_t{count} * kBuilderVectorBytes;
    if (bytes > kMaxEntryBytes) {
        Fail("a material entry is larger than 1020 bytes");
        return;
    }
    uint8_t* slot = Entry(kind, static_cast<uint32_t>(bytes));
    if (slot == nullptr) return;
    BuilderStorePointer(slot, NameSymbolTable::Intern(name));
    for (uint32_t word = 0; word < count * 4; ++word) {
        const uint32_t value = BuilderLoadBigEndian(bigEndianWords + word * 4);
        std::memcpy(slot + kBuilderNameBytes + word * 4, &value, sizeof(value));
    }
}

void MaterialBuilder::AddVectors(uint8_t kind, NameSymbolEntry* name, const uint32_t (&vector)[4]) {
    uint8_t* slot = Entry(kind, kBuilderNameBytes + kBuilderVectorBytes);
    if (slot == nullptr) return;
    BuilderStorePointer(slot, Held(name));
    std::memcpy(slot + kBuilderNameBytes, vector, sizeof(vector));
}

uint8_t* MaterialBuilder::ReserveValue(uint32_t valueBytes) {
    if (measuring_) return nullptr;
    return Entry(kMaterialValueIntVectors, kBuilderNameBytes + valueBytes);
}

void MaterialBuilder::ResetTransientValues(Material* material, bool stopBeforeNames) {
    if (material == nullptr || material->GetStream() == nullptr) return;
    MaterialStreamBlock* block = material->GetStream();
    const uint64_t padded = (uint64_t{block->entryCount} * 2 + 7) / 8 * 8;
    const uint64_t valueBytes = block->size >= padded + 8 ? block->size - padded - 8 : 0;
    uint8_t* values = block->Items();
    uint64_t offset = 0;
    for (uint32_t i = 0; i < block->entryCount; ++i) {
        const uint32_t kind = block->Entries()[i] >> 8;
        const uint64_t bytes = uint64_t{block->Entries()[i] & 0xFFu} * 4;
        if (offset + bytes > valueBytes) return;
        uint8_t* entry = values + offset;
        if (kind == kMaterialValueBoundProgram && bytes == kBuilderBoundProgramBytes) {
            std::memset(entry + kBuilderBoundProgramRecordStart, 0, kBuilderBoundProgramBytes - kBuilderBoundProgramRecordStart);
        } else if (kind == kMaterialValueObjectTriple && bytes == kBuilderObjectTripleBytes) {
            std::memset(entry + kBuilderTripleThirdField, 0, kBuilderNameBytes);
        }
        if (stopBeforeNames && kind >= kMaterialValueRenderState) return;
        offset += bytes;
    }
}

}  // namespace rk::vadrel
