#include "engine/render/gfx/effect/effect_image.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace rk::eff {
namespace {

using Layout = EffectImageLayout;

// The fields relocation will change, gathered while the image is checked so that nothing is
// written until the whole image is known to be sound.
struct EffectImageFixups {
    const uint8_t* image;
    uint64_t size;
    uint64_t dataStart;
    // Positions of offsets that become addresses unless 0, and of those that always do.
    std::vector<uint64_t> offsets;
    std::vector<uint64_t> alwaysOffsets;
    // Blocks already taken: a block named twice has its entries relocated once.
    std::vector<uint64_t> blocks;
    const char* failure = nullptr;

    bool Fail(const char* reason) {
        if (failure == nullptr) failure = reason;
        return false;
    }
    // `length` bytes at `at` lie after the records and inside the image.
    [[nodiscard]] bool InData(uint64_t at, uint64_t length) const {
        return at >= dataStart && at <= size && length <= size - at;
    }
    bool AddCurve(uint64_t curve) {
        if (!InData(curve, Layout::kCurveKeys)) return Fail("a curve lies outside the image");
        const uint64_t keys = ReadImageValue<uint16_t>(image, curve + Layout::kCurveKeyCount);
        if (!InData(curve + Layout::kCurveKeys, keys * Layout::kCurveKeySize)) {
            return Fail("a curve's keys run past the image");
        }
        return true;
    }
    bool AddBlock(uint64_t block) {
        if (std::find(blocks.begin(), blocks.end(), block) != blocks.end()) return true;
        if (!InData(block, Layout::kBlockEntries)) return Fail("a block lies outside the image");
        const uint64_t count = ReadImageValue<uint16_t>(image, block + Layout::kBlockEntryCount);
        if (!InData(block + Layout::kBlockEntries, count * sizeof(uint64_t))) {
            return Fail("a block's entries run past the image");
        }
        blocks.push_back(block);
        for (uint64_t i = 0; i < count; ++i) {
            const uint64_t entry = block + Layout::kBlockEntries + i * sizeof(uint64_t);
            const uint64_t curve = ReadImageValue<uint64_t>(image, entry);
            if (curve == 0) continue;
            if (!AddCurve(curve)) return false;
            offsets.push_back(entry);
        }
        return true;
    }
    // A block offset field; answers whether it names a block, false in `*ok` when it is bad.
    bool AddBlockField(uint64_t field, bool* ok) {
        const uint64_t block = ReadImageValue<uint64_t>(image, field);
        if (block == 0) return false;
        offsets.push_back(field);
        if (!AddBlock(block)) *ok = false;
        return true;
    }
    // No byte is changed twice: two fields that overlap would be relocated twice.
    bool FieldsApart() {
        std::vector<uint64_t> all = offsets;
        all.insert(all.end(), alwaysOffsets.begin(), alwaysOffsets.end());
        std::sort(all.begin(), all.end());
        for (size_t i = 1; i < all.size(); ++i) {
            if (all[i] - all[i - 1] < sizeof(uint64_t)) return Fail("relocated fields overlap");
        }
        return true;
    }
};

// A name field holds its terminating zero.
bool EffectNameTerminated(const uint8_t* image, uint64_t at, uint64_t fieldSize) {
    return std::memchr(image + at, 0, fieldSize) != nullptr;
}

bool CheckEffectRecordNames(const uint8_t* record, EffectImageFixups* fixups) {
    if (record[Layout::kListedChildCount] > Layout::kMaxChildEffects) {
        return fixups->Fail("too many listed child effects");
    }
    if (ReadImageValue<uint32_t>(record, Layout::kTextureReferenceCount) > Layout::kMaxTextureReferences) {
        return fixups->Fail("too many texture references");
    }
    for (uint32_t i = 0; i < Layout::kMaxChildEffects; ++i) {
        if (!EffectNameTerminated(record, Layout::kListedChildNames + i * Layout::kListedChildNameSize,
                                  Layout::kListedChildNameSize)) {
            return fixups->Fail("a child effect name is not terminated");
        }
    }
    for (uint32_t k = 0; k < Layout::kChildRecordCount; ++k) {
        if (!EffectNameTerminated(record, Layout::kChildRecords + k * Layout::kChildRecordSize + Layout::kChildName,
                                  Layout::kChildNameSize)) {
            return fixups->Fail("a child record's name is not terminated");
        }
    }
    for (uint32_t m = 0; m < Layout::kMaxTextureReferences; ++m) {
        if (!EffectNameTerminated(record, Layout::kTextureReferences + m * Layout::kTextureReferenceSize,
                                  Layout::kTextureNameSize)) {
            return fixups->Fail("a texture name is not terminated");
        }
    }
    if (!EffectNameTerminated(record, Layout::kModelName, Layout::kModelNameSize) ||
        !EffectNameTerminated(record, Layout::kGpuTextureName, Layout::kGpuTextureNameSize)) {
        return fixups->Fail("a model or texture name is not terminated");
    }
    return true;
}

// Checks one record and gathers its fields; counts its group-A and other blocks.
bool GatherEffectRecord(uint64_t recordStart, EffectImageFixups* fixups, uint32_t* groupA, uint32_t* others) {
    const uint8_t* record = fixups->image + recordStart;
    if (!CheckEffectRecordNames(record, fixups)) return false;
    bool ok = true;
    const auto block = [&](uint64_t at, uint32_t* counter) {
        if (fixups->AddBlockField(recordStart + at, &ok)) ++*counter;
    };
    for (uint64_t at : Layout::kGroupABlocks) block(at, groupA);
    for (uint64_t at : Layout::kGroupBBlocks) block(at, others);
    for (uint32_t k = 0; k < Layout::kChildRecordCount; ++k) {
        block(Layout::kChildRecords + k * Layout::kChildRecordSize + Layout::kChildBlock, others);
    }
    for (uint32_t j = 0; j < Layout::kBlockTableCount; ++j) {
        for (uint32_t i = 0; i < Layout::kBlocksPerTable; ++i) {
            block(Layout::kBlockTables + j * Layout::kBlockTableSize + i * sizeof(uint64_t), others);
        }
    }
    for (uint32_t k = 0; k < Layout::kColorSetCount; ++k) {
        for (uint64_t at : Layout::kColorSetBlocks) block(Layout::kColorSets + k * Layout::kColorSetSize + at, others);
    }
    const uint32_t textures = ReadImageValue<uint32_t>(record, Layout::kTextureReferenceCount);
    for (uint32_t m = 0; m < textures; ++m) {
        for (uint64_t at : Layout::kTextureBlocks) {
            block(Layout::kTextureReferences + m * Layout::kTextureReferenceSize + at, others);
        }
    }
    if (!ok) return false;

    const uint64_t pairs = ReadImageValue<uint32_t>(record, Layout::kAddressPairCount);
    const uint64_t table = ReadImageValue<uint64_t>(record, Layout::kAddressPairTable);
    fixups->alwaysOffsets.push_back(recordStart + Layout::kAddressPairTable);
    if (pairs != 0 && !fixups->InData(table, pairs * Layout::kAddressPairSize)) {
        return fixups->Fail("the address-pair table lies outside the image");
    }
    for (uint64_t p = 0; p < pairs; ++p) {
        for (uint64_t at : {uint64_t{0}, Layout::kAddressPairSecond}) {
            const uint64_t field = table + p * Layout::kAddressPairSize + at;
            if (ReadImageValue<uint64_t>(fixups->image, field) >= fixups->size) {
                return fixups->Fail("an address pair points outside the image");
            }
            fixups->alwaysOffsets.push_back(field);
        }
    }
    return true;
}

// Older images get the child timing flag from their five times and the block counts.
void FillOldEffectRecord(uint8_t* record, uint32_t groupA, uint32_t others) {
    for (uint32_t k = 0; k < Layout::kChildRecordCount; ++k) {
        uint8_t* child = record + Layout::kChildRecords + k * Layout::kChildRecordSize;
        float sum = 0.0f;
        for (uint32_t t = 0; t < Layout::kChildTimeCount; ++t) {
            sum += ReadImageValue<float>(child, Layout::kChildTimes + t * sizeof(float));
        }
        if (sum > 0.0f || (child[Layout::kChildFlags] & Layout::kChildStartsOnTime) != 0) {
            child[Layout::kChildFlags] |= Layout::kChildHasTiming;
        }
    }
    WriteImageValue<uint32_t>(record, Layout::kGroupABlockCount, groupA);
    WriteImageValue<uint32_t>(record, Layout::kOtherBlockCount, others);
}

uint8_t* RefuseEffectImage(const char** reason, const char* why) {
    if (reason != nullptr) *reason = why;
    return nullptr;
}

}  // namespace

