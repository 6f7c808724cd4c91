#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/string/basic_string.h"
#include "engine/resource/container/container_error.h"

// The pack archive and pack head layouts. Every reference inside an archive is stored as an
// offset from the archive's first byte and becomes an address when the archive is loaded in
// place; the 64-bit reference fields below hold one or the other depending on the archive's
// load status. Multi-byte fields are in the byte order named by byte 7 until converted.
namespace rk::fnd {

struct PacNodeTree;
struct PacDependencyTable;

// Turns a resolved reference field into a pointer.
template <class T>
[[nodiscard]] inline T* PacPointer(uint64_t word) {
    return reinterpret_cast<T*>(static_cast<uintptr_t>(word));
}

struct PacHeader {
    static constexpr uint8_t kFlagHasSplits = 0x04;       // data of split packs is missing here
    static constexpr uint8_t kFlagWideRecords = 0x08;     // 32-byte dependency records
    static constexpr uint8_t kStatusCreated = 0x01;       // resources created
    static constexpr uint8_t kStatusComplete = 0x02;      // all split data linked
    static constexpr uint8_t kStatusConverted = 0x04;     // byte order converted
    static constexpr uint8_t kStatusResolved = 0x08;      // offsets resolved, trees converted
    static constexpr uint8_t kStatusCounterSet = 0x10;    // split counter initialised
    // Marks a buffer that was refused after it had been changed, so that no later attempt
    // trusts its half-converted contents.
    static constexpr uint8_t kStatusRefused = 0x80;

    char magic[4];             // "PACx"
    char version;              // '3' or '4'
    char versionExtra[2];
    char endian;               // 'L' little-endian; anything else big-endian
    uint32_t field8;           // converted only
    uint32_t field12;          // converted only
    uint32_t nodeTreeSize;
    uint32_t dependencySize;   // 0: no dependency table
    uint32_t dataEntrySize;
    uint32_t stringSize;
    uint32_t dataSize;
    uint32_t offsetTableSize;
    uint8_t packFlags;
    uint8_t loadStatus;
    uint8_t sectionAlignment;  // a power of two
    uint8_t treeDepth;         // levels of trees nested below the root tree (1 for a pack)
    uint16_t splitCount;       // split packs whose data this pack expects
    uint16_t splitsRemaining;  // counted down as split packs are linked

    [[nodiscard]] static bool IsValid(const void* data);
    [[nodiscard]] static int32_t GetVersion(const void* data);
    [[nodiscard]] bool IsBigEndian() const { return endian != 'L'; }
    [[nodiscard]] bool HasStatus(uint8_t mask) const { return (loadStatus & mask) != 0; }
    void SetStatus(uint8_t mask, bool on) {
        loadStatus = static_cast<uint8_t>(on ? (loadStatus | mask) : (loadStatus & ~mask));
    }

    // The two in-place steps of loading, each guarded by its status bit. Byte order covers
    // the header alone. Resolving applies the offset table, then checks every tree, entry
    // and dependency record against the archive's `size` bytes and its sections before the
    // trees and records are converted; a refusal marks the buffer refused. Call both only
    // through LoadPacArchive, which checks the header and the offset table first.
    void ConvertByteOrder();
    [[nodiscard]] bool ResolveOffsets(uint64_t size, ContainerError* error);

    [[nodiscard]] uint64_t GetRootTreeOffset() const;
    [[nodiscard]] PacNodeTree* GetRootTree();
    [[nodiscard]] const PacNodeTree* GetRootTree() const;
    [[nodiscard]] uint64_t GetOffsetTableOffset() const;
    // Root tree + node-tree size; ask only when the dependency size is not 0.
    [[nodiscard]] PacDependencyTable* GetDependencyTable();
};
static_assert(sizeof(PacHeader) == 48);
static_assert(offsetof(PacHeader, nodeTreeSize) == 16);
static_assert(offsetof(PacHeader, offsetTableSize) == 36);
static_assert(offsetof(PacHeader, packFlags) == 40);
static_assert(offsetof(PacHeader, treeDepth) == 43);
static_assert(offsetof(PacHeader, splitCount) == 44);
static_assert(offsetof(PacHeader, splitsRemaining) == 46);

struct PacNode {
    uint64_t name;        // NUL-terminated fragment in the string section
    uint64_t data;        // nested tree (root tree) or data entry (file tree); 0 for none
    uint64_t children;    // i32 node index per child
    int32_t parentIndex;  // -1 for the root
    int32_t index;
    int32_t dataIndex;    // slot in the data-node index array
    uint16_t childCount;
    uint8_t hasData;
    uint8_t nameOffset;   // characters of the full name before this fragment

    [[nodiscard]] const char* GetName() const { return PacPointer<const char>(name); }
    [[nodiscard]] const int32_t* GetChildren() const { return PacPointer<const int32_t>(children); }
};
static_assert(sizeof(PacNode) == 40);
static_assert(offsetof(PacNode, parentIndex) == 24);
static_assert(offsetof(PacNode, childCount) == 36);
static_assert(offsetof(PacNode, nameOffset) == 39);

// A radix tree over names: a data node is a leaf hanging below the node where its full
// name ends; the full name is the concatenation of its ancestors' fragments.
struct PacNodeTree {
    int32_t nodeCount;
    int32_t dataNodeCount;
    uint64_t nodes;            // PacNode array; node 0 is the root
    uint64_t dataNodeIndices;  // i32 node index per data node

