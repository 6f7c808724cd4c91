#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

// Opens an archive file (read whole into memory); the same localised path shares one slot
// and needs one close per open. kNoArchive when it is missing, malformed or no slot is free.
int32_t OpenArchive(const char* path, uint32_t pathMode, bool loadWhole);
// An archive in the caller's memory, which stays the caller's and must outlive it.
int32_t OpenArchiveFromMemory(const char* path, const uint8_t* data, uint32_t size);
void CloseArchive(int32_t handle);
void CloseMemoryArchive(int32_t handle);
[[nodiscard]] bool IsArchiveOpen(int32_t handle);
[[nodiscard]] uint32_t GetMemberCount(int32_t handle);
// The localised path the archive was opened with; null for a bad handle.
[[nodiscard]] const char* GetArchivePath(int32_t handle);
// The member's size, its unpacked size for a packed member; 0 for an empty member, a member
// out of range or a bad handle.
[[nodiscard]] uint32_t GetMemberSize(int32_t handle, uint32_t member);
// The member as stored; null for an empty member or a bad handle.
[[nodiscard]] MemberData ReadMember(int32_t handle, uint32_t member);
// As ReadMember, but a packed member is unpacked. No packing format is supported here, so a
// packed member reads as null with a reason in error.
[[nodiscard]] MemberData ReadMemberUnpacked(int32_t handle, uint32_t member, std::string* error = nullptr);
// Releases every slot (start-up and shut-down).
void ResetArchives();

}  // namespace File
