#include "tools/pactool/pac_writer.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "tools/pactool/bina_writer.h"

namespace pactool {
namespace {

constexpr uint8_t kFlagHasSplits = 0x04;
constexpr uint8_t kFlagWide = 0x08;
constexpr uint8_t kEntryInSplit = 0x01;
constexpr uint8_t kEntryBina = 0x02;

// A reference field and what it points at, patched once every section is placed.
struct Ref {
    uint64_t field;
    enum Kind { kString, kEntry, kData, kAbsolute } kind;
    uint64_t id;
};

struct SplitRecord {
    std::string name;
    uint32_t storedSize = 0;
    uint32_t size = 0;
    uint32_t offset = 0;
    std::vector<ChunkSizes> chunks;
};

struct ArchiveInput {
    std::vector<const PacEntry*> entries;
    std::vector<bool> inSplit;
    int version = 4;
    bool bigEndian = false;
    uint8_t alignment = 8;
    bool wide = false;
    std::vector<SplitRecord> splits;  // non-empty for a root with split packs
};

// A radix tree node before it is written.
struct TrieNode {
    std::string fragment;
    std::vector<int32_t> children;
    int32_t parent = -1;
    int32_t payload = -1;  // data nodes: what the node carries
    bool hasData = false;
    uint32_t nameOffset = 0;
    int32_t dataIndex = -1;
};

class TrieBuilder {
public:
    // names must be sorted and unique; payloads go with them.
    std::vector<TrieNode> Build(const std::vector<std::pair<std::string, int32_t>>& names) {
        nodes_.clear();
        nodes_.push_back(TrieNode{});
        Grow(0, names, 0, names.size(), 0);
        int32_t next = 0;
        for (TrieNode& node : nodes_) {
            if (node.hasData) {
                node.dataIndex = next++;
            }
        }
        return nodes_;
    }

private:
    void Grow(int32_t parent, const std::vector<std::pair<std::string, int32_t>>& names, size_t lo,
              size_t hi, size_t position) {
        size_t i = lo;
        if (i < hi && names[i].first.size() == position) {
            TrieNode leaf;
            leaf.parent = parent;
            leaf.hasData = true;
            leaf.payload = names[i].second;
            leaf.nameOffset = static_cast<uint32_t>(position);
            nodes_.push_back(leaf);
            nodes_[parent].children.push_back(static_cast<int32_t>(nodes_.size() - 1));
            ++i;
        }
        while (i < hi) {
            size_t j = i + 1;
            while (j < hi && names[j].first[position] == names[i].first[position]) {
                ++j;
            }
            size_t common = names[i].first.size() - position;
            for (size_t k = i + 1; k < j; ++k) {
                size_t c = 0;
                while (c < common && position + c < names[k].first.size() &&
                       names[k].first[position + c] == names[i].first[position + c]) {
                    ++c;
                }
                common = c;
            }
            TrieNode inner;
            inner.parent = parent;
            inner.fragment = names[i].first.substr(position, common);
            inner.nameOffset = static_cast<uint32_t>(position);
            nodes_.push_back(inner);
            const auto index = static_cast<int32_t>(nodes_.size() - 1);
            nodes_[parent].children.push_back(index);
            Grow(index, names, i, j, position + common);
            i = j;
        }
    }

    std::vector<TrieNode> nodes_;
};

class ArchiveBuilder {
public:
    explicit ArchiveBuilder(const ArchiveInput& input) : in_(input), sink_(input.bigEndian) {}

