#include "engine/render/resource/relocatable_data.h"

#include <cstring>

namespace rk::vadrel {
namespace {

constexpr uint32_t kRelocFlaggedHeaderBit = 0x80000000u;
constexpr uint64_t kRelocFlaggedDataStart = 16;
constexpr uint64_t kRelocFlaggedTableField = 8;
constexpr uint64_t kRelocFlaggedCountField = 12;
constexpr uint64_t kRelocPlainDataField = 12;
constexpr uint64_t kRelocPlainTableField = 16;
constexpr uint64_t kRelocPlainHeaderBytes = 20;
constexpr uint32_t kRelocFieldAlignMask = ~3u;

uint32_t RelocLoadBigEndian(const uint8_t* at) {
    return (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | uint32_t{at[3]};
}

void RelocStoreBigEndian(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value >> 24);
    at[1] = static_cast<uint8_t>(value >> 16);
    at[2] = static_cast<uint8_t>(value >> 8);
    at[3] = static_cast<uint8_t>(value);
}

uint32_t RelocLoadNative(const uint8_t* at) {
    uint32_t value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

void RelocStoreNative(uint8_t* at, uint32_t value) { std::memcpy(at, &value, sizeof(value)); }

bool RelocFail(const char** reason, const char* why) {
    if (reason != nullptr) *reason = why;
    return false;
}

bool RelocReadLayoutAs(const uint8_t* bytes, uint64_t size, bool flagged, RelocatableLayout* layout, const char** reason) {
    RelocatableLayout found;
    found.flaggedHeader = flagged;
    if (flagged) {
        if (size < kRelocFlaggedDataStart) return RelocFail(reason, "the block is shorter than its header");
        found.dataStart = kRelocFlaggedDataStart;
        found.tableStart = RelocLoadBigEndian(bytes + kRelocFlaggedTableField);
        found.entryCount = RelocLoadBigEndian(bytes + kRelocFlaggedCountField);
    } else {
        if (size < kRelocPlainHeaderBytes) return RelocFail(reason, "the block is shorter than its header");
        found.dataStart = RelocLoadBigEndian(bytes + kRelocPlainDataField);
        const uint64_t table = RelocLoadBigEndian(bytes + kRelocPlainTableField);
        if (table > size || size - table < 4) return RelocFail(reason, "the offset table lies outside the block");
        found.entryCount = RelocLoadBigEndian(bytes + table);
        found.tableStart = table + 4;
    }
    if (found.dataStart > size) return RelocFail(reason, "the data lies outside the block");
    if (found.tableStart > size || (size - found.tableStart) / 4 < found.entryCount) {
        return RelocFail(reason, "the offset table lies outside the block");
    }
    const uint64_t dataSize = size - found.dataStart;
    for (uint32_t i = 0; i < found.entryCount; ++i) {
        const uint64_t field = RelocLoadBigEndian(bytes + found.tableStart + uint64_t{i} * 4) & kRelocFieldAlignMask;
        if (field + 4 > dataSize) return RelocFail(reason, "an offset field lies outside the data");
    }
    *layout = found;
    return true;
}

// Checks the whole table, then rewrites every listed field.
template <class Rewrite>
RelocationResult RelocRewrite(void* block, uint64_t size, bool forcePlain, Rewrite rewrite) {
    RelocationResult result;
    auto* bytes = static_cast<uint8_t*>(block);
    if (bytes == nullptr || size < 4) {
        result.reason = "the block is shorter than its header";
        return result;
    }
    const bool flagged = !forcePlain && (RelocLoadBigEndian(bytes) & kRelocFlaggedHeaderBit) != 0;
    result.flaggedHeader = flagged;
    RelocatableLayout layout;
    if (!RelocReadLayoutAs(bytes, size, flagged, &layout, &result.reason)) return result;
    uint8_t* data = bytes + layout.dataStart;
    for (uint32_t i = 0; i < layout.entryCount; ++i) {
        const uint32_t field = RelocLoadBigEndian(bytes + layout.tableStart + uint64_t{i} * 4) & kRelocFieldAlignMask;
        rewrite(data + field, field);
    }
    result.done = true;
    return result;
}

void RelocResolveField(uint8_t* at, uint32_t field) { RelocStoreNative(at, RelocLoadBigEndian(at) - field); }

void RelocUnresolveField(uint8_t* at, uint32_t field) { RelocStoreBigEndian(at, RelocLoadNative(at) + field); }

}  // namespace

bool RelocatableData::ReadLayout(const void* block, uint64_t size, RelocatableLayout* layout, const char** reason) {
    const auto* bytes = static_cast<const uint8_t*>(block);
    if (bytes == nullptr || size < 4) return RelocFail(reason, "the block is shorter than its header");
    return RelocReadLayoutAs(bytes, size, (RelocLoadBigEndian(bytes) & kRelocFlaggedHeaderBit) != 0, layout, reason);
}

RelocationResult RelocatableData::ResolveOffsets(void* block, uint64_t size) {
    return RelocRewrite(block, size, false, RelocResolveField);
}

RelocationResult RelocatableData::UnresolveOffsets(void* block, uint64_t size) {
    return RelocRewrite(block, size, false, RelocUnresolveField);
}

RelocationResult RelocatableData::ResolveDataOffsets(void* block, uint64_t size) {
    return RelocRewrite(block, size, true, RelocResolveField);
}

RelocationResult ResolveOffsetTable(void* block, uint64_t size) { return RelocatableData::ResolveOffsets(block, size); }

RelocationResult UnresolveOffsetTable(void* block, uint64_t size) {
    return RelocatableData::UnresolveOffsets(block, size);
}

}  // namespace rk::vadrel
