#pragma once
#include <array>
#include <cstdint>
#include <cstring>

namespace rk::eff {

// A value of an effect image at a byte offset, whatever its alignment (the caller has checked
// that it lies inside the image).
template <class T>
T ReadImageValue(const uint8_t* image, uint64_t at) {
    T value{};
    std::memcpy(&value, image + at, sizeof(T));
    return value;
}

template <class T>
void WriteImageValue(uint8_t* image, uint64_t at, T value) {
    std::memcpy(image + at, &value, sizeof(T));
}

// Where the engine finds what it reads in an effect image: a 144-byte header followed by
// emitter records of a fixed size, then the blocks and curves the records point at. Offsets
// in a record are from the record's start; stored offsets are from the image's start and
// become addresses when the image is relocated. All values are little-endian.
struct EffectImageLayout {
    static constexpr uint64_t kHeaderSize = 144;
    static constexpr uint64_t kRelocatedByte = 3;
    static constexpr uint64_t kReservedWord = 4;
    static constexpr uint64_t kVersionByte = 6;
    static constexpr uint64_t kRevisionDigit = 7;
    static constexpr uint64_t kEmitterCount = 140;
    static constexpr uint8_t kVersion = 10;
    // Images before this revision lack the flags and block counts relocation fills in.
    static constexpr int32_t kFirstCountedRevision = 61;

    static constexpr uint64_t kRecordSize = 13632;
    static constexpr uint64_t kListedChildCount = 0;
    static constexpr uint64_t kListedChildNames = 4;
    static constexpr uint64_t kListedChildNameSize = 132;
    static constexpr uint32_t kMaxChildEffects = 16;
    static constexpr std::array<uint64_t, 15> kGroupABlocks{2160, 2168, 2176, 2216, 2224, 2232, 2240, 2296,
                                                           2368, 2376, 2384, 2392, 2400, 2408, 2416};
    static constexpr std::array<uint64_t, 4> kGroupBBlocks{8144, 8152, 8160, 13256};
    static constexpr uint64_t kReferenceFlags = 2452;
    static constexpr uint32_t kReferencesTextures = 1u << 4;
    static constexpr uint64_t kDrawMode = 2519;
    static constexpr uint64_t kColorSets = 2744;
    static constexpr uint64_t kColorSetSize = 2696;
    static constexpr uint32_t kColorSetCount = 2;
    static constexpr std::array<uint64_t, 6> kColorSetBlocks{80, 88, 96, 104, 112, 120};
    static constexpr uint64_t kModelFlag = 8180;
    static constexpr uint64_t kModelName = 8310;
    static constexpr uint64_t kModelNameSize = 8728 - 8310;
    static constexpr uint64_t kTextureReferences = 8728;
    static constexpr uint64_t kTextureReferenceSize = 304;
    static constexpr uint64_t kTextureNameSize = 152;
    static constexpr std::array<uint64_t, 7> kTextureBlocks{152, 216, 224, 232, 264, 272, 280};
    static constexpr uint64_t kTextureReferenceCount = 9944;
    static constexpr uint32_t kMaxTextureReferences = 4;
    static constexpr uint64_t kChildRecords = 9952;
    static constexpr uint64_t kChildRecordSize = 168;
    static constexpr uint32_t kChildRecordCount = 16;
    static constexpr uint64_t kChildFlags = 0;
    static constexpr uint8_t kChildNamesEffect = 1u << 0;
    static constexpr uint8_t kChildStartsOnTime = 1u << 2;
    static constexpr uint8_t kChildHasTiming = 1u << 3;
    static constexpr uint64_t kChildTimes = 4;
    static constexpr uint32_t kChildTimeCount = 5;
    static constexpr uint64_t kChildBlock = 24;
    static constexpr uint64_t kChildName = 32;
    static constexpr uint64_t kChildNameSize = 128;
    static constexpr uint64_t kChildImage = 160;
    static constexpr uint64_t kBlockTables = 12928;
    static constexpr uint64_t kBlockTableSize = 40;
    static constexpr uint32_t kBlockTableCount = 8;
    static constexpr uint32_t kBlocksPerTable = 5;
    static constexpr uint64_t kEffectFlags = 13248;
    static constexpr uint32_t kChildrenFromRecords = 1u << 0;
    static constexpr uint32_t kSkipResourceReferences = 1u << 11;
    static constexpr uint64_t kOtherBlockCount = 13264;
    static constexpr uint64_t kGpuFlags = 13320;
    static constexpr uint32_t kHasGpuParticles = 1u << 0;
    static constexpr uint64_t kGpuTextureName = 13324;
    static constexpr uint64_t kGpuTextureNameSize = 13560 - 13324;
    static constexpr uint64_t kAddressPairCount = 13560;
    static constexpr uint64_t kAddressPairTable = 13568;
    static constexpr uint64_t kAddressPairSize = 24;
    static constexpr uint64_t kAddressPairSecond = 16;
    static constexpr uint64_t kGroupABlockCount = 13576;
    static constexpr uint64_t kGpuConstantBuffer = 13584;
    static constexpr uint64_t kGpuCurveBuffer = 13592;

    // A block: an entry count at 10, then the entries (offsets of curves) from 16.
    static constexpr uint64_t kBlockEntryCount = 10;
    static constexpr uint64_t kBlockEntries = 16;
    // A curve: a key count at 2, then keys of 20 bytes from 4 (frame at 0, x at 12, y at 16).
    static constexpr uint64_t kCurveKeyCount = 2;
    static constexpr uint64_t kCurveKeys = 4;
    static constexpr uint64_t kCurveKeySize = 20;
    static constexpr uint64_t kKeyX = 12;
    static constexpr uint64_t kKeyY = 16;
};

// The image's revision number: 1000, 100, 10 and 1 times the four signed digits at 4 to 7.
[[nodiscard]] int32_t EffectImageRevision(const uint8_t* image);

// Turns the image's stored offsets into addresses in place, once: an image already marked
// relocated is answered unchanged. Null, with the reason, for an image of another version,
// one too small for its records, or one whose counts, names, blocks, curves or address pairs
// do not lie inside its `size` bytes; a refused image is left as it was.
[[nodiscard]] uint8_t* RelocateEffectImage(uint8_t* image, uint64_t size, const char** reason = nullptr);

}  // namespace rk::eff
