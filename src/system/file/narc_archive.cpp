#include "src/system/file/narc_archive.h"

#include <cstring>
#include <new>

#include "src/system/app_time.h"
#include "src/system/checksum.h"
#include "src/system/file/file_input_stream.h"
#include "src/system/file/file_language.h"

namespace File {
namespace {

constexpr uint32_t kHeaderBytes = 16;
constexpr uint32_t kSectionHeaderBytes = 8;
constexpr uint32_t kTableHeaderBytes = 12;
constexpr uint32_t kEntryBytes = 8;
constexpr uint16_t kVersion = 0x0100;
constexpr uint32_t kHandleTag = 0x80000000u;
constexpr uint32_t kOpenCounterMask = (1u << 27) - 1;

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

bool Fail(std::string* error, const char* reason) {
    if (error != nullptr) *error = reason;
    return false;
}

struct ArchiveSlot {
    uint32_t handle = 0;
    uint32_t useCount = 0;
    const uint8_t* data = nullptr;  // the archive's bytes (owned or the caller's)
    std::unique_ptr<uint8_t[]> owned;
    uint32_t size = 0;
    bool callerMemory = false;
    uint64_t openTime = 0;
    uint32_t openCounter = 0;
    std::string path;
    NarcDirectory directory;
};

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
        const uint64_t key = static_cast<uint32_t>(slot.openCounter * 10000u) + slot.openTime;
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

int32_t Install(ArchiveSlot* slot, const std::string& path, const uint8_t* data, uint32_t size,
                std::unique_ptr<uint8_t[]> owned) {
    NarcDirectory directory;
    if (!ParseNarcDirectory(data, size, &directory, nullptr)) return kNoArchive;
    const auto index = static_cast<uint32_t>(slot - Slots());
    slot->path = path;
    slot->data = data;
    slot->owned = std::move(owned);
    slot->callerMemory = slot->owned == nullptr;
    slot->size = size;
    slot->directory = std::move(directory);
    slot->handle = MakeHandle(path, index);
    return static_cast<int32_t>(slot->handle);
}

void CountOpen(ArchiveSlot* slot) {
    ++slot->useCount;
    slot->openCounter = (slot->openCounter + 1) & kOpenCounterMask;
    slot->openTime = Time::GetMilliseconds();
}

bool ReadFileWhole(const char* path, uint32_t pathMode, std::unique_ptr<uint8_t[]>* out, uint32_t* size) {
    FileInputStream stream(pathMode);
    if (!stream.OpenAndGetResultCode(path)) return false;
    const int64_t length = stream.GetSize();
    if (length <= 0 || length > UINT32_MAX) return false;
    out->reset(new (std::nothrow) uint8_t[static_cast<size_t>(length)]);
    if (!*out || stream.Read(out->get(), static_cast<uint64_t>(length)) != static_cast<uint64_t>(length)) return false;
    *size = static_cast<uint32_t>(length);
    return true;
}

const NarcEntry* Member(const ArchiveSlot* slot, uint32_t member) {
    if (slot == nullptr || member >= slot->directory.entries.size()) return nullptr;
    return &slot->directory.entries[member];
}

MemberData CopyOut(const uint8_t* bytes, uint32_t size) {
    MemberData out;
    const uint32_t rounded = (size + 3u) & ~3u;
    out.bytes.reset(new (std::nothrow) uint8_t[rounded]());
    if (!out.bytes) return out;
    std::memcpy(out.bytes.get(), bytes, size);
    out.size = size;
    return out;
}

}  // namespace

bool ParseNarcDirectory(const uint8_t* data, uint64_t size, NarcDirectory* out, std::string* error) {
    if (data == nullptr || size < kHeaderBytes) return Fail(error, "the archive is shorter than its header");
    if (std::memcmp(data, "NARC", 4) != 0) return Fail(error, "the archive does not start with NARC");
    const uint32_t mark = static_cast<uint32_t>(data[4]) | static_cast<uint32_t>(data[5]) << 8;
    if (mark != 0xFFFE && mark != 0xFEFF) return Fail(error, "the archive has no byte-order mark");
    const Reader in(data, size, mark == 0xFEFF);
    if (in.U16(6) != kVersion) return Fail(error, "the archive has an unknown version");
    if (in.U32(8) > size) return Fail(error, "the archive is shorter than its header says");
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
    if (namesSize < kSectionHeaderBytes || imageOffset > size) return Fail(error, "the archive's name table does not fit");
    out->imageOffset = static_cast<uint32_t>(imageOffset);
    out->entries.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        NarcEntry& entry = out->entries[i];
        entry.start = in.U32(entriesAt + uint64_t{kEntryBytes} * i);
        entry.end = in.U32(entriesAt + uint64_t{kEntryBytes} * i + 4);
        if (entry.start > entry.end || imageOffset + entry.end > size) {
            out->entries.clear();
            return Fail(error, "an archive member lies outside the archive");
        }
    }
    return true;
}