    // Null for a null tree or an index outside 0 .. count - 1.
    [[nodiscard]] static const PacNode* GetNode(const PacNodeTree* tree, int32_t index);
    [[nodiscard]] static const PacNode* FindDataNode(const PacNodeTree* tree, const char* name);
    [[nodiscard]] static const PacNode* FindNode(const PacNodeTree* tree, const char* name,
                                                 const PacNode* from, int32_t position);
    // Puts the fragments of the node's ancestors in front of out's text.
    static bool GetFullName(const PacNodeTree* tree, const PacNode* node, int32_t nameOffset,
                            qel::ut::BasicString* out);
    // The node of the index-th data node, or null.
    [[nodiscard]] static const PacNode* GetDataNode(const PacNodeTree* tree, int32_t index);
};
static_assert(sizeof(PacNodeTree) == 24);

struct PacDataEntry {
    static constexpr uint8_t kFlagInSplit = 0x01;  // the data is in a split pack
    static constexpr uint8_t kFlagBina = 0x02;     // the data is a BINA file
    static constexpr uint8_t kStatusConverted = 0x01;
    static constexpr uint8_t kStatusLinked = 0x02;  // taken from a BINA block or a split pack
    static constexpr uint8_t kStatusSet = 0x04;

    uint32_t field0;          // converted only
    uint32_t storedSize;
    uint32_t effectiveSize;   // written at load
    uint32_t field12;
    uint64_t data;
    uint64_t effectiveData;   // written at load
    uint64_t extension;       // NUL-terminated, without the dot
    uint8_t flags;
    uint8_t status;
    uint8_t reserved42[6];

    [[nodiscard]] void* GetEffectiveData() const { return PacPointer<void>(effectiveData); }
    [[nodiscard]] const char* GetExtension() const { return PacPointer<const char>(extension); }

    // Sets the effective data once: a BINA entry's first data block, otherwise the stored
    // data. Converts the entry's own fields of a big-endian archive first.
    static void Resolve(PacDataEntry* entry, bool bigEndian);
};
// Only bytes 0 to 41 are read; files keep entries 8-byte aligned.
inline constexpr uint64_t kPacDataEntryReadSize = 42;
static_assert(offsetof(PacDataEntry, data) == 16);
static_assert(offsetof(PacDataEntry, effectiveData) == 24);
static_assert(offsetof(PacDataEntry, extension) == 32);
static_assert(offsetof(PacDataEntry, flags) == 40);
static_assert(offsetof(PacDataEntry, status) == 41);

struct PacDependencyTable {
    uint16_t count;
    uint8_t reserved2[6];
    uint64_t records;
};
static_assert(sizeof(PacDependencyTable) == 16);

struct PacChunk {
    uint32_t compressedSize;
    uint32_t size;
};
static_assert(sizeof(PacChunk) == 8);

struct PacDependencyRecord {
    uint64_t name;
    uint32_t storedSize;  // of the split pack's body
    uint32_t size;        // uncompressed
    uint32_t offset;      // of the body in the split pack's file
    int32_t chunkCount;   // wide records only
    uint64_t chunks;      // wide records only: PacChunk array
};
static_assert(sizeof(PacDependencyRecord) == 32);
static_assert(offsetof(PacDependencyRecord, chunkCount) == 20);
inline constexpr uint64_t kPacVersion3RecordSize = 8;
inline constexpr uint64_t kPacRecordSize = 24;
inline constexpr uint64_t kPacWideRecordSize = 32;

// The dependency table as the pack's version and flags shape it. Does not own the buffer.
struct PacDependencyView {
    PacDependencyTable* table = nullptr;
    int32_t version = 0;
    bool wide = false;

    [[nodiscard]] uint32_t GetCount() const { return table != nullptr ? table->count : 0; }
    [[nodiscard]] const char* GetName(int32_t i) const;
    [[nodiscard]] uint32_t GetStoredSize(int32_t i) const { return GetRecord(i)->storedSize; }
    [[nodiscard]] uint32_t GetSize(int32_t i) const { return GetRecord(i)->size; }
    [[nodiscard]] uint32_t GetOffset(int32_t i) const { return GetRecord(i)->offset; }
    [[nodiscard]] const PacDependencyRecord* GetWideRecord(int32_t i) const {
        return wide ? GetRecord(i) : nullptr;
    }
    [[nodiscard]] static const PacChunk* GetChunks(const PacDependencyRecord* record) {
        return PacPointer<const PacChunk>(record->chunks);
    }
    [[nodiscard]] bool HasRecords() const { return version >= 4; }

private:
    [[nodiscard]] const PacDependencyRecord* GetRecord(int32_t i) const;
};

// Checks the archive against its buffer and loads it in place: byte order, offsets, trees
// and dependency table, in the order and under the status bits the archive records. A
// buffer that was already resolved is accepted as it is. False with the reason in `error`
// for a buffer that is not an archive or does not fit its own headers; nothing is changed
// unless every size and offset has been checked.
[[nodiscard]] bool LoadPacArchive(void* data, uint64_t size, ContainerError* error);

}  // namespace rk::fnd
