#include <cstring>

#include "engine/resource/container/byte_order.h"
#include "engine/resource/container/offset_table.h"
#include "engine/resource/container/pac_format.h"

namespace rk::fnd {
namespace {

[[nodiscard]] uint64_t AlignUp(uint64_t value, uint64_t alignment) {
    return (value + alignment - 1) & ~(alignment - 1);
}

// Where each section of an archive lies, as offsets from its first byte.
struct PacSections {
    uint64_t nodeTree;
    uint64_t dependency;
    uint64_t entries;
    uint64_t strings;
    uint64_t data;
    uint64_t table;
    uint64_t tableEnd;
};

PacSections ComputeSections(uint64_t root, const uint32_t (&sizes)[6]) {
    PacSections s{};
    s.nodeTree = root;
    s.dependency = s.nodeTree + sizes[0];
    s.entries = s.dependency + sizes[1];
    s.strings = s.entries + sizes[2];
    s.data = s.strings + sizes[3];
    s.table = s.data + sizes[4];
    s.tableEnd = s.table + sizes[5];
    return s;
}

void ReadSectionSizes(const PacHeader* header, bool swap, uint32_t (&sizes)[6]) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(header);
    for (uint32_t i = 0; i < 6; ++i) {
        sizes[i] = ReadU32(bytes + offsetof(PacHeader, nodeTreeSize) + 4 * i, swap);
    }
}

// Walks the trees and dependency table of a loaded archive. The first pass (big-endian
// archives only) converts the 32- and 16-bit fields while it checks that every record it is
// about to touch lies in its section; the second pass, over native fields, checks what the
// readers rely on: indices in range, parents before children, data-node indices one to one,
// names terminated inside the string section, data inside the data section. Budgets on
// nodes, children and chunks keep a file whose records repeat from making the walk long.
class ArchiveWalk {
public:
    ArchiveWalk(PacHeader* header, uint64_t size, const PacSections& sections, ContainerError* error)
        : base_(reinterpret_cast<uintptr_t>(header)),
          size_(size),
          header_(header),
          sections_(sections),
          error_(error) {}

    bool Run(bool convert) {
        convert_ = convert;
        nodeBudget_ = size_ / sizeof(PacNode) + 1;
        childBudget_ = size_ / sizeof(int32_t) + 1;
        chunkBudget_ = size_ / sizeof(PacChunk) + 1;
        const uint64_t root = base_ + sections_.nodeTree;
        if (!Tree(root, header_->treeDepth)) {
            return false;
        }
        return header_->dependencySize == 0 || Dependencies();
    }

private:
    bool Inside(uint64_t address, uint64_t bytes, uint64_t alignment, uint64_t begin, uint64_t end) const {
        return address != 0 && address >= base_ + begin && address <= base_ + end &&
               bytes <= base_ + end - address && address % alignment == 0;
    }

    bool InNodeSection(uint64_t address, uint64_t bytes, uint64_t alignment) const {
        return Inside(address, bytes, alignment, sections_.nodeTree, sections_.dependency);
    }

    bool IsName(uint64_t address) const {
        if (!Inside(address, 1, 1, sections_.strings, sections_.data)) {
            return false;
        }
        const uint64_t room = base_ + sections_.data - address;
        return std::memchr(PacPointer<const void>(address), 0, room) != nullptr;
    }

    // Reads a field as stored; in the converting pass, writes it back in native order.
    int32_t Field32(void* field) const {
        const uint32_t value = ReadU32(field, convert_);
        if (convert_) {
            StoreU32(field, value);
        }
        return static_cast<int32_t>(value);
    }
    uint16_t Field16(void* field) const {
        const uint16_t value = ReadU16(field, convert_);
        if (convert_) {
            StoreU16(field, value);
        }
        return value;
    }

