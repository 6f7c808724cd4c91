#include "engine/ui/orvanite/layout_data.h"

#include <gtest/gtest.h>

#include "tests/support/byte_patch.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/ui/orvanite/project.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tools/layout_writer/layout_dump.h"
#include "tools/layout_writer/layout_writer.h"

namespace Orvanite {
namespace {

using layout_writer::LayoutModel;

LayoutModel RichModel() {
    LayoutModel model = test::OneLayer({test::ImageCast("img", 1, 100, 50, 4)});
    layout_writer::TextureListModel list;
    list.name = "tex";
    list.textures.push_back({"label", "file_a", 256, 128, 3, {{0.0f, 0.0f, 0.5f, 0.5f}, {0.5f, 0.5f, 1.0f, 1.0f}}});
    list.textures.push_back({"second", "file_b", 64, 64, 0, {}});
    model.textureLists.push_back(list);
    model.otherChunks.push_back({0x58585858, {1, 2, 3, 4, 5, 6, 7, 8}});
    auto& layer = model.scenes[0].layers[0];
    layer.casts[0].firstChild = 1;
    layer.casts[0].image->crops[0] = {{0, 1, 0}, {0, 0, 1}};
    layer.casts[0].image->text = layout_writer::TextModel{};
    layer.casts[0].image->text->text = "hi";
    layer.casts[0].image->text->font = layout_writer::FontModel{{{u'h', 0, 0, 0}}};
    layer.casts[0].image->effect = layout_writer::EffectModel{1, std::vector<uint8_t>(40, 7)};
    layout_writer::CastModel slice;
    slice.name = "frame";
    slice.id = 2;
    slice.flags = kCastKindSlice;
    slice.slice = layout_writer::SliceModel{};
    slice.slice->columns = 2;
    slice.slice->rows = 1;
    slice.slice->cells.resize(2);
    slice.userData = std::vector<layout_writer::UserDataItemModel>{{"FONT", 3, {'s', 'a', 'n', 's'}}, {"ROWS", 0, {3, 0, 0, 0}}};
    layer.casts.push_back(slice);
    layout_writer::CastModel reference;
    reference.name = "ref";
    reference.id = 3;
    reference.flags = kCastKindReference;
    reference.reference = layout_writer::ReferenceModel{0, 1, 0, 0};
    layer.casts[1].nextSibling = 2;
    layer.casts.push_back(reference);
    model.scenes[0].cameras.push_back(layout_writer::CameraModel{});
    model.scenes[0].cameras[0].name = "cam";
    model.scenes[0].cameraIndex = 0;
    layout_writer::AnimationModel animation;
    animation.name = "in";
    animation.frameCount = 30;
    animation.links.push_back({1, {test::FloatTrack(0, kInterpolationLinear, {{0, 0.0f}, {30, 100.0f}})}});
    layer.animations.push_back(animation);
    layout_writer::LayerModel shown;  // after the last use of `layer`: the vector grows
    shown.name = "shown";
    shown.casts.push_back(test::ImageCast("inner", 9, 10, 10, 0));
    model.scenes[0].layers.push_back(shown);
    layout_writer::SceneModel skipped;
    skipped.name = "skipped";
    skipped.skip = 1;
    model.scenes.push_back(skipped);
    return model;
}

TEST(LayoutFile, DumpReadBackReproducesTheFileByteForByte) {
    const std::vector<uint8_t> file = layout_writer::WriteLayout(RichModel());
    LayoutModel dumped;
    std::string error;
    ASSERT_TRUE(layout_writer::DumpLayout(file, &dumped, &error)) << error;
    EXPECT_EQ(layout_writer::WriteLayout(dumped), file);
    EXPECT_NE(layout_writer::DescribeLayout(dumped).find("cast \"ref\""), std::string::npos);
}

TEST(LayoutFile, LoadsScenesLayersAndCastsSkippingUnknownChunksAndSkippedScenes) {
    std::vector<uint8_t> file = layout_writer::WriteLayout(RichModel());
    LayoutData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), LoadError::kNone);
    const auto project = Project::CreateFromData(data);
    ASSERT_NE(project, nullptr);
    ASSERT_EQ(project->GetScenes().size(), 1u);
    ASSERT_EQ(project->GetTextureLists().size(), 1u);
    EXPECT_EQ(project->GetTextureLists()[0].GetTextureName(1), "file_b");
    EXPECT_EQ(project->GetTextureLists()[0].GetTextureName(2), "");
    Scene* scene = project->FindScene("main");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(project->FindScene("skipped"), nullptr);
    EXPECT_EQ(data.Name(scene->GetCamera().name), "cam");
    Layer* layer = scene->FindLayer("ui");
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->FindCast("frame"), nullptr);
    EXPECT_EQ(layer->FindCast("frame")->GetParent(), layer->FindCast("img"));
    EXPECT_EQ(layer->FindCast("nothing"), nullptr);
    const Cast* reference = layer->FindCast("ref");
    ASSERT_NE(reference, nullptr);
    ASSERT_NE(reference->GetShownLayer(), nullptr);
    EXPECT_EQ(reference->GetShownLayer()->GetName(), "shown");
}

