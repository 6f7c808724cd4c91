// Relocation of effect images: stored offsets become addresses once, bounded by the image.
#include "engine/render/gfx/effect/effect_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "tools/effect_image_writer/effect_image_writer.h"

namespace rk::eff {
namespace {

using Layout = EffectImageLayout;
using effimagewriter::BlockDesc;
using effimagewriter::EffectDesc;
using effimagewriter::EmitterDesc;

// The image in storage aligned as the resource keeps it.
struct AlignedImage {
    explicit AlignedImage(const std::vector<uint8_t>& bytes) : storage(bytes.size() + 32), size(bytes.size()) {
        const uintptr_t address = reinterpret_cast<uintptr_t>(storage.data());
        data = storage.data() + ((32 - address % 32) % 32);
        std::memcpy(data, bytes.data(), bytes.size());
    }
    template <class T>
    [[nodiscard]] T Read(uint64_t at) const {
        T value{};
        std::memcpy(&value, data + at, sizeof(T));
        return value;
    }
    template <class T>
    void Write(uint64_t at, T value) {
        std::memcpy(data + at, &value, sizeof(T));
    }
    [[nodiscard]] uint64_t Base() const { return reinterpret_cast<uintptr_t>(data); }
    [[nodiscard]] std::vector<uint8_t> Bytes() const { return {data, data + size}; }

