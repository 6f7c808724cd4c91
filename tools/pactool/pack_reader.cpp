#include "tools/pactool/pack_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "engine/core/string/basic_string.h"
#include "engine/resource/compress/chunk_decompression.h"
#include "engine/resource/container/bina_file.h"
#include "engine/resource/container/byte_order.h"
#include "engine/resource/container/pac_format.h"
#include "engine/resource/container/pac_info_header.h"

namespace pactool {
namespace {

using rk::fnd::PacHeader;
using rk::fnd::PacInfoHeader;
using rk::fnd::PacNode;
using rk::fnd::PacNodeTree;

HeapAllocator gHeap;

// Pack and BINA headers hold 32-bit sizes: no file of ours is larger.
constexpr uint64_t kMaxFileBytes = 0xFFFFFFFFu;
constexpr mode_t kNewFileMode = 0644;

uint64_t Align64(uint64_t value) { return (value + 63) & ~uint64_t{63}; }

std::string FullName(const PacNodeTree* tree, const PacNode* node) {
    qel::ut::BasicString text(&gHeap);
    if (!PacNodeTree::GetFullName(tree, node, node->nameOffset, &text)) {
        return {};
    }
    return text.GetCString();
}

// Decompresses `stored` bytes read into the tail of a buffer of capacity
// align64(max(stored, size)) toward its front, as the loaders do.
bool Decompress(const uint8_t* stored, uint64_t storedSize, uint64_t size, uint8_t compression,
                const std::vector<rk::fnd::PacChunk>& chunks, AlignedBuffer* buffer, std::string* error) {
    const uint64_t tail = buffer->Size() - Align64(storedSize);
    std::memcpy(buffer->Data() + tail, stored, storedSize);
    if (storedSize == size || compression == 0) {
        if (tail != 0) std::memmove(buffer->Data(), buffer->Data() + tail, storedSize);
        return true;
    }
    const rk::fnd::DecompressContext context(&gHeap);
    uint64_t produced = 0;
    bool ok = false;
    switch (compression) {
        case 1: ok = rk::fnd::InflateRaw(&context, buffer->Data() + tail, storedSize, buffer->Data(), size, &produced); break;
        case 2:
            ok = rk::fnd::DecompressLz4Chunks(&context, buffer->Data() + tail, storedSize,
                                              chunks.empty() ? nullptr : chunks.data(),
                                              static_cast<int32_t>(chunks.size()), buffer->Data(), size, &produced);
            break;
        case 3: ok = rk::fnd::InflateAuto(&context, buffer->Data() + tail, storedSize, buffer->Data(), size, &produced); break;
        default: *error = "unknown compression " + std::to_string(compression); return false;
    }
    if (!ok || produced != size) {
        *error = "body does not decompress to its " + std::to_string(size) + " bytes";
        return false;
    }
    return true;
}

// Walks a loaded archive's entries without resolving them, so that data is read as stored.
void CollectEntries(PacHeader* header, std::vector<ReadEntry>* entries) {
    const PacNodeTree* types = header->GetRootTree();
    for (int32_t t = 0; t < types->dataNodeCount; ++t) {
        const PacNode* typeNode = PacNodeTree::GetDataNode(types, t);
        const std::string type = FullName(types, typeNode);
        const auto* files = rk::fnd::PacPointer<const PacNodeTree>(typeNode->data);
        const int32_t count = files != nullptr ? files->dataNodeCount : 0;
        for (int32_t f = 0; f < count; ++f) {
            const PacNode* fileNode = PacNodeTree::GetDataNode(files, f);
            const auto* entry = rk::fnd::PacPointer<const rk::fnd::PacDataEntry>(fileNode->data);
            ReadEntry read;
            read.type = type;
            read.name = FullName(files, fileNode);
            read.extension = entry->GetExtension() != nullptr ? entry->GetExtension() : "";
            read.flags = entry->flags;
            if ((entry->flags & rk::fnd::PacDataEntry::kFlagInSplit) == 0 && entry->data != 0) {
                const uint32_t stored = rk::fnd::ReadU32(&entry->storedSize, header->IsBigEndian());
                const auto* bytes = rk::fnd::PacPointer<const uint8_t>(entry->data);
                read.data.assign(bytes, bytes + stored);
            }
            entries->push_back(std::move(read));
        }
    }
}

struct Body {
    uint64_t offset = 0;
    uint64_t stored = 0;
    uint64_t size = 0;
    uint8_t compression = 0;
    std::vector<rk::fnd::PacChunk> chunks;
};

bool LoadArchive(const Bytes& file, const Body& body, std::unique_ptr<AlignedBuffer>* buffer,
                 std::vector<ReadEntry>* entries, std::string* error) {
    if (body.offset > file.size() || body.stored > file.size() - body.offset) {
        *error = "body runs past the end of the file";
        return false;
    }
    *buffer = std::make_unique<AlignedBuffer>(Align64(std::max(body.stored, body.size)));
    if ((*buffer)->Data() == nullptr ||
        !Decompress(file.data() + body.offset, body.stored, body.size, body.compression, body.chunks,
                    buffer->get(), error)) {
        if (error->empty()) *error = "out of memory";
        return false;
    }
    rk::fnd::ContainerError failure;
    if (!rk::fnd::LoadPacArchive((*buffer)->Data(), body.size, &failure)) {
        *error = failure.text;
        return false;
    }
    CollectEntries(static_cast<PacHeader*>(static_cast<void*>((*buffer)->Data())), entries);
    return true;
}

}  // namespace

void* HeapAllocator::Alloc(uint64_t size, int32_t alignment) {
    uint64_t align = static_cast<uint64_t>(alignment < 0 ? -static_cast<int64_t>(alignment) : alignment);
    if (align < 16) align = 16;
    const uint64_t rounded = (size + align - 1) / align * align;
    return std::aligned_alloc(align, rounded == 0 ? align : rounded);
}

AlignedBuffer::AlignedBuffer(uint64_t size)
    : data_(static_cast<uint8_t*>(std::aligned_alloc(64, Align64(size == 0 ? 1 : size)))), size_(size) {}

bool IsSafeSplitName(const std::string& name) {
    if (name.empty() || name.find('%') != std::string::npos || name.find(':') != std::string::npos ||
        name[0] == '/' || name[0] == '\\') {
        return false;
    }
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = name.find_first_of("/\\", start);
        const std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

bool ReadWholeFile(const std::string& path, Bytes* out, std::string* error) {
    // Only a regular file is read: a folder, a device or a pipe is refused by its kind, so
    // that an endless source (a device that never ends) cannot grow the buffer forever.
    std::error_code failure;
    const std::filesystem::file_status status = std::filesystem::status(path, failure);
    if (failure || !std::filesystem::exists(status)) {
        *error = path + ": cannot be opened";
        return false;
    }
    if (std::filesystem::is_directory(status)) {
        *error = path + ": is a folder, not a file";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        *error = path + ": is not a regular file";
        return false;
    }
    const uint64_t size = std::filesystem::file_size(path, failure);
    if (failure) {
        *error = path + ": cannot be opened";
        return false;
    }
    if (size > kMaxFileBytes) {
        *error = path + ": is too large (" + std::to_string(size) + " bytes)";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        *error = path + ": cannot be opened";
        return false;
    }
    out->resize(size);
    const size_t read = size == 0 ? 0 : std::fread(out->data(), 1, size, file);
    const bool grew = read == size && std::fgetc(file) != EOF;
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed || read != size || grew) {
        out->clear();
        *error = path + (failed ? ": cannot be read" : ": changed while it was read");
        return false;
    }
    return true;
}

bool WriteWholeFile(const std::string& path, const Bytes& bytes, std::string* error) {
    // The bytes go to a new file beside the target, which replaces the target only once
    // every byte and the close have succeeded: a failed write never leaves a cut-off file.
    std::string temporary = path + ".XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) {
        *error = path + ": cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    bool written = ::fchmod(descriptor, kNewFileMode) == 0;
    uint64_t done = 0;
    while (written && done < bytes.size()) {
        const ssize_t count = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            written = false;
            break;
        }
        done += static_cast<uint64_t>(count);
    }
    int reason = written ? 0 : errno;
    if (::close(descriptor) != 0 && written) {
        written = false;
        reason = errno;
    }
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
        written = false;
        reason = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        *error = path + ": cannot be written" + (reason != 0 ? std::string(" (") + std::strerror(reason) + ")" : "");
        return false;
    }
    return true;
}

