#include "src/system/file/narc_archive.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

#include "engine/core/memory/allocator.h"
#include "engine/resource/compress/chunk_decompression.h"
#include "src/system/app_time.h"
#include "src/system/checksum.h"
#include "src/system/file/async_reads.h"
#include "src/system/file/file_language.h"

namespace File {
namespace {

constexpr uint32_t kHeaderBytes = 16;
constexpr uint32_t kSectionHeaderBytes = 8;
constexpr uint32_t kTableHeaderBytes = 12;
constexpr uint32_t kEntryBytes = 8;
constexpr uint16_t kVersion = 0x0100;
constexpr uint32_t kHandleTag = 0x80000000u;
constexpr auto kArchiveWaitStep = std::chrono::milliseconds(2);
// A stream archive's directory is read in one piece from its start: the header (its size a
// 16-bit field), the member table of at most 65535 entries and the name table's header fit.
constexpr uint64_t kLargestDirectory = 0xFFFF + kTableHeaderBytes + uint64_t{kEntryBytes} * 0xFFFF + kSectionHeaderBytes;
constexpr int64_t kLargestArchive = int64_t{UINT32_MAX} - 4;

class Reader {
public:
    Reader(const uint8_t* data, uint64_t size, bool bigEndian) : data_(data), size_(size), bigEndian_(bigEndian) {}

    bool Has(uint64_t offset, uint64_t length) const { return offset <= size_ && length <= size_ - offset; }
    bool TagAt(uint64_t offset, const char* tag) const {
        return Has(offset, 4) && std::memcmp(data_ + offset, tag, 4) == 0;
    }
    uint32_t U16(uint64_t offset) const { return Number(offset, 2); }
    uint32_t U32(uint64_t offset) const { return Number(offset, 4); }

private:
    uint32_t Number(uint64_t offset, int width) const {
        uint32_t value = 0;
        for (int i = 0; i < width; ++i) {
            const int shift = bigEndian_ ? 8 * (width - 1 - i) : 8 * i;
            value |= static_cast<uint32_t>(data_[offset + i]) << shift;
        }
        return value;
    }