    bool Tree(uint64_t address, int32_t depth) {
        if (!InNodeSection(address, sizeof(PacNodeTree), 8)) {
            return Fail(error_, "node tree at %llu lies outside the node-tree section",
                        Offset(address));
        }
        auto* tree = PacPointer<PacNodeTree>(address);
        const int32_t nodeCount = Field32(&tree->nodeCount);
        const int32_t dataCount = Field32(&tree->dataNodeCount);
        if (nodeCount < 0 || dataCount < 0 || dataCount > nodeCount) {
            return Fail(error_, "node tree at %llu has %d nodes and %d data nodes",
                        Offset(address), nodeCount, dataCount);
        }
        if (static_cast<uint64_t>(nodeCount) > nodeBudget_) {
            return Fail(error_, "node trees repeat or overlap");
        }
        nodeBudget_ -= static_cast<uint64_t>(nodeCount);
        if (nodeCount > 0 && !InNodeSection(tree->nodes, uint64_t{sizeof(PacNode)} * nodeCount, 8)) {
            return Fail(error_, "node array of the tree at %llu lies outside the node-tree section",
                        Offset(address));
        }
        if (dataCount > 0 && !InNodeSection(tree->dataNodeIndices, uint64_t{4} * dataCount, 4)) {
            return Fail(error_, "data-node index array of the tree at %llu lies outside the node-tree section",
                        Offset(address));
        }
        auto* nodes = PacPointer<PacNode>(tree->nodes);
        auto* indices = PacPointer<int32_t>(tree->dataNodeIndices);
        for (int32_t i = 0; i < nodeCount; ++i) {
            if (!Node(nodes, nodeCount, dataCount, indices, i, depth)) {
                return false;
            }
        }
        for (int32_t k = 0; k < dataCount; ++k) {
            const int32_t n = Field32(&indices[k]);
            if (!convert_ && (n < 0 || n >= nodeCount || nodes[n].hasData == 0 || nodes[n].dataIndex != k)) {
                return Fail(error_, "data node %d of the tree at %llu does not name a data node with that index",
                            k, Offset(address));
            }
        }
        return true;
    }

    bool Node(PacNode* nodes, int32_t nodeCount, int32_t dataCount, const int32_t* indices,
              int32_t i, int32_t depth) {
        PacNode& node = nodes[i];
        const int32_t parent = Field32(&node.parentIndex);
        const int32_t index = Field32(&node.index);
        const int32_t dataIndex = Field32(&node.dataIndex);
        const uint16_t childCount = Field16(&node.childCount);
        if (childCount > 0) {
            if (childCount > childBudget_ ||
                !InNodeSection(node.children, uint64_t{4} * childCount, 4)) {
                return Fail(error_, "children of node %d lie outside the node-tree section", i);
            }
            childBudget_ -= childCount;
            auto* children = PacPointer<int32_t>(node.children);
            for (uint32_t c = 0; c < childCount; ++c) {
                const int32_t child = Field32(&children[c]);
                if (!convert_ && (child <= i || child >= nodeCount)) {
                    return Fail(error_, "node %d names child %d, which does not follow it", i, child);
                }
            }
        }
        if (!convert_) {
            if (index != i || (i == 0 ? parent != -1 : (parent < 0 || parent >= i))) {
                return Fail(error_, "node %d has index %d and parent %d", i, index, parent);
            }
            if ((i != 0 || node.name != 0) && !IsName(node.name)) {
                return Fail(error_, "name of node %d is not a terminated text in the string section", i);
            }
            if (node.hasData != 0 &&
                (dataIndex < 0 || dataIndex >= dataCount || indices[dataIndex] != i)) {
                return Fail(error_, "data node %d has data index %d of %d", i, dataIndex, dataCount);
            }
        }
        if (depth > 0) {
            return node.data == 0 || Tree(node.data, depth - 1);
        }
        return convert_ || node.hasData == 0 || Entry(node.data, i);
    }

    bool Entry(uint64_t address, int32_t node) {
        if (!Inside(address, kPacDataEntryReadSize, 8, sections_.entries, sections_.strings)) {
            return Fail(error_, "data entry of node %d lies outside the data-entry section", node);
        }
        const auto* entry = PacPointer<const PacDataEntry>(address);
        if (entry->status != 0) {
            return Fail(error_, "data entry of node %d carries load status 0x%02x", node, entry->status);
        }
        if (entry->extension != 0 && !IsName(entry->extension)) {
            return Fail(error_, "extension of entry %d is not a terminated text in the string section", node);
        }
        if ((entry->flags & PacDataEntry::kFlagInSplit) != 0) {
            return true;
        }
        const uint32_t stored = ReadU32(&entry->storedSize, header_->IsBigEndian());
        const bool fits = entry->data == 0
                              ? stored == 0
                              : Inside(entry->data, stored, 1, sections_.data, sections_.table);
        if (!fits) {
            return Fail(error_, "data of entry %d (%u bytes) lies outside the data section", node, stored);
        }
        return true;
    }