// What reads the texture lists alone gets the lists of the whole project and no scene.
TEST(LayoutFile, AProjectWithoutScenesHoldsTheSameTextureLists) {
    std::vector<uint8_t> file = layout_writer::WriteLayout(RichModel());
    LayoutData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), LoadError::kNone);
    const auto whole = Project::CreateFromData(data);
    const auto listsOnly = Project::CreateWithoutScenes(data);
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(listsOnly, nullptr);
    EXPECT_TRUE(listsOnly->GetScenes().empty());
    EXPECT_EQ(listsOnly->GetName(), whole->GetName());
    ASSERT_EQ(listsOnly->GetTextureLists().size(), whole->GetTextureLists().size());
    for (size_t l = 0; l < whole->GetTextureLists().size(); ++l) {
        const TextureList& expected = whole->GetTextureLists()[l];
        const TextureList& got = listsOnly->GetTextureLists()[l];
        EXPECT_EQ(got.GetName(), expected.GetName());
        ASSERT_EQ(got.GetCount(), expected.GetCount());
        for (uint32_t t = 0; t < expected.GetCount(); ++t) {
            EXPECT_EQ(got.GetTextureName(t), expected.GetTextureName(t)) << l << ' ' << t;
            EXPECT_EQ(got.GetTextureFlags(t), expected.GetTextureFlags(t)) << l << ' ' << t;
        }
    }
    EXPECT_EQ(Project::CreateWithoutScenes(LayoutData()), nullptr);
}

// Scenes "a" (skipped), "a", "b" and "a" again, each with layers named after it.
LayoutModel NamedScenesModel() {
    LayoutModel model;
    model.projectName = "scenes";
    const auto addScene = [&model](const char* name, uint8_t skip, std::vector<const char*> layers) {
        layout_writer::SceneModel scene;
        scene.name = name;
        scene.skip = skip;
        for (const char* layerName : layers) {
            layout_writer::LayerModel layer;
            layer.name = layerName;
            layer.casts.push_back(test::ImageCast("img", 1, 10, 10, 0));
            scene.layers.push_back(std::move(layer));
        }
        model.scenes.push_back(std::move(scene));
    };
    addScene("a", 1, {"a_skipped"});
    addScene("a", 0, {"a_first"});
    addScene("b", 0, {"b_one", "b_two"});
    addScene("a", 0, {"a_again"});
    return model;
}

struct OneSceneCase {
    const char* name;
    std::vector<std::string> layers;  // of the one scene built; none when no scene is
};
class OneSceneProjectTest : public testing::TestWithParam<OneSceneCase> {};

// A player of one scene gets exactly the scene the whole project's FindScene (or, for no name,
// its first scene) would have given it, and nothing of the others.
TEST_P(OneSceneProjectTest, BuildsOnlyTheSceneAWholeProjectWouldHaveFound) {
    std::vector<uint8_t> file = layout_writer::WriteLayout(NamedScenesModel());
    LayoutData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), LoadError::kNone);
    const auto project = Project::CreateWithScene(data, GetParam().name);
    ASSERT_NE(project, nullptr);
    std::vector<std::string> layers;
    for (const auto& scene : project->GetScenes()) {
        for (const auto& layer : scene->GetLayers()) layers.emplace_back(layer->GetName());
    }
    EXPECT_EQ(layers, GetParam().layers);
    EXPECT_LE(project->GetScenes().size(), 1u);
    EXPECT_EQ(project->GetTextureLists().size(), Project::CreateFromData(data)->GetTextureLists().size());
}
INSTANTIATE_TEST_SUITE_P(Table, OneSceneProjectTest, testing::Values(
    OneSceneCase{"a", {"a_first"}},
    OneSceneCase{"b", {"b_one", "b_two"}},
    OneSceneCase{"", {"a_first"}},
    OneSceneCase{"c", {}}));

