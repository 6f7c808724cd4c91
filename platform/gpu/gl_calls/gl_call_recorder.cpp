#include "platform/gpu/gl_calls/gl_call_recorder.h"

#include <dlfcn.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "platform/gpu/gl/gl_api.h"

namespace platform::gpu::gl {
namespace {

enum class GlCallId : uint16_t {
#define GL_CALL_ENTRY(name, kind, replayable) name,
#include "platform/gpu/gl_calls/gl_call_entries.inc"
#undef GL_CALL_ENTRY
    kCount
};

enum GlCallKind : uint8_t { kDraw, kTextureBind, kUpload, kObject, kQuery, kSync, kTransfer, kState };

// The active recording. The GL context belongs to one thread, and so does the recording.
GlCallRecorder* g_active = nullptr;

// The GL library's own entry point: the next definition after this program's.
template <class Function>
Function RealEntry(const char* name) {
    void* entry = dlsym(RTLD_NEXT, name);
    if (entry == nullptr) {
        std::fprintf(stderr, "the GL library has no entry point %s\n", name);
        std::abort();
    }
    return reinterpret_cast<Function>(entry);
}

template <class T>
uint64_t Pack(T value) {
    if constexpr (std::is_same_v<T, float>) {
        return std::bit_cast<uint32_t>(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return std::bit_cast<uint64_t>(value);
    } else if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<uintptr_t>(value);
    } else {
        return static_cast<uint64_t>(value);
    }
}

template <class T>
T Unpack(uint64_t bits) {
    if constexpr (std::is_same_v<T, float>) {
        return std::bit_cast<float>(static_cast<uint32_t>(bits));
    } else if constexpr (std::is_same_v<T, double>) {
        return std::bit_cast<double>(bits);
    } else {
        return static_cast<T>(bits);
    }
}

void Note(GlCallId entry, std::initializer_list<uint64_t> args, const void* data, uint64_t size) {
    if (g_active == nullptr) return;
    g_active->Note(static_cast<uint16_t>(entry), args.begin(), static_cast<uint32_t>(args.size()), data, size);
}

// The time spent inside the GL library's entry points while it is measured.
bool g_timingDriver = false;
uint64_t g_driverNanoseconds = 0;

// Adds the time of the GL library's call it spans to the driver's total.
class DriverTimer {
public:
    DriverTimer() {
        if (g_timingDriver) start_ = std::chrono::steady_clock::now();
    }
    ~DriverTimer() {
        if (!g_timingDriver) return;
        g_driverNanoseconds += static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_).count());
    }
    DriverTimer(const DriverTimer&) = delete;
    DriverTimer& operator=(const DriverTimer&) = delete;

private:
    std::chrono::steady_clock::time_point start_{};
};

using ReplayFunction = void (*)(const GlCall& call, const void* data, void* scratch);

// Mapped ranges live between the map and the unmap: the unmap copies what the program wrote.
struct MappedRange {
    GLuint buffer = 0;
    void* pointer = nullptr;
    uint64_t length = 0;
};
constexpr size_t kMaxMappedRanges = 16;
MappedRange g_mapped[kMaxMappedRanges];
MappedRange g_replayMapped[kMaxMappedRanges];

MappedRange* FindRange(MappedRange* ranges, GLuint buffer) {
    MappedRange* end = ranges + kMaxMappedRanges;
    MappedRange* found = std::find_if(ranges, end, [buffer](const MappedRange& r) { return r.buffer == buffer; });
    return found != end ? found : nullptr;
}

}  // namespace
}  // namespace platform::gpu::gl

using namespace platform::gpu::gl;

#define GL_CALL_DEFINITIONS
#include "platform/gpu/gl_calls/gl_call_entries.inc"
#undef GL_CALL_DEFINITIONS

extern "C" void* glMapNamedBufferRange(GLuint buffer, GLintptr offset, GLsizeiptr length, GLbitfield access) {
    static const auto real = RealEntry<decltype(&glMapNamedBufferRange)>("glMapNamedBufferRange");
    Note(GlCallId::glMapNamedBufferRange, {Pack(buffer), Pack(offset), Pack(length), Pack(access)}, nullptr, 0);
    void* pointer = nullptr;
    {
        const DriverTimer timer;
        pointer = real(buffer, offset, length, access);
    }
    if (MappedRange* free = FindRange(g_mapped, 0); free != nullptr && pointer != nullptr) {
        *free = {buffer, pointer, static_cast<uint64_t>(length)};
    }
    return pointer;
}

