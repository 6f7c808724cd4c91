#include "engine/render/device/packed_texture_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <lz4.h>

#include "engine/render/device/texture_file_loader.h"
#include "tests/support/byte_patch.h"
#include "tools/default_texture_writer/default_texture_writer.h"

namespace {

using namespace rk::vadrel;

constexpr size_t kHead = sizeof(PackedTextureHead);

// An RGBA DDS file of `width` x `height` with one level: flat colour with a stripe, as the
// generated art mostly is, so that the block is much smaller than the file.
std::vector<uint8_t> FlatDds(uint32_t width, uint32_t height) {
    std::vector<uint8_t> bytes(128 + size_t{width} * height * 4, 0x40);
    std::memcpy(bytes.data(), "DDS ", 4);
    test_support::PutLittleEndian32(bytes, 4, 124);
    test_support::PutLittleEndian32(bytes, 8, 0x100F);
    test_support::PutLittleEndian32(bytes, 12, height);
    test_support::PutLittleEndian32(bytes, 16, width);
    test_support::PutLittleEndian32(bytes, 20, width * 4);
    test_support::PutLittleEndian32(bytes, 24, 0);
    test_support::PutLittleEndian32(bytes, 28, 1);
    for (size_t i = 32; i < 76; ++i) bytes[i] = 0;
    test_support::PutLittleEndian32(bytes, 76, 32);
    test_support::PutLittleEndian32(bytes, 80, 0x41);
    test_support::PutLittleEndian32(bytes, 84, 0);
    test_support::PutLittleEndian32(bytes, 88, 32);
    test_support::PutLittleEndian32(bytes, 92, 0xFF);
    test_support::PutLittleEndian32(bytes, 96, 0xFF00);
    test_support::PutLittleEndian32(bytes, 100, 0xFF0000);
    test_support::PutLittleEndian32(bytes, 104, 0xFF000000);
    test_support::PutLittleEndian32(bytes, 108, 0x1000);
    for (size_t i = 112; i < 128; ++i) bytes[i] = 0;
    for (uint32_t x = 0; x < width; ++x) bytes[128 + x * 4] = static_cast<uint8_t>(x);
    return bytes;
}

// `file` as one LZ4 block behind the head of `model` (a packed file of the same size), for a
// block the writer would refuse to make.
std::vector<uint8_t> PackBehindHead(const std::vector<uint8_t>& file, const std::vector<uint8_t>& model) {
    std::vector<uint8_t> packed(kHead + static_cast<size_t>(LZ4_compressBound(static_cast<int>(file.size()))));
    const int block = LZ4_compress_default(reinterpret_cast<const char*>(file.data()),
                                           reinterpret_cast<char*>(packed.data() + kHead),
                                           static_cast<int>(file.size()), static_cast<int>(packed.size() - kHead));
    packed.resize(kHead + static_cast<size_t>(block));
    std::copy(model.begin(), model.begin() + kHead, packed.begin());
    return packed;
}

TEST(PackedTextureFileTest, UnpacksToTheSameFileAndReadsItsSizeFromTheHeadAlone) {
    const std::vector<uint8_t> file = FlatDds(64, 32);
    std::vector<uint8_t> packed = default_texture_writer::PackDds(file);
    ASSERT_LT(packed.size() * 10, file.size()) << "flat colour packs small";
    EXPECT_TRUE(IsPackedTextureFile(packed.data(), packed.size()));
    EXPECT_FALSE(IsDdsImage(packed.data(), packed.size()));
    std::vector<uint8_t> unpacked;
    ASSERT_TRUE(UnpackTextureFile(packed.data(), packed.size(), &unpacked));
    EXPECT_EQ(unpacked, file);
    // The size comes from the head: a block that no longer unpacks does not change it.
    std::fill(packed.begin() + kHead, packed.end(), uint8_t{0xFF});
    uint32_t width = 0;
    uint32_t height = 0;
    ASSERT_TRUE(ReadPackedTextureSize(packed.data(), packed.size(), &width, &height));
    EXPECT_EQ(width, 64u);
    EXPECT_EQ(height, 32u);
    EXPECT_FALSE(UnpackTextureFile(packed.data(), packed.size(), &unpacked));
    EXPECT_TRUE(unpacked.empty());
}

struct DamageCase {
    const char* what;
    void (*damage)(std::vector<uint8_t>& packed);
    bool sizeReadable;  // whether the head alone still tells a size
};

class PackedTextureDamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(PackedTextureDamageTest, IsRefusedWithNothingLeftBehind) {
    const DamageCase& c = GetParam();
    std::vector<uint8_t> packed = default_texture_writer::PackDds(FlatDds(16, 16));
    c.damage(packed);
    std::vector<uint8_t> unpacked = {1, 2, 3};
    EXPECT_FALSE(UnpackTextureFile(packed.data(), packed.size(), &unpacked)) << c.what;
    EXPECT_TRUE(unpacked.empty()) << c.what;
    uint32_t width = 0;
    uint32_t height = 0;
    EXPECT_EQ(ReadPackedTextureSize(packed.data(), packed.size(), &width, &height), c.sizeReadable) << c.what;
}

void SetWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value) { test_support::PutLittleEndian32(bytes, at, value); }
uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t{bytes[at]} | (uint32_t{bytes[at + 1]} << 8) | (uint32_t{bytes[at + 2]} << 16) |
           (uint32_t{bytes[at + 3]} << 24);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PackedTextureDamageTest,
    ::testing::Values(
        DamageCase{"another magic", [](std::vector<uint8_t>& p) { p[0] = 'X'; }, false},
        DamageCase{"a head cut short", [](std::vector<uint8_t>& p) { p.resize(kHead - 1); }, false},
        DamageCase{"the block cut short", [](std::vector<uint8_t>& p) { p.resize(p.size() - 3); }, true},
        DamageCase{"no block at all", [](std::vector<uint8_t>& p) { p.resize(kHead); }, false},
        DamageCase{"a file one byte longer than the block holds",
                   [](std::vector<uint8_t>& p) { SetWord(p, 4, WordAt(p, 4) + 1); }, true},
        DamageCase{"a file one byte shorter than the block holds",
                   [](std::vector<uint8_t>& p) { SetWord(p, 4, WordAt(p, 4) - 1); }, true},
        DamageCase{"a file larger than any block of this length unpacks to",
                   [](std::vector<uint8_t>& p) { SetWord(p, 4, static_cast<uint32_t>((p.size() - kHead) * 256)); },
                   false},
        DamageCase{"a width other than the file's", [](std::vector<uint8_t>& p) { SetWord(p, 8, 8); }, true},
        DamageCase{"a height other than the file's", [](std::vector<uint8_t>& p) { SetWord(p, 12, 32); }, true},
        DamageCase{"no width", [](std::vector<uint8_t>& p) { SetWord(p, 8, 0); }, false},
        DamageCase{"a side beyond the largest texture", [](std::vector<uint8_t>& p) { SetWord(p, 12, 16385); }, false}));

TEST(PackedTextureFileTest, ABlockThatUnpacksToNoDdsFileIsRefused) {
    const std::vector<uint8_t> dds = FlatDds(16, 16);
    std::vector<uint8_t> notDds = dds;
    std::memcpy(notDds.data(), "TGA!", 4);
    const std::vector<uint8_t> packed = PackBehindHead(notDds, default_texture_writer::PackDds(dds));
    std::vector<uint8_t> unpacked;
    EXPECT_FALSE(UnpackTextureFile(packed.data(), packed.size(), &unpacked));
    EXPECT_TRUE(unpacked.empty());
    EXPECT_TRUE(default_texture_writer::PackDds(notDds).empty()) << "the writer packs DDS files only";
}

}  // namespace