TEST(LayoutFile, AOneSceneProjectNeedsALoadedImage) {
    EXPECT_EQ(Project::CreateWithScene(LayoutData(), "a"), nullptr);
}

TEST(LayoutFile, CameraIndexNoneOrNoCamerasUseTheDefault) {
    for (const uint16_t index : {uint16_t{0}, uint16_t{0xFFFF}}) {
        LayoutModel model = RichModel();
        model.scenes[0].cameraIndex = index;
        std::vector<uint8_t> file = layout_writer::WriteLayout(model);
        LayoutData data;
        ASSERT_EQ(data.Load(file.data(), file.size()), LoadError::kNone);
        const auto project = Project::CreateFromData(data);
        const bool isDefault = &project->GetScenes()[0]->GetCamera() == &project->GetDefaultCamera();
        EXPECT_EQ(isDefault, index == 0xFFFF);
    }
}

struct DamageCase {
    const char* name;
    void (*damage)(std::vector<uint8_t>&);
    LoadError expected;
};

uint32_t RelocationOffset(const std::vector<uint8_t>& file) {
    uint32_t offset = 0;
    std::memcpy(&offset, file.data() + offsetof(FileHeader, relocationOffset), 4);
    return offset;
}


class LayoutDamageTest : public testing::TestWithParam<DamageCase> {};

