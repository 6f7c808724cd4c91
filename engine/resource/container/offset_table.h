#pragma once
#include <cstdint>

#include "engine/resource/container/container_error.h"

// The offset table of the in-place containers: a byte code stream that walks a running
// position forward from a base in steps of 4 bytes and names the 64-bit offsets stored at
// each position. Resolving turns every named non-zero offset into base + offset.
//
// Code lengths by the top two bits of the first byte: 00 one byte, skipped; 01 one byte,
// step in the low 6 bits; 10 two bytes, 14-bit step; 11 four bytes, 30-bit step (most
// significant first).
namespace rk::fnd {

struct OffsetCode {
    uint32_t length;  // bytes the code takes, 0 when it runs past the table
    uint32_t step;    // in units of 4 bytes; 0 for a skipped byte
    bool names;       // false for a skipped byte
};

// Decodes the code at `code`, with `remaining` bytes left in the table.
[[nodiscard]] OffsetCode DecodeOffsetCode(const uint8_t* code, uint64_t remaining);

// Resolves in place. A size of 0 does nothing; a code whose bytes run past the end ends the
// walk. The buffer must have passed CheckOffsetTable.
void ApplyOffsetTable(void* base, const void* table, uint64_t size, bool swap);

// Where a table may name words and what the words may hold, as offsets from the file's
// first byte.
struct OffsetTableBounds {
    const uint8_t* file = nullptr;
    uint64_t fileSize = 0;
    uint64_t base = 0;       // the position the walk starts from
    uint64_t wordBegin = 0;  // named words must lie inside [wordBegin, wordEnd)
    uint64_t wordEnd = 0;
    uint64_t table = 0;
    uint64_t tableSize = 0;
    bool swap = false;       // words are stored in the other byte order
    bool resolved = false;   // words already hold addresses (the table was applied before)
};

// Walks the table without changing anything: every named word must lie inside the bounds,
// after the previous one without overlapping it, and hold 0 or an offset (or, resolved, an
// address) that stays inside the file. False with the reason in `error` otherwise.
[[nodiscard]] bool CheckOffsetTable(const OffsetTableBounds& bounds, ContainerError* error);

}  // namespace rk::fnd