int32_t EffectImageRevision(const uint8_t* image) {
    const auto digit = [&](uint64_t at) { return static_cast<int32_t>(static_cast<int8_t>(image[at])); };
    return 1000 * digit(4) + 100 * digit(5) + 10 * digit(6) + digit(7);
}

uint8_t* RelocateEffectImage(uint8_t* image, uint64_t size, const char** reason) {
    if (image == nullptr || size < Layout::kHeaderSize) return RefuseEffectImage(reason, "the effect image is too small");
    if (ReadImageValue<uint16_t>(image, Layout::kReservedWord) != 0 || image[Layout::kVersionByte] != Layout::kVersion) {
        return RefuseEffectImage(reason, "the effect image is of an unknown version");
    }
    if (image[Layout::kRelocatedByte] != 0) return image;

    const uint64_t records = ReadImageValue<uint32_t>(image, Layout::kEmitterCount);
    if (records > (size - Layout::kHeaderSize) / Layout::kRecordSize) {
        return RefuseEffectImage(reason, "the effect image is too small for its emitters");
    }
    EffectImageFixups fixups{image, size, Layout::kHeaderSize + records * Layout::kRecordSize, {}, {}, {}};
    std::vector<std::array<uint32_t, 2>> counts(records);
    for (uint64_t i = 0; i < records; ++i) {
        if (!GatherEffectRecord(Layout::kHeaderSize + i * Layout::kRecordSize, &fixups, &counts[i][0], &counts[i][1])) {
            return RefuseEffectImage(reason, fixups.failure);
        }
    }
    if (!fixups.FieldsApart()) return RefuseEffectImage(reason, fixups.failure);

    const uint64_t base = reinterpret_cast<uintptr_t>(image);
    for (uint64_t field : fixups.offsets) {
        WriteImageValue<uint64_t>(image, field, ReadImageValue<uint64_t>(image, field) + base);
    }
    for (uint64_t field : fixups.alwaysOffsets) {
        WriteImageValue<uint64_t>(image, field, ReadImageValue<uint64_t>(image, field) + base);
    }
    if (EffectImageRevision(image) < Layout::kFirstCountedRevision) {
        for (uint64_t i = 0; i < records; ++i) {
            FillOldEffectRecord(image + Layout::kHeaderSize + i * Layout::kRecordSize, counts[i][0], counts[i][1]);
        }
    }
    image[Layout::kRelocatedByte] = 1;
    return image;
}

}  // namespace rk::eff
