#pragma once
#include <cstdint>
#include <vector>

namespace platform::gpu::gl {

// What the GL calls of a recording did, by kind.
struct GlCallCounts {
    uint64_t calls = 0;
    uint64_t draws = 0;          // draws and dispatches
    uint64_t stateChanges = 0;   // fixed-function state and bindings other than textures
    uint64_t textureBinds = 0;
    uint64_t uploads = 0;        // buffer and texture writes
    uint64_t uploadedBytes = 0;  // bytes of buffer writes; texture writes are not sized
    uint64_t queries = 0;        // reads of GL state and query results
    uint64_t other = 0;          // object creation, clears, copies, flushes, queries begun
    uint64_t unreplayable = 0;   // calls the replay leaves out (object creation, texture writes)
};

// One recorded call: the entry point and its arguments as raw bits; an array the call read
// is copied into the recording's data.
struct GlCall {
    static constexpr uint32_t kMaxArguments = 15;
    uint16_t entry = 0;
    uint16_t pad = 0;
    uint32_t dataSize = 0;
    uint64_t dataOffset = 0;
    uint64_t args[kMaxArguments] = {};
};

// Records the GL calls the program makes between Start and Stop, at the boundary between
// the GL device and the GL library, and replays them as a plain loop of raw GL calls: the
// same work with none of the engine's around it. Only programs that link this library
// (benchmarks, tests) route their GL calls through it; one recording is active at a time,
// on the thread that owns the GL context.
class GlCallRecorder {
public:
    GlCallRecorder() = default;
    ~GlCallRecorder();
    GlCallRecorder(const GlCallRecorder&) = delete;
    GlCallRecorder& operator=(const GlCallRecorder&) = delete;

    // Forgets the previous recording and records the calls from now on.
    void Start();
    void Stop();
    [[nodiscard]] bool IsRecording() const;

    // Issues the recorded calls again on the current GL context. Calls that make or delete
    // objects, or write textures, are left out (they are counted as unreplayable).
    void Replay() const;

    [[nodiscard]] const GlCallCounts& GetCounts() const { return counts_; }
    [[nodiscard]] const std::vector<GlCall>& GetCalls() const { return calls_; }
    // The entry point's name of a recorded call.
    [[nodiscard]] static const char* EntryName(uint16_t entry);
    // Called by the entry points.
    void Note(uint16_t entry, const uint64_t* args, uint32_t count, const void* data, uint64_t size);

private:
    std::vector<GlCall> calls_;
    std::vector<uint8_t> data_;
    GlCallCounts counts_;
    bool recording_ = false;
};

// Sums the time the program spends inside the GL library's entry points from Start to
// Stop, on the thread that owns the context: the driver's share of a frame's CPU time, which
// the rest of the frame's time is the engine's own. Reading the clock around every call
// costs a little; measure with it on only where the split is wanted.
class GlDriverClock {
public:
    GlDriverClock() = default;
    ~GlDriverClock();
    GlDriverClock(const GlDriverClock&) = delete;
    GlDriverClock& operator=(const GlDriverClock&) = delete;

    void Start();
    // The nanoseconds spent inside GL since Start.
    uint64_t Stop();
};

}  // namespace platform::gpu::gl