    bool Dependencies() {
        const uint64_t address = base_ + sections_.dependency;
        if (!Inside(address, sizeof(PacDependencyTable), 8, sections_.dependency, sections_.entries)) {
            return Fail(error_, "dependency table does not fit its section");
        }
        auto* table = PacPointer<PacDependencyTable>(address);
        const uint16_t count = Field16(&table->count);
        const int32_t version = PacHeader::GetVersion(header_);
        const bool wide = version >= 4 && (header_->packFlags & PacHeader::kFlagWideRecords) != 0;
        const uint64_t stride =
            version < 4 ? kPacVersion3RecordSize : (wide ? kPacWideRecordSize : kPacRecordSize);
        if (count == 0) {
            return true;
        }
        // Records sit before the entries, where no later step of loading writes.
        if (!Inside(table->records, stride * count, 8, sections_.nodeTree, sections_.entries)) {
            return Fail(error_, "dependency records lie outside the node-tree and dependency sections");
        }
        auto* records = PacPointer<uint8_t>(table->records);
        for (uint32_t i = 0; i < count; ++i) {
            uint8_t* record = records + stride * i;
            if (!convert_ && !IsName(LoadU64(record))) {
                return Fail(error_, "name of split pack %u is not a terminated text in the string section", i);
            }
            if (version < 4) {
                continue;
            }
            for (uint32_t offset = 8; offset <= 16; offset += 4) {
                Field32(record + offset);
            }
            if (!wide) {
                continue;
            }
            // The chunk count is converted along with the sizes: read raw, a big-endian
            // count would be a swapped number.
            const int32_t chunks = Field32(record + offsetof(PacDependencyRecord, chunkCount));
            if (chunks <= 0) {
                if (chunks < 0) {
                    return Fail(error_, "split pack %u has %d chunks", i, chunks);
                }
                continue;
            }
            const uint64_t chunkArray = LoadU64(record + offsetof(PacDependencyRecord, chunks));
            if (static_cast<uint64_t>(chunks) > chunkBudget_ ||
                !Inside(chunkArray, uint64_t{sizeof(PacChunk)} * chunks, 4, 0, size_)) {
                return Fail(error_, "chunks of split pack %u lie outside the file", i);
            }
            chunkBudget_ -= static_cast<uint64_t>(chunks);
            auto* chunkWords = PacPointer<uint8_t>(chunkArray);
            for (int32_t c = 0; c < 2 * chunks; ++c) {
                Field32(chunkWords + 4 * c);
            }
        }
        return true;
    }

    unsigned long long Offset(uint64_t address) const {
        return static_cast<unsigned long long>(address - base_);
    }

    uint64_t base_;
    uint64_t size_;
    PacHeader* header_;
    PacSections sections_;
    ContainerError* error_;
    bool convert_ = false;
    uint64_t nodeBudget_ = 0;
    uint64_t childBudget_ = 0;
    uint64_t chunkBudget_ = 0;
};

bool CheckLayout(const PacHeader* header, uint64_t size, PacSections* sections, ContainerError* error) {
    if (header->loadStatus != 0) {
        return Fail(error, "load status 0x%02x is set in an archive that was never loaded",
                    header->loadStatus);
    }
    const uint32_t alignment = header->sectionAlignment;
    if (alignment == 0 || (alignment & (alignment - 1)) != 0) {
        return Fail(error, "section alignment %u is not a power of two", alignment);
    }
    const bool swap = header->IsBigEndian();
    uint32_t sizes[6];
    ReadSectionSizes(header, swap, sizes);
    *sections = ComputeSections(AlignUp(sizeof(PacHeader), alignment), sizes);
    if (sections->tableEnd > size) {
        return Fail(error, "sections and offset table end at %llu, past the end of the archive (%llu bytes)",
                    static_cast<unsigned long long>(sections->tableEnd),
                    static_cast<unsigned long long>(size));
    }
    if (sizes[0] < sizeof(PacNodeTree)) {
        return Fail(error, "node-tree section of %u bytes cannot hold the root tree", sizes[0]);
    }
    if (sizes[1] != 0 && sizes[1] < sizeof(PacDependencyTable)) {
        return Fail(error, "dependency section of %u bytes cannot hold its table", sizes[1]);
    }
    OffsetTableBounds bounds;
    bounds.file = reinterpret_cast<const uint8_t*>(header);
    bounds.fileSize = size;
    bounds.base = 0;
    bounds.wordBegin = sections->nodeTree;
    bounds.wordEnd = sections->table;
    bounds.table = sections->table;
    bounds.tableSize = sizes[5];
    bounds.swap = swap;
    return CheckOffsetTable(bounds, error);
}

}  // namespace

