#pragma once
#include <cstdint>

#include "engine/render/base/name_symbol.h"
#include "engine/render/base/ref_count_object.h"
#include "engine/render/base/sampler_description.h"
#include "platform/gpu/gpu_device.h"

namespace rk::vadrel {
class IRenderResource;
}

namespace rk::vadrel::ImplGpu {

inline constexpr uint32_t kParameterStreamBytes = 14336;
inline constexpr uint32_t kStageRegisterCount = 14;
inline constexpr uint32_t kStagingBytes = 7168;  // 448 float4 per register

// Kinds of the named parameters a draw records between two draws.
enum StreamRecordKind : uint32_t {
    kStreamFlag = 0,
    kStreamVectorsAlt = 1,
    kStreamVectors = 2,
    kStreamTexture = 3,
    kStreamSampler = 4,
};

// One record read back from the stream.
struct StreamRecordView {
    uint32_t kind = 0;
    const NameSymbolEntry* name = nullptr;
    uint32_t flag = 0;  // kind 0: 0xFFFFFFFF on, 0 off
    const float* vectors = nullptr;
    uint32_t count = 0;
    IRenderResource* texture = nullptr;
    SamplerDescription sampler;
};

struct StreamCursor {
    uint32_t index = 0;
    uint32_t offset = 0;
};

// What one shader stage keeps between draws: a staging area per constant-buffer register,
// which registers are in use and which must be uploaded, and the permutation in effect.
struct StageState {
    platform::gpu::Buffer* constantBuffers[kStageRegisterCount] = {};
    alignas(16) uint8_t staging[kStageRegisterCount][kStagingBytes] = {};
    uint16_t inUseMask = 0;
    uint16_t uploadMask = 0;
    uint16_t highWater[kStageRegisterCount] = {};
    uint16_t permutationMask = 0;

    // Writes a value at a byte offset of a register's staging area; the register is marked
    // for upload only when the bytes change. False when the value lies outside the area.
    bool WriteStaging(uint32_t reg, uint32_t offset, const void* data, uint32_t length);
};

// The named parameters of one draw: records are written from the start of a fixed area
// upward and a u32 header per record (size in bits 0-23, kind in bits 24-31) from its end
// downward, so recording never allocates. The draw empties it.
class ParameterStreamGpu final : public RefCountObject {
public:
    ~ParameterStreamGpu() override;

    // Each returns false, recording nothing, when the record does not fit in the area.
    bool AddFlag(const NameSymbolEntry* name, bool on);
    bool AddVectors(uint32_t kind, const NameSymbolEntry* name, const float* data, uint32_t count);
    bool AddTexture(const NameSymbolEntry* name, IRenderResource* texture);
    // A null description records an all-zero one.
    bool AddSampler(const NameSymbolEntry* name, const SamplerDescription* sampler);
    void Reset();

    [[nodiscard]] uint32_t GetRecordCount() const { return recordCount_; }
    [[nodiscard]] uint64_t GetBytesUsed() const { return bytesUsed_; }
    // Reads the record at the cursor and advances it; false after the last record.
    bool Next(StreamCursor& cursor, StreamRecordView* out) const;

    StageState stages[3];

private:
    [[nodiscard]] uint8_t* Append(uint32_t kind, uint32_t size);

    alignas(16) uint8_t area_[kParameterStreamBytes] = {};
    uint64_t bytesUsed_ = 0;
    uint32_t recordCount_ = 0;
};

// The permutation with the bit positions set in the fixed-flag mask removed and the rest
// moved down to close the gaps, lowest first: mask 0b0101, permutation 0b1110 give 0b11.
[[nodiscard]] uint16_t PackPermutation(uint16_t fixedMask, uint16_t permutation);

}  // namespace rk::vadrel::ImplGpu
