#include "platform/gpu/gl/gl_program_cache.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/os/file.h"
#include "platform/os/replace_file.h"

namespace platform::gpu::gl {
namespace {

constexpr char kMagic[4] = {'G', 'P', 'B', 'C'};
constexpr uint32_t kVersion = 1;
constexpr const char* kFileSuffix = ".glprog";
// Far above any program's binary; a file claiming more is damaged.
constexpr uint64_t kMaxFileBytes = 64ull << 20;
constexpr uint64_t kFnvOffset = 0xCBF29CE484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001B3ull;

void Put32(std::string* out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out->push_back(static_cast<char>((value >> shift) & 0xFF));
}

void Put64(std::string* out, uint64_t value) {
    for (int shift = 0; shift < 64; shift += 8) out->push_back(static_cast<char>((value >> shift) & 0xFF));
}

uint32_t Get32(std::string_view bytes, size_t offset) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[offset + static_cast<size_t>(i)]);
    return value;
}

uint64_t Get64(std::string_view bytes, size_t offset) {
    return Get32(bytes, offset) | (static_cast<uint64_t>(Get32(bytes, offset + 4)) << 32);
}

std::string GlText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? text : "";
}

bool ReadWholeFile(const std::string& path, std::string* bytes) {
    const os::FileHandle file = os::OpenFileForRead(path.c_str());
    if (file == os::kInvalidFileHandle) return false;
    uint64_t size = 0;
    bool read = os::GetFileSize(file, &size) && size <= kMaxFileBytes;
    if (read) {
        bytes->resize(size);
        uint64_t got = 0;
        read = os::ReadFileAt(file, bytes->data(), size, 0, &got) && got == size;
    }
    os::CloseFile(file);
    return read;
}

}  // namespace

uint64_t GlProgramCache::Hash(std::string_view bytes) {
    uint64_t hash = kFnvOffset;
    for (const char c : bytes) {
        hash ^= static_cast<uint8_t>(c);
        hash *= kFnvPrime;
    }
    // The length goes in too, so that no two sources differ only by a tail that hashes away.
    return (hash ^ bytes.size()) * kFnvPrime;
}

void GlProgramCache::SetFolder(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    folder_ = std::move(folder);
}

void GlProgramCache::ReadDriver() {
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &binaryFormats_);
    const std::string identity = GlText(GL_VENDOR) + '\n' + GlText(GL_RENDERER) + '\n' + GlText(GL_VERSION) +
                                 '\n' + GlText(GL_SHADING_LANGUAGE_VERSION);
    driverHash_ = Hash(identity);
}

std::string GlProgramCache::PathOf(uint32_t stage, std::string_view source) const {
    char name[64];
    std::snprintf(name, sizeof(name), "%016llx-%016llx-%u", static_cast<unsigned long long>(Hash(source)),
                  static_cast<unsigned long long>(driverHash_), stage);
    return folder_ + name + kFileSuffix;
}

std::string GlProgramCache::Encode(uint64_t sourceHash, uint64_t driverHash, uint32_t stage,
                                   const CachedProgramBinary& binary) {
    std::string out;
    out.reserve(sizeof(ProgramCacheHeader) + binary.bytes.size());
    out.append(kMagic, sizeof(kMagic));
    Put32(&out, kVersion);
    Put64(&out, sourceHash);
    Put64(&out, driverHash);
    Put32(&out, stage);
    Put32(&out, binary.format);
    Put32(&out, static_cast<uint32_t>(binary.bytes.size()));
    Put32(&out, 0);
    const std::string_view payload(reinterpret_cast<const char*>(binary.bytes.data()), binary.bytes.size());
    Put64(&out, Hash(payload));
    out.append(payload);
    return out;
}

bool GlProgramCache::Decode(std::string_view file, uint64_t sourceHash, uint64_t driverHash, uint32_t stage,
                            CachedProgramBinary* binary) {
    if (file.size() < sizeof(ProgramCacheHeader) || std::memcmp(file.data(), kMagic, sizeof(kMagic)) != 0) {
        return false;
    }
    const uint32_t size = Get32(file, offsetof(ProgramCacheHeader, binarySize));
    if (Get32(file, offsetof(ProgramCacheHeader, version)) != kVersion ||
        Get64(file, offsetof(ProgramCacheHeader, sourceHash)) != sourceHash ||
        Get64(file, offsetof(ProgramCacheHeader, driverHash)) != driverHash ||
        Get32(file, offsetof(ProgramCacheHeader, stage)) != stage || size == 0 ||
        file.size() - sizeof(ProgramCacheHeader) != size) {
        return false;
    }
    const std::string_view payload = file.substr(sizeof(ProgramCacheHeader));
    if (Hash(payload) != Get64(file, offsetof(ProgramCacheHeader, binaryChecksum))) return false;
    binary->format = Get32(file, offsetof(ProgramCacheHeader, binaryFormat));
    binary->bytes.assign(payload.begin(), payload.end());
    return true;
}

GLuint GlProgramCache::Load(uint32_t stage, std::string_view source) const {
    if (!IsOn()) return 0;
    std::string file;
    CachedProgramBinary binary;
    if (!ReadWholeFile(PathOf(stage, source), &file) || !Decode(file, Hash(source), driverHash_, stage, &binary)) {
        return 0;
    }
    const GLuint program = glCreateProgram();
    glProgramParameteri(program, GL_PROGRAM_SEPARABLE, GL_TRUE);
    glProgramBinary(program, binary.format, binary.bytes.data(), static_cast<GLsizei>(binary.bytes.size()));
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        // The driver may refuse a binary it made itself (another build of it): compile instead.
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

bool GlProgramCache::Store(GLuint program, uint32_t stage, std::string_view source) const {
    if (!IsOn()) return false;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return false;
    CachedProgramBinary binary;
    binary.bytes.resize(static_cast<size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, binary.bytes.data());
    if (written <= 0 || written > length) return false;
    binary.bytes.resize(static_cast<size_t>(written));
    binary.format = format;
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) return false;
    return os::ReplaceFileContents(PathOf(stage, source), Encode(Hash(source), driverHash_, stage, binary));
}

}  // namespace platform::gpu::gl
