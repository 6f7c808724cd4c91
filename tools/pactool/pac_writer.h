#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/pactool/byte_sink.h"
#include "tools/pactool/pack_compressor.h"

namespace pactool {

// One resource of a pack. `type` is the class name the engine's type registry resolves
// ("ResRawData", "ResReflection", ...); `bina` marks data that is a BINA file.
struct PacEntry {
    std::string type;
    std::string name;       // without extension, at most 255 characters
    std::string extension;  // without the point
    Bytes data;
    bool bina = false;
};

struct PacOptions {
    int version = 4;         // 3: one plain archive; 4: a head, then the (compressed) body
    bool bigEndian = false;
    uint8_t alignment = 8;   // section alignment, a power of two of at least 8
    Compression compression = Compression::kNone;
    uint32_t chunkSize = 0x10000;
    uint32_t splitCount = 0;  // split packs beside the root
    bool wide = false;        // 32-byte dependency records with chunk tables
    bool extendedHead = false;
};

struct PackFile {
    std::string name;  // the root's name as given, splits beside it
    Bytes bytes;
};

// The name of split pack i of a root file: the root's stem + "_" + three digits + ".pac".
[[nodiscard]] std::string SplitFileName(const std::string& rootFileName, uint32_t index);

// Builds the root pack file and its split packs. False with a reason when the input cannot
// be written (names too long or repeated, too few entries for the splits, ...).
bool BuildPackFiles(const std::string& rootFileName, const std::vector<PacEntry>& entries,
                    const PacOptions& options, std::vector<PackFile>* files, std::string* error);

// One plain archive with every entry's data (no head).
bool BuildArchive(const std::vector<PacEntry>& entries, int version, bool bigEndian,
                  uint8_t alignment, Bytes* out, std::string* error);

}  // namespace pactool
