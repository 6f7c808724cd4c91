#include "engine/render/device/packed_texture_file.h"

#include <limits>

#include <lz4.h>

#include "engine/render/device/texture_file_loader.h"

namespace rk::vadrel {
namespace {

constexpr uint32_t kPackedTextureMaxSide = 16384;

uint32_t ReadPackedTextureWord(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

PackedTextureHead ReadPackedTextureHead(const uint8_t* bytes) {
    PackedTextureHead head{};
    head.magic = ReadPackedTextureWord(bytes + offsetof(PackedTextureHead, magic));
    head.unpackedSize = ReadPackedTextureWord(bytes + offsetof(PackedTextureHead, unpackedSize));
    head.width = ReadPackedTextureWord(bytes + offsetof(PackedTextureHead, width));
    head.height = ReadPackedTextureWord(bytes + offsetof(PackedTextureHead, height));
    return head;
}

bool IsUsablePackedTextureSide(uint32_t side) { return side != 0 && side <= kPackedTextureMaxSide; }

// Whether the head's claims can be honoured: a texture of a real size, a file no larger than
// a block of this length can unpack to, and a block LZ4 can be asked to decode.
bool IsUsablePackedTextureHead(const PackedTextureHead& head, uint64_t blockSize) {
    return IsUsablePackedTextureSide(head.width) && IsUsablePackedTextureSide(head.height) &&
           head.unpackedSize >= kDdsHeaderSize && head.unpackedSize <= kPackedTextureMaxFileSize &&
           head.unpackedSize <= blockSize * kPackedTextureMaxRatio &&
           blockSize <= static_cast<uint64_t>(std::numeric_limits<int>::max());
}

}  // namespace

bool IsPackedTextureFile(const void* data, uint64_t size) {
    return data != nullptr && size >= sizeof(PackedTextureHead) &&
           ReadPackedTextureWord(static_cast<const uint8_t*>(data)) == kPackedTextureMagic;
}

bool ReadPackedTextureSize(const void* data, uint64_t size, uint32_t* width, uint32_t* height) {
    if (!IsPackedTextureFile(data, size) || width == nullptr || height == nullptr) return false;
    const PackedTextureHead head = ReadPackedTextureHead(static_cast<const uint8_t*>(data));
    if (!IsUsablePackedTextureHead(head, size - sizeof(PackedTextureHead))) return false;
    *width = head.width;
    *height = head.height;
    return true;
}

bool UnpackTextureFile(const void* data, uint64_t size, std::vector<uint8_t>* file) {
    if (file == nullptr) return false;
    file->clear();
    if (!IsPackedTextureFile(data, size)) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    const PackedTextureHead head = ReadPackedTextureHead(bytes);
    const uint64_t blockSize = size - sizeof(PackedTextureHead);
    if (!IsUsablePackedTextureHead(head, blockSize)) return false;
    file->resize(head.unpackedSize);
    const int unpacked = LZ4_decompress_safe(reinterpret_cast<const char*>(bytes + sizeof(PackedTextureHead)),
                                             reinterpret_cast<char*>(file->data()), static_cast<int>(blockSize),
                                             static_cast<int>(head.unpackedSize));
    DdsImageInfo info;
    const bool whole = unpacked >= 0 && static_cast<uint32_t>(unpacked) == head.unpackedSize;
    if (!whole || !ParseDdsImage(file->data(), file->size(), &info) || info.width != head.width ||
        info.height != head.height) {
        file->clear();
        file->shrink_to_fit();
        return false;
    }
    return true;
}

}  // namespace rk::vadrel
