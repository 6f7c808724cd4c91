#include "engine/resource/container/pac_info_header.h"

#include <cstring>

#include "engine/resource/container/byte_order.h"
#include "engine/resource/container/offset_table.h"

namespace rk::fnd {
namespace {

constexpr uint64_t kSectionSizesOffset = 32;
constexpr uint64_t kNamesArrayField = 8;

uint64_t PacInfoHeaderAlignUp(uint64_t value, uint64_t alignment) {
    return (value + alignment - 1) & ~(alignment - 1);
}

void Convert32(uint8_t* bytes, uint64_t offset) { ConvertU32(true, bytes + offset, bytes + offset); }

}  // namespace

uint32_t PacInfoHeader::GetSectionSize(uint32_t section) const {
    return LoadU32(reinterpret_cast<const uint8_t*>(this) + kSectionSizesOffset + 4 * section);
}

uint64_t PacInfoHeader::GetSectionOffset(uint32_t section) const {
    // Sections start after the 16 bytes of sizes, aligned; the head's size is reckoned from
    // the same start, so the two agree whatever the alignment.
    uint64_t offset = kSectionSizesOffset + PacInfoHeaderAlignUp(16, sectionAlignment == 0 ? 1 : sectionAlignment);
    for (uint32_t i = 0; i < section; ++i) {
        offset += GetSectionSize(i);
    }
    return offset;
}

const uint8_t* PacInfoHeader::GetChunkTable() const {
    const auto* bytes = reinterpret_cast<const uint8_t*>(this);
    if (IsExtended()) {
        return GetSectionSize(1) != 0 ? bytes + GetSectionOffset(1) : nullptr;
    }
    return (flags & kFlagChunks) != 0 ? bytes + kHeadSize : nullptr;
}

int32_t PacInfoHeader::GetChunkCount(const uint8_t* table) {
    return static_cast<int32_t>(LoadU32(table));
}

uint32_t PacInfoHeader::GetChunkCompressedSize(const uint8_t* table, int32_t i) {
    return LoadU32(table + 4 + 8 * static_cast<uint64_t>(i));
}

uint32_t PacInfoHeader::GetChunkSize(const uint8_t* table, int32_t i) {
    return LoadU32(table + 8 + 8 * static_cast<uint64_t>(i));
}

uint64_t PacInfoHeader::GetHeadSize() const {
    if (IsExtended()) {
        return GetSectionOffset(4);
    }
    if ((flags & kFlagChunks) != 0) {
        const int32_t count = GetChunkCount(reinterpret_cast<const uint8_t*>(this) + kHeadSize);
        return 36 + 8 * static_cast<uint64_t>(count < 0 ? 0 : count);
    }
    return 0;
}

const uint8_t* PacInfoHeader::GetDependencyNames() const {
    if (!IsExtended() || GetSectionSize(0) == 0) {
        return nullptr;
    }
    return reinterpret_cast<const uint8_t*>(this) + GetSectionOffset(0);
}

uint32_t PacInfoHeader::GetDependencyCount(const uint8_t* names) { return LoadU16(names); }

const char* PacInfoHeader::GetDependencyName(const uint8_t* names, int32_t i) {
    const uint64_t array = LoadU64(names + kNamesArrayField);
    return PacPointer<const char>(LoadU64(PacPointer<const uint8_t>(array) + 8 * static_cast<uint64_t>(i)));
}

namespace {

bool FailRange(ContainerError* error, const char* what) {
    return Fail(error, "%s runs past the end of the pack head", what);
}

// Converts the chunk table at `table` (count, then chunks): all of them, or only the first
// when the buffer is a probe. Everything converted lies inside [table, end).
bool ConvertChunks(uint8_t* table, const uint8_t* end, bool all, bool swap, ContainerError* error) {
    if (end - table < 4) {
        return all ? FailRange(error, "chunk table") : true;
    }
    const int32_t count = static_cast<int32_t>(ReadU32(table, swap));
    if (count < 0) {
        return Fail(error, "chunk table holds %d chunks", count);
    }
    if (all && static_cast<uint64_t>(end - table - 4) / 8 < static_cast<uint64_t>(count)) {
        return FailRange(error, "chunk table");
    }
    if (!swap) {
        return true;
    }
    Convert32(table, 0);
    const uint64_t wanted = all ? static_cast<uint64_t>(count) : (count > 0 ? 1 : 0);
    for (uint64_t i = 0; i < wanted && static_cast<uint64_t>(end - table) >= 12 + 8 * i; ++i) {
        Convert32(table, 4 + 8 * i);
        Convert32(table, 8 + 8 * i);
    }
    return true;
}

bool LoadExtended(PacInfoHeader* head, uint8_t* bytes, uint64_t size, bool full, bool swap,
                  ContainerError* error) {
    if (size < kSectionSizesOffset + 16) {
        return full ? FailRange(error, "section sizes") : true;
    }
    if (swap) {
        for (uint64_t offset = kSectionSizesOffset; offset < kSectionSizesOffset + 16; offset += 4) {
            Convert32(bytes, offset);
        }
    }
    if (!full) {
        return true;
    }
    const uint32_t alignment = head->sectionAlignment;
    if (alignment == 0 || (alignment & (alignment - 1)) != 0) {
        return Fail(error, "section alignment %u is not a power of two", alignment);
    }
    const uint64_t headSize = head->GetHeadSize();
    if (headSize > size) {
        return Fail(error, "head of %llu bytes is longer than the %llu bytes read",
                    static_cast<unsigned long long>(headSize), static_cast<unsigned long long>(size));
    }
    const uint64_t names = head->GetSectionOffset(0);
    const uint64_t chunks = head->GetSectionOffset(1);
    const uint64_t table = head->GetSectionOffset(3);
    if (head->GetSectionSize(0) != 0) {
        if (head->GetSectionSize(0) < 16) {
            return FailRange(error, "split-pack name list");
        }
        if (swap && (head->flags & PacInfoHeader::kFlagNames) != 0) {
            ConvertU16(true, bytes + names, bytes + names);
        }
    }
    // Only the name list holds offsets (its array field and the name array behind it): a
    // table naming any other word, the chunk table's above all, would turn a count or size
    // into an address. Everything else is checked once the offsets are in place.
    if (!head->HasStatus(PacInfoHeader::kStatusNoResolve)) {
        OffsetTableBounds bounds;
        bounds.file = bytes;
        bounds.fileSize = headSize;
        bounds.base = 0;
        bounds.wordBegin = head->GetSectionSize(0) != 0 ? names + kNamesArrayField : names;
        bounds.wordEnd = names + head->GetSectionSize(0);
        bounds.table = table;
        bounds.tableSize = head->GetSectionSize(3);
        bounds.swap = swap;
        if (!CheckOffsetTable(bounds, error)) {
            return false;
        }
        ApplyOffsetTable(bytes, bytes + table, bounds.tableSize, swap);
        head->status |= PacInfoHeader::kStatusResolved;
    }
    if (head->GetSectionSize(1) != 0 &&
        !ConvertChunks(bytes + chunks, bytes + chunks + head->GetSectionSize(1), true,
                       swap && (head->flags & PacInfoHeader::kFlagChunks) != 0, error)) {
        return false;
    }
    if (head->HasStatus(PacInfoHeader::kStatusNoResolve)) {
        return true;
    }
    // The names must stay inside the head: the loader reads them after the head is loaded.
    if (head->GetSectionSize(0) == 0) {
        return true;
    }
    const uint8_t* list = bytes + names;
    const uint64_t count = PacInfoHeader::GetDependencyCount(list);
    const uint64_t begin = reinterpret_cast<uintptr_t>(bytes);
    const uint64_t end = begin + headSize;
    const uint64_t array = LoadU64(list + kNamesArrayField);
    if (count > 0 && (array < begin || array > end || (end - array) / 8 < count)) {
        return FailRange(error, "split-pack name array");
    }
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t name = LoadU64(PacPointer<const uint8_t>(array) + 8 * i);
        if (name < begin || name >= end || std::memchr(PacPointer<const void>(name), 0, end - name) == nullptr) {
            return Fail(error, "split-pack name %llu is not a terminated text inside the pack head",
                        static_cast<unsigned long long>(i));
        }
    }
    return true;
}

}  // namespace