    const uint8_t* data_;
    uint64_t size_;
    bool bigEndian_;
};

// The unpacking step's working memory comes from the C heap: the file layer runs before and
// beside the engine's heaps.
class UnpackWorkMemory final : public qel::fnd::IAllocator {
public:
    void* Alloc(uint64_t size, int32_t alignment) override {
        const auto align = static_cast<size_t>(std::max<int32_t>(alignment, alignof(std::max_align_t)));
        const size_t rounded = (static_cast<size_t>(size) + align - 1) / align * align;
        return std::aligned_alloc(align, rounded == 0 ? align : rounded);
    }
    void Free(void* block) override { std::free(block); }
};

bool Fail(std::string* error, const char* reason) {
    if (error != nullptr) *error = reason;
    return false;
}

ArchiveSlot* Slots() {
    static ArchiveSlot slots[kArchiveSlotCount];
    return slots;
}

ArchiveSlot* FindSlot(int32_t handle) {
    const auto value = static_cast<uint32_t>(handle);
    if ((value >> 28) != (kHandleTag >> 28)) return nullptr;
    const uint32_t index = value & 0xFF;
    if (index >= kArchiveSlotCount) return nullptr;
    ArchiveSlot& slot = Slots()[index];
    return slot.handle != 0 && slot.handle == value ? &slot : nullptr;
}

void Release(ArchiveSlot& slot) { slot = ArchiveSlot{}; }

// The slot of a path already open, else a free one, else one evicted: the unused slot opened
// least often and longest ago. Null when every slot is in use.
ArchiveSlot* TakeSlot(const std::string& path, bool* reused) {
    ArchiveSlot* slots = Slots();
    *reused = false;
    for (uint32_t i = 0; i < kArchiveSlotCount; ++i) {
        if (slots[i].handle != 0 && slots[i].path == path) {
            *reused = true;
            return &slots[i];
        }
    }
    for (uint32_t i = 0; i < kArchiveSlotCount; ++i) {
        if (slots[i].handle == 0) return &slots[i];
    }
    ArchiveSlot* victim = nullptr;
    uint64_t victimKey = 0;
    for (uint32_t i = 0; i < kArchiveSlotCount; ++i) {
        ArchiveSlot& slot = slots[i];
        if (slot.useCount != 0 || slot.data == nullptr) continue;
        const uint32_t openCounter = slot.flags & kSlotOpenCounterMask;
        const uint64_t key = static_cast<uint32_t>(openCounter * 10000u) + slot.openTime;
        if (victim == nullptr || key <= victimKey) {
            victim = &slot;
            victimKey = key;
        }
    }
    if (victim != nullptr) Release(*victim);
    return victim;
}

uint32_t MakeHandle(const std::string& path, uint32_t index) {
    const auto sum = static_cast<uint32_t>(Checksum16(path.data(), path.size()) & 0xFFFF);
    return kHandleTag + (sum << 8) + index;
}

void Install(ArchiveSlot* slot, const std::string& path, NarcDirectory directory, uint32_t size, uint32_t flags) {
    slot->path = path;
    slot->size = size;
    slot->imageOffset = directory.imageOffset;
    slot->fileCount = static_cast<uint16_t>(directory.entries.size());
    slot->entries = std::move(directory.entries);
    slot->flags = flags | kSlotDirectoryParsed;
    slot->handle = MakeHandle(path, static_cast<uint32_t>(slot - Slots()));
}

void CountOpen(ArchiveSlot* slot) {
    ++slot->useCount;
    slot->flags = (slot->flags & ~kSlotOpenCounterMask) | (((slot->flags & kSlotOpenCounterMask) + 1) & kSlotOpenCounterMask);
    slot->openTime = Time::GetMilliseconds();
}

std::unique_ptr<uint8_t[]> NewBuffer(uint64_t size) {
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[(size + 3u) & ~uint64_t{3}]());
}

// Reads the whole open stream into a new buffer.
MemberData ReadStream(FileInputStream& stream) {
    const int64_t length = stream.GetSize();
    MemberData out;
    if (length <= 0 || length > kLargestArchive) return out;
    std::unique_ptr<uint8_t[]> bytes = NewBuffer(static_cast<uint64_t>(length));
    if (!bytes || stream.Read(bytes.get(), static_cast<uint64_t>(length)) != static_cast<uint64_t>(length)) return out;
    out.bytes = std::move(bytes);
    out.size = static_cast<uint32_t>(length);
    return out;
}

// Opens the archive into the slot: whole in memory, or with its stream kept and only its
// directory read.
bool LoadArchive(ArchiveSlot* slot, const std::string& path, uint32_t pathMode, bool loadWhole) {
    auto stream = std::make_unique<FileInputStream>(pathMode);
    if (!stream->OpenAndGetResultCode(path.c_str())) return false;
    const int64_t length = stream->GetSize();
    if (length <= 0 || length > kLargestArchive) return false;
    const auto size = static_cast<uint32_t>(length);
    NarcDirectory directory;
    if (loadWhole) {
        MemberData whole = ReadStream(*stream);
        if (!whole.bytes || !ParseNarcDirectory(whole.bytes.get(), whole.size, &directory, nullptr)) return false;
        slot->owned = std::move(whole.bytes);
        slot->data = slot->owned.get();
        Install(slot, path, std::move(directory), size, 0);
        return true;
    }
    const uint64_t head = std::min<uint64_t>(size, kLargestDirectory);
    std::unique_ptr<uint8_t[]> bytes = NewBuffer(head);
    if (!bytes || stream->Read(bytes.get(), head) != head ||
        !ParseNarcDirectory(bytes.get(), head, size, &directory, nullptr)) {
        return false;
    }
    slot->stream = std::move(stream);
    Install(slot, path, std::move(directory), size, (pathMode & 3u) << kSlotPathModeShift);
    return true;
}

const NarcEntry* Member(const ArchiveSlot* slot, uint32_t member) {
    if (slot == nullptr || member >= slot->entries.size()) return nullptr;
    return &slot->entries[member];
}

// The stored bytes [offset, offset + size) of the archive: copied from memory or read
// through its stream, once no background read uses the stream.
MemberData ReadStored(ArchiveSlot* slot, uint64_t offset, uint32_t size) {
    MemberData out;
    if (size == 0) return out;
    if (slot->data != nullptr) {
        out.bytes = NewBuffer(size);
        if (!out.bytes) return out;
        std::memcpy(out.bytes.get(), slot->data + offset, size);
        out.size = size;
        return out;
    }
    WaitArchiveReads(static_cast<int32_t>(slot->handle));
    std::unique_ptr<uint8_t[]> bytes = NewBuffer(size);
    if (!bytes || offset > UINT32_MAX || !slot->stream->Seek(static_cast<uint32_t>(offset), 0) ||
        slot->stream->Read(bytes.get(), size) != size) {
        return out;
    }
    out.bytes = std::move(bytes);
    out.size = size;
    return out;
}

uint64_t MemberOffset(const ArchiveSlot* slot, const NarcEntry& entry) {
    return uint64_t{slot->imageOffset} + entry.start;
}

MemberData UnpackIfPacked(MemberData data, std::string* error) {
    uint32_t unpacked = 0;
    if (!data.bytes || !GetPackedSize(data.bytes.get(), data.size, &unpacked)) return data;
    return Unpack(data.bytes.get(), data.size, error);
}

}  // namespace