TEST_P(LayoutDamageTest, DamagedFilesAreRefusedAndLeftUntouched) {
    std::vector<uint8_t> file = layout_writer::WriteLayout(RichModel());
    GetParam().damage(file);
    // The image lies in a larger buffer: zero bytes (a valid offset) one pointer wide follow
    // it, so a bound off by a pointer's size reads them and answers wrongly instead of
    // reading past the buffer.
    constexpr size_t kPointerSize = sizeof(uint64_t);
    const uint64_t fileSize = file.size();
    file.resize(file.size() + kPointerSize, 0);
    const std::vector<uint8_t> before = file;
    LayoutData data;
    EXPECT_EQ(data.Load(file.data(), fileSize), GetParam().expected);
    EXPECT_FALSE(data.IsLoaded());
    EXPECT_EQ(file, before);
    EXPECT_EQ(Project::CreateFromData(data), nullptr);
    EXPECT_EQ(Project::CreateWithoutScenes(data), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutDamageTest,
    testing::Values(
        DamageCase{"BadMagic", [](std::vector<uint8_t>& f) { f[0] = 'X'; }, LoadError::kBadMagic},
        DamageCase{"ClaimsRelocated", [](std::vector<uint8_t>& f) { test_support::PutLittleEndian32(f, RelocationOffset(f) + 12, 1); },
                   LoadError::kAlreadyRelocated},
        DamageCase{"RelocationBlockPastEnd", [](std::vector<uint8_t>& f) { test_support::PutLittleEndian32(f, 0x14, static_cast<uint32_t>(f.size())); },
                   LoadError::kBadRelocationBlock},
        DamageCase{"TooManyEntries", [](std::vector<uint8_t>& f) { test_support::PutLittleEndian32(f, RelocationOffset(f) + 8, 0x40000000); },
                   LoadError::kBadRelocationBlock},
        DamageCase{"EntryPastEnd",
                   [](std::vector<uint8_t>& f) { test_support::PutLittleEndian32(f, RelocationOffset(f) + 16, static_cast<uint32_t>(f.size() - 4)); },
                   LoadError::kBadRelocationEntry},
        DamageCase{"EntryOneBytePastTheLastPointer",
                   [](std::vector<uint8_t>& f) { test_support::PutLittleEndian32(f, RelocationOffset(f) + 16, static_cast<uint32_t>(f.size() - 7)); },
                   LoadError::kBadRelocationEntry},
        DamageCase{"NegativeEntry", [](std::vector<uint8_t>& f) { test_support::PutLittleEndian32(f, RelocationOffset(f) + 16, 0xFFFFFFF8u); },
                   LoadError::kBadRelocationEntry},
        DamageCase{"PointerOutsideTheFile",
                   [](std::vector<uint8_t>& f) {
                       uint32_t field = 0;
                       std::memcpy(&field, f.data() + RelocationOffset(f) + 16, 4);
                       test_support::PutLittleEndian32(f, field, 0x7FFFFFFF);
                   },
                   LoadError::kBadRelocationEntry},
        DamageCase{"ChunkSizePastEnd", [](std::vector<uint8_t>& f) { test_support::PutLittleEndian32(f, 0x18 + 4, 0x7FFFFFFF); }, LoadError::kBadChunk},
        DamageCase{"Truncated", [](std::vector<uint8_t>& f) { f.resize(10); }, LoadError::kTooSmall}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// A chunk size of 0xFFFFFFF8 once wrapped the next chunk's position back onto the same one,
// and a huge chunk count then grew the chunk list without end.
TEST(LayoutFile, ChunksThatDoNotAdvanceOrOutnumberTheFileAreRefused) {
    struct Case {
        const char* name;
        uint32_t chunkSize;  // of the first chunk after the file header; 0: as written
        uint32_t chunkCount;
    };
    const Case cases[] = {
        {"WrappingSize", 0xFFFFFFF8u, 0},
        {"WrappingSizeManyChunks", 0xFFFFFFF8u, 0xFFFFFFFFu},
        {"CountBeyondTheFile", 0, 0x7FFFFFFFu},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = layout_writer::WriteLayout(RichModel());
        if (c.chunkSize != 0) test_support::PutLittleEndian32(file, 0x18 + 4, c.chunkSize);
        if (c.chunkCount != 0) test_support::PutLittleEndian32(file, 8, c.chunkCount);
        LayoutData data;
        EXPECT_EQ(data.Load(file.data(), file.size()), LoadError::kBadChunk) << c.name;
    }
}

// Where the records of a written file lie, found as the reader finds them.
struct RecordOffsets {
    uint64_t project = 0;
    uint64_t firstScene = 0;
    uint64_t firstLayer = 0;
    uint64_t firstTextureList = 0;
};

RecordOffsets FindRecords(const std::vector<uint8_t>& file) {
    LayoutData data;
    RecordOffsets at;
    if (data.Load(file.data(), file.size()) != LoadError::kNone) return at;
    data.ForEachChunk([&](uint64_t chunk) {
        const auto* header = data.Get<ChunkHeader>(chunk);
        if (header->magic == kMagicProject) {
            at.project = chunk + data.Get<ProjectChunk>(chunk)->recordOffset;
            at.firstScene = data.Get<ProjectRecord>(at.project)->scenes;
            at.firstLayer = data.Get<SceneRecord>(at.firstScene)->layers;
        } else if (header->magic == kMagicTextureLists) {
            at.firstTextureList = chunk + data.Get<TextureListChunk>(chunk)->recordsOffset;
        }
    });
    return at;
}

// A count read from the wrong bytes (a float 100.0 is 0x42C80000 as a count) once made a
// small file take half a minute to load, walking a billion records that were not there.
TEST(LayoutFile, CountsLargerThanTheRecordsTheFileHoldsRefuseTheProject) {
    constexpr uint32_t kFloatHundredAsCount = 0x42C80000u;
    struct Case {
        const char* name;
        uint64_t RecordOffsets::*record;
        size_t field;
        uint32_t value;
        bool sixteenBits;
    };
    const Case cases[] = {
        {"LayerAnimations", &RecordOffsets::firstLayer, offsetof(LayerRecord, animationCount), kFloatHundredAsCount, false},
        {"LayerCasts", &RecordOffsets::firstLayer, offsetof(LayerRecord, castCount), kFloatHundredAsCount, false},
        {"SceneLayers", &RecordOffsets::firstScene, offsetof(SceneRecord, layerCount), kFloatHundredAsCount, false},
        {"ProjectScenes", &RecordOffsets::project, offsetof(ProjectRecord, sceneCount), 0xFFFF, true},
        {"TextureListTextures", &RecordOffsets::firstTextureList, offsetof(TextureListRecord, count), kFloatHundredAsCount, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = layout_writer::WriteLayout(RichModel());
        const uint64_t record = FindRecords(file).*c.record;
        ASSERT_NE(record, 0u) << c.name;
        if (c.sixteenBits) {
            test_support::PutLittleEndian16(file, record + c.field, static_cast<uint16_t>(c.value));
        } else {
            test_support::PutLittleEndian32(file, record + c.field, c.value);
        }
        LayoutData data;
        ASSERT_EQ(data.Load(file.data(), file.size()), LoadError::kNone) << c.name;
        EXPECT_EQ(Project::CreateFromData(data), nullptr) << c.name;
        EXPECT_EQ(Project::CreateWithScene(data, "main"), nullptr) << c.name;
    }
}

// A chunk whose bytes are not a whole number of pointers once hid the project behind it.
TEST(LayoutFile, AProjectBehindAnOddSizedChunkIsFound) {
    LayoutModel model = RichModel();
    model.otherChunks = {{0x4B4E554A, {1, 2, 3, 4}}};
    std::vector<uint8_t> file = layout_writer::WriteLayout(model);
    LayoutData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), LoadError::kNone);
    const auto project = Project::CreateFromData(data);
    ASSERT_NE(project, nullptr);
    EXPECT_NE(project->FindScene("main"), nullptr);
}

// One key more than the track's bytes hold, in an animation the layer does not start with.
TEST(LayoutFile, ATrackWithMoreKeysThanItsBytesRefusesTheProject) {
    LayoutModel model = RichModel();
    model.scenes[0].layers[0].animations[0].links[0].tracks[0].keyCount = 0xFFFF;
    std::vector<uint8_t> file = layout_writer::WriteLayout(model);
    LayoutData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), LoadError::kNone);
    EXPECT_EQ(Project::CreateFromData(data), nullptr);
    EXPECT_NE(Project::CreateWithoutScenes(data), nullptr);
}

