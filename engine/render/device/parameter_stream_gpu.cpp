#include "engine/render/device/parameter_stream_gpu.h"

#include <algorithm>
#include <cstring>

namespace rk::vadrel::ImplGpu {
namespace {

constexpr uint32_t kHeaderBytes = 4;
constexpr uint32_t kSizeMask = 0x00FFFFFF;
constexpr uint32_t kFlagRecordBytes = 16;
constexpr uint32_t kVectorHeaderBytes = 32;  // name, data pointer, count, padding to 16
constexpr uint32_t kTextureRecordBytes = 16;
constexpr uint32_t kSamplerRecordBytes = 48;
constexpr uint32_t kFloat4Bytes = 16;
constexpr uint32_t kMaxVectorCount = (kParameterStreamBytes - kVectorHeaderBytes) / kFloat4Bytes;

template <class T>
void Put(uint8_t* at, const T& value) {
    std::memcpy(at, &value, sizeof(T));
}

template <class T>
T Get(const uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

}  // namespace

bool StageState::WriteStaging(uint32_t reg, uint32_t offset, const void* data, uint32_t length) {
    if (reg >= kStageRegisterCount || offset > kStagingBytes || length > kStagingBytes - offset) return false;
    inUseMask = static_cast<uint16_t>(inUseMask | (1u << reg));
    highWater[reg] = static_cast<uint16_t>(std::max<uint32_t>(highWater[reg], offset + length));
    uint8_t* target = staging[reg] + offset;
    if (std::memcmp(target, data, length) != 0) {
        uploadMask = static_cast<uint16_t>(uploadMask | (1u << reg));
        std::memcpy(target, data, length);
    }
    return true;
}

ParameterStreamGpu::~ParameterStreamGpu() {
    for (StageState& stage : stages) {
        for (platform::gpu::Buffer*& buffer : stage.constantBuffers) platform::gpu::ReleaseObject(buffer);
    }
}

uint8_t* ParameterStreamGpu::Append(uint32_t kind, uint32_t size) {
    if (bytesUsed_ + kHeaderBytes * (uint64_t{recordCount_} + 1) + size > kParameterStreamBytes) return nullptr;
    uint8_t* record = area_ + bytesUsed_;
    const uint32_t header = (size & kSizeMask) | (kind << 24);
    Put(area_ + kParameterStreamBytes - kHeaderBytes * (recordCount_ + 1), header);
    bytesUsed_ += size;
    ++recordCount_;
    return record;
}

bool ParameterStreamGpu::AddFlag(const NameSymbolEntry* name, bool on) {
    uint8_t* record = Append(kStreamFlag, kFlagRecordBytes);
    if (record == nullptr) return false;
    Put(record, name);
    Put(record + 8, on ? 0xFFFFFFFFu : 0u);
    return true;
}

bool ParameterStreamGpu::AddVectors(uint32_t kind, const NameSymbolEntry* name, const float* data, uint32_t count) {
    if ((kind != kStreamVectors && kind != kStreamVectorsAlt) || count > kMaxVectorCount) return false;
    uint8_t* record = Append(kind, kVectorHeaderBytes + kFloat4Bytes * count);
    if (record == nullptr) return false;
    uint8_t* values = record + kVectorHeaderBytes;
    Put(record, name);
    Put(record + 8, values);
    Put(record + 16, count);
    if (count != 0) {
        if (data != nullptr) {
            std::memcpy(values, data, kFloat4Bytes * count);
        } else {
            std::memset(values, 0, kFloat4Bytes * count);
        }
    }
    return true;
}

bool ParameterStreamGpu::AddTexture(const NameSymbolEntry* name, IRenderResource* texture) {
    uint8_t* record = Append(kStreamTexture, kTextureRecordBytes);
    if (record == nullptr) return false;
    Put(record, name);
    Put(record + 8, texture);
    return true;
}

bool ParameterStreamGpu::AddSampler(const NameSymbolEntry* name, const SamplerDescription* sampler) {
    uint8_t* record = Append(kStreamSampler, kSamplerRecordBytes);
    if (record == nullptr) return false;
    Put(record, name);
    std::memset(record + 8, 0, sizeof(SamplerDescription));
    if (sampler != nullptr) Put(record + 8, *sampler);
    return true;
}

void ParameterStreamGpu::Reset() {
    bytesUsed_ = 0;
    recordCount_ = 0;
}

bool ParameterStreamGpu::Next(StreamCursor& cursor, StreamRecordView* out) const {
    if (cursor.index >= recordCount_) return false;
    const auto header = Get<uint32_t>(area_ + kParameterStreamBytes - kHeaderBytes * (cursor.index + 1));
    const uint8_t* record = area_ + cursor.offset;
    *out = StreamRecordView{};
    out->kind = header >> 24;
    out->name = Get<const NameSymbolEntry*>(record);
    switch (out->kind) {
        case kStreamFlag:
            out->flag = Get<uint32_t>(record + 8);
            break;
        case kStreamVectors:
        case kStreamVectorsAlt:
            out->vectors = Get<const float*>(record + 8);
            out->count = Get<uint32_t>(record + 16);
            break;
        case kStreamTexture:
            out->texture = Get<IRenderResource*>(record + 8);
            break;
        default:
            out->sampler = Get<SamplerDescription>(record + 8);
            break;
    }
    cursor.offset += header & kSizeMask;
    ++cursor.index;
    return true;
}

uint16_t PackPermutation(uint16_t fixedMask, uint16_t permutation) {
    uint32_t packed = 0;
    uint32_t position = 0;
    for (uint32_t bit = 0; bit < 16; ++bit) {
        if ((fixedMask & (1u << bit)) != 0) continue;
        if ((permutation & (1u << bit)) != 0) packed |= 1u << position;
        ++position;
    }
    return static_cast<uint16_t>(packed);
}

}  // namespace rk::vadrel::ImplGpu