bool GetPackedSize(const uint8_t* data, uint64_t size, uint32_t* unpackedSize) {
    if (size < kPackedHeaderSize || std::memcmp(data, kPackedTag, 4) != 0) return false;
    const uint32_t word = static_cast<uint32_t>(data[4]) | static_cast<uint32_t>(data[5]) << 8 |
                          static_cast<uint32_t>(data[6]) << 16 | static_cast<uint32_t>(data[7]) << 24;
    *unpackedSize = word >> 8;
    return true;
}

int32_t OpenArchive(const char* path, uint32_t pathMode, bool loadWhole) {
    (void)loadWhole;  // archives are always held whole: members are read from memory
    if (path == nullptr) return kNoArchive;
    char buffer[kPathCapacity];
    const std::string localized = LocalizePath(path, buffer, sizeof(buffer), pathMode);
    bool reused = false;
    ArchiveSlot* slot = TakeSlot(localized, &reused);
    if (slot == nullptr) return kNoArchive;
    if (!reused) {
        std::unique_ptr<uint8_t[]> bytes;
        uint32_t size = 0;
        if (!ReadFileWhole(localized.c_str(), pathMode, &bytes, &size)) return kNoArchive;
        const uint8_t* data = bytes.get();
        if (Install(slot, localized, data, size, std::move(bytes)) == kNoArchive) return kNoArchive;
    }
    CountOpen(slot);
    return static_cast<int32_t>(slot->handle);
}

int32_t OpenArchiveFromMemory(const char* path, const uint8_t* data, uint32_t size) {
    if (path == nullptr || data == nullptr) return kNoArchive;
    const std::string name(path, strnlen(path, kPathCapacity - 1));
    bool reused = false;
    ArchiveSlot* slot = TakeSlot(name, &reused);
    if (slot == nullptr) return kNoArchive;
    if (!reused && Install(slot, name, data, size, nullptr) == kNoArchive) return kNoArchive;
    CountOpen(slot);
    return static_cast<int32_t>(slot->handle);
}

void CloseArchive(int32_t handle) {
    ArchiveSlot* slot = FindSlot(handle);
    if (slot == nullptr) return;
    if (slot->useCount > 0) --slot->useCount;
    if (slot->useCount == 0) Release(*slot);
}

void CloseMemoryArchive(int32_t handle) { CloseArchive(handle); }

bool IsArchiveOpen(int32_t handle) { return FindSlot(handle) != nullptr; }

uint32_t GetMemberCount(int32_t handle) {
    const ArchiveSlot* slot = FindSlot(handle);
    return slot != nullptr ? static_cast<uint32_t>(slot->directory.entries.size()) : 0;
}

const char* GetArchivePath(int32_t handle) {
    const ArchiveSlot* slot = FindSlot(handle);
    return slot != nullptr ? slot->path.c_str() : nullptr;
}

uint32_t GetMemberSize(int32_t handle, uint32_t member) {
    const ArchiveSlot* slot = FindSlot(handle);
    const NarcEntry* entry = Member(slot, member);
    if (entry == nullptr) return 0;
    const uint8_t* bytes = slot->data + slot->directory.imageOffset + entry->start;
    const uint32_t size = entry->end - entry->start;
    uint32_t unpacked = 0;
    return GetPackedSize(bytes, size, &unpacked) ? unpacked : size;
}

MemberData ReadMember(int32_t handle, uint32_t member) {
    const ArchiveSlot* slot = FindSlot(handle);
    const NarcEntry* entry = Member(slot, member);
    if (entry == nullptr || entry->start == entry->end) return {};
    return CopyOut(slot->data + slot->directory.imageOffset + entry->start, entry->end - entry->start);
}

MemberData ReadMemberUnpacked(int32_t handle, uint32_t member, std::string* error) {
    MemberData data = ReadMember(handle, member);
    uint32_t unpacked = 0;
    if (data.bytes && GetPackedSize(data.bytes.get(), data.size, &unpacked)) {
        if (error != nullptr) *error = "packed archive members are not supported";
        return {};
    }
    return data;
}

void ResetArchives() {
    for (uint32_t i = 0; i < kArchiveSlotCount; ++i) Release(Slots()[i]);
}

}  // namespace File