TEST(LayoutFile, ALoadedImageServesMoreProjectsWithoutRelocatingAgain) {
    std::vector<uint8_t> file = layout_writer::WriteLayout(RichModel());
    LayoutData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), LoadError::kNone);
    const auto first = Project::CreateFromData(data);
    const auto second = Project::CreateFromData(data);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetScenes()[0]->GetName(), second->GetScenes()[0]->GetName());
    // Nothing was written into the image: a second holder reads the same.
    LayoutData again;
    ASSERT_EQ(again.Load(file.data(), file.size()), LoadError::kNone);
    const auto third = Project::CreateFromData(again);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetScenes()[0]->GetName(), first->GetScenes()[0]->GetName());
}

// Pointer fields are read as the offsets they hold, so loading and reading a whole project
// write nothing into the image: the pages of a mapped file stay shared with the file.
TEST(LayoutFile, LoadingAndReadingWriteNothingIntoTheImage) {
    std::vector<uint8_t> file = layout_writer::WriteLayout(RichModel());
    const std::vector<uint8_t> expected = file;
    LayoutData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), LoadError::kNone);
    const auto project = Project::CreateFromData(data);
    ASSERT_NE(project, nullptr);
    ASSERT_NE(project->FindScene("main"), nullptr);
    EXPECT_EQ(file, expected);
}

// Fields the writer leaves empty hold 0, which would otherwise be the offset of the header.
TEST(LayoutFile, APointerOfZeroLeadsNowhere) {
    std::vector<uint8_t> file = layout_writer::WriteLayout(RichModel());
    LayoutData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), LoadError::kNone);
    EXPECT_EQ(data.Get<FileHeader>(0), nullptr);
    EXPECT_EQ(data.String(0), nullptr);
    EXPECT_TRUE(data.Name(0).empty());
}

// Offsets are resolved against wherever the image lies: a record that lands off its
// alignment there is refused rather than read misaligned.
TEST(LayoutFile, RecordsOffTheirAlignmentWhereTheImageLiesAreRefused) {
    const std::vector<uint8_t> file = layout_writer::WriteLayout(RichModel());
    uint32_t field = 0;  // a pointer field: eight-byte aligned in the file
    std::memcpy(&field, file.data() + RelocationOffset(file) + sizeof(RelocationBlock), sizeof(field));
    for (const size_t shift : {size_t{0}, size_t{4}}) {
        std::vector<uint64_t> storage(file.size() / sizeof(uint64_t) + 2);
        uint8_t* image = reinterpret_cast<uint8_t*>(storage.data()) + shift;
        std::memcpy(image, file.data(), file.size());
        LayoutData data;
        ASSERT_EQ(data.Load(image, file.size()), LoadError::kNone) << shift;
        EXPECT_EQ(data.Get<uint64_t>(field) != nullptr, shift == 0) << shift;
        EXPECT_NE(data.Get<uint32_t>(field), nullptr) << shift;
    }
}