    std::vector<uint8_t> storage;
    uint8_t* data;
    uint64_t size;
};

const uint64_t kImageRecord = effimagewriter::EmitterRecordOffset(0);
const uint64_t kTextureBlockField = Layout::kTextureReferences + 152;
const uint64_t kChildBlockField = Layout::kChildRecords + 3 * Layout::kChildRecordSize + Layout::kChildBlock;
const uint64_t kColorBlockField = Layout::kColorSets + Layout::kColorSetSize + 120;

BlockDesc TwoCurveBlock() {
    return BlockDesc{{{true, {{0, 1.5f, 2.5f}, {30, -4.0f, 8.0f}}}, {false, {}}}};
}

// One emitter with blocks on fields of every kind, one texture reference and two pairs.
EffectDesc FullEffect() {
    EmitterDesc emitter;
    emitter.textures = {"tex_spark"};
    for (uint64_t field : {uint64_t{2160}, uint64_t{2416}, uint64_t{8144}, uint64_t{13256}, kTextureBlockField,
                           kChildBlockField, kColorBlockField, uint64_t{Layout::kBlockTables + 7 * 40 + 32}}) {
        emitter.blocks[field] = TwoCurveBlock();
    }
    emitter.addressPairs = {{0, 64}, {kImageRecord, 0}};
    return EffectDesc{.emitters = {emitter}};
}

TEST(EffectImageRelocation, EveryOffsetBecomesTheAddressOfWhatTheWriterPutThere) {
    const std::vector<uint8_t> written = effimagewriter::WriteEffectImage(FullEffect());
    const AlignedImage before(written);
    AlignedImage image(written);
    ASSERT_EQ(RelocateEffectImage(image.data, image.size), image.data);
    EXPECT_EQ(image.Read<uint8_t>(Layout::kRelocatedByte), 1);

    const EffectDesc effect = FullEffect();
    for (const auto& [field, block] : effect.emitters[0].blocks) {
        SCOPED_TRACE(field);
        const uint64_t stored = before.Read<uint64_t>(kImageRecord + field);
        ASSERT_NE(stored, 0u);
        const uint64_t address = image.Read<uint64_t>(kImageRecord + field);
        EXPECT_EQ(address, image.Base() + stored);
        const auto* blockBytes = reinterpret_cast<const uint8_t*>(address);
        uint64_t curve = 0;
        uint64_t absent = 1;
        std::memcpy(&curve, blockBytes + Layout::kBlockEntries, 8);
        std::memcpy(&absent, blockBytes + Layout::kBlockEntries + 8, 8);
        EXPECT_EQ(absent, 0u) << "an empty entry stays empty";
        float y = 0;
        uint16_t frame = 0;
        std::memcpy(&frame, reinterpret_cast<const uint8_t*>(curve) + Layout::kCurveKeys + Layout::kCurveKeySize, 2);
        std::memcpy(&y, reinterpret_cast<const uint8_t*>(curve) + Layout::kCurveKeys + Layout::kCurveKeySize + Layout::kKeyY, 4);
        EXPECT_EQ(frame, 30);
        EXPECT_EQ(y, 8.0f);
    }
    EXPECT_EQ(image.Read<uint64_t>(kImageRecord + 2168), 0u) << "a field without a block stays 0";

    // The pair table and both offsets of every pair move, zero ones included.
    const uint64_t table = image.Read<uint64_t>(kImageRecord + Layout::kAddressPairTable);
    EXPECT_EQ(table, image.Base() + before.Read<uint64_t>(kImageRecord + Layout::kAddressPairTable));
    const uint64_t pairs = table - image.Base();
    EXPECT_EQ(image.Read<uint64_t>(pairs), image.Base());
    EXPECT_EQ(image.Read<uint64_t>(pairs + 16), image.Base() + 64);
    EXPECT_EQ(image.Read<uint64_t>(pairs + 24), image.Base() + kImageRecord);
    EXPECT_EQ(image.Read<uint64_t>(pairs + 40), image.Base());
}

TEST(EffectImageRelocation, ARelocatedImageIsAnsweredUnchanged) {
    AlignedImage image(effimagewriter::WriteEffectImage(FullEffect()));
    ASSERT_NE(RelocateEffectImage(image.data, image.size), nullptr);
    const std::vector<uint8_t> once = image.Bytes();
    EXPECT_EQ(RelocateEffectImage(image.data, image.size), image.data);
    EXPECT_EQ(image.Bytes(), once);
}

TEST(EffectImageRelocation, ABlockNamedByTwoFieldsHasItsEntriesMovedOnce) {
    EmitterDesc emitter;
    emitter.sharedBlockFields = {2160, 8152};
    emitter.sharedBlock = TwoCurveBlock();
    AlignedImage image(effimagewriter::WriteEffectImage({.emitters = {emitter}}));
    const uint64_t block = image.Read<uint64_t>(kImageRecord + 2160);
    const uint64_t curve = image.Read<uint64_t>(block + Layout::kBlockEntries);
    ASSERT_NE(RelocateEffectImage(image.data, image.size), nullptr);
    EXPECT_EQ(image.Read<uint64_t>(kImageRecord + 8152), image.Base() + block);
    EXPECT_EQ(image.Read<uint64_t>(block + Layout::kBlockEntries), image.Base() + curve);
}

TEST(EffectImageRelocation, OldRevisionsGetChildTimingFlagsAndBlockCounts) {
    EmitterDesc emitter;
    emitter.childRecords = {{.flags = 0, .times = {0, 0, 0.5f, 0, 0}, .name = ""},
                            {.flags = Layout::kChildStartsOnTime, .times = {}, .name = ""},
                            {.flags = 0, .times = {1.0f, -1.0f, 0, 0, 0}, .name = ""}};
    emitter.blocks = {{2160, {}}, {2224, {}}, {8160, {}}, {kChildBlockField, {}}, {kColorBlockField, {}}};
    emitter.words = {{Layout::kGroupABlockCount, 77}, {Layout::kOtherBlockCount, 88}};
    const auto childFlags = [](const AlignedImage& image, uint32_t k) {
        return image.Read<uint8_t>(kImageRecord + Layout::kChildRecords + k * Layout::kChildRecordSize);
    };

    AlignedImage old(effimagewriter::WriteEffectImage({.revisionDigit = -50, .emitters = {emitter}}));
    ASSERT_EQ(EffectImageRevision(old.data), 50);
    ASSERT_NE(RelocateEffectImage(old.data, old.size), nullptr);
    EXPECT_EQ(childFlags(old, 0), Layout::kChildHasTiming);
    EXPECT_EQ(childFlags(old, 1), Layout::kChildStartsOnTime | Layout::kChildHasTiming);
    EXPECT_EQ(childFlags(old, 2), 0) << "times that sum to 0 give no timing";
    EXPECT_EQ(old.Read<uint32_t>(kImageRecord + Layout::kGroupABlockCount), 2u);
    EXPECT_EQ(old.Read<uint32_t>(kImageRecord + Layout::kOtherBlockCount), 3u);

    AlignedImage current(effimagewriter::WriteEffectImage({.emitters = {emitter}}));
    ASSERT_EQ(EffectImageRevision(current.data), 100);
    ASSERT_NE(RelocateEffectImage(current.data, current.size), nullptr);
    EXPECT_EQ(childFlags(current, 0), 0);
    EXPECT_EQ(current.Read<uint32_t>(kImageRecord + Layout::kGroupABlockCount), 77u);
    EXPECT_EQ(current.Read<uint32_t>(kImageRecord + Layout::kOtherBlockCount), 88u);
}

// Each case spoils a sound image; the relocation refuses it and changes no byte.
TEST(EffectImageRelocation, ImagesThatDoNotHoldTogetherAreRefusedUntouched) {
    const uint64_t block = AlignedImage(effimagewriter::WriteEffectImage(FullEffect())).Read<uint64_t>(kImageRecord + 2160);
    const uint64_t curve = AlignedImage(effimagewriter::WriteEffectImage(FullEffect())).Read<uint64_t>(block + 16);
    struct Case {
        const char* name;
        std::function<void(AlignedImage*)> spoil;
    };
    const std::vector<Case> cases = {
        {"version 11", [](AlignedImage* i) { i->Write<uint8_t>(Layout::kVersionByte, 11); }},
        {"reserved word set", [](AlignedImage* i) { i->Write<uint16_t>(Layout::kReservedWord, 1); }},
        {"more emitters than bytes", [](AlignedImage* i) { i->Write<uint32_t>(Layout::kEmitterCount, 2); }},
        {"huge emitter count", [](AlignedImage* i) { i->Write<uint32_t>(Layout::kEmitterCount, 0xFFFFFFFFu); }},
        {"block past the end", [](AlignedImage* i) { i->Write<uint64_t>(kImageRecord + 2168, i->size - 8); }},
        {"block inside the records", [](AlignedImage* i) { i->Write<uint64_t>(kImageRecord + 2168, kImageRecord + 100); }},
        {"block offset wraps", [](AlignedImage* i) { i->Write<uint64_t>(kImageRecord + 2168, ~uint64_t{0} - 4); }},
        {"block entries past the end", [block](AlignedImage* i) { i->Write<uint16_t>(block + 10, 0xFFFF); }},
        {"curve keys past the end", [curve](AlignedImage* i) { i->Write<uint16_t>(curve + 2, 0xFFFF); }},
        {"curve past the end", [block](AlignedImage* i) { i->Write<uint64_t>(block + 16, i->size); }},
        // A block starting 8 bytes before another, whose second entry is the other's first.
        {"overlapping blocks",
         [](AlignedImage* i) {
             const uint64_t other = i->Read<uint64_t>(kImageRecord + 2416);
             i->Write<uint16_t>(other + 2, 2);
             i->Write<uint64_t>(kImageRecord + 2168, other - 8);
         }},
        {"too many listed children", [](AlignedImage* i) { i->Write<uint8_t>(kImageRecord, 17); }},
        {"too many textures", [](AlignedImage* i) { i->Write<uint32_t>(kImageRecord + Layout::kTextureReferenceCount, 5); }},
        {"unterminated child name",
         [](AlignedImage* i) { std::memset(i->data + kImageRecord + Layout::kListedChildNames, 'a', 132); }},
        {"unterminated model name",
         [](AlignedImage* i) { std::memset(i->data + kImageRecord + Layout::kModelName, 'm', Layout::kModelNameSize); }},
        {"pair table past the end",
         [](AlignedImage* i) { i->Write<uint32_t>(kImageRecord + Layout::kAddressPairCount, 1000); }},
        {"pair outside the image",
         [](AlignedImage* i) {
             i->Write<uint64_t>(i->Read<uint64_t>(kImageRecord + Layout::kAddressPairTable) + 16, i->size);
         }},
        {"shorter than the header", [](AlignedImage*) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlignedImage image(effimagewriter::WriteEffectImage(FullEffect()));
        c.spoil(&image);
        const uint64_t size = std::string(c.name) == "shorter than the header" ? Layout::kHeaderSize - 1 : image.size;
        const std::vector<uint8_t> spoiled = image.Bytes();
        const char* reason = nullptr;
        EXPECT_EQ(RelocateEffectImage(image.data, size, &reason), nullptr);
        EXPECT_NE(reason, nullptr);
        EXPECT_EQ(image.Bytes(), spoiled);
    }
}

}  // namespace
}  // namespace rk::eff
