#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/ui/orvanite/layout_format.h"

namespace Orvanite {

// Why an image was not accepted.
enum class LoadError : uint8_t {
    kNone,
    kTooSmall,
    kBadMagic,
    kBadRelocationBlock,
    kAlreadyRelocated,
    kBadRelocationEntry,
    kBadChunk,
};

// A layout file image, checked once. The image belongs to the caller and must outlive the
// data and every project made from it. Pointer fields keep the file offsets they hold on
// disk: nothing is written into the image, so the pages of a mapped file stay shared with
// the file and one image may serve several holders. Every record is reached through the
// accessors below, which refuse offsets that do not lie wholly inside the image, so a
// damaged file can give wrong values but never a read outside it.
class LayoutData {
public:
    // Checks the header, the relocation block (every entry a whole pointer field inside the
    // file whose stored offset also lies inside it) and the chunk list. A file whose block
    // says it is relocated already is refused: its pointers cannot be trusted to be offsets.
    LoadError Load(const uint8_t* image, uint64_t size);

    [[nodiscard]] bool IsLoaded() const { return base_ != nullptr; }
    [[nodiscard]] const uint8_t* GetBase() const { return base_; }
    [[nodiscard]] uint64_t GetSize() const { return size_; }

    // `count` records of T at a pointer field's offset, or null (also for 0, no pointer).
    template <class T>
    [[nodiscard]] const T* Get(uint64_t pointer, uint64_t count = 1) const {
        return static_cast<const T*>(Span(pointer, sizeof(T), count, alignof(T)));
    }
    // A NUL-terminated string at a pointer, or null (also when it runs to the image's end).
    [[nodiscard]] const char* String(uint64_t pointer) const;
    [[nodiscard]] std::string_view Name(uint64_t pointer) const {
        const char* text = String(pointer);
        return text != nullptr ? std::string_view(text) : std::string_view();
    }

    // The offsets of the image's chunks, as the header lists them.
    template <class Visit>
    void ForEachChunk(Visit&& visit) const {
        for (const uint64_t at : chunks_) {
            visit(at);
        }
    }

private:
    [[nodiscard]] const void* Span(uint64_t pointer, uint64_t elementSize, uint64_t count, uint64_t alignment) const;
    LoadError FindChunks(const uint8_t* image, uint64_t size, uint32_t chunkCount);

    const uint8_t* base_ = nullptr;
    uint64_t size_ = 0;
    std::vector<uint64_t> chunks_;
};

}  // namespace Orvanite