bool ParseNarcDirectory(const uint8_t* data, uint64_t size, NarcDirectory* out, std::string* error) {
    return ParseNarcDirectory(data, size, size, out, error);
}

bool ParseNarcDirectory(const uint8_t* data, uint64_t available, uint64_t archiveSize, NarcDirectory* out,
                        std::string* error) {
    available = std::min(available, archiveSize);
    if (data == nullptr || available < kHeaderBytes) return Fail(error, "the archive is shorter than its header");
    if (std::memcmp(data, "NARC", 4) != 0) return Fail(error, "the archive does not start with NARC");
    const uint32_t mark = static_cast<uint32_t>(data[4]) | static_cast<uint32_t>(data[5]) << 8;
    if (mark != 0xFFFE && mark != 0xFEFF) return Fail(error, "the archive has no byte-order mark");
    const Reader in(data, available, mark == 0xFEFF);
    if (in.U16(6) != kVersion) return Fail(error, "the archive has an unknown version");
    if (in.U32(8) > archiveSize) return Fail(error, "the archive is shorter than its header says");
    const uint32_t headerSize = in.U16(12);
    if (headerSize < kHeaderBytes || !in.Has(headerSize, kTableHeaderBytes)) {
        return Fail(error, "the archive's header size is out of range");
    }
    if (!in.TagAt(headerSize, "BTAF")) return Fail(error, "the archive has no member table");
    const uint32_t tableSize = in.U32(headerSize + 4);
    const uint32_t count = in.U16(headerSize + 8);
    const uint64_t entriesAt = headerSize + kTableHeaderBytes;
    if (tableSize < kTableHeaderBytes + uint64_t{kEntryBytes} * count || !in.Has(headerSize, tableSize)) {
        return Fail(error, "the archive's member table does not fit");
    }
    const uint64_t namesAt = uint64_t{headerSize} + tableSize;
    if (!in.Has(namesAt, kSectionHeaderBytes)) return Fail(error, "the archive has no name table");
    const uint32_t namesSize = in.U32(namesAt + 4);
    const uint64_t imageOffset = namesAt + uint64_t{namesSize} + kSectionHeaderBytes;
    if (namesSize < kSectionHeaderBytes || imageOffset > archiveSize) {
        return Fail(error, "the archive's name table does not fit");
    }
    out->imageOffset = static_cast<uint32_t>(imageOffset);
    out->entries.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        NarcEntry& entry = out->entries[i];
        entry.start = in.U32(entriesAt + uint64_t{kEntryBytes} * i);
        entry.end = in.U32(entriesAt + uint64_t{kEntryBytes} * i + 4);
        if (entry.start > entry.end || imageOffset + entry.end > archiveSize) {
            out->entries.clear();
            return Fail(error, "an archive member lies outside the archive");
        }
    }
    return true;
}

bool FindNarcMemberByName(const uint8_t* data, uint64_t size, std::string_view name, int32_t* member,
                          std::string* error) {
    constexpr uint64_t kRootEntryBytes = 8;
    constexpr uint8_t kEndOfNames = 0x00;
    constexpr uint8_t kFolderFlag = 0x80;
    constexpr uint64_t kFolderIdBytes = 2;
    *member = -1;
    NarcDirectory directory;
    if (!ParseNarcDirectory(data, size, &directory, error)) return false;
    const Reader in(data, size, (static_cast<uint32_t>(data[4]) | static_cast<uint32_t>(data[5]) << 8) == 0xFEFF);
    // The directory's checks put the name table's header inside the bytes.
    const uint64_t tableAt = in.U16(12);
    const uint64_t namesAt = tableAt + in.U32(tableAt + 4);
    const uint64_t namesEnd = namesAt + in.U32(namesAt + 4);
    const uint64_t listsAt = namesAt + kSectionHeaderBytes;
    if (listsAt + kRootEntryBytes > namesEnd) return Fail(error, "the archive's name table has no root folder");
    uint64_t at = listsAt + in.U32(listsAt);
    uint32_t id = in.U16(listsAt + 4);
    while (at < namesEnd) {
        const uint8_t entry = data[at];
        if (entry == kEndOfNames) return true;
        if (entry == kFolderFlag) return Fail(error, "the archive's name table holds a nameless entry");
        const bool folder = (entry & kFolderFlag) != 0;
        const uint64_t length = entry & ~kFolderFlag;
        const uint64_t next = at + 1 + length + (folder ? kFolderIdBytes : 0);
        if (next > namesEnd) break;
        if (!folder) {
            if (std::string_view(reinterpret_cast<const char*>(data + at + 1), length) == name) {
                if (id >= directory.entries.size()) return Fail(error, "the archive names a member it does not hold");
                *member = static_cast<int32_t>(id);
                return true;
            }
            ++id;
        }
        at = next;
    }
    return Fail(error, "the archive's name table runs past its end");
}