bool LoadPacHead(void* data, uint64_t size, bool fullHead, ContainerError* error) {
    auto* bytes = static_cast<uint8_t*>(data);
    if (bytes == nullptr || size < PacInfoHeader::kHeadSize || !HasMagic(bytes, kPacMagicValue) ||
        PacHeader::GetVersion(bytes) != 4) {
        return Fail(error, "not a pack head");
    }
    auto* head = static_cast<PacInfoHeader*>(data);
    // A head read from a file has status 0; any other value cannot be told apart from a
    // file that claims work nobody did, so it is refused rather than trusted.
    if (head->status != 0) {
        return Fail(error, "head status 0x%02x is set in a file that was never loaded", head->status);
    }
    const bool swap = head->endian != 'L';
    if (swap) {
        for (uint64_t offset = 8; offset <= 24; offset += 4) {
            Convert32(bytes, offset);
        }
    }
    bool ok = true;
    if (head->IsExtended()) {
        ok = LoadExtended(head, bytes, size, fullHead, swap, error);
    } else if ((head->flags & PacInfoHeader::kFlagChunks) != 0) {
        ok = ConvertChunks(bytes + PacInfoHeader::kHeadSize, bytes + size, fullHead, swap, error);
    }
    if (!ok) {
        // A refused head keeps nothing that a later look could mistake for a loaded one.
        head->status = PacInfoHeader::kStatusNoResolve;
        return false;
    }
    if (swap) {
        head->status |= PacInfoHeader::kStatusConverted;
    }
    if (!head->HasStatus(PacInfoHeader::kStatusNoResolve)) {
        head->status |= PacInfoHeader::kStatusResolved;
    }
    head->status |= PacInfoHeader::kStatusProcessed;
    return true;
}

}  // namespace rk::fnd