    bool Build(Bytes* out, std::string* error) {
        if (in_.alignment < 8 || (in_.alignment & (in_.alignment - 1)) != 0) {
            *error = "section alignment must be a power of two of at least 8";
            return false;
        }
        // Types and their files, sorted for the trees.
        std::map<std::string, std::vector<std::pair<std::string, int32_t>>> byType;
        for (size_t i = 0; i < in_.entries.size(); ++i) {
            const PacEntry& e = *in_.entries[i];
            if (e.name.size() > 255 || e.type.size() > 255 || e.type.empty()) {
                *error = "type or name longer than 255 characters, or empty type: " + e.name;
                return false;
            }
            byType[e.type].push_back({e.name, static_cast<int32_t>(i)});
        }
        std::vector<std::pair<std::string, int32_t>> typeNames;
        for (auto& [type, files] : byType) {
            std::sort(files.begin(), files.end());
            for (size_t k = 1; k < files.size(); ++k) {
                if (files[k].first == files[k - 1].first) {
                    *error = "name \"" + files[k].first + "\" appears twice for type " + type;
                    return false;
                }
            }
            typeNames.push_back({type, static_cast<int32_t>(fileLists_.size())});
            fileLists_.push_back(files);
        }
        sink_.Reserve(48);
        sink_.Align(in_.alignment);
        const uint64_t nodeTree = sink_.Size();
        TrieBuilder trie;
        const uint64_t rootTree = WriteTree(trie.Build(typeNames), true);
        (void)rootTree;
        sink_.Align(8);
        const uint64_t dependency = sink_.Size();
        if (!in_.splits.empty()) {
            WriteDependencies();
        }
        sink_.Align(8);
        const uint64_t entries = sink_.Size();
        for (size_t i = 0; i < in_.entries.size(); ++i) {
            entryOffsets_.push_back(WriteEntry(i));
        }
        sink_.Align(8);
        const uint64_t strings = sink_.Size();
        for (const std::string& text : strings_) {
            stringOffsets_.push_back(sink_.AppendText(text));
        }
        sink_.Align(8);
        const uint64_t data = sink_.Size();
        for (size_t i = 0; i < in_.entries.size(); ++i) {
            sink_.Align(16);
            const Bytes& bytes = in_.entries[i]->data;
            dataOffsets_.push_back(in_.inSplit[i] || bytes.empty() ? 0 : sink_.Append(bytes.data(), bytes.size()));
        }
        sink_.Align(8);
        const uint64_t table = sink_.Size();
        std::vector<uint64_t> positions;
        for (const Ref& ref : refs_) {
            uint64_t target = ref.id;
            switch (ref.kind) {
                case Ref::kString: target = stringOffsets_[ref.id]; break;
                case Ref::kEntry: target = entryOffsets_[ref.id]; break;
                case Ref::kData: target = dataOffsets_[ref.id]; break;
                case Ref::kAbsolute: break;
            }
            sink_.Put64(ref.field, target);
            if (target != 0) {
                positions.push_back(ref.field);
            }
        }
        std::sort(positions.begin(), positions.end());
        Bytes offsetTable;
        if (!EncodeOffsetTable(positions, &offsetTable, error)) {
            return false;
        }
        sink_.Append(offsetTable.data(), offsetTable.size());
        WriteHeader(nodeTree, dependency, entries, strings, data, table, offsetTable.size());
        *out = std::move(sink_.Data());
        return true;
    }

private:
    uint64_t AddString(const std::string& text) {
        strings_.push_back(text);
        return strings_.size() - 1;
    }

