#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/gpu/gl/gl_program_cache.h"

// A cached program's file is decoded as it lies, and again with its key and checksum made to
// match, so that the binary behind the header is reached: what decodes must encode to the
// same bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using platform::gpu::gl::CachedProgramBinary;
    using platform::gpu::gl::GlProgramCache;
    using platform::gpu::gl::ProgramCacheHeader;
    const std::string file(reinterpret_cast<const char*>(data), size);
    const uint64_t key = GlProgramCache::Hash("");
    CachedProgramBinary binary;
    (void)GlProgramCache::Decode(file, key, key, 1, &binary);
    if (size < sizeof(ProgramCacheHeader)) return 0;
    std::string keyed = file;
    const auto put32 = [&](size_t at, uint32_t value) { std::memcpy(keyed.data() + at, &value, 4); };
    const auto put64 = [&](size_t at, uint64_t value) { std::memcpy(keyed.data() + at, &value, 8); };
    std::memcpy(keyed.data(), "GPBC", 4);
    put32(offsetof(ProgramCacheHeader, version), 1);
    put32(offsetof(ProgramCacheHeader, reserved), 0);
    put64(offsetof(ProgramCacheHeader, sourceHash), key);
    put64(offsetof(ProgramCacheHeader, driverHash), key);
    put32(offsetof(ProgramCacheHeader, stage), 1);
    put32(offsetof(ProgramCacheHeader, binarySize), static_cast<uint32_t>(size - sizeof(ProgramCacheHeader)));
    put64(offsetof(ProgramCacheHeader, binaryChecksum),
          GlProgramCache::Hash(std::string_view(keyed).substr(sizeof(ProgramCacheHeader))));
    CachedProgramBinary decoded;
    if (!GlProgramCache::Decode(keyed, key, key, 1, &decoded)) return 0;
    if (GlProgramCache::Encode(key, key, 1, decoded) != keyed) __builtin_trap();
    return 0;
}