bool GetPackedSize(const uint8_t* data, uint64_t size, uint32_t* unpackedSize) {
    if (data == nullptr || size < kPackedHeaderSize || std::memcmp(data, kPackedTag, 4) != 0) return false;
    const uint32_t word = static_cast<uint32_t>(data[4]) | static_cast<uint32_t>(data[5]) << 8 |
                          static_cast<uint32_t>(data[6]) << 16 | static_cast<uint32_t>(data[7]) << 24;
    *unpackedSize = word >> 8;
    return true;
}

MemberData Unpack(const uint8_t* data, uint64_t size, std::string* error) {
    MemberData out;
    uint32_t unpacked = 0;
    if (!GetPackedSize(data, size, &unpacked)) {
        Fail(error, "the data is not packed");
        return out;
    }
    // The size word holds at most 24 bits, so the buffer is bounded whatever the file says.
    std::unique_ptr<uint8_t[]> bytes = NewBuffer(unpacked);
    if (!bytes) {
        Fail(error, "no memory for the unpacked data");
        return out;
    }
    static UnpackWorkMemory workMemory;
    const rk::fnd::DecompressContext context(&workMemory);
    uint64_t produced = 0;
    if (unpacked != 0 && (!rk::fnd::InflateAuto(&context, data + kPackedHeaderSize, size - kPackedHeaderSize,
                                                bytes.get(), unpacked, &produced) ||
                          produced != unpacked)) {
        Fail(error, "the packed data does not unpack to the size it gives");
        return out;
    }
    out.bytes = std::move(bytes);
    out.size = unpacked;
    return out;
}

int32_t OpenArchive(const char* path, uint32_t pathMode, bool loadWhole) {
    if (path == nullptr) return kNoArchive;
    char buffer[kPathCapacity];
    const std::string localized = LocalizePath(path, buffer, sizeof(buffer), pathMode);
    bool reused = false;
    ArchiveSlot* slot = TakeSlot(localized, &reused);
    if (slot == nullptr) return kNoArchive;
    if (!reused && !LoadArchive(slot, localized, pathMode, loadWhole)) {
        Release(*slot);
        return kNoArchive;
    }
    // A shared stream is positioned anew by every read: none may be running meanwhile.
    if (reused) WaitArchiveReads(static_cast<int32_t>(slot->handle));
    CountOpen(slot);
    return static_cast<int32_t>(slot->handle);
}

int32_t OpenArchiveFromMemory(const char* path, const uint8_t* data, uint32_t size) {
    if (path == nullptr || data == nullptr) return kNoArchive;
    const std::string name(path, strnlen(path, kPathCapacity - 1));
    bool reused = false;
    ArchiveSlot* slot = TakeSlot(name, &reused);
    if (slot == nullptr) return kNoArchive;
    if (!reused) {
        NarcDirectory directory;
        if (!ParseNarcDirectory(data, size, &directory, nullptr)) return kNoArchive;
        slot->data = data;
        slot->callerMemory = true;
        Install(slot, name, std::move(directory), size, kSlotMemoryArchive);
    }
    CountOpen(slot);
    return static_cast<int32_t>(slot->handle);
}

void CloseArchive(int32_t handle) {
    if (FindSlot(handle) == nullptr) return;
    WaitArchiveReads(handle);
    ArchiveSlot* slot = FindSlot(handle);
    if (slot == nullptr) return;
    if (slot->useCount > 0) --slot->useCount;
    if (slot->useCount == 0) Release(*slot);
}

void CloseMemoryArchive(int32_t handle) { CloseArchive(handle); }

bool IsArchiveOpen(int32_t handle) { return FindSlot(handle) != nullptr; }

