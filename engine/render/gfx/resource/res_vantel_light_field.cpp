#include "engine/render/gfx/resource/res_vantel_light_field.h"

#include <bit>
#include <new>

#include "engine/render/resource/relocatable_data.h"
#include "engine/resource/resource/resource_type_info.h"
#include "engine/resource/resource/resource_type_registry.h"

namespace rk::gfnd {
namespace {

const fnd::ResourceTypeInfo kResVantelLightFieldType{"ResVantelLightField", "ResVantelLightField",
                                                     sizeof(ResVantelLightField), 0,
                                                     &fnd::CreateResourceObject<ResVantelLightField>};
fnd::ResourceTypeRegistration g_resVantelLightFieldRegistration{&kResVantelLightFieldType, nullptr};
fnd::ResourceTypeRegistrationEntry g_resVantelLightFieldEntry(g_resVantelLightFieldRegistration);

constexpr uint64_t kFieldVersionAt = 4;
constexpr uint64_t kFieldHeaderBytes = 20;
// Content words: the box, then (count, offset) pairs of nodes, cells, indices and, in the
// summed version, the second cells.
constexpr uint64_t kFieldNodeWord = 6;
constexpr uint64_t kFieldCellWord = 8;
constexpr uint64_t kFieldIndexWord = 10;
constexpr uint64_t kFieldSecondCellWord = 12;
constexpr uint64_t kFieldWords = 12;
constexpr uint64_t kFieldSummedWords = 14;
constexpr uint64_t kFieldNodeBytes = 8;
constexpr uint64_t kFieldByteCellBytes = 25;
constexpr uint64_t kFieldFloatCellBytes = 100;
constexpr uint32_t kFieldNodeKindShift = 30;
constexpr uint32_t kFieldNodeKindMask = 3;
constexpr float kFieldByteScale = 1.0f / 255.0f;
constexpr int32_t kFieldBlockAlignment = 16;

uint32_t FieldReadWord(const uint8_t* at) {
    return (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | uint32_t{at[3]};
}

float FieldReadFloat(const uint8_t* at) { return std::bit_cast<float>(FieldReadWord(at)); }

bool FieldRefuse(const char** reason, const char* why) {
    if (reason != nullptr) *reason = why;
    return false;
}

// One array of the content: where it starts and how many records it holds, checked to lie
// inside the content. The counts come from the file, so they are bounded by its size before
// anything is allocated from them.
struct FieldArray {
    const uint8_t* at = nullptr;
    uint32_t count = 0;
};

bool FieldReadArray(const uint8_t* content, uint64_t contentSize, uint64_t word, uint64_t recordBytes,
                    FieldArray* out) {
    const uint32_t count = FieldReadWord(content + 4 * word);
    const uint64_t offset = FieldReadWord(content + 4 * (word + 1));
    if (count == 0) {
        *out = {};
        return true;
    }
    if (offset > contentSize || (contentSize - offset) / recordBytes < count) return false;
    if (count > static_cast<uint32_t>(INT32_MAX)) return false;
    *out = {content + offset, count};
    return true;
}

uint64_t FieldCellBytes(uint32_t version) {
    return version == ResVantelLightField::kByteCellVersion ? kFieldByteCellBytes : kFieldFloatCellBytes;
}

void FieldFillCells(uint32_t version, const FieldArray& first, const FieldArray& second, float* cells) {
    constexpr uint32_t kValues = LightFieldBlock::kCellValues;
    for (uint32_t i = 0; i < first.count; ++i) {
        float* cell = cells + uint64_t{i} * kValues;
        const uint8_t* record = first.at + uint64_t{i} * FieldCellBytes(version);
        for (uint32_t k = 0; k < kValues; ++k) {
            cell[k] = version == ResVantelLightField::kByteCellVersion ? static_cast<float>(record[k]) * kFieldByteScale
                                                                     : FieldReadFloat(record + 4 * k);
        }
        // The summed version adds the second array's record of the same index to every
        // value but the last; a second array shorter than the first adds nothing past its end.
        if (version != ResVantelLightField::kSummedCellVersion || i >= second.count) continue;
        const uint8_t* added = second.at + uint64_t{i} * kFieldFloatCellBytes;
        for (uint32_t k = 0; k + 1 < kValues; ++k) cell[k] += FieldReadFloat(added + 4 * k);
    }
}

}  // namespace

const fnd::ResourceTypeInfo* ResVantelLightField::GetTypeInfo() { return &kResVantelLightFieldType; }

void ResVantelLightField::OnLoad(void* data, uint64_t size, void* context) {
    (void)context;
    (void)Parse(data, size);
}

void ResVantelLightField::OnUnload(void* data, uint64_t size) {
    (void)data;
    (void)size;
    FreeBlock();
}

void ResVantelLightField::FreeBlock() {
    if (block_ != nullptr && allocator_ != nullptr) allocator_->Free(block_);
    block_ = nullptr;
}

bool ResVantelLightField::Parse(const void* data, uint64_t size, const char** reason) {
    FreeBlock();
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (bytes == nullptr || size < kFieldHeaderBytes) return FieldRefuse(reason, "the file is shorter than its header");
    const uint32_t version = FieldReadWord(bytes + kFieldVersionAt);
    if (version < kByteCellVersion || version > kSummedCellVersion) {
        return FieldRefuse(reason, "the light field's version is unknown");
    }
    // The offsets are read as they stand (content-relative) rather than rewritten in place,
    // so the bytes stay as loaded; the offset table must still fit the file.
    vadrel::RelocatableLayout layout;
    if (!vadrel::RelocatableData::ReadLayout(bytes, size, &layout, reason)) return false;
    const uint64_t contentSize = size - layout.dataStart;
    const uint64_t words = version == kSummedCellVersion ? kFieldSummedWords : kFieldWords;
    if (contentSize < 4 * words) return FieldRefuse(reason, "the light field's header does not fit the file");
    const uint8_t* content = bytes + layout.dataStart;
    FieldArray nodes, cells, indices, second;
    if (!FieldReadArray(content, contentSize, kFieldNodeWord, kFieldNodeBytes, &nodes) ||
        !FieldReadArray(content, contentSize, kFieldCellWord, FieldCellBytes(version), &cells) ||
        !FieldReadArray(content, contentSize, kFieldIndexWord, 4, &indices) ||
        (version == kSummedCellVersion &&
         !FieldReadArray(content, contentSize, kFieldSecondCellWord, kFieldFloatCellBytes, &second))) {
        return FieldRefuse(reason, "a light-field array lies outside the file");
    }
    if (allocator_ == nullptr) return FieldRefuse(reason, "the light field has no allocator");
    const uint64_t cellSlots = uint64_t{cells.count} + second.count;
    const uint64_t total = sizeof(LightFieldBlock) + 4 * (uint64_t{nodes.count} + indices.count) +
                           sizeof(float) * LightFieldBlock::kCellValues * cellSlots;
    void* storage = allocator_->Alloc(total, kFieldBlockAlignment);
    if (storage == nullptr) return FieldRefuse(reason, "no memory for the light field");
    auto* block = new (storage) LightFieldBlock{};
    auto* tail = reinterpret_cast<uint32_t*>(block + 1);
    for (int axis = 0; axis < 3; ++axis) {
        block->boxMin[axis] = FieldReadFloat(content + 8 * axis);
        block->boxMax[axis] = FieldReadFloat(content + 8 * axis + 4);
    }
    block->nodeCount = static_cast<int32_t>(nodes.count);
    block->nodes = tail;
    for (uint32_t i = 0; i < nodes.count; ++i) {
        const uint8_t* entry = nodes.at + uint64_t{i} * kFieldNodeBytes;
        block->nodes[i] = (FieldReadWord(entry) & kFieldNodeKindMask) << kFieldNodeKindShift | FieldReadWord(entry + 4);
    }
    block->indexCount = static_cast<int32_t>(indices.count);
    block->indices = tail + nodes.count;
    for (uint32_t i = 0; i < indices.count; ++i) block->indices[i] = FieldReadWord(indices.at + 4 * uint64_t{i});
    block->cellCount = static_cast<int32_t>(cells.count);
    block->cells = reinterpret_cast<float*>(block->indices + indices.count);
    FieldFillCells(version, cells, second, block->cells);
    block->version = version;
    block_ = block;
    return true;
}

}  // namespace rk::gfnd