extern "C" GLboolean glUnmapNamedBuffer(GLuint buffer) {
    static const auto real = RealEntry<decltype(&glUnmapNamedBuffer)>("glUnmapNamedBuffer");
    MappedRange* range = FindRange(g_mapped, buffer);
    if (range != nullptr && buffer != 0) {
        Note(GlCallId::glUnmapNamedBuffer, {Pack(buffer)}, range->pointer, range->length);
        *range = {};
    } else {
        Note(GlCallId::glUnmapNamedBuffer, {Pack(buffer)}, nullptr, 0);
    }
    const DriverTimer timer;
    return real(buffer);
}

namespace {

void Replay_glMapNamedBufferRange(const GlCall& call, const void*, void*) {
    static const auto real = RealEntry<decltype(&glMapNamedBufferRange)>("glMapNamedBufferRange");
    const auto buffer = Unpack<GLuint>(call.args[0]);
    void* pointer = real(buffer, Unpack<GLintptr>(call.args[1]), Unpack<GLsizeiptr>(call.args[2]),
                         Unpack<GLbitfield>(call.args[3]));
    if (MappedRange* free = FindRange(g_replayMapped, 0); free != nullptr && pointer != nullptr) {
        *free = {buffer, pointer, call.args[2]};
    }
}

void Replay_glUnmapNamedBuffer(const GlCall& call, const void* data, void*) {
    static const auto real = RealEntry<decltype(&glUnmapNamedBuffer)>("glUnmapNamedBuffer");
    const auto buffer = Unpack<GLuint>(call.args[0]);
    if (MappedRange* range = FindRange(g_replayMapped, buffer); range != nullptr && buffer != 0) {
        std::memcpy(range->pointer, data, std::min<uint64_t>(range->length, call.dataSize));
        *range = {};
    }
    (void)real(buffer);
}

struct EntryInfo {
    const char* name;
    GlCallKind kind;
    ReplayFunction replay;
};

constexpr EntryInfo kEntries[] = {
#define GL_CALL_ENTRY(name, kind, replayable) {#name, kind, Replay_##name},
#include "platform/gpu/gl_calls/gl_call_entries.inc"
#undef GL_CALL_ENTRY
};
static_assert(std::size(kEntries) == static_cast<size_t>(GlCallId::kCount));

}  // namespace

namespace platform::gpu::gl {

GlCallRecorder::~GlCallRecorder() { Stop(); }

void GlCallRecorder::Start() {
    calls_.clear();
    data_.clear();
    counts_ = {};
    recording_ = true;
    g_active = this;
}

void GlCallRecorder::Stop() {
    recording_ = false;
    if (g_active == this) g_active = nullptr;
}

bool GlCallRecorder::IsRecording() const { return recording_; }

const char* GlCallRecorder::EntryName(uint16_t entry) {
    return entry < std::size(kEntries) ? kEntries[entry].name : "";
}

void GlCallRecorder::Note(uint16_t entry, const uint64_t* args, uint32_t count, const void* data, uint64_t size) {
    const EntryInfo& info = kEntries[entry];
    ++counts_.calls;
    switch (info.kind) {
    case kDraw: ++counts_.draws; break;
    case kTextureBind: ++counts_.textureBinds; break;
    case kUpload:
        ++counts_.uploads;
        counts_.uploadedBytes += size;
        break;
    case kQuery: ++counts_.queries; break;
    case kState: ++counts_.stateChanges; break;
    default: ++counts_.other; break;
    }
    if (info.replay == nullptr) ++counts_.unreplayable;
    GlCall& call = calls_.emplace_back();
    call.entry = entry;
    std::copy_n(args, std::min(count, GlCall::kMaxArguments), call.args);
    if (data != nullptr && size != 0) {
        call.dataOffset = data_.size();
        call.dataSize = static_cast<uint32_t>(size);
        const auto* bytes = static_cast<const uint8_t*>(data);
        data_.insert(data_.end(), bytes, bytes + size);
    }
}

void GlCallRecorder::Replay() const {
    // Room for what a replayed query writes back; nobody reads it.
    alignas(16) static uint8_t scratch[4096];
    for (const GlCall& call : calls_) {
        const ReplayFunction replay = kEntries[call.entry].replay;
        if (replay != nullptr) replay(call, data_.data() + call.dataOffset, scratch);
    }
}

GlDriverClock::~GlDriverClock() { g_timingDriver = false; }

void GlDriverClock::Start() {
    g_driverNanoseconds = 0;
    g_timingDriver = true;
}

uint64_t GlDriverClock::Stop() {
    g_timingDriver = false;
    return g_driverNanoseconds;
}

}  // namespace platform::gpu::gl