const ArchiveSlot* GetArchiveSlot(int32_t handle) { return FindSlot(handle); }

uint32_t GetMemberCount(int32_t handle) {
    const ArchiveSlot* slot = FindSlot(handle);
    return slot != nullptr ? slot->fileCount : 0;
}

const char* GetArchivePath(int32_t handle) {
    const ArchiveSlot* slot = FindSlot(handle);
    return slot != nullptr ? slot->path.c_str() : nullptr;
}

uint32_t GetMemberSize(int32_t handle, uint32_t member) {
    ArchiveSlot* slot = FindSlot(handle);
    const NarcEntry* entry = Member(slot, member);
    if (entry == nullptr) return 0;
    const uint32_t size = entry->end - entry->start;
    const MemberData head = ReadStored(slot, MemberOffset(slot, *entry), std::min(size, kPackedHeaderSize));
    uint32_t unpacked = 0;
    return GetPackedSize(head.bytes.get(), head.size, &unpacked) ? unpacked : size;
}

MemberData ReadMember(int32_t handle, uint32_t member) {
    ArchiveSlot* slot = FindSlot(handle);
    const NarcEntry* entry = Member(slot, member);
    if (entry == nullptr || entry->start == entry->end) return {};
    slot->cursor = static_cast<uint32_t>(MemberOffset(slot, *entry));
    return ReadStored(slot, MemberOffset(slot, *entry), entry->end - entry->start);
}

MemberData ReadMemberUnpacked(int32_t handle, uint32_t member, std::string* error) {
    return UnpackIfPacked(ReadMember(handle, member), error);
}

bool ReadMemberAsync(int32_t handle, uint32_t member, MemberCompletion completion) {
    ArchiveSlot* slot = FindSlot(handle);
    const NarcEntry* entry = Member(slot, member);
    if (entry == nullptr) return false;
    if (slot->stream == nullptr || entry->start == entry->end) {
        if (completion) completion(ReadMemberUnpacked(handle, member));
        return true;
    }
    // One read at a time goes through an archive's stream.
    WaitArchiveReads(handle);
    slot->cursor = static_cast<uint32_t>(MemberOffset(slot, *entry));
    auto done = [completion = std::move(completion)](std::unique_ptr<uint8_t[]> bytes, uint32_t size) {
        MemberData data{std::move(bytes), size};
        data = UnpackIfPacked(std::move(data), nullptr);
        if (completion) completion(std::move(data));
    };
    return ReadRangeAsync(slot->stream.get(), slot->cursor, entry->end - entry->start, slot->handle,
                          MakeMemberReadId(handle, member), std::move(done));
}

bool HasPendingArchiveReads(int32_t handle) {
    const ArchiveSlot* slot = FindSlot(handle);
    if (slot == nullptr) return false;
    return IsOwnerReadQueued(slot->handle) || IsReadQueued(MakeFileReadId(slot->path.c_str()));
}

void WaitArchiveReads(int32_t handle) {
    while (HasPendingArchiveReads(handle)) {
        std::this_thread::sleep_for(kArchiveWaitStep);
        UpdateAsyncReads();
    }
}

void ProcessReadQueue(std::vector<PendingArchiveWork>* pending) {
    // An entry's work may queue more: the list is walked by index and read anew each time.
    for (size_t i = 0; i < pending->size();) {
        if (HasPendingArchiveReads((*pending)[i].archive)) {
            ++i;
            continue;
        }
        std::function<void()> run = std::move((*pending)[i].run);
        pending->erase(pending->begin() + static_cast<std::ptrdiff_t>(i));
        if (run) run();
    }
}

MemberData ReadWholeFile(const char* path, uint32_t pathMode) {
    if (path == nullptr) return {};
    char buffer[kPathCapacity];
    const char* localized = LocalizePath(path, buffer, sizeof(buffer), pathMode);
    FileInputStream stream(pathMode);
    if (!stream.OpenAndGetResultCode(localized)) return {};
    return ReadStream(stream);
}

MemberData ReadFileUnpacked(const char* path, uint32_t pathMode, std::string* error) {
    return UnpackIfPacked(ReadWholeFile(path, pathMode), error);
}

void ResetArchives() {
    for (uint32_t i = 0; i < kArchiveSlotCount; ++i) {
        ArchiveSlot& slot = Slots()[i];
        if (slot.handle != 0) WaitArchiveReads(static_cast<int32_t>(slot.handle));
        Release(slot);
    }
}

}  // namespace File
