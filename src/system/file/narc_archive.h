#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "src/system/file/file_input_stream.h"

// NARC archives: a container of numbered members, read in either byte order. The directory
// of an archive is checked against the bytes it came with before any member is handed out.
namespace File {

struct NarcEntry {
    uint32_t start;
    uint32_t end;
};

struct NarcDirectory {
    uint32_t imageOffset = 0;
    std::vector<NarcEntry> entries;  // every range lies inside the archive
};

// Parses and checks the directory; false with a reason when the bytes are no sound archive.
bool ParseNarcDirectory(const uint8_t* data, uint64_t size, NarcDirectory* out, std::string* error);
// The same over the first `available` bytes of an archive of archiveSize bytes (one read
// through a stream): the directory must lie in them, the members in the archive.
bool ParseNarcDirectory(const uint8_t* data, uint64_t available, uint64_t archiveSize, NarcDirectory* out,
                        std::string* error);

// The member that the archive's name table names `name` (the whole name) in its root folder;
// -1 when it names none. False, with a reason, when the bytes are no sound archive or a name
// runs past the name table's end.
bool FindNarcMemberByName(const uint8_t* data, uint64_t size, std::string_view name, int32_t* member,
                          std::string* error);

// A member whose data is packed starts with this tag and a word whose upper 24 bits give the
// unpacked size.
constexpr char kPackedTag[4] = {'C', 'O', 'M', 'P'};
constexpr uint32_t kPackedHeaderSize = 8;
// The unpacked size of packed bytes, or nothing when they are not packed.
bool GetPackedSize(const uint8_t* data, uint64_t size, uint32_t* unpackedSize);

constexpr int32_t kNoArchive = -1;
constexpr uint32_t kArchiveSlotCount = 80;

// A member's bytes; the buffer is rounded up to 4 bytes with zeroed padding.
struct MemberData {
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t size = 0;
};

// Packed bytes ("COMP", the size word, then a zlib stream) unpacked to exactly the size the
// word gives; null with a reason when they do not unpack to it.
[[nodiscard]] MemberData Unpack(const uint8_t* data, uint64_t size, std::string* error);

// Flag bits of a slot: an open counter below, the directory parsed, and how it was opened.
constexpr uint32_t kSlotOpenCounterMask = (1u << 27) - 1;
constexpr uint32_t kSlotDirectoryParsed = 1u << 28;
constexpr uint32_t kSlotPathModeShift = 30;  // stream archives: the path mode in bits 30..31
constexpr uint32_t kSlotMemoryArchive = 1u << 31;

// One open archive. Archives loaded whole or given in memory hold `data`; the others keep
// their stream open and read each member through it.
struct ArchiveSlot {
    std::unique_ptr<FileInputStream> stream;
    uint32_t handle = 0;  // 0: a free slot
    uint32_t imageOffset = 0;
    uint32_t cursor = 0;  // file offset of the member read last
    uint16_t useCount = 0;
    uint16_t fileCount = 0;
    const uint8_t* data = nullptr;
    std::unique_ptr<uint8_t[]> owned;  // data when the slot loaded it
    uint32_t size = 0;
    bool callerMemory = false;
    uint64_t openTime = 0;
    uint32_t flags = 0;
    std::string path;
    std::vector<NarcEntry> entries;  // every range lies inside the archive
};

// Opens an archive file; the same localised path shares one slot and needs one close per
// open. loadWhole reads it into memory; otherwise its stream stays open for member reads.
// kNoArchive when it is missing, malformed or no slot is free.
int32_t OpenArchive(const char* path, uint32_t pathMode, bool loadWhole);
// An archive in the caller's memory, which stays the caller's and must outlive it.
int32_t OpenArchiveFromMemory(const char* path, const uint8_t* data, uint32_t size);
// Both wait for the archive's background reads first.
void CloseArchive(int32_t handle);
void CloseMemoryArchive(int32_t handle);
[[nodiscard]] bool IsArchiveOpen(int32_t handle);
// The slot of an open archive; null for a bad handle.
[[nodiscard]] const ArchiveSlot* GetArchiveSlot(int32_t handle);
[[nodiscard]] uint32_t GetMemberCount(int32_t handle);
// The localised path the archive was opened with; null for a bad handle.
[[nodiscard]] const char* GetArchivePath(int32_t handle);
// The member's size, its unpacked size for a packed member; 0 for an empty member, a member
// out of range or a bad handle.
[[nodiscard]] uint32_t GetMemberSize(int32_t handle, uint32_t member);
// The member as stored; null for an empty member or a bad handle.
[[nodiscard]] MemberData ReadMember(int32_t handle, uint32_t member);
// As ReadMember, but a packed member is unpacked; null with a reason in error when it does
// not unpack.
[[nodiscard]] MemberData ReadMemberUnpacked(int32_t handle, uint32_t member, std::string* error = nullptr);

// Runs on the main thread with the unpacked member (null when it was empty or failed).
using MemberCompletion = std::function<void(MemberData data)>;
// Reads the member unpacked in the background: a stream archive queues the read (completed
// by UpdateAsyncReads); an archive in memory completes at once. False, with the completion
// never called, for a bad handle or member or when no read request is free.
bool ReadMemberAsync(int32_t handle, uint32_t member, MemberCompletion completion);
// Whether a background read of the archive is still queued: one through its stream, or of
// the file at its path.
[[nodiscard]] bool HasPendingArchiveReads(int32_t handle);
// Until none is queued: sleeps 2 ms and completes finished reads.
void WaitArchiveReads(int32_t handle);

// Work that waits for an archive's reads: ProcessReadQueue runs and removes each entry whose
// archive has no read queued any more.
struct PendingArchiveWork {
    int32_t archive = kNoArchive;
    std::function<void()> run;
};
void ProcessReadQueue(std::vector<PendingArchiveWork>* pending);

// A loose file (localised) read whole; null when it is missing, empty or unreadable.
[[nodiscard]] MemberData ReadWholeFile(const char* path, uint32_t pathMode);
// As ReadWholeFile, but a packed file is unpacked; null with a reason when it does not unpack.
[[nodiscard]] MemberData ReadFileUnpacked(const char* path, uint32_t pathMode, std::string* error = nullptr);

// Stops every background read and releases every slot (start-up and shut-down).
void ResetArchives();

}  // namespace File
