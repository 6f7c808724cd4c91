#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "src/system/file/narc_archive.h"

// An archive is used only when its directory checks out; then its name table is searched and
// every member is sized and read (packed ones too), so a directory that lies about the bytes
// shows as a read past the copy.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    // An exact-size copy, so that the sanitizers see any read past the archive's end.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size == 0 ? 1 : size]);
    if (size != 0) std::memcpy(copy.get(), data, size);
    File::NarcDirectory directory;
    std::string error;
    const bool parsed = File::ParseNarcDirectory(copy.get(), size, &directory, &error);
    const int32_t handle = File::OpenArchiveFromMemory("fuzz.narc", copy.get(), static_cast<uint32_t>(size));
    if (parsed != (handle != File::kNoArchive)) __builtin_trap();
    if (handle == File::kNoArchive) return 0;
    // The name table is walked to its end for a name no member has; a member it names must
    // be one the directory holds.
    int32_t named = -1;
    if (File::FindNarcMemberByName(copy.get(), size, "\x01", &named, &error) && named >= 0 &&
        static_cast<size_t>(named) >= directory.entries.size()) {
        __builtin_trap();
    }
    volatile uint32_t sink = 0;
    const uint32_t count = File::GetMemberCount(handle);
    for (uint32_t m = 0; m <= count; ++m) {
        sink = sink + File::GetMemberSize(handle, m);
        const File::MemberData member = File::ReadMemberUnpacked(handle, m);
        for (uint32_t i = 0; i < member.size; ++i) sink = sink + member.bytes[i];
    }
    File::CloseMemoryArchive(handle);
    return 0;
}
