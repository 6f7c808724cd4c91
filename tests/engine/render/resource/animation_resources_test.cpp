#include "engine/render/resource/animation_resources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/base/blob_object.h"
#include "engine/render/base/name_symbol_table.h"
#include "tools/model_writer/animation_writer.h"

namespace rk::vadrel {
namespace {

using modelwriter::AnimationDesc;
using modelwriter::AnimationEntryDesc;
using modelwriter::AnimationKind;
using modelwriter::AnimationTrackDesc;
using Bytes = std::vector<uint8_t>;

// The object with one reference for the test.
template <typename Object>
RefPtr<Object> Hold(Object* object) {
    return RefPtr<Object>(object);
}

bool IsName(const NameSymbolEntry* entry, const char* text) {
    return entry != nullptr && std::strcmp(entry->GetText(), text) == 0;
}

AnimationTrackDesc Track(uint8_t channel, std::vector<std::pair<float, float>> keys, uint8_t interpolation = 0) {
    AnimationTrackDesc track;
    track.channel = channel;
    track.interpolation = interpolation;
    track.keys = std::move(keys);
    return track;
}

AnimationEntryDesc Ranged(std::string name, float rate, float start, float end, std::vector<AnimationTrackDesc> tracks) {
    AnimationEntryDesc entry;
    entry.name = std::move(name);
    entry.frameRate = rate;
    entry.startFrame = start;
    entry.endFrame = end;
    entry.tracks = std::move(tracks);
    return entry;
}

TEST(FindKeySegmentTest, HalvingAndHintedSearchFindTheSegment) {
    const AnimationKey keys[] = {{0, 0}, {10, 1}, {20, 2}, {30, 3}};
    struct Case {
        uint32_t count;
        float time;
        int32_t hint;
        int32_t segment;
    };
    const Case cases[] = {
        {0, 5, -1, -1},   {1, 0, -1, 0},    {1, 5, -1, -1},   {4, -5, -1, 0},  {4, 0, -1, 0},
        {4, 15, -1, 1},   {4, 20, -1, 2},   {4, 30, -1, 2},   {4, 35, -1, 2},  {2, 10, -1, 0},
        {0, 5, 0, -1},    {4, 15, 0, 1},    {4, 25, 1, 2},    {4, 35, 1, 3},   {4, 5, 2, 0},
        {4, -5, 0, 0},    {4, 12, 9, 1},    {4, 30, 3, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindKeySegment(keys, c.count, c.time, c.hint), c.segment)
            << "count " << c.count << " time " << c.time << " hint " << c.hint;
    }
}

TEST(SampleAnimationTrackTest, InterpolatesStepsAndJumpsAtEqualTimes) {
    const AnimationKey keys[] = {{0, 0}, {10, 1}, {10, 5}, {20, 9}};
    const AnimationTrack track{0, 0, 4, 0, keys};
    struct Case {
        float time;
        bool step;
        int32_t hint;
        float value;
    };
    const Case cases[] = {
        {5, false, -1, 0.5f}, {-5, false, -1, 0.0f}, {15, false, -1, 7.0f}, {25, false, -1, 9.0f},
        {5, true, -1, 0.0f},  {15, true, -1, 5.0f},
        // Two keys at frame 10: at and after it the later value, before it the earlier.
        {10, false, -1, 5.0f}, {10, false, 1, 5.0f},
    };
    for (const Case& c : cases) {
        float value = -100.0f;
        ASSERT_TRUE(SampleAnimationTrack(track, c.time, c.step, c.hint, &value));
        EXPECT_FLOAT_EQ(value, c.value) << "time " << c.time << " step " << c.step;
    }
    // A jump at the end: the search limits the segment to the last pair, which has one time.
    const AnimationKey jump[] = {{0, 0}, {10, 1}, {10, 3}};
    const AnimationTrack last{0, 0, 3, 0, jump};
    for (const float time : {9.0f, 10.0f, 12.0f}) {
        float value = -100.0f;
        ASSERT_TRUE(SampleAnimationTrack(last, time, false, -1, &value));
        EXPECT_FALSE(std::isnan(value)) << time;
        EXPECT_FLOAT_EQ(value, time < 10.0f ? 0.9f : 3.0f) << time;
    }
    float untouched = 4.0f;
    const AnimationTrack empty{0, 0, 0, 0, nullptr};
    EXPECT_FALSE(SampleAnimationTrack(empty, 1.0f, false, -1, &untouched));
    EXPECT_EQ(untouched, 4.0f);
}

AnimationDesc TwoEntryMaterial() {
    AnimationDesc desc;
    desc.kind = AnimationKind::Material;
    desc.name = "ar_mat_body";
    desc.entries = {Ranged("", 60, 0, 10, {Track(0, {{0, 7}})}),
                    Ranged("", 30, 0, 60,
                           {Track(0, {{0, 0}, {60, 1}}), Track(16, {{0, 0.25f}, {60, 0.25f}}), Track(17, {{0, 2}, {60, 2}}),
                            Track(19, {{0, 4}, {60, 4}}), Track(20, {{0, 8}, {60, 8}}), Track(5, {}),
                            // One key only: past it the track has no segment and writes nothing.
                            Track(6, {{0, 3}})})};
    return desc;
}

TEST(MaterialAnimationTest, LastEntryRemainsInSecondsAndSamplesIntoItsSlots) {
    const Bytes block = modelwriter::WriteAnimation(TwoEntryMaterial());
    const char* reason = nullptr;
    auto animation = Hold(ReadMaterialAnimation(nullptr, block.data(), block.size(), &reason));
    ASSERT_NE(animation.Get(), nullptr) << reason;
    EXPECT_EQ(animation->QueryInterface(kTagMaterialAnimation), animation.Get());
    EXPECT_EQ(animation->QueryInterface(kTagUvAnimation), nullptr);
    EXPECT_TRUE(IsName(animation->materialName, "ar_mat_body"));
    EXPECT_EQ(animation->trackCount, 7u);
    EXPECT_FLOAT_EQ(animation->frameRate, 30.0f);
    EXPECT_FLOAT_EQ(animation->startTime, 0.0f);
    EXPECT_FLOAT_EQ(animation->endTime, 2.0f);

    float out[MaterialAnimation::kOutputCount];
    for (float& value : out) value = -1.0f;
    const uint32_t mask = animation->Sample(30.0f, out);
    EXPECT_EQ(mask, (1u << 0) | (1u << 19) | (1u << 16) | (1u << 18));
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[20], 0.25f);
    EXPECT_FLOAT_EQ(out[16], 2.0f);
    EXPECT_FLOAT_EQ(out[18], 4.0f);
    for (const int untouched : {1, 5, 6, 17, 19, 21, 23}) EXPECT_EQ(out[untouched], -1.0f) << untouched;
}

TEST(UvAnimationTest, NameListsAreSplitWithoutChangingTheBlock) {
    AnimationDesc desc;
    desc.kind = AnimationKind::Uv;
    desc.version = 2;
    desc.name = "ar_uv_water";
    desc.shared = "ar_tex_a/ar_tex_b";
    desc.entries = {Ranged("", 30, 0, 30, {}), Ranged("", 60, 0, 60, {})};
    const Bytes block = modelwriter::WriteAnimation(desc);
    Bytes copy = block;
    auto shared = Hold(ReadUvAnimation(nullptr, copy.data(), copy.size()));
    ASSERT_NE(shared.Get(), nullptr);
    EXPECT_EQ(copy, block);
    EXPECT_TRUE(IsName(shared->animationName, "ar_uv_water"));
    EXPECT_FLOAT_EQ(shared->frameRate, 30.0f);  // the first entry's
    EXPECT_FLOAT_EQ(shared->endTime, 1.0f);
    ASSERT_EQ(shared->entryCount, 2u);
    for (uint32_t e = 0; e < 2; ++e) {
        ASSERT_EQ(shared->entries[e].nameCount, 2u);
        EXPECT_TRUE(IsName(shared->entries[e].names[0], "ar_tex_a"));
        EXPECT_TRUE(IsName(shared->entries[e].names[1], "ar_tex_b"));
    }

    desc.version = 3;
    desc.shared.clear();
    desc.entries[0].name = "ar_tex_c";
    desc.entries[1].name = "ar_tex_d//ar_tex_e/";
    const Bytes own = modelwriter::WriteAnimation(desc);
    auto perEntry = Hold(ReadUvAnimation(nullptr, own.data(), own.size()));
    ASSERT_NE(perEntry.Get(), nullptr);
    ASSERT_EQ(perEntry->entries[0].nameCount, 1u);
    EXPECT_TRUE(IsName(perEntry->entries[0].names[0], "ar_tex_c"));
    ASSERT_EQ(perEntry->entries[1].nameCount, 2u);
    EXPECT_TRUE(IsName(perEntry->entries[1].names[1], "ar_tex_e"));

    for (const uint32_t version : {0u, 1u, 4u}) {
        desc.version = version;
        const Bytes unknown = modelwriter::WriteAnimation(desc);
        const char* reason = nullptr;
        EXPECT_EQ(ReadUvAnimation(nullptr, unknown.data(), unknown.size(), &reason), nullptr) << version;
        EXPECT_NE(reason, nullptr);
    }
}

TEST(UvAnimationTest, TransformComposesChannelsWithHintsAndScaleOffset) {
    constexpr float kQuarterTurn = 1.5707964f;
    AnimationDesc desc;
    desc.kind = AnimationKind::Uv;
    desc.version = 3;
    desc.entries = {Ranged("ar_tex_f", 30, 0, 30,
                           {Track(0, {{0, 0}, {10, 1}}), Track(1, {{0, 3}, {10, 5}}, 1), Track(2, {{0, kQuarterTurn}, {30, kQuarterTurn}}),
                            Track(3, {{0, 2}, {30, 2}}), Track(4, {{0, 4}, {30, 4}}), Track(9, {{0, 99}, {30, 99}})})};
    const Bytes block = modelwriter::WriteAnimation(desc);
    auto animation = Hold(ReadUvAnimation(nullptr, block.data(), block.size()));
    ASSERT_NE(animation.Get(), nullptr);
    float out[8];
    int32_t hints[UvAnimation::kChannelCount] = {-1, -1, -1, -1, -1};
    animation->SampleTransform(0, 5.0f, out, hints, nullptr);
    const float expected[8] = {0.0f, -1.0f, 1.0f, 0.0f, 0.5f, 3.0f, 0.0f, 0.0f};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(out[i], expected[i], 1e-6f) << i;
    EXPECT_EQ(hints[0], 0);
    animation->SampleTransform(0, 12.0f, out, hints, nullptr);
    EXPECT_FLOAT_EQ(out[5], 5.0f);
    EXPECT_EQ(hints[1], 1);

    const float scaleOffset[10] = {2, 1, 1, 0, 0, 0, 1, 0, 1, 0};  // tu × 2 + 1, rotation × 0
    animation->SampleTransform(0, 5.0f, out, nullptr, scaleOffset);
    EXPECT_FLOAT_EQ(out[4], 2.0f);
    EXPECT_FLOAT_EQ(out[0], 2.0f);
    EXPECT_FLOAT_EQ(out[3], 4.0f);
    EXPECT_NEAR(out[1], 0.0f, 1e-6f);
}

TEST(TexturePatternAnimationTest, ReadsTexturesAndPicksIndices) {
    AnimationDesc desc;
    desc.kind = AnimationKind::TexturePattern;
    desc.version = 1;
    desc.name = "ar_mat_face";
    desc.shared = "ar_param_diffuse";
    desc.textures = {"ar_eye_0", "ar_eye_1", "ar_eye_2"};
    desc.entries = {Ranged("", 30, 0, 30, {Track(0, {}), Track(0, {{0, 0}, {10, 1.9f}, {20, 2}})}),
                    Ranged("", 30, 0, 30, {Track(0, {{0, 1}})})};
    const Bytes block = modelwriter::WriteAnimation(desc);
    auto animation = Hold(ReadTexturePatternAnimation(nullptr, block.data(), block.size()));
    ASSERT_NE(animation.Get(), nullptr);
    EXPECT_TRUE(IsName(animation->materialName, "ar_mat_face"));
    ASSERT_EQ(animation->textureCount, 3u);
    EXPECT_TRUE(IsName(animation->textureNames[2], "ar_eye_2"));
    ASSERT_EQ(animation->entryCount, 2u);
    EXPECT_TRUE(IsName(animation->entries[1].parameterName, "ar_param_diffuse"));
    struct Case {
        uint32_t entry;
        float frame;
        int32_t index;
    };
    const Case cases[] = {{0, 5, 0}, {0, 15, 1}, {0, 25, 1}, {1, 0, 1}, {1, 5, -1}, {2, 0, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(animation->SampleIndex(c.entry, c.frame), c.index) << c.entry << " at " << c.frame;
    }

    desc.version = 2;
    desc.entries[1].name = "ar_param_mask";
    const Bytes own = modelwriter::WriteAnimation(desc);
    auto perEntry = Hold(ReadTexturePatternAnimation(nullptr, own.data(), own.size()));
    ASSERT_NE(perEntry.Get(), nullptr);
    EXPECT_TRUE(IsName(perEntry->entries[1].parameterName, "ar_param_mask"));
    EXPECT_EQ(perEntry->entries[0].parameterName, nullptr);
    desc.version = 3;
    const Bytes unknown = modelwriter::WriteAnimation(desc);
    EXPECT_EQ(ReadTexturePatternAnimation(nullptr, unknown.data(), unknown.size()), nullptr);
}

TEST(VisibilityAnimationTest, ValuesAboveOneHalfShow) {
    AnimationDesc desc;
    desc.kind = AnimationKind::Visibility;
    desc.entries = {Ranged("ar_mesh_hat", 30, 0, 60, {Track(0, {{0, 0.5f}, {10, 0.51f}, {20, 0}})}),
                    Ranged("ar_mesh_cape", 60, 30, 60, {Track(0, {{0, 1}})})};
    const Bytes block = modelwriter::WriteAnimation(desc);
    auto animation = Hold(ReadVisibilityAnimation(nullptr, block.data(), block.size()));
    ASSERT_NE(animation.Get(), nullptr);
    ASSERT_EQ(animation->entryCount, 2u);
    EXPECT_EQ(animation->name, nullptr);
    EXPECT_TRUE(IsName(animation->entries[1].meshName, "ar_mesh_cape"));
    EXPECT_FLOAT_EQ(animation->entries[1].startTime, 0.5f);
    EXPECT_FLOAT_EQ(animation->entries[1].endTime, 1.0f);
    struct Case {
        uint32_t entry;
        float frame;
        uint8_t visible;
    };
    // At and past the last key the search stands on the pair before it, as every kind does.
    const Case cases[] = {{0, 5, 0}, {0, 10, 1}, {0, 15, 1}, {0, 20, 1}, {0, 50, 1}, {1, 0, 1}, {1, 5, 7}};
    for (const Case& c : cases) {
        uint8_t visible = 7;
        animation->SampleVisible(c.entry, c.frame, &visible);
        EXPECT_EQ(visible, c.visible) << c.entry << " at " << c.frame;
    }
}

TEST(MorphAnimationTest, WeightsAreReadAsFractions) {
    AnimationDesc desc;
    desc.kind = AnimationKind::Morph;
    AnimationTrackDesc smile = Track(0, {{0, 0}, {30, 100}});
    smile.target = "ar_smile";
    desc.entries = {Ranged("", 30, 0, 60, {smile})};
    const Bytes block = modelwriter::WriteAnimation(desc);
    auto animation = Hold(ReadMorphAnimation(nullptr, block.data(), block.size()));
    ASSERT_NE(animation.Get(), nullptr);
    ASSERT_EQ(animation->trackCount, 1u);
    EXPECT_TRUE(IsName(animation->tracks[0].targetName, "ar_smile"));
    ASSERT_EQ(animation->tracks[0].keyCount, 2u);
    EXPECT_FLOAT_EQ(animation->tracks[0].keys[1].value, 1.0f);
    EXPECT_FLOAT_EQ(animation->tracks[0].keys[1].time, 30.0f);
    EXPECT_FLOAT_EQ(animation->endTime, 2.0f);
}

AnimationEntryDesc Setting(std::string name, uint8_t kind, uint32_t settingCount, std::vector<AnimationTrackDesc> tracks) {
    AnimationEntryDesc entry;
    entry.name = std::move(name);
    entry.kind = kind;
    entry.flag = 5;
    entry.first = {1, 2, 3};
    for (uint32_t i = 0; i < settingCount; ++i) entry.settings.push_back(10.0f + static_cast<float>(i));
    entry.tracks = std::move(tracks);
    return entry;
}

TEST(CameraAnimationTest, KindsFillTheirOwnGroups) {
    constexpr uint32_t kCameraSettings = 14;  // +24 to +76
    AnimationDesc desc;
    desc.kind = AnimationKind::Camera;
    AnimationTrackDesc second = Track(3, {{0, 1}});
    second.second = 9;
    desc.entries = {Setting("ar_cam_target", 0, kCameraSettings, {Track(0, {{0, 4}})}),
                    Setting("ar_cam_turn", 1, kCameraSettings, {second})};
    const Bytes block = modelwriter::WriteAnimation(desc);
    auto animation = Hold(ReadCameraAnimation(nullptr, block.data(), block.size()));
    ASSERT_NE(animation.Get(), nullptr);
    ASSERT_EQ(animation->entryCount, 2u);
    const CameraAnimation::Entry& target = animation->entries[0];
    const CameraAnimation::Entry& turn = animation->entries[1];
    EXPECT_TRUE(IsName(target.name, "ar_cam_target"));
    EXPECT_EQ(target.flag, 5u);
    EXPECT_FLOAT_EQ(target.first[2], 3.0f);
    EXPECT_FLOAT_EQ(target.second[0], 10.0f);  // +24
    EXPECT_FLOAT_EQ(target.triple[0], 13.0f);  // +36
    EXPECT_EQ(target.quadruple[0], 0.0f);
    EXPECT_EQ(target.form, 2u);
    EXPECT_FLOAT_EQ(turn.quadruple[0], 16.0f);  // +48
    EXPECT_EQ(turn.triple[0], 0.0f);
    EXPECT_EQ(turn.form, 3u);
    EXPECT_FLOAT_EQ(turn.last[3], 23.0f);  // +76
    EXPECT_EQ(turn.one, 1u);
    ASSERT_EQ(turn.trackCount, 1u);
    EXPECT_EQ(turn.tracks[0].channel, 3u);
    EXPECT_EQ(turn.tracks[0].mode, 9u);
}

TEST(LightAnimationTest, ScalesDistancesAndTheirChannels) {
    constexpr uint32_t kLightSettings = 28;
    AnimationDesc desc;
    desc.kind = AnimationKind::Light;
    desc.entries = {Setting("ar_light_key", 2, kLightSettings,
                            {Track(18, {{0, 3}}), Track(19, {{0, 3}}), Track(25, {{0, 3}}), Track(26, {{0, 3}})})};
    const Bytes block = modelwriter::WriteAnimation(desc);
    auto animation = Hold(ReadLightAnimation(nullptr, block.data(), block.size()));
    ASSERT_NE(animation.Get(), nullptr);
    ASSERT_EQ(animation->entryCount, 1u);
    const LightAnimation::Entry& entry = animation->entries[0];
    EXPECT_TRUE(IsName(entry.name, "ar_light_key"));
    EXPECT_EQ(entry.kind, 2u);
    EXPECT_FLOAT_EQ(entry.settings[27], 37.0f);  // +132
    animation->Scale(2.0f);
    for (uint32_t i = 0; i < LightAnimation::kSettingCount; ++i) {
        const bool distance = (i >= 16 && i <= 18) || (i >= 22 && i <= 25);
        EXPECT_FLOAT_EQ(entry.settings[i], (10.0f + static_cast<float>(i)) * (distance ? 2.0f : 1.0f)) << i;
    }
    const float scaled[] = {3, 6, 6, 3};
    for (uint32_t t = 0; t < 4; ++t) EXPECT_FLOAT_EQ(entry.tracks[t].keys[0].value, scaled[t]) << t;
}

// Every kind's block, for the refusal tests.
std::vector<std::pair<AnimationDesc, const char*>> EveryKind() {
    std::vector<std::pair<AnimationDesc, const char*>> kinds;
    kinds.push_back({TwoEntryMaterial(), "material"});
    AnimationDesc uv;
    uv.kind = AnimationKind::Uv;
    uv.version = 3;
    uv.name = "ar_uv";
    uv.entries = {Ranged("ar_uv_a/ar_uv_b", 30, 0, 30, {Track(0, {{0, 1}, {5, 2}})})};
    kinds.push_back({uv, "uv"});
    AnimationDesc pattern;
    pattern.kind = AnimationKind::TexturePattern;
    pattern.version = 2;
    pattern.name = "ar_pt";
    pattern.textures = {"ar_pt_0", "ar_pt_1"};
    pattern.entries = {Ranged("ar_pt_param", 30, 0, 30, {Track(0, {{0, 1}})})};
    kinds.push_back({pattern, "texture pattern"});
    AnimationDesc visibility;
    visibility.kind = AnimationKind::Visibility;
    visibility.entries = {Ranged("ar_vis", 30, 0, 30, {Track(0, {{0, 1}})})};
    kinds.push_back({visibility, "visibility"});
    AnimationDesc camera;
    camera.kind = AnimationKind::Camera;
    camera.entries = {Setting("ar_cam", 0, 14, {Track(0, {{0, 1}})})};
    kinds.push_back({camera, "camera"});
    AnimationDesc light;
    light.kind = AnimationKind::Light;
    light.entries = {Setting("ar_light", 0, 28, {Track(19, {{0, 1}})})};
    kinds.push_back({light, "light"});
    AnimationDesc morph;
    morph.kind = AnimationKind::Morph;
    AnimationTrackDesc weight = Track(0, {{0, 50}});
    weight.target = "ar_morph";
    morph.entries = {Ranged("", 30, 0, 30, {weight})};
    kinds.push_back({morph, "morph"});
    return kinds;
}

// Reads the block as its kind and gives the object back; whether one was made.
bool ReadAs(AnimationKind kind, const uint8_t* data, uint64_t size, const char** reason) {
    IRenderResource* object = nullptr;
    switch (kind) {
        case AnimationKind::Material: object = ReadMaterialAnimation(nullptr, data, size, reason); break;
        case AnimationKind::Uv: object = ReadUvAnimation(nullptr, data, size, reason); break;
        case AnimationKind::TexturePattern: object = ReadTexturePatternAnimation(nullptr, data, size, reason); break;
        case AnimationKind::Visibility: object = ReadVisibilityAnimation(nullptr, data, size, reason); break;
        case AnimationKind::Camera: object = ReadCameraAnimation(nullptr, data, size, reason); break;
        case AnimationKind::Light: object = ReadLightAnimation(nullptr, data, size, reason); break;
        case AnimationKind::Morph: object = ReadMorphAnimation(nullptr, data, size, reason); break;
    }
    if (object == nullptr) return false;
    object->AddRef();
    object->Release();
    return true;
}

TEST(AnimationReaderTest, CutOrSpoiledBlocksAreRefusedWithAReason) {
    for (const auto& [desc, label] : EveryKind()) {
        const Bytes block = modelwriter::WriteAnimation(desc);
        const char* reason = nullptr;
        ASSERT_TRUE(ReadAs(desc.kind, block.data(), block.size(), &reason)) << label << ": " << reason;
        // Each cut copy lives in its own buffer, so a read past its end is caught.
        for (size_t cut = 0; cut < block.size(); ++cut) {
            const Bytes shorter(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(cut));
            reason = nullptr;
            if (!ReadAs(desc.kind, shorter.data(), shorter.size(), &reason)) {
                EXPECT_NE(reason, nullptr) << label << " cut to " << cut;
            }
        }
        EXPECT_FALSE(ReadAs(desc.kind, nullptr, 0, &reason)) << label;
        // Every word of the block turned to a large value: refused or read, never past the end.
        for (size_t at = 0; at + 4 <= block.size(); at += 4) {
            Bytes spoiled = block;
            spoiled[at] = 0x7F;
            (void)ReadAs(desc.kind, spoiled.data(), spoiled.size(), &reason);
        }
    }
}

TEST(AnimationReaderTest, RefusesZeroFrameRatesAndSharedKeysBeyondTheBlock) {
    AnimationDesc desc = TwoEntryMaterial();
    desc.entries[1].frameRate = 0.0f;
    const Bytes zero = modelwriter::WriteAnimation(desc);
    const char* reason = nullptr;
    EXPECT_EQ(ReadMaterialAnimation(nullptr, zero.data(), zero.size(), &reason), nullptr);
    ASSERT_NE(reason, nullptr);
    EXPECT_NE(std::string(reason).find("frame rate"), std::string::npos);

    // Entries that all name the first one, whose track holds every key of the pool: the
    // object would hold many times the keys the block has, so the block is refused.
    AnimationDesc many;
    many.kind = AnimationKind::Visibility;
    many.entries.push_back(Ranged("ar_vis_many", 30, 0, 30, {Track(0, std::vector<std::pair<float, float>>(64, {0, 1}))}));
    for (int e = 1; e < 200; ++e) many.entries.push_back(Ranged("ar_vis_many", 30, 0, 30, {}));
    Bytes block = modelwriter::WriteAnimation(many);
    ASSERT_TRUE(ReadAs(AnimationKind::Visibility, block.data(), block.size(), &reason)) << reason;
    const auto word = [&](size_t at) {
        return (uint32_t{block[at]} << 24) | (uint32_t{block[at + 1]} << 16) | (uint32_t{block[at + 2]} << 8) |
               uint32_t{block[at + 3]};
    };
    const size_t data = word(12);
    const size_t table = data + word(data) + 12;
    for (size_t e = 1; e < 200; ++e) std::memcpy(&block[table + 4 * e], &block[table], 4);
    reason = nullptr;
    EXPECT_FALSE(ReadAs(AnimationKind::Visibility, block.data(), block.size(), &reason));
    ASSERT_NE(reason, nullptr);
    EXPECT_NE(std::string(reason).find("keys"), std::string::npos) << reason;
}

TEST(AnimationReaderTest, BlobFormsReadTheBlobData) {
    const Bytes block = modelwriter::WriteAnimation(TwoEntryMaterial());
    BlobObject* blob = BlobObject::Create(block.size());
    ASSERT_NE(blob, nullptr);
    std::memcpy(blob->Data(), block.data(), block.size());
    RefPtr<BlobObject> held(blob);
    auto animation = Hold(ReadMaterialAnimation(nullptr, blob));
    ASSERT_NE(animation.Get(), nullptr);
    EXPECT_EQ(animation->trackCount, 7u);
    const char* reason = nullptr;
    EXPECT_EQ(ReadMorphAnimation(nullptr, static_cast<BlobObject*>(nullptr), &reason), nullptr);
    EXPECT_NE(reason, nullptr);
}

}  // namespace
}  // namespace rk::vadrel
