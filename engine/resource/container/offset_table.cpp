#include "engine/resource/container/offset_table.h"

#include "engine/resource/container/byte_order.h"

namespace rk::fnd {

OffsetCode DecodeOffsetCode(const uint8_t* code, uint64_t remaining) {
    const uint8_t first = code[0];
    switch (first >> 6) {
        case 0:
            return {1, 0, false};
        case 1:
            return {1, first & 0x3Fu, true};
        case 2:
            if (remaining < 2) {
                return {0, 0, false};
            }
            return {2, (static_cast<uint32_t>(first & 0x3Fu) << 8) | code[1], true};
        default:
            if (remaining < 4) {
                return {0, 0, false};
            }
            return {4,
                    (static_cast<uint32_t>(first & 0x3Fu) << 24) |
                        (static_cast<uint32_t>(code[1]) << 16) |
                        (static_cast<uint32_t>(code[2]) << 8) | code[3],
                    true};
    }
}

void ApplyOffsetTable(void* base, const void* table, uint64_t size, bool swap) {
    auto* const start = static_cast<uint8_t*>(base);
    const auto* code = static_cast<const uint8_t*>(table);
    uint64_t remaining = size;
    uint64_t position = 0;
    while (remaining > 0) {
        const OffsetCode decoded = DecodeOffsetCode(code, remaining);
        if (decoded.length == 0) {
            return;
        }
        code += decoded.length;
        remaining -= decoded.length;
        if (!decoded.names) {
            continue;
        }
        position += uint64_t{4} * decoded.step;
        uint8_t* word = start + position;
        uint64_t value = ReadU64(word, swap);
        if (value != 0) {
            value += reinterpret_cast<uintptr_t>(start);
        }
        StoreU64(word, value);
    }
}

bool CheckOffsetTable(const OffsetTableBounds& bounds, ContainerError* error) {
    if (bounds.tableSize == 0) {
        return true;
    }
    if (bounds.table > bounds.fileSize || bounds.tableSize > bounds.fileSize - bounds.table) {
        return Fail(error, "offset table at %llu (%llu bytes) runs past the end of the file",
                    static_cast<unsigned long long>(bounds.table),
                    static_cast<unsigned long long>(bounds.tableSize));
    }
    if (bounds.base > bounds.fileSize || bounds.wordEnd > bounds.fileSize ||
        bounds.wordBegin < bounds.base) {
        return Fail(error, "offset table base lies outside the file");
    }
    const uint8_t* code = bounds.file + bounds.table;
    const uint64_t baseAddress = reinterpret_cast<uintptr_t>(bounds.file) + bounds.base;
    const uint64_t fileEndAddress = reinterpret_cast<uintptr_t>(bounds.file) + bounds.fileSize;
    uint64_t remaining = bounds.tableSize;
    uint64_t position = bounds.base;  // as an offset from the file's first byte
    uint64_t nextFree = bounds.wordBegin;
    while (remaining > 0) {
        const OffsetCode decoded = DecodeOffsetCode(code, remaining);
        if (decoded.length == 0) {
            break;
        }
        code += decoded.length;
        remaining -= decoded.length;
        if (!decoded.names) {
            continue;
        }
        position += uint64_t{4} * decoded.step;
        if (position < nextFree || position > bounds.wordEnd || bounds.wordEnd - position < 8) {
            if (position < nextFree && position + 8 > bounds.wordBegin &&
                position < bounds.wordEnd) {
                return Fail(error, "offset table names the word at %llu twice or overlapping",
                            static_cast<unsigned long long>(position));
            }
            return Fail(error, "offset table names a word at %llu outside %llu..%llu",
                        static_cast<unsigned long long>(position),
                        static_cast<unsigned long long>(bounds.wordBegin),
                        static_cast<unsigned long long>(bounds.wordEnd));
        }
        nextFree = position + 8;
        const uint64_t value = ReadU64(bounds.file + position, bounds.swap && !bounds.resolved);
        if (value == 0) {
            continue;
        }
        const bool inside = bounds.resolved
                                ? value >= baseAddress && value <= fileEndAddress
                                : value <= bounds.fileSize - bounds.base;
        if (!inside) {
            return Fail(error, "offset at %llu points outside the file",
                        static_cast<unsigned long long>(position));
        }
    }
    return true;
}

}  // namespace rk::fnd