TEST(LayoutFile, CastLinksThatPointBackwardsAreDropped) {
    LayoutModel model = test::OneLayer({test::ImageCast("a", 1, 1, 1, 0), test::ImageCast("b", 2, 1, 1, 0)});
    auto& casts = model.scenes[0].layers[0].casts;
    casts[0].firstChild = 1;
    casts[1].firstChild = 0;   // a loop back to the root
    casts[1].nextSibling = 1;  // and to itself
    std::vector<uint8_t> file = layout_writer::WriteLayout(model);
    LayoutData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), LoadError::kNone);
    const auto project = Project::CreateFromData(data);
    Layer* layer = project->GetScenes()[0]->GetLayers()[0].get();
    EXPECT_EQ(layer->GetRootCasts().size(), 1u);
    EXPECT_TRUE(layer->FindCast("b")->GetChildren().empty());
    layer->Update(1.0f / 60.0f);
}

TEST(LayoutFile, LayersShowingSeveralCopiesOfThemselvesStayWithinTheBudget) {
    LayoutModel model = test::OneLayer({});
    for (int16_t i = 0; i < 6; ++i) {
        layout_writer::CastModel self;
        self.name = "self";
        self.id = static_cast<uint32_t>(i + 1);
        self.flags = kCastKindReference;
        self.nextSibling = i < 5 ? static_cast<int16_t>(i + 1) : -1;
        self.reference = layout_writer::ReferenceModel{0, 0, 0, 0};
        model.scenes[0].layers[0].casts.push_back(self);
    }
    std::vector<uint8_t> file = layout_writer::WriteLayout(model);
    LayoutData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), LoadError::kNone);
    // Six copies per level, eight levels deep, would be over two million layers.
    const auto project = Project::CreateFromData(data);
    ASSERT_NE(project, nullptr);
    EXPECT_FALSE(project->TakeShownLayer());
    project->Update(1.0f / 60.0f);
}

TEST(LayoutFile, ReferenceCastsThatShowTheirOwnLayerStopAtTheDepthLimit) {
    LayoutModel model = test::OneLayer({});
    layout_writer::CastModel self;
    self.name = "self";
    self.flags = kCastKindReference;
    self.reference = layout_writer::ReferenceModel{0, 0, 0, 0};
    model.scenes[0].layers[0].casts.push_back(self);
    std::vector<uint8_t> file = layout_writer::WriteLayout(model);
    LayoutData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), LoadError::kNone);
    const auto project = Project::CreateFromData(data);
    Layer* layer = project->GetScenes()[0]->GetLayers()[0].get();
    int32_t depth = 0;
    for (const Layer* at = layer; at != nullptr; at = at->FindCast("self")->GetShownLayer()) {
        ++depth;
    }
    EXPECT_EQ(depth, kMaxReferenceDepth + 1);
    layer->Update(1.0f / 60.0f);
}

}  // namespace
}  // namespace Orvanite

namespace Orvanite {
namespace {

TEST(LayoutFile, ARelocationEntryOnAChunkHeaderDoesNotMoveTheChunkWalk) {
    LayoutModel model = test::OneLayer({test::ImageCast("img", 1, 10, 10, 0)});
    model.otherChunks.push_back({0x10, {}});  // magic and size small enough to pass as an offset
    std::vector<uint8_t> file = layout_writer::WriteLayout(model);
    uint32_t textureChunkSize = 0;
    std::memcpy(&textureChunkSize, file.data() + 0x18 + 4, 4);
    const uint32_t otherChunk = 0x18 + 8 + textureChunkSize;
    uint32_t magic = 0;
    std::memcpy(&magic, file.data() + otherChunk, 4);
    ASSERT_EQ(magic, 0x10u);
    test_support::PutLittleEndian32(file, RelocationOffset(file) + 16, otherChunk);  // relocate the chunk header itself
    LayoutData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), LoadError::kNone);
    const auto project = Project::CreateFromData(data);
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->GetScenes().size(), 1u);
}

}  // namespace
}  // namespace Orvanite