bool ReadPackBytes(const Bytes& file, const std::string& directory, ReadPack* out, std::string* error) {
    *out = ReadPack{};
    if (file.size() < PacInfoHeader::kHeadSize || !PacHeader::IsValid(file.data())) {
        *error = "not a pack file";
        return false;
    }
    out->version = PacHeader::GetVersion(file.data());
    out->bigEndian = file[7] != 'L';
    Body body;
    if (out->version == 4) {
        out->hasHead = true;
        AlignedBuffer head(file.size());
        std::memcpy(head.Data(), file.data(), file.size());
        rk::fnd::ContainerError failure;
        if (!rk::fnd::LoadPacHead(head.Data(), file.size(), true, &failure)) {
            *error = std::string("pack head: ") + failure.text;
            return false;
        }
        const auto* info = reinterpret_cast<const PacInfoHeader*>(head.Data());
        body.offset = info->bodyOffset;
        body.stored = info->storedSize != 0 ? info->storedSize : file.size() - std::min<uint64_t>(file.size(), body.offset);
        body.size = info->size != 0 ? info->size : body.stored;
        body.compression = info->compression;
        if (const uint8_t* table = info->GetChunkTable()) {
            for (int32_t i = 0; i < PacInfoHeader::GetChunkCount(table); ++i) {
                body.chunks.push_back({PacInfoHeader::GetChunkCompressedSize(table, i), PacInfoHeader::GetChunkSize(table, i)});
            }
        }
        if (const uint8_t* names = info->GetDependencyNames()) {
            for (uint32_t i = 0; i < PacInfoHeader::GetDependencyCount(names); ++i) {
                out->splitNames.push_back(PacInfoHeader::GetDependencyName(names, static_cast<int32_t>(i)));
            }
        }
    } else {
        body.stored = file.size();
        body.size = file.size();
    }
    out->compression = body.compression;
    out->storedSize = static_cast<uint32_t>(body.stored);
    out->size = static_cast<uint32_t>(body.size);
    std::unique_ptr<AlignedBuffer> root;
    if (!LoadArchive(file, body, &root, &out->entries, error)) {
        return false;
    }
    auto* header = static_cast<PacHeader*>(static_cast<void*>(root->Data()));
    if (header->dependencySize == 0) {
        return true;
    }
    rk::fnd::PacDependencyView view{header->GetDependencyTable(), out->version,
                                    (header->packFlags & PacHeader::kFlagWideRecords) != 0};
    std::map<std::pair<std::string, std::string>, ReadEntry*> waiting;
    for (ReadEntry& entry : out->entries) {
        if ((entry.flags & rk::fnd::PacDataEntry::kFlagInSplit) != 0) waiting[{entry.type, entry.name}] = &entry;
    }
    for (uint32_t i = 0; i < view.GetCount(); ++i) {
        const std::string name = view.GetName(static_cast<int32_t>(i));
        if (!IsSafeSplitName(name)) {
            *error = "split pack name \"" + name + "\" leaves the pack's folder";
            return false;
        }
        Bytes splitFile;
        if (!ReadWholeFile(directory.empty() ? name : directory + "/" + name, &splitFile, error)) {
            return false;
        }
        Body split;
        if (view.HasRecords()) {
            split.offset = view.GetOffset(static_cast<int32_t>(i));
            split.stored = view.GetStoredSize(static_cast<int32_t>(i));
            split.size = view.GetSize(static_cast<int32_t>(i));
            split.compression = body.compression;
            if (const auto* wide = view.GetWideRecord(static_cast<int32_t>(i))) {
                const rk::fnd::PacChunk* chunks = rk::fnd::PacDependencyView::GetChunks(wide);
                for (int32_t c = 0; c < wide->chunkCount; ++c) split.chunks.push_back(chunks[c]);
            }
        } else {
            split.stored = splitFile.size();
            split.size = splitFile.size();
        }
        std::unique_ptr<AlignedBuffer> splitBuffer;
        std::vector<ReadEntry> splitEntries;
        if (!LoadArchive(splitFile, split, &splitBuffer, &splitEntries, error)) {
            *error = name + ": " + *error;
            return false;
        }
        for (ReadEntry& entry : splitEntries) {
            auto it = waiting.find({entry.type, entry.name});
            if (it != waiting.end() && it->second->split.empty()) {
                it->second->data = std::move(entry.data);
                it->second->split = name;
            }
        }
    }
    return true;
}

