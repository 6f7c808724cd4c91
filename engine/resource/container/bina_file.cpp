#include "engine/resource/container/bina_file.h"

#include "engine/resource/container/byte_order.h"
#include "engine/resource/container/offset_table.h"

namespace rk::fnd {
namespace {

constexpr uint64_t kBlockHeaderSize = sizeof(BinaBlockHeader);

bool IsV1(const uint8_t* file, uint64_t size) {
    return file != nullptr && size >= BinaFile::kV1HeaderSize &&
           HasMagic(file + offsetof(BinaV1Header, magic), kBinaMagicValue) &&
           file[offsetof(BinaV1Header, version)] == '1';
}

bool IsV2(const uint8_t* file, uint64_t size) {
    return file != nullptr && size >= BinaFile::kV2HeaderSize && HasMagic(file, kBinaMagicValue) &&
           file[4] == '2' && file[5] >= '0' && file[6] >= '0';
}

bool CheckV1(const uint8_t* file, uint64_t size, ContainerError* error) {
    const uint8_t status = file[offsetof(BinaV1Header, status)];
    const bool resolved = (status & BinaFile::kStatusResolved) != 0;
    const bool swap = !resolved && file[offsetof(BinaV1Header, endian)] != 'L' &&
                      (status & BinaFile::kStatusConverted) == 0;
    const uint64_t dataSize = ReadU32(file + offsetof(BinaV1Header, dataSize), swap);
    const uint64_t tableSize = ReadU32(file + offsetof(BinaV1Header, offsetTableSize), swap);
    const uint64_t room = size - BinaFile::kV1HeaderSize;
    if (dataSize > room || tableSize > room - dataSize) {
        return Fail(error, "data (%llu bytes) and offset table (%llu bytes) exceed the file (%llu bytes)",
                    static_cast<unsigned long long>(dataSize),
                    static_cast<unsigned long long>(tableSize),
                    static_cast<unsigned long long>(size));
    }
    OffsetTableBounds bounds;
    bounds.file = file;
    bounds.fileSize = size;
    bounds.base = BinaFile::kV1HeaderSize;
    bounds.wordBegin = bounds.base;
    bounds.wordEnd = bounds.base + dataSize;
    bounds.table = bounds.wordEnd;
    bounds.tableSize = tableSize;
    bounds.swap = swap;
    bounds.resolved = resolved;
    return CheckOffsetTable(bounds, error);
}

bool CheckV2(const uint8_t* file, uint64_t size, ContainerError* error) {
    const uint8_t status = file[offsetof(BinaV2Header, status)];
    const bool resolved = (status & BinaFile::kStatusResolved) != 0;
    const bool bigEndian = file[offsetof(BinaV2Header, endian)] != 'L';
    const bool swapHeader = !resolved && bigEndian && (status & BinaFile::kStatusConverted) == 0;
    const bool swapWords = swapHeader || (status & BinaFile::kStatusConverted) != 0;
    const uint32_t blockCount = ReadU16(file + offsetof(BinaV2Header, blockCount), swapHeader);
    uint64_t block = BinaFile::kV2HeaderSize;
    for (uint32_t i = 0; i < blockCount; ++i) {
        if (block > size || size - block < kBlockHeaderSize) {
            return Fail(error, "block %u header at %llu runs past the end of the file", i,
                        static_cast<unsigned long long>(block));
        }
        const uint8_t* header = file + block;
        const uint64_t blockSize = ReadU32(header + offsetof(BinaBlockHeader, blockSize), swapHeader);
        const uint64_t dataSize = ReadU32(header + offsetof(BinaBlockHeader, dataSize), swapHeader);
        const uint64_t stringSize = ReadU32(header + offsetof(BinaBlockHeader, stringSize), swapHeader);
        const uint64_t tableSize =
            ReadU32(header + offsetof(BinaBlockHeader, offsetTableSize), swapHeader);
        const uint64_t extra = ReadU16(header + offsetof(BinaBlockHeader, extraSize), swapHeader);
        const uint64_t dataStart = block + kBlockHeaderSize + extra;
        const uint64_t tableStart = dataStart + dataSize + stringSize;
        const uint64_t blockEnd = tableStart + tableSize;
        if (blockEnd > size) {
            return Fail(error, "block %u (data %llu, strings %llu, offset table %llu bytes) runs past the end of the file",
                        i, static_cast<unsigned long long>(dataSize),
                        static_cast<unsigned long long>(stringSize),
                        static_cast<unsigned long long>(tableSize));
        }
        // A following block must not overlap this one: converting its header would change
        // this block's bytes after they were checked.
        if (i + 1 < blockCount && blockSize < blockEnd - block) {
            return Fail(error, "block %u size %llu is smaller than its contents", i,
                        static_cast<unsigned long long>(blockSize));
        }
        OffsetTableBounds bounds;
        bounds.file = file;
        bounds.fileSize = size;
        bounds.base = dataStart;
        bounds.wordBegin = dataStart;
        bounds.wordEnd = tableStart;
        bounds.table = tableStart;
        bounds.tableSize = tableSize;
        bounds.swap = swapWords;
        bounds.resolved = resolved;
        if (!CheckOffsetTable(bounds, error)) {
            return false;
        }
        block += blockSize;
    }
    return true;
}

}  // namespace

BinaFile::Kind BinaFile::Inspect(const void* file, uint64_t size, ContainerError* error) {
    const auto* bytes = static_cast<const uint8_t*>(file);
    if (IsV1(bytes, size)) {
        return CheckV1(bytes, size, error) ? Kind::kValid : Kind::kDamaged;
    }
    if (IsV2(bytes, size)) {
        return CheckV2(bytes, size, error) ? Kind::kValid : Kind::kDamaged;
    }
    return Kind::kNotBina;
}

BinaFile::BinaFile(void* file, uint64_t size, ContainerError* error) {
    switch (Inspect(file, size, error)) {
        case Kind::kNotBina:
            file_ = static_cast<uint8_t*>(file);
            size_ = size;
            return;
        case Kind::kDamaged:
            return;
        case Kind::kValid:
            file_ = static_cast<uint8_t*>(file);
            size_ = size;
            Resolve();
            return;
    }
}

void BinaFile::Resolve() {
    uint8_t* const file = file_;
    if (IsV1(file, size_)) {
        uint8_t& status = file[offsetof(BinaV1Header, status)];
        if ((status & kStatusResolved) != 0) {
            return;
        }
        bool swap = false;
        if (file[offsetof(BinaV1Header, endian)] != 'L' && (status & kStatusConverted) == 0) {
            for (uint32_t offset = 0; offset <= 16; offset += 4) {
                ConvertU32(true, file + offset, file + offset);
            }
            status |= kStatusConverted;
            swap = true;
        }
        const uint32_t dataSize = LoadU32(file + offsetof(BinaV1Header, dataSize));
        ApplyOffsetTable(file + kV1HeaderSize, file + kV1HeaderSize + dataSize,
                         LoadU32(file + offsetof(BinaV1Header, offsetTableSize)), swap);
        status |= kStatusResolved;
        return;
    }
    uint8_t& status = file[offsetof(BinaV2Header, status)];
    if ((status & kStatusResolved) != 0) {
        return;
    }
    uint8_t* const countField = file + offsetof(BinaV2Header, blockCount);
    if (file[offsetof(BinaV2Header, endian)] != 'L' && (status & kStatusConverted) == 0) {
        ConvertU32(true, file + offsetof(BinaV2Header, field8), file + offsetof(BinaV2Header, field8));
        ConvertU16(true, countField, countField);
        uint8_t* block = file + kV2HeaderSize;
        for (uint32_t i = 0; i < LoadU16(countField); ++i) {
            for (uint32_t offset = 4; offset <= 16; offset += 4) {
                ConvertU32(true, block + offset, block + offset);
            }
            ConvertU16(true, block + offsetof(BinaBlockHeader, extraSize),
                       block + offsetof(BinaBlockHeader, extraSize));
            block += LoadU32(block + offsetof(BinaBlockHeader, blockSize));
        }
        status |= kStatusConverted;
    }
    const bool swap = (status & kStatusConverted) != 0;
    uint8_t* block = file + kV2HeaderSize;
    for (uint32_t i = 0; i < LoadU16(countField); ++i) {
        uint8_t* data = block + kBlockHeaderSize + LoadU16(block + offsetof(BinaBlockHeader, extraSize));
        const uint32_t dataSize = LoadU32(block + offsetof(BinaBlockHeader, dataSize));
        const uint32_t stringSize = LoadU32(block + offsetof(BinaBlockHeader, stringSize));
        ApplyOffsetTable(data, data + uint64_t{dataSize} + stringSize,
                         LoadU32(block + offsetof(BinaBlockHeader, offsetTableSize)), swap);
        block += LoadU32(block + offsetof(BinaBlockHeader, blockSize));
    }
    status |= kStatusResolved;
}

bool BinaFile::IsValid() const {
    if (IsV1(file_, size_)) {
        return true;
    }
    return IsV2(file_, size_) && LoadU16(file_ + offsetof(BinaV2Header, blockCount)) > 0;
}

uint8_t* BinaFile::FindBlock(int32_t index) const {
    if (!IsV2(file_, size_) || (file_[offsetof(BinaV2Header, status)] & kStatusResolved) == 0) {
        return nullptr;
    }
    const uint32_t count = LoadU16(file_ + offsetof(BinaV2Header, blockCount));
    uint8_t* block = file_ + kV2HeaderSize;
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t blockIndex = block[offsetof(BinaBlockHeader, index)];
        if (index == -1 ? blockIndex == static_cast<int32_t>(i) : blockIndex == index) {
            return block;
        }
        block += LoadU32(block + offsetof(BinaBlockHeader, blockSize));
    }
    return nullptr;
}

void* BinaFile::GetDataBlock(int32_t index) const {
    if (IsV1(file_, size_)) {
        return (file_[offsetof(BinaV1Header, status)] & kStatusResolved) != 0 ? file_ + kV1HeaderSize
                                                                             : nullptr;
    }
    uint8_t* block = FindBlock(index);
    return block != nullptr
               ? block + kBlockHeaderSize + LoadU16(block + offsetof(BinaBlockHeader, extraSize))
               : nullptr;
}

uint32_t BinaFile::GetDataSize(int32_t index) const {
    if (IsV1(file_, size_)) {
        return LoadU32(file_ + offsetof(BinaV1Header, dataSize));
    }
    uint8_t* block = FindBlock(index);
    return block != nullptr ? LoadU32(block + offsetof(BinaBlockHeader, dataSize)) : 0;
}

}  // namespace rk::fnd