    // Writes a tree record with its nodes, child arrays and data-node indices; with
    // `types`, each data node carries the file tree of its type, written after it.
    uint64_t WriteTree(const std::vector<TrieNode>& nodes, bool types) {
        sink_.Align(8);
        const uint64_t record = sink_.Size();
        sink_.Reserve(record + 24);
        int32_t dataCount = 0;
        for (const TrieNode& node : nodes) {
            dataCount += node.hasData ? 1 : 0;
        }
        sink_.Put32(record, static_cast<uint32_t>(nodes.size()));
        sink_.Put32(record + 4, static_cast<uint32_t>(dataCount));
        const uint64_t nodeArray = record + 24;
        sink_.Reserve(nodeArray + 40 * nodes.size());
        refs_.push_back({record + 8, Ref::kAbsolute, nodeArray});
        std::vector<uint64_t> dataFields;
        for (size_t i = 0; i < nodes.size(); ++i) {
            const TrieNode& node = nodes[i];
            const uint64_t at = nodeArray + 40 * i;
            if (i != 0) {
                refs_.push_back({at, Ref::kString, AddString(node.fragment)});
            }
            sink_.Put32(at + 24, static_cast<uint32_t>(node.parent));
            sink_.Put32(at + 28, static_cast<uint32_t>(i));
            sink_.Put32(at + 32, static_cast<uint32_t>(node.dataIndex));
            sink_.Put16(at + 36, static_cast<uint16_t>(node.children.size()));
            sink_.Put8(at + 38, node.hasData ? 1 : 0);
            sink_.Put8(at + 39, static_cast<uint8_t>(node.nameOffset));
            if (node.hasData) {
                dataFields.push_back(at + 8);
            }
        }
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].children.empty()) {
                continue;
            }
            sink_.Align(8);
            const uint64_t children = sink_.Size();
            sink_.Reserve(children + 4 * nodes[i].children.size());
            for (size_t c = 0; c < nodes[i].children.size(); ++c) {
                sink_.Put32(children + 4 * c, static_cast<uint32_t>(nodes[i].children[c]));
            }
            refs_.push_back({nodeArray + 40 * i + 16, Ref::kAbsolute, children});
        }
        sink_.Align(8);
        if (dataCount > 0) {
            const uint64_t indices = sink_.Size();
            sink_.Reserve(indices + 4 * static_cast<uint64_t>(dataCount));
            for (size_t i = 0; i < nodes.size(); ++i) {
                if (nodes[i].hasData) {
                    sink_.Put32(indices + 4 * static_cast<uint64_t>(nodes[i].dataIndex), static_cast<uint32_t>(i));
                }
            }
            refs_.push_back({record + 16, Ref::kAbsolute, indices});
        }
        size_t d = 0;
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (!nodes[i].hasData) {
                continue;
            }
            const uint64_t field = dataFields[d++];
            if (types) {
                TrieBuilder files;
                const uint64_t fileTree = WriteTree(files.Build(fileLists_[nodes[i].payload]), false);
                refs_.push_back({field, Ref::kAbsolute, fileTree});
            } else {
                refs_.push_back({field, Ref::kEntry, static_cast<uint64_t>(nodes[i].payload)});
            }
        }
        return record;
    }

    void WriteDependencies() {
        const uint64_t table = sink_.Size();
        sink_.Reserve(table + 16);
        sink_.Put16(table, static_cast<uint16_t>(in_.splits.size()));
        const uint64_t stride = in_.version < 4 ? 8 : (in_.wide ? 32 : 24);
        const uint64_t records = table + 16;
        sink_.Reserve(records + stride * in_.splits.size());
        refs_.push_back({table + 8, Ref::kAbsolute, records});
        for (size_t i = 0; i < in_.splits.size(); ++i) {
            const SplitRecord& split = in_.splits[i];
            const uint64_t at = records + stride * i;
            refs_.push_back({at, Ref::kString, AddString(split.name)});
            if (in_.version < 4) {
                continue;
            }
            sink_.Put32(at + 8, split.storedSize);
            sink_.Put32(at + 12, split.size);
            sink_.Put32(at + 16, split.offset);
            if (!in_.wide) {
                continue;
            }
            sink_.Put32(at + 20, static_cast<uint32_t>(split.chunks.size()));
            chunkFields_.push_back({at + 24, i});
        }
        for (const auto& [field, i] : chunkFields_) {
            sink_.Align(8);
            const uint64_t chunks = sink_.Size();
            for (const ChunkSizes& chunk : in_.splits[i].chunks) {
                const uint64_t at = sink_.Size();
                sink_.Put32(at, chunk.compressed);
                sink_.Put32(at + 4, chunk.size);
            }
            refs_.push_back({field, Ref::kAbsolute, in_.splits[i].chunks.empty() ? 0 : chunks});
        }
    }

    uint64_t WriteEntry(size_t i) {
        const PacEntry& e = *in_.entries[i];
        sink_.Align(8);
        const uint64_t at = sink_.Size();
        sink_.Reserve(at + 48);
        sink_.Put32(at + 4, static_cast<uint32_t>(e.data.size()));
        if (!in_.inSplit[i] && !e.data.empty()) {
            refs_.push_back({at + 16, Ref::kData, i});
        }
        refs_.push_back({at + 32, Ref::kString, AddString(e.extension)});
        sink_.Put8(at + 40, static_cast<uint8_t>((in_.inSplit[i] ? kEntryInSplit : 0) | (e.bina ? kEntryBina : 0)));
        return at;
    }

    void WriteHeader(uint64_t nodeTree, uint64_t dependency, uint64_t entries, uint64_t strings,
                     uint64_t data, uint64_t table, uint64_t tableSize) {
        const char head[8] = {'P', 'A', 'C', 'x', static_cast<char>('0' + in_.version), '0', '2',
                              in_.bigEndian ? 'B' : 'L'};
        for (int i = 0; i < 8; ++i) sink_.Put8(i, static_cast<uint8_t>(head[i]));
        const uint64_t sizes[6] = {dependency - nodeTree, entries - dependency, strings - entries,
                                   data - strings, table - data, tableSize};
        for (int i = 0; i < 6; ++i) sink_.Put32(16 + 4 * i, static_cast<uint32_t>(sizes[i]));
        uint8_t flags = in_.splits.empty() ? 0 : kFlagHasSplits;
        if (in_.wide && in_.version >= 4) flags |= kFlagWide;
        sink_.Put8(40, flags);
        sink_.Put8(41, 0);
        sink_.Put8(42, in_.alignment);
        sink_.Put8(43, 1);
        sink_.Put16(44, static_cast<uint16_t>(in_.splits.size()));
        sink_.Put16(46, 0);
    }

    const ArchiveInput& in_;
    ByteSink sink_;
    std::vector<std::vector<std::pair<std::string, int32_t>>> fileLists_;
    std::vector<Ref> refs_;
    std::vector<std::string> strings_;
    std::vector<uint64_t> stringOffsets_;
    std::vector<uint64_t> entryOffsets_;
    std::vector<uint64_t> dataOffsets_;
    std::vector<std::pair<uint64_t, size_t>> chunkFields_;
};

