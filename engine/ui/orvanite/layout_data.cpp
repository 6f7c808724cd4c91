#include "engine/ui/orvanite/layout_data.h"

namespace Orvanite {
namespace {

constexpr uint64_t kPointerSize = 8;
// A pointer field of 0 leads nowhere: no record of a file starts inside its header.
constexpr uint64_t kNoPointer = 0;

template <class T>
T Read(const uint8_t* image, uint64_t offset) {
    T value;
    std::memcpy(&value, image + offset, sizeof(T));
    return value;
}

}  // namespace

uint32_t KeySize(uint32_t interpolation, uint32_t valueType) {
    const bool wide = valueType == static_cast<uint32_t>(ValueType::kDouble);
    switch (interpolation) {
        case kInterpolationStep: return wide ? 16 : 8;
        case kInterpolationLinear: return wide ? 0 : 8;
        case kInterpolationHermite: return wide ? 24 : 16;
        default: return wide ? 32 : 20;
    }
}

LoadError LayoutData::FindChunks(const uint8_t* image, uint64_t size, uint32_t chunkCount) {
    chunks_.clear();
    // Every chunk moves the position on by at least its header, so a count the file cannot
    // hold is refused before anything is kept for it.
    if (chunkCount > size / sizeof(ChunkHeader)) {
        return LoadError::kBadChunk;
    }
    uint64_t at = 0;
    for (uint32_t i = 0; i < chunkCount; ++i) {
        at += sizeof(ChunkHeader) + uint64_t{Read<uint32_t>(image, at + 4)};
        if (at > size || size - at < sizeof(ChunkHeader)) {
            chunks_.clear();
            return LoadError::kBadChunk;
        }
        chunks_.push_back(at);
    }
    return LoadError::kNone;
}

LoadError LayoutData::Load(const uint8_t* image, uint64_t size) {
    base_ = nullptr;
    if (image == nullptr || size < sizeof(FileHeader)) {
        return LoadError::kTooSmall;
    }
    if (Read<uint32_t>(image, 0) != kMagicLayout) {
        return LoadError::kBadMagic;
    }
    const uint64_t relocation = Read<uint32_t>(image, offsetof(FileHeader, relocationOffset));
    if (relocation + sizeof(RelocationBlock) > size) {
        return LoadError::kBadRelocationBlock;
    }
    const uint64_t count = Read<uint32_t>(image, relocation + offsetof(RelocationBlock, count));
    const uint64_t entries = relocation + sizeof(RelocationBlock);
    if (count > (size - entries) / sizeof(int32_t)) {
        return LoadError::kBadRelocationBlock;
    }
    if (Read<uint32_t>(image, relocation + offsetof(RelocationBlock, applied)) != 0) {
        return LoadError::kAlreadyRelocated;
    }
    const uint32_t chunkCount = Read<uint32_t>(image, offsetof(FileHeader, chunkCount));
    if (const LoadError error = FindChunks(image, size, chunkCount); error != LoadError::kNone) {
        return error;
    }
    for (uint64_t i = 0; i < count; ++i) {
        const int32_t field = Read<int32_t>(image, entries + i * sizeof(int32_t));
        if (field < 0 || static_cast<uint64_t>(field) % kPointerSize != 0 ||
            static_cast<uint64_t>(field) + kPointerSize > size ||
            Read<uint64_t>(image, static_cast<uint64_t>(field)) >= size) {
            chunks_.clear();
            return LoadError::kBadRelocationEntry;
        }
    }
    base_ = image;
    size_ = size;
    return LoadError::kNone;
}

const void* LayoutData::Span(uint64_t pointer, uint64_t elementSize, uint64_t count, uint64_t alignment) const {
    if (base_ == nullptr || pointer == kNoPointer || pointer > size_ ||
        (elementSize != 0 && count > (size_ - pointer) / elementSize)) {
        return nullptr;
    }
    const uint8_t* record = base_ + pointer;
    return reinterpret_cast<uintptr_t>(record) % alignment == 0 ? record : nullptr;
}

const char* LayoutData::String(uint64_t pointer) const {
    const auto* text = static_cast<const char*>(Span(pointer, 1, 1, 1));
    if (text == nullptr) {
        return nullptr;
    }
    return std::memchr(text, 0, size_ - pointer) != nullptr ? text : nullptr;
}

}  // namespace Orvanite