bool PacHeader::IsValid(const void* data) {
    if (data == nullptr || !HasMagic(data, kPacMagicValue)) {
        return false;
    }
    const char version = static_cast<const char*>(data)[4];
    return version == '3' || version == '4';
}

int32_t PacHeader::GetVersion(const void* data) {
    const char version = static_cast<const char*>(data)[4];
    return version == '4' ? 4 : (version == '3' ? 3 : 0);
}

void PacHeader::ConvertByteOrder() {
    if (IsBigEndian() && !HasStatus(kStatusConverted)) {
        auto* bytes = reinterpret_cast<uint8_t*>(this);
        for (uint32_t offset = 8; offset <= 36; offset += 4) {
            ConvertU32(true, bytes + offset, bytes + offset);
        }
        // The split count is a big-endian field like the others; left raw, a pack expecting
        // two splits would wait for 512.
        ConvertU16(true, &splitCount, &splitCount);
        SetStatus(kStatusConverted, true);
    }
    if (!HasStatus(kStatusCounterSet)) {
        splitsRemaining = splitCount;
        SetStatus(kStatusCounterSet, true);
    }
}

bool PacHeader::ResolveOffsets(uint64_t size, ContainerError* error) {
    if (HasStatus(kStatusResolved)) {
        return true;
    }
    const bool swap = HasStatus(kStatusConverted);
    uint32_t sizes[6];
    ReadSectionSizes(this, false, sizes);
    const PacSections sections = ComputeSections(GetRootTreeOffset(), sizes);
    auto* bytes = reinterpret_cast<uint8_t*>(this);
    ApplyOffsetTable(bytes, bytes + sections.table, offsetTableSize, swap);
    ArchiveWalk walk(this, size, sections, error);
    if ((swap && !walk.Run(true)) || !walk.Run(false)) {
        SetStatus(kStatusRefused, true);
        return false;
    }
    SetStatus(kStatusResolved, true);
    return true;
}

uint64_t PacHeader::GetRootTreeOffset() const { return AlignUp(sizeof(PacHeader), sectionAlignment); }

PacNodeTree* PacHeader::GetRootTree() {
    return reinterpret_cast<PacNodeTree*>(reinterpret_cast<uint8_t*>(this) + GetRootTreeOffset());
}

const PacNodeTree* PacHeader::GetRootTree() const {
    return reinterpret_cast<const PacNodeTree*>(reinterpret_cast<const uint8_t*>(this) +
                                                GetRootTreeOffset());
}

uint64_t PacHeader::GetOffsetTableOffset() const {
    return GetRootTreeOffset() + uint64_t{nodeTreeSize} + dependencySize + dataEntrySize +
           stringSize + dataSize;
}

PacDependencyTable* PacHeader::GetDependencyTable() {
    return reinterpret_cast<PacDependencyTable*>(reinterpret_cast<uint8_t*>(GetRootTree()) +
                                                 nodeTreeSize);
}

bool LoadPacArchive(void* data, uint64_t size, ContainerError* error) {
    if (data == nullptr || size < sizeof(PacHeader) || !PacHeader::IsValid(data)) {
        return Fail(error, "not a pack archive");
    }
    if (reinterpret_cast<uintptr_t>(data) % 8 != 0) {
        return Fail(error, "archive buffer is not 8-byte aligned");
    }
    auto* header = static_cast<PacHeader*>(data);
    PacSections sections{};
    if (!CheckLayout(header, size, &sections, error)) {
        return false;
    }
    header->ConvertByteOrder();
    return header->ResolveOffsets(size, error);
}

}  // namespace rk::fnd