// The head and the body of a version '4' pack file.
bool BuildHeadFile(const Bytes& archive, const PacOptions& options, const std::vector<std::string>& splitNames,
                   bool oneChunk, Bytes* out, std::vector<ChunkSizes>* chunksOut, uint32_t* bodyOffset,
                   uint32_t* storedSize, std::string* error) {
    Bytes body;
    std::vector<ChunkSizes> chunks;
    const uint32_t chunkSize = oneChunk ? std::max<uint32_t>(1, static_cast<uint32_t>(archive.size()))
                                        : options.chunkSize;
    if (!CompressBody(archive, options.compression, chunkSize, &body, &chunks, error)) {
        return false;
    }
    // A body that does not shrink is stored as it is: equal sizes mean "not compressed".
    if (body.size() >= archive.size()) {
        body = archive;
        chunks.clear();
    }
    const bool lz4 = options.compression == Compression::kLz4 && !chunks.empty();
    const bool extended = options.extendedHead || !splitNames.empty();
    ByteSink head(options.bigEndian);
    const char magic[8] = {'P', 'A', 'C', 'x', '4', '0', '2', options.bigEndian ? 'B' : 'L'};
    head.Append(magic, 8);
    head.Reserve(32);
    uint8_t flags = 0;
    if (!extended) {
        if (lz4) {
            flags |= 0x01;
            head.Put32(32, static_cast<uint32_t>(chunks.size()));
            for (size_t i = 0; i < chunks.size(); ++i) {
                head.Put32(36 + 8 * i, chunks[i].compressed);
                head.Put32(40 + 8 * i, chunks[i].size);
            }
        }
    } else {
        flags |= 0x80;
        head.Reserve(48);
        std::vector<std::pair<uint64_t, uint64_t>> refs;  // field, target
        uint64_t s0 = 0, s1 = 0, s2 = 0;
        const uint64_t names = 48;
        std::vector<uint64_t> nameFields;
        if (!splitNames.empty()) {
            flags |= 0x02;
            head.Put16(names, static_cast<uint16_t>(splitNames.size()));
            head.Reserve(names + 16);
            const uint64_t array = names + 16;
            refs.push_back({names + 8, array});
            for (size_t i = 0; i < splitNames.size(); ++i) nameFields.push_back(array + 8 * i);
            head.Reserve(array + 8 * splitNames.size());
            s0 = head.Size() - names;
        }
        const uint64_t chunkTable = head.Size();
        if (lz4) {
            flags |= 0x01;
            head.Put32(chunkTable, static_cast<uint32_t>(chunks.size()));
            for (size_t i = 0; i < chunks.size(); ++i) {
                head.Put32(chunkTable + 4 + 8 * i, chunks[i].compressed);
                head.Put32(chunkTable + 8 + 8 * i, chunks[i].size);
            }
            head.Align(8);
            s1 = head.Size() - chunkTable;
        }
        const uint64_t strings = head.Size();
        for (size_t i = 0; i < splitNames.size(); ++i) {
            refs.push_back({nameFields[i], head.AppendText(splitNames[i])});
        }
        head.Align(4);
        s2 = head.Size() - strings;
        std::vector<uint64_t> positions;
        for (const auto& [field, target] : refs) {
            head.Put64(field, target);
            positions.push_back(field);
        }
        std::sort(positions.begin(), positions.end());
        Bytes table;
        if (!EncodeOffsetTable(positions, &table, error)) {
            return false;
        }
        head.Append(table.data(), table.size());
        head.Put32(32, static_cast<uint32_t>(s0));
        head.Put32(36, static_cast<uint32_t>(s1));
        head.Put32(40, static_cast<uint32_t>(s2));
        head.Put32(44, static_cast<uint32_t>(table.size()));
    }
    head.Align(16);
    *bodyOffset = static_cast<uint32_t>(head.Size());
    *storedSize = static_cast<uint32_t>(body.size());
    head.Put32(16, *bodyOffset);
    head.Put32(20, *storedSize);
    head.Put32(24, static_cast<uint32_t>(archive.size()));
    head.Put8(28, flags);
    head.Put8(29, 0);
    head.Put8(30, 16);
    head.Put8(31, HeadCompressionValue(options.compression));
    head.Append(body.data(), body.size());
    *out = std::move(head.Data());
    *chunksOut = lz4 ? chunks : std::vector<ChunkSizes>{};
    return true;
}