bool ReadPackFile(const std::string& path, ReadPack* out, std::string* error) {
    Bytes file;
    if (!ReadWholeFile(path, &file, error)) {
        return false;
    }
    const size_t slash = path.find_last_of('/');
    const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash);
    if (!ReadPackBytes(file, directory, out, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

bool ReadBinaBytes(const Bytes& file, ReadBina* out, std::string* error) {
    *out = ReadBina{};
    AlignedBuffer copy(file.size());
    std::memcpy(copy.Data(), file.data(), file.size());
    rk::fnd::ContainerError failure;
    const rk::fnd::BinaFile bina(copy.Data(), file.size(), &failure);
    if (!bina.IsValid()) {
        *error = failure.IsSet() ? failure.text : "not a BINA file";
        return false;
    }
    const bool v1 = file.size() >= 32 && file[22] == '1' && std::memcmp(file.data() + 24, "BINA", 4) == 0;
    out->version = v1 ? 1 : 2;
    out->bigEndian = (v1 ? file[23] : file[7]) != 'L';
    // Blocks are found in the resolved copy and cut from the untouched file.
    const auto take = [&](int32_t index) {
        const auto* block = static_cast<const uint8_t*>(bina.GetDataBlock(index));
        if (block == nullptr) return false;
        const uint64_t at = static_cast<uint64_t>(block - copy.Data());
        const uint64_t size = bina.GetDataSize(index);
        out->blocks.push_back({index, Bytes(file.begin() + static_cast<int64_t>(at),
                                            file.begin() + static_cast<int64_t>(at + size))});
        return true;
    };
    if (v1) {
        take(0);
        out->blocks.back().index = 0;
        return true;
    }
    for (int32_t index = 0; index < 256; ++index) {
        take(index);
    }
    return true;
}

}  // namespace pactool
