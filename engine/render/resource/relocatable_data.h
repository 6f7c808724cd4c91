#pragma once
#include <cstdint>

namespace rk::vadrel {

// What resolving or unresolving a block found: whether it was done, which of the two
// headers the block has, and why it was refused. A refused block is left untouched.
struct RelocationResult {
    bool done = false;
    // The header whose first word has bit 31 set (the data begins at byte 16).
    bool flaggedHeader = false;
    const char* reason = nullptr;
};

// Where a relocatable block keeps its data and its offset table, checked against the
// block's size.
struct RelocatableLayout {
    uint64_t dataStart = 0;
    uint64_t tableStart = 0;  // the first entry
    uint32_t entryCount = 0;
    bool flaggedHeader = false;
};

// A big-endian data block whose internal references are 32-bit offsets listed in an offset
// table. Resolving turns each listed field in place into a native offset relative to the
// field itself, so that readers follow a reference with one addition; unresolving restores
// the block byte for byte. Users resolve, build what they keep, and unresolve, on one thread.
//
// The table is checked before anything is written: a table or a field outside the block
// refuses the whole block and changes nothing.
class RelocatableData {
public:
    // Reads the header of either form; false with `reason` when the header, the data or the
    // table does not fit the block.
    [[nodiscard]] static bool ReadLayout(const void* block, uint64_t size, RelocatableLayout* layout,
                                         const char** reason);
    [[nodiscard]] static RelocationResult ResolveOffsets(void* block, uint64_t size);
    [[nodiscard]] static RelocationResult UnresolveOffsets(void* block, uint64_t size);
    // The resolve step for a block known to have the header whose bit 31 is clear, whatever
    // its first word says.
    [[nodiscard]] static RelocationResult ResolveDataOffsets(void* block, uint64_t size);
};

// The same two operations for the engine's resource loaders.
[[nodiscard]] RelocationResult ResolveOffsetTable(void* block, uint64_t size);
[[nodiscard]] RelocationResult UnresolveOffsetTable(void* block, uint64_t size);

}  // namespace rk::vadrel