std::string Stem(const std::string& fileName) {
    const size_t slash = fileName.find_last_of("/\\:");
    const std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    return base.substr(0, base.find('.'));
}

}  // namespace

std::string SplitFileName(const std::string& rootFileName, uint32_t index) {
    char digits[8];
    std::snprintf(digits, sizeof(digits), "%03u", index);
    return Stem(rootFileName) + "_" + digits + ".pac";
}

bool BuildArchive(const std::vector<PacEntry>& entries, int version, bool bigEndian, uint8_t alignment,
                  Bytes* out, std::string* error) {
    ArchiveInput input;
    for (const PacEntry& e : entries) input.entries.push_back(&e);
    input.inSplit.assign(entries.size(), false);
    input.version = version;
    input.bigEndian = bigEndian;
    input.alignment = alignment;
    return ArchiveBuilder(input).Build(out, error);
}

bool BuildPackFiles(const std::string& rootFileName, const std::vector<PacEntry>& entries,
                    const PacOptions& options, std::vector<PackFile>* files, std::string* error) {
    files->clear();
    if (options.version != 3 && options.version != 4) {
        *error = "version must be 3 or 4";
        return false;
    }
    if (options.version == 3 && options.compression != Compression::kNone) {
        *error = "version 3 packs are not compressed";
        return false;
    }
    const uint32_t groups = options.splitCount + 1;
    if (options.splitCount > 0 && entries.size() < groups) {
        *error = "every split pack needs an entry: give at least " + std::to_string(groups) + " entries";
        return false;
    }
    ArchiveInput root;
    root.version = options.version;
    root.bigEndian = options.bigEndian;
    root.alignment = options.alignment;
    root.wide = options.wide;
    std::vector<std::string> splitNames;
    for (size_t i = 0; i < entries.size(); ++i) {
        root.entries.push_back(&entries[i]);
        root.inSplit.push_back(options.splitCount > 0 && i % groups != 0);
    }
    for (uint32_t s = 0; s < options.splitCount; ++s) {
        std::vector<PacEntry> part;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (i % groups == s + 1) part.push_back(entries[i]);
        }
        Bytes archive;
        if (!BuildArchive(part, options.version, options.bigEndian, options.alignment, &archive, error)) {
            return false;
        }
        SplitRecord record;
        record.name = SplitFileName(rootFileName, s);
        record.size = static_cast<uint32_t>(archive.size());
        PackFile file{record.name, {}};
        if (options.version < 4) {
            file.bytes = archive;
            record.storedSize = record.size;
        } else {
            // Without chunk tables in the records, an LZ4 split is one block.
            if (!BuildHeadFile(archive, options, {}, !options.wide, &file.bytes, &record.chunks,
                               &record.offset, &record.storedSize, error)) {
                return false;
            }
        }
        splitNames.push_back(record.name);
        root.splits.push_back(record);
        files->push_back(std::move(file));
    }
    Bytes archive;
    if (!ArchiveBuilder(root).Build(&archive, error)) {
        return false;
    }
    PackFile rootFile{rootFileName, {}};
    if (options.version < 4) {
        rootFile.bytes = std::move(archive);
    } else {
        std::vector<ChunkSizes> chunks;
        uint32_t offset = 0, stored = 0;
        if (!BuildHeadFile(archive, options, splitNames, false, &rootFile.bytes, &chunks, &offset, &stored, error)) {
            return false;
        }
    }
    files->insert(files->begin(), std::move(rootFile));
    return true;
}

}  // namespace pactool
