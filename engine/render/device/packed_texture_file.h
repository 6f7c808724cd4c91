#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Texture files packed for the game image. Generated art is mostly flat colour, and stored as
// plain RGBA with its mip levels it made the image many times larger than it needs to be; a
// packed file keeps the same DDS file as one LZ4 block behind a small head. The head states the
// texture's size, so a run that makes no texture (headless, until a device exists) learns it
// without unpacking anything, and the pixels are unpacked only for the moment a texture is
// made from them.
namespace rk::vadrel {

// The head before the block, little-endian.
struct PackedTextureHead {
    uint32_t magic;         // kPackedTextureMagic
    uint32_t unpackedSize;  // the bytes of the texture file the block unpacks to
    uint32_t width;         // the texture file's own width and height
    uint32_t height;
};
static_assert(sizeof(PackedTextureHead) == 16);
static_assert(offsetof(PackedTextureHead, magic) == 0);
static_assert(offsetof(PackedTextureHead, unpackedSize) == 4);
static_assert(offsetof(PackedTextureHead, width) == 8);
static_assert(offsetof(PackedTextureHead, height) == 12);

// "LZTX" read as a little-endian word.
inline constexpr uint32_t kPackedTextureMagic = 0x58545A4Cu;
// An LZ4 block never unpacks to more than about 255 times its own size; a head claiming
// more is refused before anything is allocated for it.
inline constexpr uint64_t kPackedTextureMaxRatio = 255;
// The largest texture file a packed file may hold (a 16384-square RGBA level and its mips
// fit well below it).
inline constexpr uint64_t kPackedTextureMaxFileSize = uint64_t{1} << 31;

// Whether the bytes start with a packed texture head.
[[nodiscard]] bool IsPackedTextureFile(const void* data, uint64_t size);
// The texture's width and height from the head alone; false for bytes that are no packed
// texture file or whose head states an empty or oversized texture.
[[nodiscard]] bool ReadPackedTextureSize(const void* data, uint64_t size, uint32_t* width, uint32_t* height);
// The texture file the bytes hold, into `file`. False, with `file` emptied, when the block
// does not unpack to exactly the size the head states or the result is no DDS image of the
// head's width and height.
[[nodiscard]] bool UnpackTextureFile(const void* data, uint64_t size, std::vector<uint8_t>* file);

}  // namespace rk::vadrel
